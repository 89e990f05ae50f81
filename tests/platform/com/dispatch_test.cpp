// Table-driven dispatch and the type information built from the same table,
// on a small recording member table.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/interface_ptr.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/com/type_info.h"
#include "tests/platform/com/test_support.h"

namespace plotvane::platform::com {
namespace {

// Runs a hand-written member table through DispatchInvoke, DispatchGetIDsOfNames and
// CreateTableTypeLib. A call goes from the fixture's Invoke into DispatchInvoke, which picks an
// entry by DISPID and flags, converts the arguments and hands them to the entry's thunk. Thunks
// leave their trace in a Recorder, passed along as an untyped self pointer, so a test can tell a
// call that ran from one refused earlier. The type library tests read the same tables back through
// ITypeLib and ITypeInfo, so the indexes, counts and GUID texts they expect must change together
// with the constants.
struct Recorder {
  std::vector<std::string> calls;
  std::string name = "start";
};

// The cast is unchecked, so whatever is given to DispatchInvoke or ITypeInfo::Invoke as the
// instance must point to a Recorder.
Recorder& Self(void* self) { return *static_cast<Recorder*>(self); }

// Reads the union fields without looking at vt: it relies on the arguments having been converted
// to the types in kJoinParams and put in declared order. std::to_string prints a double with six
// decimals, so a Scale of 2.5 appears as 2.500000.
HRESULT JoinThunk(void* self, VARIANT* args, VARIANT* result) {
  const std::string text = BstrToUtf8(args[0].bstrVal) + "|" + std::to_string(args[1].lVal) + "|" +
                           std::to_string(args[2].dblVal) + "|" + (args[3].boolVal ? "true" : "false");
  Self(self).calls.push_back("Join " + text);
  return VariantSetString(result, text);
}
HRESULT GetNameThunk(void* self, VARIANT*, VARIANT* result) { return VariantSetString(result, Self(self).name); }
HRESULT PutNameThunk(void* self, VARIANT* args, VARIANT*) {
  Self(self).name = BstrToUtf8(args[0].bstrVal);
  return S_OK;
}
// Leaves a record before failing, which DispatchInvoke then carries over into EXCEPINFO.
// FailQuietlyThunk is the counterpart that fails without a record.
HRESULT FailThunk(void*, VARIANT*, VARIANT*) {
  SetErrorRecord({GUID_NULL, "Recorder", "failed on purpose", "recorder.hlp", 3});
  return E_FAIL;
}
HRESULT FailQuietlyThunk(void*, VARIANT*, VARIANT*) { return E_NOTIMPL; }
// Notes just whether the pointer is null, and keeps no reference to the object after the call.
HRESULT TakeThunk(void* self, VARIANT* args, VARIANT*) {
  Self(self).calls.push_back(args[0].punkVal ? "Take object" : "Take nothing");
  return S_OK;
}

// A parameter's position is also its DISPID as a named argument: Scale is 2, Flag is 3. The type
// is what the argument is converted to before the thunk runs.
constexpr ParamDesc kJoinParams[] = {{"Text", VT_BSTR}, {"Count", VT_I4}, {"Scale", VT_R8}, {"Flag", VT_BOOL}};
constexpr ParamDesc kValueParam[] = {{"Value", VT_BSTR}};
constexpr ParamDesc kTakeParam[] = {{"Object", VT_UNKNOWN}};

// Position and DISPID are separate. Name has two entries under DISPID 2, told apart by the invoke
// kind, while GetFuncDesc and the vtable offsets go by position, so the put of Name is index 2.
// The number after a parameter array has to match its length.
constexpr MemberDesc kMembers[] = {
    {"Join", 1, INVOKE_FUNC, VT_BSTR, kJoinParams, 4, &JoinThunk},
    {"Name", 2, INVOKE_PROPERTYGET, VT_BSTR, nullptr, 0, &GetNameThunk},
    {"Name", 2, INVOKE_PROPERTYPUT, VT_EMPTY, kValueParam, 1, &PutNameThunk},
    {"Fail", 3, INVOKE_FUNC, VT_EMPTY, nullptr, 0, &FailThunk},
    {"FailQuietly", 4, INVOKE_FUNC, VT_EMPTY, nullptr, 0, &FailQuietlyThunk},
    {"Take", 5, INVOKE_FUNC, VT_EMPTY, kTakeParam, 1, &TakeThunk},
};

// The registration test spells out the interface and library GUIDs as key names, so a change here
// has to be made there too.
constexpr GUID kIid = MakeGuid("{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}");
constexpr GUID kClsid = MakeGuid("{0D1E2F31-4152-6374-8596-A7B8C9DAEBFC}");
constexpr GUID kLibid = MakeGuid("{0D1E2F32-4152-6374-8596-A7B8C9DAEBFC}");
constexpr WORD kFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
// The 6 counts the entries of kMembers. The 7 counts the vtable slots ahead of them, three of
// IUnknown and four of IDispatch, which gives 7 + 6 = 13 slots in all and slot 7 + 2 = 9 for the
// put of Name.
constexpr InterfaceDesc kInterface = {kIid, "IRecorder", "Recorder interface", kFlags, kMembers, 6, 7};
// The order is checked: the coclass sits at index 1, which GetContainingTypeLib has to report. Its
// last field is the interface that GetRefTypeOfImplType(0) leads to.
constexpr TypeDesc kTypes[] = {
    {TKIND_DISPATCH, &kInterface, kIid, "IRecorder", "Recorder interface", kFlags, nullptr},
    {TKIND_COCLASS, nullptr, kClsid, "Recorder", "Recorder object", TYPEFLAG_FCANCREATE, &kInterface},
};
// The separate 1 and 2 are the major and minor version and form the 1.2 of the registry key. The
// 1.2 inside the description is plain text and has to be kept in step by hand.
constexpr TypeLibDesc kLibrary = {kLibid, "RecorderLib", "Recorder Library 1.2", 1, 2, kTypes, 2};

using Call = test::DispatchArgs;

// Each test gets a new fixture, so the recorder starts with no calls and the name "start".
class Dispatch : public ::testing::Test {
 protected:
  // Clears the exception record left by the previous call, so that a test can invoke repeatedly
  // without losing its strings or reading old ones. The 99 is no index any call here could yield,
  // so a later 0, 1 or 2 in argErr_ was written by this call.
  HRESULT Invoke(DISPID id, WORD flags, Call& call, VARIANT* result = nullptr) {
    ClearExcepInfo(&excep_);
    argErr_ = 99;
    return DispatchInvoke(kInterface, &recorder_, id, IID_NULL, flags, call.Params(), result, &excep_, &argErr_);
  }
  void TearDown() override { ClearExcepInfo(&excep_); }

