// The built server library as its clients meet it: registered with the
// registration tool into a private registry, created by its ProgID through
// the component runtime's loader, called by name and through the vtable,
// given a scripting context, and unregistered.

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "platform/asp/recording_response.h"
#include "platform/com/activation.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "server/plotvane_interface.h"
#include "tests/platform/com/test_support.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

// The registry key of the class; each backslash is doubled only for the C++ literal.
const std::string kClassKey = "CLSID\\{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50}";

// Compares the text exactly, so the path has to be spelled as the registry stores it; another
// spelling of the same file is not found.
bool Loaded(const std::string& path) {
  const auto paths = LoadedServerLibraries();
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// Calls a getter by name; its text, or the failure.
HRESULT GetByName(IDispatch* object, const char* name, std::string* text, EXCEPINFO* excep = nullptr) {
  const BStr wide(name);
  // Points into the buffer of wide, which therefore has to outlive the lookup.
  LPOLESTR names[] = {wide.Get()};
  DISPID id = 0;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) return hr;
  DispatchArgs none({});
  Variant result;
  // Both flags are passed, as script clients do when the syntax does not tell a method call from a
  // property read.
  hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none.Params(), result.Get(), excep,
                      nullptr);
  // Leaves text untouched when the result is no string, so a caller that reuses the variable would
  // still see the previous value.
  if (SUCCEEDED(hr) && result->vt == VT_BSTR) *text = BstrToUtf8(result->bstrVal);
  return hr;
}

// The caller builds the arguments, and no result is asked for. A failed name lookup is returned
// before Invoke is reached, with excep unfilled.
HRESULT CallByName(IDispatch* object, const char* name, DispatchArgs& args, EXCEPINFO* excep) {
  const BStr wide(name);
  LPOLESTR names[] = {wide.Get()};
  DISPID id = 0;
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) return hr;
  return object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, args.Params(), nullptr, excep, nullptr);
}

// A getter reached by its raw slot: the vtable as an early-bound client
// compiled against the slot order sees it (7 slots of IDispatch first).
std::string GetBySlot(IPlotvaneObject* object, std::size_t memberIndex) {
  using Getter = HRESULT (*)(IPlotvaneObject*, VARIANT*);
  // The first word of the object is its vtable pointer. Member 78 is therefore read from slot 85.
  const auto getter = reinterpret_cast<Getter>((*reinterpret_cast<void***>(object))[7 + memberIndex]);
  Variant result;
  if (getter(object, result.Get()) != S_OK || result->vt != VT_BSTR) return "failed";
  return BstrToUtf8(result->bstrVal);
}

// TearDown also runs when an ASSERT ends a test early, and before registry_ is destroyed, so
// unused libraries can go while the private registry still exists.
class BuiltLibrary : public ::testing::Test {
 protected:
  void TearDown() override { CoFreeUnusedLibraries(); }
  TempRegistry registry_;
};

