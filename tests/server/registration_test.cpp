// Self-registration: the entries and their orders, failures, and the real
// registry file.

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/registry.h"
#include "server/com/registration.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

// The library, interface and class ids in these tests differ only in their first group: 6B2E94D1
// is the type library, 6B2E94D2 the interface and 6B2E94D3 the class. Mixing them up gives a key
// that looks right and matches nothing.
const std::string kClassKey = "CLSID\\{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50}";
// The space in the directory shows that paths are stored whole and unquoted. The help directory
// expected below is this path up to its last slash.
const std::string kPath = "/opt/web server/bin/libPlotvane.so";

// How the step numbered failAt fails.
enum class Failing { WithCode, RaisingStandard, RaisingOther };

// Records every step; fails the step numbered failAt (from 1) with failure,
// or by raising.
class RecordingTarget final : public RegistryTarget {
 public:
  std::vector<std::string> steps;
  // Steps count from 1, so the default 0 matches no step and the target succeeds throughout.
  int failAt = 0;
  // Returned only with Failing::WithCode; the raising modes ignore it.
  HRESULT failure = REGDB_E_WRITEREGDB;
  Failing how = Failing::WithCode;

  HRESULT SetValue(const std::string& key, const std::string& name, const std::string& data) override {
    // An empty name stands for the key's default value and adds no brackets, so "set K = d" and
    // "set K [n] = d" tell the two apart.
    return Step("set " + key + (name.empty() ? "" : " [" + name + "]") + " = " + data);
  }
  HRESULT DeleteKey(const std::string& key) override { return Step("delete " + key); }
  HRESULT RegisterTypeLib(ITypeLib* lib, const std::string& path, const std::string& helpDir) override {
    TLIBATTR* attr = nullptr;
    lib->GetLibAttr(&attr);
    // The id is read from the library passed in, so the recorded text shows which library was
    // registered, not just that some library was.
    return Step("typelib " + GuidToString(attr->guid) + " " + path + " help " + helpDir);
  }
  HRESULT UnRegisterTypeLib(const GUID& libId, int major, int minor) override {
    return Step("untypelib " + GuidToString(libId) + " " + std::to_string(major) + "." + std::to_string(minor));
  }

 private:
  HRESULT Step(std::string text) {
    // The text is stored before the failure check, so the failing step is counted as well: with
    // failAt 4, steps ends at size 4 if the caller stops there.
    steps.push_back(std::move(text));
    if (static_cast<int>(steps.size()) != failAt) return S_OK;
    if (how == Failing::RaisingStandard) throw std::bad_alloc();
    // An int does not derive from std::exception, so only a catch-all handler stops it; bad_alloc
    // covers the standard branch.
    if (how == Failing::RaisingOther) throw 1;
    return failure;
  }
};

class Registration : public ::testing::Test {
 protected:
  // Runs before each test, with the shutdown after it. A test's locals, such as a TempRegistry,
  // are destroyed before the shutdown.
  void SetUp() override { LibraryStartup(); }
  void TearDown() override { LibraryShutdown(); }
};

TEST_F(Registration, WritesTheTypeLibraryThenTheClassEntriesInOrder) {
  RecordingTarget target;
  ASSERT_EQ(RegisterServer(kPath, target), S_OK);
  // Comparing whole vectors checks order, text and count at once. The positions matter elsewhere
  // too: the failAt numbers in later tests count along this list of nine steps.
  const std::vector<std::string> expected = {
      "typelib {6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50} " + kPath + " help /opt/web server/bin",
      "set " + kClassKey + " = Plotvane Object",
      "set " + kClassKey + "\\InprocServer32 = " + kPath,
      "set " + kClassKey + "\\InprocServer32 [ThreadingModel] = Apartment",
      "set Plotvane.PlotvaneObject = Plotvane Object",
      "set Plotvane.PlotvaneObject\\Clsid = {6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50}",
      "set " + kClassKey + "\\ProgID = Plotvane.PlotvaneObject",
      "set " + kClassKey + "\\Version = 5.0",
      "set " + kClassKey + "\\TypeLib = {6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50}",
  };
  EXPECT_EQ(target.steps, expected);
}

