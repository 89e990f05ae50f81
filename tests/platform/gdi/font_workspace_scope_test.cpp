// When a thread gives its font workspace back: at the end of its outermost
// scope, not of a nested one; outside any scope it keeps it, as programs
// drawing without the component always did, until a scope ends.

#include <gtest/gtest.h>

#include <thread>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/fonts.h"

namespace plotvane {
namespace {

using platform::gdi::FontWorkspaceScope;
using platform::gdi::FontWorkspaces;
using platform::gdi::HoldsFontWorkspace;

int MeasureTitle() {
  TBitmap b(10, 10);
  b.Canvas().Font().SetName("Arial");
  b.Canvas().Font().SetSize(12);
  return b.Canvas().TextWidth("Plotvane 统计图");
}

TEST(FontWorkspaceScope, OnlyTheOutermostScopeGivesTheWorkspaceBack) {
  std::thread([] {
    EXPECT_FALSE(HoldsFontWorkspace());
    const int width = MeasureTitle();
    EXPECT_GT(width, 0);
    // Outside any scope the workspace stays.
    EXPECT_TRUE(HoldsFontWorkspace());
    {
      const FontWorkspaceScope outer;
      {
        const FontWorkspaceScope inner;
        EXPECT_EQ(MeasureTitle(), width);
      }
      EXPECT_TRUE(HoldsFontWorkspace());
      EXPECT_EQ(MeasureTitle(), width);
    }
    EXPECT_FALSE(HoldsFontWorkspace());
    // A scope that used no fonts takes none.
    { const FontWorkspaceScope unused; }
    EXPECT_FALSE(HoldsFontWorkspace());
    EXPECT_EQ(MeasureTitle(), width);
    EXPECT_TRUE(HoldsFontWorkspace());
  }).join();
  // The thread's end gave back what it held.
  EXPECT_EQ(FontWorkspaces().InUse, HoldsFontWorkspace() ? 1u : 0u);
}

}  // namespace
}  // namespace plotvane