  Recorder recorder_;
  // Zeroed at the start, because the first Invoke clears the record before any call has filled it.
  EXCEPINFO excep_{};
  UINT argErr_ = 99;
};

TEST_F(Dispatch, NamesMatchWithoutRegardToCase) {
  // The first name is looked up among the members, the rest among that member's parameters. This
  // gives 1 for Join, then 3 for Flag and 1 for Count, their positions in kJoinParams.
  std::u16string names[] = {u"jOiN", u"flag", u"COUNT"};
  LPOLESTR ptrs[] = {names[0].data(), names[1].data(), names[2].data()};
  DISPID ids[3];
  ASSERT_EQ(DispatchGetIDsOfNames(kInterface, IID_NULL, ptrs, 3, ids), S_OK);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 3);
  EXPECT_EQ(ids[2], 1);

  // The get of Name comes first in the table and has no parameters. "value" is found only if the
  // put under the same DISPID is searched as well.
  std::u16string value = u"value", name = u"name";
  LPOLESTR put[] = {name.data(), value.data()};
  ASSERT_EQ(DispatchGetIDsOfNames(kInterface, IID_NULL, put, 2, ids), S_OK);
  EXPECT_EQ(ids[1], 0);

  std::u16string unknown = u"Nothing", accented = u"Jöin", bad = u"Bad";
  LPOLESTR u1[] = {unknown.data()};
  EXPECT_EQ(DispatchGetIDsOfNames(kInterface, IID_NULL, u1, 1, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  LPOLESTR u2[] = {accented.data()};
  EXPECT_EQ(DispatchGetIDsOfNames(kInterface, IID_NULL, u2, 1, ids), DISP_E_UNKNOWNNAME);
  // One unknown name fails the whole request, yet the ids are still filled in one by one: Join
  // keeps its 1 and the bad name gets DISPID_UNKNOWN.
  LPOLESTR u3[] = {names[0].data(), bad.data()};
  EXPECT_EQ(DispatchGetIDsOfNames(kInterface, IID_NULL, u3, 2, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  // The IID parameter has to be IID_NULL. Even the interface's own IID is refused, and before the
  // unknown name is reported.
  EXPECT_EQ(DispatchGetIDsOfNames(kInterface, kIid, u1, 1, ids), DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(DispatchGetIDsOfNames(kInterface, IID_NULL, nullptr, 1, ids), E_INVALIDARG);
}

TEST_F(Dispatch, ArgumentsArriveInReverseAndAreConverted) {
  // Call takes the arguments in reading order and stores them reversed, as rgvarg wants them. Each
  // of the last three but Scale needs a conversion: the string "7" to the long 7, and the long 1
  // to true.
  Call call({Variant::String("x"), Variant::String("7"), Variant::R8(2.5), Variant::I4(1)});
  Variant result;
  ASSERT_EQ(Invoke(1, DISPATCH_METHOD, call, result.Get()), S_OK);
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0], "Join x|7|2.500000|true");
  EXPECT_EQ(BstrToUtf8(result->bstrVal), "x|7|2.500000|true");
}

TEST_F(Dispatch, NamedArgumentsGoToTheirParameters) {
  // rgvarg: named Flag, named Scale, then the positional Count and Text reversed.
  Call call = Call::Raw({Variant::Bool(false), Variant::R8(1.5), Variant::I4(3), Variant::String("t")}, {3, 2});
  ASSERT_EQ(Invoke(1, DISPATCH_METHOD, call), S_OK);
  EXPECT_EQ(recorder_.calls.at(0), "Join t|3|1.500000|false");

  // Naming parameter 3 twice is an error at the second mention, so argErr_ is 1, the index in
  // rgvarg. In the next call 9 is no parameter of Join, and the fault lies at index 0.
  Call twice = Call::Raw({Variant::Bool(false), Variant::R8(1.5), Variant::I4(3), Variant::String("t")}, {3, 3});
  EXPECT_EQ(Invoke(1, DISPATCH_METHOD, twice), DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(argErr_, 1u);
  Call outside = Call::Raw({Variant::Bool(false), Variant::R8(1.5), Variant::I4(3), Variant::String("t")}, {9, 2});
  EXPECT_EQ(Invoke(1, DISPATCH_METHOD, outside), DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(argErr_, 0u);
}

TEST_F(Dispatch, PutsGetsAndMethodCalls) {
  // A put passes its value as a named argument with DISPID_PROPERTYPUT. The same value without
  // that name is refused further down, and the recorder keeps its old name.
  Call put = Call::Raw({Variant::String("new")}, {DISPID_PROPERTYPUT});
  ASSERT_EQ(Invoke(2, DISPATCH_PROPERTYPUT, put), S_OK);
  EXPECT_EQ(recorder_.name, "new");

  Call none({});
  // A getter also answers to DISPATCH_METHOD, alone or combined with the get flag, since some
  // callers cannot tell a property read from a call without arguments. The reverse does not hold,
  // as the calls on member 3 show.
  for (WORD flags : {DISPATCH_PROPERTYGET, DISPATCH_METHOD, static_cast<WORD>(DISPATCH_METHOD | DISPATCH_PROPERTYGET)}) {
    Variant result;
    ASSERT_EQ(Invoke(2, flags, none, result.Get()), S_OK) << flags;
    EXPECT_EQ(BstrToUtf8(result->bstrVal), "new");
  }
  Call unnamedPut({Variant::String("lost")});
  EXPECT_EQ(Invoke(2, DISPATCH_PROPERTYPUT, unnamedPut), DISP_E_PARAMNOTOPTIONAL);
  EXPECT_EQ(recorder_.name, "new");
  EXPECT_EQ(Invoke(3, DISPATCH_PROPERTYGET, none), DISP_E_MEMBERNOTFOUND);  // a method is no getter
  EXPECT_EQ(Invoke(3, DISPATCH_PROPERTYPUT, put), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(42, DISPATCH_METHOD, none), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(2, 0, none), DISP_E_MEMBERNOTFOUND);
  // The result pointer may be null: the value is dropped.
  EXPECT_EQ(Invoke(2, DISPATCH_PROPERTYGET, none, nullptr), S_OK);
}

TEST_F(Dispatch, WrongCountsAndTypesNameTheArgument) {
  Call three({Variant::String("x"), Variant::I4(1), Variant::R8(1)});
  EXPECT_EQ(Invoke(1, DISPATCH_METHOD, three), DISP_E_BADPARAMCOUNT);
  Call badCount({Variant::String("x"), Variant::String("seven"), Variant::R8(1), Variant::Bool(true)});
  EXPECT_EQ(Invoke(1, DISPATCH_METHOD, badCount), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr_, 2u);  // the second argument sits at rgvarg[2]
  // 1e12 is a number but exceeds the largest VT_I4, 2147483647, so the error is an overflow and
  // not a type mismatch.
  Call overflow({Variant::String("x"), Variant::R8(1e12), Variant::R8(1), Variant::Bool(true)});
  EXPECT_EQ(Invoke(1, DISPATCH_METHOD, overflow), DISP_E_OVERFLOW);
  EXPECT_EQ(argErr_, 2u);
  // A VT_ERROR holding DISP_E_PARAMNOTFOUND is how automation marks an argument left out. It fills
  // the place of Flag, the last of four, hence rgvarg[0]. The count is right, so the complaint is
  // that the parameter is not optional.
  Variant missing;
  missing->vt = VT_ERROR;
  missing->scode = DISP_E_PARAMNOTFOUND;
  Call omitted({Variant::String("x"), Variant::I4(1), Variant::R8(1), missing});
  EXPECT_EQ(Invoke(1, DISPATCH_METHOD, omitted), DISP_E_PARAMNOTOPTIONAL);
  EXPECT_EQ(argErr_, 0u);
  // Arguments are all checked before the thunk runs, so none of the refused calls may have left a
  // trace.
  EXPECT_TRUE(recorder_.calls.empty());

  EXPECT_EQ(DispatchInvoke(kInterface, &recorder_, 1, IID_NULL, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            E_INVALIDARG);
  // Claims two arguments but has no array to hold them.
  DISPPARAMS broken{nullptr, nullptr, 2, 0};
  EXPECT_EQ(DispatchInvoke(kInterface, &recorder_, 1, IID_NULL, DISPATCH_METHOD, &broken, nullptr, nullptr, nullptr),
            E_INVALIDARG);
}

TEST_F(Dispatch, InterfaceArguments) {
  // VT_EMPTY is accepted for an object parameter and reaches the thunk as a null pointer, while a
  // number is a type mismatch and never gets there. That is why three calls leave two records.
  Call empty({Variant()});
  ASSERT_EQ(Invoke(5, DISPATCH_METHOD, empty), S_OK);
  Call number({Variant::I4(1)});
  EXPECT_EQ(Invoke(5, DISPATCH_METHOD, number), DISP_E_TYPEMISMATCH);
  InterfacePtr<ICreateErrorInfo> object;
  CreateErrorInfo(object.Put());
  // A borrowed pointer: object holds the reference, and raw itself must stay in place during the
  // call because the variant stores its address.
  IUnknown* raw = object.Get();
  Call byRef({Variant::ByRef(VT_UNKNOWN, &raw)});
  ASSERT_EQ(Invoke(5, DISPATCH_METHOD, byRef), S_OK);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"Take nothing", "Take object"}));
}

TEST_F(Dispatch, FailingMembersGiveAnExceptionRecord) {
  Call none({});
  // The caller sees DISP_E_EXCEPTION for any failing thunk here; the thunk's own HRESULT moves to
  // scode.
  ASSERT_EQ(Invoke(3, DISPATCH_METHOD, none), DISP_E_EXCEPTION);
  EXPECT_EQ(excep_.scode, E_FAIL);
  EXPECT_EQ(BstrToUtf8(excep_.bstrSource), "Recorder");
  EXPECT_EQ(BstrToUtf8(excep_.bstrDescription), "failed on purpose");
  EXPECT_EQ(BstrToUtf8(excep_.bstrHelpFile), "recorder.hlp");
  EXPECT_EQ(excep_.dwHelpContext, 3u);

  // Error information left from before is not taken for this call's.
  SetErrorRecord({GUID_NULL, "stale", "stale", "", 0});
  ASSERT_EQ(Invoke(4, DISPATCH_METHOD, none), DISP_E_EXCEPTION);
  EXPECT_EQ(excep_.scode, E_NOTIMPL);
  // With no record from the thunk, the source falls back to the interface name and the description
  // to the text for the HRESULT.
  EXPECT_EQ(BstrToUtf8(excep_.bstrSource), "IRecorder");
  EXPECT_EQ(BstrToUtf8(excep_.bstrDescription), "Not implemented.");
  // A caller that passes no EXCEPINFO still gets the same return code.
  EXPECT_EQ(DispatchInvoke(kInterface, &recorder_, 3, IID_NULL, DISPATCH_METHOD, none.Params(), nullptr, nullptr,
                           nullptr),
            DISP_E_EXCEPTION);
}

// Counts references, so the test sees the library keep its keeper alive.
class Keeper final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  // Does not delete at zero, because the test keeps the object on the stack. The initial count of
  // 1 stands for the test itself.
  ULONG Release() override { return --refs; }
  ULONG refs = 1;
};

TEST(TypeInfo, DescribesTheTable) {
  // Declared ahead of the interface pointers so that it is destroyed after them, even when an
  // ASSERT leaves the test early.
  Keeper keeper;
  InterfacePtr<ITypeLib> lib;
  ASSERT_EQ(CreateTableTypeLib(kLibrary, &keeper, lib.Put()), S_OK);
  EXPECT_EQ(keeper.refs, 2u);
  EXPECT_EQ(lib->GetTypeInfoCount(), 2u);
  TLIBATTR* la = nullptr;
  ASSERT_EQ(lib->GetLibAttr(&la), S_OK);
  EXPECT_EQ(la->guid, kLibid);
  EXPECT_EQ(la->wMajorVerNum, 1);
  EXPECT_EQ(la->wMinorVerNum, 2);
  lib->ReleaseTLibAttr(la);
  BStr name, help;
  // Index -1 asks for the library's own texts and not those of one of its types.
  ASSERT_EQ(lib->GetDocumentation(-1, name.Put(), help.Put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.Utf8(), "RecorderLib");
  EXPECT_EQ(help.Utf8(), "Recorder Library 1.2");

  InterfacePtr<ITypeInfo> info;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(kIid, info.Put()), S_OK);
  TYPEATTR* ta = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&ta), S_OK);
  EXPECT_EQ(ta->typekind, TKIND_DISPATCH);
  EXPECT_EQ(ta->cFuncs, 6);
  EXPECT_EQ(ta->cbSizeVft, 13 * sizeof(void*));
  EXPECT_EQ(ta->wTypeFlags, kFlags);
  info->ReleaseTypeAttr(ta);

