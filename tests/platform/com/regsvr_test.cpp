// The registration tool: exit codes, and two registrations at once.

#include <gtest/gtest.h>

#include "platform/com/registry.h"
#include "tests/platform/com/test_support.h"

namespace plotvane::platform::com {
namespace {

// Runs the registration tool as child processes and checks both its exit status and the entries it
// leaves behind. Each test first makes a TempRegistry, whose constructor sets PLOTVANE_REGISTRY;
// the children inherit that variable, so they and the registry calls made here work on the same
// private file. A program must therefore be started after that object exists.
const std::string kClassKeyA = "CLSID\\{A1B2C3D4-0001-4000-8000-00000000000A}";
const std::string kClassKeyB = "CLSID\\{A1B2C3D4-0002-4000-8000-00000000000B}";

TEST(RegSvr, RegistersAndUnregisters) {
  test::TempRegistry registry;
  ASSERT_EQ(test::RunProgram({PV_REGSVR, "-s", PV_TEST_SERVER_A}), 0);
  std::string value;
  ASSERT_EQ(RegistryGetValue(kClassKeyA + "\\InprocServer32", "", &value), S_OK);
  EXPECT_EQ(value, PV_TEST_SERVER_A);
  ASSERT_EQ(RegistryGetValue("PvTest.EchoA\\Clsid", "", &value), S_OK);
  ASSERT_EQ(test::RunProgram({PV_REGSVR, "-u", "-s", PV_TEST_SERVER_A}), 0);
  EXPECT_FALSE(RegistryKeyExists(kClassKeyA));
  EXPECT_FALSE(RegistryKeyExists("PvTest.EchoA"));
  // Unregistering again still ends with 0, because DllUnregisterServer ignores what its deletes
  // report.
  EXPECT_EQ(test::RunProgram({PV_REGSVR, "-u", "-s", PV_TEST_SERVER_A}), 0);
}

TEST(RegSvr, ExitCodesTellWhatFailed) {
  test::TempRegistry registry;
  EXPECT_EQ(test::RunProgram({PV_REGSVR}), 2);
  EXPECT_EQ(test::RunProgram({PV_REGSVR, "-x", PV_TEST_SERVER_A}), 2);
  EXPECT_EQ(test::RunProgram({PV_REGSVR, PV_TEST_SERVER_A, PV_TEST_SERVER_B}), 2);
  EXPECT_EQ(test::RunProgram({PV_REGSVR, registry.Dir() + "/missing.so"}), 3);
  EXPECT_EQ(test::RunProgram({PV_REGSVR, PV_TEST_NO_ENTRY}), 4);
  // The server cannot write its entries: a registry path through a regular file.
  const std::string blocked = registry.Path() + "/inside";
  test::TempRegistry other;
  // Turns the first registry path into a regular file, so that nothing can be opened or created
  // beneath it.
  std::ofstream(registry.Path()) << "x";
  // This has to follow the construction of other, which points the variable at its own file.
  setenv("PLOTVANE_REGISTRY", blocked.c_str(), 1);
  EXPECT_EQ(test::RunProgram({PV_REGSVR, "-s", PV_TEST_SERVER_A}), 5);
}

TEST(RegSvr, TwoRegistrationsAtOnceLoseNothing) {
  for (int round = 0; round < 10; ++round) {
    test::TempRegistry registry;
    const pid_t a = test::StartProgram({PV_REGSVR, "-s", PV_TEST_SERVER_A});
    // Started before the first is waited for, so that the two updates can overlap.
    const pid_t b = test::StartProgram({PV_REGSVR, "-s", PV_TEST_SERVER_B});
    ASSERT_EQ(test::WaitProgram(a), 0);
    ASSERT_EQ(test::WaitProgram(b), 0);
    RegistryData r;
    ASSERT_EQ(RegistryRead(&r), S_OK);
    // If one tool overwrote the other's update, one server's entries would be missing here.
    EXPECT_NE(r.GetValue(kClassKeyA + "\\InprocServer32", ""), nullptr) << round;
    EXPECT_NE(r.GetValue(kClassKeyB + "\\InprocServer32", ""), nullptr) << round;
    EXPECT_NE(r.GetValue("PvTest.EchoA\\Clsid", ""), nullptr) << round;
    EXPECT_NE(r.GetValue("PvTest.EchoB\\Clsid", ""), nullptr) << round;
  }
}

}  // namespace
}  // namespace plotvane::platform::com
