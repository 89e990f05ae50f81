// Creation by ProgID through the real loader, on small server libraries.

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/com/activation.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "tests/platform/com/test_server/echo.h"
#include "tests/platform/com/test_support.h"

namespace plotvane::platform::com {
namespace {

using test::IEcho;

constexpr const char* kClassA = "{A1B2C3D4-0001-4000-8000-00000000000A}";

// Compares paths as exact strings, so the path asked for must be spelled as the loader recorded
// it.
bool Loaded(const std::string& path) {
  const auto paths = LoadedServerLibraries();
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// Gives empty text when there is no record, so a search for an expected word then fails in the
// check instead of reading an unset record.
std::string ErrorDescription() {
  ErrorRecord record;
  return TakeErrorRecord(&record) ? record.description : "";
}

class Activation : public ::testing::Test {
 protected:
  // The registry_ member is constructed before SetUp and destroyed after TearDown, so the
  // registration made here runs while it exists. An exit code other than 0 stops the test before
  // its body.
  void SetUp() override { ASSERT_EQ(test::RunProgram({PV_REGSVR, "-s", PV_TEST_SERVER_A}), 0); }
  void TearDown() override { CoFreeUnusedLibraries(); }
  test::TempRegistry registry_;
};

TEST_F(Activation, CreatesByProgIdAndFreesUnusedLibraries) {
  InterfacePtr<IEcho> echo;
  ASSERT_EQ(CreateObjectByProgId("PvTest.EchoA", IEcho::kIID, echo.PutVoid()), S_OK);
  BStr out;
  ASSERT_EQ(echo->Echo(BStr("统计图表").Get(), out.Put()), S_OK);
  EXPECT_EQ(out.Utf8(), "统计图表");
  EXPECT_TRUE(Loaded(PV_TEST_SERVER_A));

  CoFreeUnusedLibraries();  // an object lives: the library stays
  EXPECT_TRUE(Loaded(PV_TEST_SERVER_A));
  // Dropping the object leaves nothing of the library in use, but it stays loaded until
  // CoFreeUnusedLibraries is called; the factory taken below comes before that call.
  echo.Reset();

  // A reference to the class factory keeps the library too.
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"pvtest.echoa", &clsid), S_OK);  // ProgIDs match without case
  InterfacePtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.PutVoid()), S_OK);
  CoFreeUnusedLibraries();
  EXPECT_TRUE(Loaded(PV_TEST_SERVER_A));
  factory.Reset();
  CoFreeUnusedLibraries();
  // With both the object and the factory released, the same call that kept the library twice now
  // unloads it.
  EXPECT_FALSE(Loaded(PV_TEST_SERVER_A));

  // And it loads again on demand.
  ASSERT_EQ(CreateObjectByProgId("PvTest.EchoA", IEcho::kIID, echo.PutVoid()), S_OK);
  LONG live = 0;
  ASSERT_EQ(echo->get_LiveObjects(&live), S_OK);
  // The first object was released before the unload, so the new one is the only one counted.
  EXPECT_EQ(live, 1);
}

TEST_F(Activation, ErrorInformationCrossesTheLibraryBoundary) {
  InterfacePtr<IEcho> echo;
  ASSERT_EQ(CreateObjectByProgId("PvTest.EchoA", IEcho::kIID, echo.PutVoid()), S_OK);
  // Fail is called inside the server library, while the record is taken on this side; text,
  // source, interface id and help context must all arrive.
  ASSERT_EQ(echo->Fail(), E_FAIL);
  ErrorRecord record;
  ASSERT_TRUE(TakeErrorRecord(&record));
  EXPECT_EQ(record.description, "echo failed on purpose");
  EXPECT_EQ(record.source, "PvTest.EchoA");
  EXPECT_EQ(record.guid, IEcho::kIID);
  EXPECT_EQ(record.helpContext, 7u);
}

TEST_F(Activation, ClearFailures) {
  // A non-null start value shows that a failing call sets the output to null rather than leaving
  // it alone.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateObjectByProgId("PvTest.Nothing", IID_IUnknown, &out), CO_E_CLASSSTRING);
  EXPECT_EQ(out, nullptr);
  EXPECT_NE(ErrorDescription().find("PvTest.Nothing"), std::string::npos);
  EXPECT_EQ(CreateObjectByProgId("", IID_IUnknown, &out), CO_E_CLASSSTRING);
  EXPECT_EQ(CreateObjectByProgId("A\\B", IID_IUnknown, &out), CO_E_CLASSSTRING);

  // The ProgID exists here, but its class id cannot be parsed, which gives the same code as an
  // unknown ProgID.
  ASSERT_EQ(RegistrySetValue("PvTest.Malformed\\Clsid", "", "not a guid"), S_OK);
  EXPECT_EQ(CreateObjectByProgId("PvTest.Malformed", IID_IUnknown, &out), CO_E_CLASSSTRING);

  const std::string unregistered = "{A1B2C3D4-0009-4000-8000-000000000009}";
  // From here the same ProgID gets one step further each time: first a class id without a library
  // entry, then a path with no file, then a library that fails over DllGetClassObject. Each stage
  // has its own error code, and the description names what was at fault.
  ASSERT_EQ(RegistrySetValue("PvTest.NoLibrary\\Clsid", "", unregistered), S_OK);
  EXPECT_EQ(CreateObjectByProgId("PvTest.NoLibrary", IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
  EXPECT_NE(ErrorDescription().find(unregistered), std::string::npos);

  const std::string missing = registry_.Dir() + "/no such library.so";
  ASSERT_EQ(RegistrySetValue("CLSID\\" + unregistered + "\\InprocServer32", "", missing), S_OK);
  EXPECT_EQ(CreateObjectByProgId("PvTest.NoLibrary", IID_IUnknown, &out), CO_E_DLLNOTFOUND);
  EXPECT_NE(ErrorDescription().find(missing), std::string::npos);

  ASSERT_EQ(RegistrySetValue("CLSID\\" + unregistered + "\\InprocServer32", "", PV_TEST_NO_ENTRY), S_OK);
  EXPECT_EQ(CreateObjectByProgId("PvTest.NoLibrary", IID_IUnknown, &out), CO_E_ERRORINDLL);
  EXPECT_NE(ErrorDescription().find("DllGetClassObject"), std::string::npos);
  // A library that fails this way must not stay in the loaded list.
  EXPECT_FALSE(Loaded(PV_TEST_NO_ENTRY));

  CLSID a;
  ASSERT_EQ(CLSIDFromString(BStr(kClassA).Get(), &a), S_OK);
  // A context of 0 allows no kind of server, so even the registered class counts as not
  // registered.
  EXPECT_EQ(CoCreateInstance(a, nullptr, 0, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(a, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
  // The class is found and its object made, but the object does not answer IClassFactory; that
  // interface is asked of CoGetClassObject instead.
  EXPECT_EQ(CoCreateInstance(a, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(CLSIDFromString(u"{bad}", &a), CO_E_CLASSSTRING);
}

}  // namespace
}  // namespace plotvane::platform::com
