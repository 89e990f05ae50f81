/*
 * Sets a cursor name under a number, reads it back, and then takes it away again.
 */
#include "platform/base/cursors.h"

#include <gtest/gtest.h>

namespace plotvane {
namespace {

TEST(Cursors, RegisterAndRemove) {
  EXPECT_EQ(ScreenCursor(-4711), "");
  SetScreenCursor(-4711, "SOME_CURSOR");
  EXPECT_EQ(ScreenCursor(-4711), "SOME_CURSOR");
  SetScreenCursor(-4711, "");
  EXPECT_EQ(ScreenCursor(-4711), "");
}

}  // namespace
}  // namespace plotvane