TEST_F(Registration, RemovesTheEntriesInTheirOrder) {
  RecordingTarget target;
  ASSERT_EQ(UnregisterServer(target), S_OK);
  // The seven keys go in the exact reverse of the order in which registration first wrote them, so
  // a subkey goes before its parent. ThreadingModel has no step of its own, being a value inside
  // InprocServer32.
  const std::vector<std::string> expected = {
      "untypelib {6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50} 5.0",
      "delete " + kClassKey + "\\TypeLib",
      "delete " + kClassKey + "\\Version",
      "delete " + kClassKey + "\\ProgID",
      "delete Plotvane.PlotvaneObject\\Clsid",
      "delete Plotvane.PlotvaneObject",
      "delete " + kClassKey + "\\InprocServer32",
      "delete " + kClassKey,
  };
  EXPECT_EQ(target.steps, expected);
}

TEST_F(Registration, AFailedEntryStopsRegistrationWithItsMessage) {
  RecordingTarget target;
  target.failAt = 4;  // the threading model
  // The target's own code, REGDB_E_WRITEREGDB, is not passed on; the caller sees E_FAIL and finds
  // the detail in the error record.
  EXPECT_EQ(RegisterServer(kPath, target), E_FAIL);
  EXPECT_EQ(target.steps.size(), 4u);  // taken up to it (the registry file drops the whole run)
  ErrorRecord record;
  ASSERT_TRUE(TakeErrorRecord(&record));
  EXPECT_EQ(record.description, "Error creating system registry entry");

  // With the type library failing as step 1, no class entry may be attempted.
  RecordingTarget typeLibFails;
  typeLibFails.failAt = 1;
  EXPECT_EQ(RegisterServer(kPath, typeLibFails), E_FAIL);
  EXPECT_EQ(typeLibFails.steps.size(), 1u);
}

TEST_F(Registration, MissingEntriesAreNoFailureButOtherFailuresAre) {
  RecordingTarget missing;
  // Step 3 deletes the Version key. A missing key counts as already removed, which lets a partial
  // registration be cleaned up.
  missing.failAt = 3;
  missing.failure = REGDB_E_KEYMISSING;
  EXPECT_EQ(UnregisterServer(missing), S_OK);
  RecordingTarget notRegistered;
  notRegistered.failAt = 1;
  notRegistered.failure = TYPE_E_LIBNOTREGISTERED;
  EXPECT_EQ(UnregisterServer(notRegistered), S_OK);

  RecordingTarget broken;
  // The same step as above, now with the default write error: the code decides whether a failed
  // removal counts, not the step.
  broken.failAt = 3;
  EXPECT_EQ(UnregisterServer(broken), E_FAIL);
  EXPECT_EQ(broken.steps.size(), 8u);  // every step is still tried
}

TEST_F(Registration, AStepThatRaisesFailsAndNothingEscapes) {
  for (const Failing how : {Failing::RaisingStandard, Failing::RaisingOther}) {
    RecordingTarget registering;
    // Step 3 writes the InprocServer32 path. A raised exception must end registration just as a
    // failure code does, hence three steps and no more.
    registering.failAt = 3;
    registering.how = how;
    EXPECT_EQ(RegisterServer(kPath, registering), E_FAIL);
    EXPECT_EQ(registering.steps.size(), 3u);

    RecordingTarget unregistering;
    unregistering.failAt = 1;  // the type library
    unregistering.how = how;
    EXPECT_EQ(UnregisterServer(unregistering), E_FAIL);
    EXPECT_EQ(unregistering.steps.size(), 8u);  // the keys are still removed
  }
}