TEST_F(BuiltLibrary, RegisterCreateCallAndUnregister) {
  ASSERT_EQ(RunProgram({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}), 0);
  std::string path;
  ASSERT_EQ(RegistryGetValue(kClassKey + "\\InprocServer32", "", &path), S_OK);
  // The tool must store an absolute, normalised path even if it was given a relative one.
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::absolute(PV_PLOTVANE_LIBRARY).lexically_normal());

  {
    // Declared in an inner block, so that all references are gone at its end and the library can
    // be unloaded below.
    InterfacePtr<IDispatch> dispatch;
    ASSERT_EQ(CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IDispatch, dispatch.PutVoid()), S_OK);
    EXPECT_TRUE(Loaded(path));

    // By name.
    std::string text;
    ASSERT_EQ(GetByName(dispatch.Get(), "Software", &text), S_OK);
    EXPECT_EQ(text, "Plotvane");
    ASSERT_EQ(GetByName(dispatch.Get(), "Version", &text), S_OK);
    EXPECT_EQ(text, "v5.0 ( build 20070808 )");
    ASSERT_EQ(GetByName(dispatch.Get(), "Author", &text), S_OK);
    EXPECT_EQ(text, "Orrel Tamsk");

    // Through the vtable: the interface, and the raw slots.
    InterfacePtr<IPlotvaneObject> object;
    ASSERT_EQ(dispatch.As(&object), S_OK);
    Variant software;
    ASSERT_EQ(object->get_Software(software.Get()), S_OK);
    EXPECT_EQ(BstrToUtf8(software->bstrVal), "Plotvane");
    Variant version;
    ASSERT_EQ(object->get_Version(version.Get()), S_OK);
    EXPECT_EQ(BstrToUtf8(version->bstrVal), "v5.0 ( build 20070808 )");
    Variant author;
    ASSERT_EQ(object->get_Author(author.Get()), S_OK);
    EXPECT_EQ(BstrToUtf8(author->bstrVal), "Orrel Tamsk");
    // The index counts from OnStartPage as 0, without the slots of IDispatch. These calls fail if
    // a member is inserted or moved, even where the header and the library still agree.
    EXPECT_EQ(GetBySlot(object.Get(), 78), "Plotvane");
    EXPECT_EQ(GetBySlot(object.Get(), 80), "v5.0 ( build 20070808 )");
    EXPECT_EQ(GetBySlot(object.Get(), 77), "Orrel Tamsk");

    // OnStartPage with a recording scripting context, early and late bound.
    auto context = platform::asp::RecordingScriptingContext::Create();
    EXPECT_EQ(object->OnStartPage(context.Get()), S_OK);
    DispatchArgs withContext({Variant::Unknown(context.Get())});
    EXPECT_EQ(CallByName(dispatch.Get(), "OnStartPage", withContext, nullptr), S_OK);

    // ... and with an object that is none: the error information set inside
    // the library reaches the client.
    auto response = platform::asp::RecordingResponse::Create();
    EXPECT_EQ(object->OnStartPage(response.Get()), E_UNEXPECTED);
    ErrorRecord record;
    // Taken directly after the failing call, before another call can replace the record.
    ASSERT_TRUE(TakeErrorRecord(&record));
    EXPECT_EQ(record.description, "Interface not supported");
    EXPECT_EQ(record.source, "Plotvane.PlotvaneObject");
    DispatchArgs withResponse({Variant::Unknown(response.Get())});
    // Zeroed, so the strings read below are null unless the call filled them in.
    EXCEPINFO excep{};
    EXPECT_EQ(CallByName(dispatch.Get(), "OnStartPage", withResponse, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(BstrToUtf8(excep.bstrDescription), "Interface not supported");
    EXPECT_EQ(BstrToUtf8(excep.bstrSource), "Plotvane.PlotvaneObject");
    ClearExcepInfo(&excep);

    EXPECT_EQ(object->OnEndPage(), S_OK);
    // Asks for unloading while references are still held; the library has to stay, or the pointers
    // above would lead into unmapped code.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(Loaded(path));  // objects live
  }
  CoFreeUnusedLibraries();
  EXPECT_FALSE(Loaded(path));

  ASSERT_EQ(RunProgram({PV_REGSVR, "-u", "-s", PV_PLOTVANE_LIBRARY}), 0);
  RegistryData r;
  ASSERT_EQ(RegistryRead(&r), S_OK);
  EXPECT_FALSE(r.HasKey(kClassKey));
  EXPECT_FALSE(r.HasKey("Plotvane.PlotvaneObject"));
  EXPECT_FALSE(r.HasKey("TypeLib\\{6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50}"));
  // Unregistering twice must succeed: keys that are already gone are no error.
  EXPECT_EQ(RunProgram({PV_REGSVR, "-u", "-s", PV_PLOTVANE_LIBRARY}), 0);
  void* out = nullptr;
  EXPECT_EQ(CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IDispatch, &out), CO_E_CLASSSTRING);
}