  FUNCDESC* fd = nullptr;
  // The argument is a table position, not a DISPID: 0 is Join, 1 the get of Name. Position 6 is
  // one past the end and is refused below.
  ASSERT_EQ(info->GetFuncDesc(2, &fd), S_OK);  // the put of Name
  EXPECT_EQ(fd->memid, 2);
  EXPECT_EQ(fd->invkind, INVOKE_PROPERTYPUT);
  EXPECT_EQ(fd->oVft, static_cast<SHORT>(9 * sizeof(void*)));
  ASSERT_EQ(fd->cParams, 1);
  EXPECT_EQ(fd->lprgelemdescParam[0].vt, VT_BSTR);
  info->ReleaseFuncDesc(fd);
  EXPECT_EQ(info->GetFuncDesc(6, &fd), TYPE_E_ELEMENTNOTFOUND);

  // Join yields its own name and then its four parameters, five in all. The strings belong to the
  // caller, which frees them.
  BSTR names[5] = {};
  UINT count = 0;
  ASSERT_EQ(info->GetNames(1, names, 5, &count), S_OK);
  ASSERT_EQ(count, 5u);
  EXPECT_EQ(BstrToUtf8(names[0]), "Join");
  EXPECT_EQ(BstrToUtf8(names[4]), "Flag");
  for (BSTR n : names) SysFreeString(n);