TEST_F(Registration, RealRegistryFile) {
  TempRegistry registry;
  ASSERT_EQ(RegisterServer(kPath, SystemRegistry()), S_OK);
  RegistryData r;
  ASSERT_EQ(RegistryRead(&r), S_OK);
  EXPECT_EQ(*r.GetValue(kClassKey + "\\InprocServer32", ""), kPath);
  EXPECT_EQ(*r.GetValue(kClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(*r.GetValue("Plotvane.PlotvaneObject\\Clsid", ""), "{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50}");
  // No set step writes this key; it comes from the type library call, whose inner entries
  // RecordingTarget cannot show.
  EXPECT_EQ(*r.GetValue("TypeLib\\{6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50}\\5.0\\0\\linux64", ""), kPath);
  // The file keeps the keys in the order they were written.
  std::vector<std::string> classKeys;
  for (const auto& key : r.Keys()) {
    // rfind with position 0 can match only at the start, so this is a prefix test. It keeps the
    // class and Plotvane keys and skips those under TypeLib.
    if (key.path.rfind(kClassKey, 0) == 0 || key.path.rfind("Plotvane.", 0) == 0) classKeys.push_back(key.path);
  }
  const std::vector<std::string> order = {kClassKey,
                                          kClassKey + "\\InprocServer32",
                                          "Plotvane.PlotvaneObject",
                                          "Plotvane.PlotvaneObject\\Clsid",
                                          kClassKey + "\\ProgID",
                                          kClassKey + "\\Version",
                                          kClassKey + "\\TypeLib"};
  EXPECT_EQ(classKeys, order);

  ASSERT_EQ(UnregisterServer(SystemRegistry()), S_OK);
  ASSERT_EQ(RegistryRead(&r), S_OK);
  EXPECT_FALSE(r.HasKey(kClassKey));
  EXPECT_FALSE(r.HasKey("Plotvane.PlotvaneObject"));
  // No delete step names the TypeLib or Interface keys, so clearing them falls to the type library
  // step.
  EXPECT_FALSE(r.HasKey("TypeLib\\{6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50}"));
  EXPECT_FALSE(r.HasKey("Interface\\{6B2E94D2-3A7C-4F05-8E61-A9D4C7B23E50}"));
  // The struct keyword is needed because stat is also the name of a function. The inode number
  // changes when a new file is put in place of the old one.
  struct stat before {}, after {};
  ASSERT_EQ(::stat(registry.Path().c_str(), &before), 0);
  EXPECT_EQ(UnregisterServer(SystemRegistry()), S_OK);  // a second time still succeeds
  ASSERT_EQ(::stat(registry.Path().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // and, changing nothing, writes nothing
}

// A run on the registry file that cannot be made fails whole, with the
// file's reason as the error's description, and leaves the file as it was.
TEST_F(Registration, ARegistryFileThatCannotBeReadFailsTheRunWithItsReason) {
  TempRegistry registry;
  const std::string junk = "not a registry\n";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // first run reads it.
  std::ofstream(registry.Path()) << junk;
  // Both rounds use the one junk file without rewriting it, so the second also relies on the first
  // having left it alone.
  for (const bool registering : {true, false}) {
    SCOPED_TRACE(registering ? "registering" : "unregistering");
    EXPECT_EQ(registering ? RegisterServer(kPath, SystemRegistry()) : UnregisterServer(SystemRegistry()), E_FAIL);
    ErrorRecord record;
    ASSERT_TRUE(TakeErrorRecord(&record));
    // The fixed message comes first, then the reason. A failing RecordingTarget supplies no
    // reason, and its message ends after "entry".
    EXPECT_EQ(record.description, std::string(registering ? "Error creating" : "Error removing") +
                                      " system registry entry. The file \"" + registry.Path() +
                                      "\" is not a registry file (line 1: not a registry file).");
    std::ifstream in(registry.Path());
    // Stream buffer iterators copy every character, including the final newline, which formatted
    // reading would skip.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
  }
}

TEST_F(Registration, ModuleFileNameIsAbsolute) {
  const std::string path = ModuleFileName();
  // This must be an ASSERT, since calling front() on an empty string is undefined.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
}

}  // namespace
}  // namespace plotvane::test