TEST_F(BuiltLibrary, APathWithABlankIsStoredAsItIs) {
  const std::string folder = registry_.Dir() + "/web server";
  std::filesystem::create_directory(folder);
  const std::string library = folder + "/libPlotvane.so";
  // The target is made absolute because a relative one would be resolved from the folder of the
  // link. The check on path then shows that the link's own name is stored and not the file it
  // leads to.
  std::filesystem::create_symlink(std::filesystem::absolute(PV_PLOTVANE_LIBRARY), library);
  ASSERT_EQ(RunProgram({PV_REGSVR, "-s", library}), 0);
  std::string path;
  ASSERT_EQ(RegistryGetValue(kClassKey + "\\InprocServer32", "", &path), S_OK);
  EXPECT_EQ(path, library);
  ASSERT_EQ(RegistryGetValue("TypeLib\\{6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50}\\5.0\\HELPDIR", "", &path), S_OK);
  EXPECT_EQ(path, folder);
  {
    InterfacePtr<IPlotvaneObject> object;
    ASSERT_EQ(CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IPlotvaneObject, object.PutVoid()), S_OK);
    EXPECT_TRUE(Loaded(library));
  }
  ASSERT_EQ(RunProgram({PV_REGSVR, "-u", "-s", library}), 0);
}

TEST_F(BuiltLibrary, EntryPoints) {
  // Opened directly, without the registry or the runtime's loader, so the test alone decides which
  // references exist. RTLD_NOW makes an unresolved symbol fail here and not at a later call.
  void* handle = dlopen(PV_PLOTVANE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto* getClassObject = reinterpret_cast<DllGetClassObjectFunc*>(dlsym(handle, "DllGetClassObject"));
  auto* canUnloadNow = reinterpret_cast<DllCanUnloadNowFunc*>(dlsym(handle, "DllCanUnloadNow"));
  ASSERT_TRUE(getClassObject && canUnloadNow);
  EXPECT_EQ(canUnloadNow(), S_OK);

  // Starts non-null, so the null checked below proves that the failing call cleared it. The first
  // argument is an interface identifier on purpose, which names no class.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(IID_IPlotvaneObject, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  InterfacePtr<IClassFactory> factory;
  ASSERT_EQ(getClassObject(CLSID_PlotvaneObject, IID_IClassFactory, factory.PutVoid()), S_OK);
  EXPECT_EQ(canUnloadNow(), S_FALSE);  // a factory reference
  InterfacePtr<IPlotvaneObject> object;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPlotvaneObject, object.PutVoid()), S_OK);
  ASSERT_EQ(factory->LockServer(1), S_OK);
  // Drops the factory first; what still holds the library is then only the object and the lock,
  // and each is removed in turn.
  factory.Reset();
  EXPECT_EQ(canUnloadNow(), S_FALSE);  // an object and a lock
  object.Reset();
  EXPECT_EQ(canUnloadNow(), S_FALSE);  // the lock
  // A new factory undoes the lock taken through the earlier one, so the lock count belongs to the
  // library and not to a factory.
  ASSERT_EQ(getClassObject(CLSID_PlotvaneObject, IID_IClassFactory, factory.PutVoid()), S_OK);
  ASSERT_EQ(factory->LockServer(0), S_OK);
  factory.Reset();
  EXPECT_EQ(canUnloadNow(), S_OK);
  // Comes after the last Reset, since releasing an interface runs code inside the library.
  dlclose(handle);
}

TEST(BuiltLibraryExports, OnlyTheFourEntryPoints) {
  // The quotes keep a path with blanks in one piece for the shell. The options list dynamic
  // symbols and leave out those the library merely imports.
  const std::string command = std::string("nm -D --defined-only '") + PV_PLOTVANE_LIBRARY + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> symbols;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    char address[256], type[16], name[2048];
    // Each width is one less than its buffer, which leaves room for the terminating zero. Lines
    // without all three fields are skipped.
    if (std::sscanf(line, "%255s %15s %2047s", address, type, name) == 3) symbols.insert(name);
  }
  // A failed nm is reported here, before its incomplete output is compared.
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(symbols,
            (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"}));
}

}  // namespace
}  // namespace plotvane::test
