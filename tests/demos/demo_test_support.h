#pragma once
// What the demo window tests share: the built component registered into a
// private registry for the test's lifetime, and reading a whole file.

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/com/test_support.h"

namespace plotvane::test {

class RegisteredComponent : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(RunProgram({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}), 0); }
  TempRegistry registry_;
};

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace plotvane::test