  // The same dispatch through the type information.
  Recorder recorder;
  Variant arg = Variant::String("via type info");
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{arg.Get(), &named, 1, 1};
  // The recorder goes in as the bare instance pointer that the thunks cast back, so it need not be
  // a COM object.
  ASSERT_EQ(info->Invoke(&recorder, 2, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(recorder.name, "via type info");

  InterfacePtr<ITypeInfo> cls;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(kClsid, cls.Put()), S_OK);
  // The way from the coclass to its interface takes two steps: a reference number for implemented
  // type 0, then the type information behind that number.
  HREFTYPE ref = 0;
  ASSERT_EQ(cls->GetRefTypeOfImplType(0, &ref), S_OK);
  InterfacePtr<ITypeInfo> defaultInterface;
  ASSERT_EQ(cls->GetRefTypeInfo(ref, defaultInterface.Put()), S_OK);
  ASSERT_EQ(defaultInterface->GetTypeAttr(&ta), S_OK);
  EXPECT_EQ(ta->guid, kIid);
  InterfacePtr<ITypeLib> containing;
  // Starts at a value that is no index in this library, so the 1 has to come from the call.
  UINT index = 9;
  ASSERT_EQ(cls->GetContainingTypeLib(containing.Put(), &index), S_OK);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(containing.Get(), lib.Get());

  // The type information may keep the library alive, and the library holds the keeper. Every
  // pointer is therefore dropped before the count is expected back at the test's single reference.
  info.Reset();
  cls.Reset();
  defaultInterface.Reset();
  containing.Reset();
  lib.Reset();
  EXPECT_EQ(keeper.refs, 1u);
}

TEST(TypeInfo, RegistersAndUnregistersTheLibrary) {
  test::TempRegistry registry;
  InterfacePtr<ITypeLib> lib;
  // The keeper is optional: a null one is accepted.
  ASSERT_EQ(CreateTableTypeLib(kLibrary, nullptr, lib.Put()), S_OK);
  ASSERT_EQ(RegisterTypeLib(lib.Get(), "/opt/lib with blank/librecorder.so", "/opt/lib with blank"), S_OK);
  const std::string base = "TypeLib\\{0D1E2F32-4152-6374-8596-A7B8C9DAEBFC}\\1.2";
  std::string value;
  ASSERT_EQ(RegistryGetValue(base, "", &value), S_OK);
  EXPECT_EQ(value, "Recorder Library 1.2");
  ASSERT_EQ(RegistryGetValue(base + "\\0\\linux64", "", &value), S_OK);
  EXPECT_EQ(value, "/opt/lib with blank/librecorder.so");
  ASSERT_EQ(RegistryGetValue(base + "\\HELPDIR", "", &value), S_OK);
  EXPECT_EQ(value, "/opt/lib with blank");
  // Registering the library also registers its interface, with a TypeLib subkey that carries the
  // version.
  const std::string iface = "Interface\\{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}";
  ASSERT_EQ(RegistryGetValue(iface, "", &value), S_OK);
  EXPECT_EQ(value, "IRecorder");
  ASSERT_EQ(RegistryGetValue(iface + "\\TypeLib", "Version", &value), S_OK);
  EXPECT_EQ(value, "1.2");

  ASSERT_EQ(UnRegisterTypeLib(kLibid, 1, 2, 0, SYS_LINUX64), S_OK);
  EXPECT_FALSE(RegistryKeyExists(base));
  EXPECT_FALSE(RegistryKeyExists(iface));
  // Besides the 1.2 key, the library key above it has to go once no version is left under it.
  EXPECT_FALSE(RegistryKeyExists("TypeLib\\{0D1E2F32-4152-6374-8596-A7B8C9DAEBFC}"));
  EXPECT_EQ(UnRegisterTypeLib(kLibid, 1, 2, 0, SYS_LINUX64), TYPE_E_LIBNOTREGISTERED);
}

}  // namespace
}  // namespace plotvane::platform::com
