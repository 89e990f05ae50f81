// Late binding: the dispatch table reaches each interface method with the
// arguments in declaration order, and the real object answers calls by
// name with the platform's codes.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/asp/recording_response.h"
#include "platform/com/safearray.h"
#include "server/com/plotvane_type_library.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

// Checks late binding from both ends. The first test walks the descriptor table and sends each
// entry through DispatchInvoke to a Spy, which writes the call down as text; the expected text is
// built from the entry's own parameter types, so both sides must format values alike, and the Show
// overloads do that for the spy. The other tests call the real object through the fixture's
// CallByName and then read the result, argErr_ and excep_ that the call leaves behind.
std::string Show(BSTR s) { return "'" + BstrToUtf8(s) + "'"; }
std::string Show(LONG n) { return std::to_string(n); }
std::string Show(double d) { return std::to_string(d); }
// VARIANT_TRUE is -1, so a plain 1 passed on without conversion shows as "other" and fails the
// comparison.
std::string Show(VARIANT_BOOL b) { return b == VARIANT_TRUE ? "true" : b == VARIANT_FALSE ? "false" : "other"; }
std::string Show(IUnknown* u) { return u ? "object" : "null"; }

// Records the last interface call it received.
class Spy final : public IPlotvaneObject {
 public:
  std::string last;

  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constant because the test owns the spy on its stack; a Release must not delete
  // it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

// The parameter's declared type picks the Show overload, so the text also reveals a parameter
// declared with another type than the table gives.
#define PV_SPY_ARG(i, item) Show(PV_ITEM_NAME(item))
#define PV_SPY_RESULT_None(name) S_OK
// A comma expression: it stores the value, then yields S_OK for the return statement. The test
// looks for the same 4242.
#define PV_SPY_RESULT_Int32(name) (*Result = 4242, S_OK)
// Result is initialised first because it is an out parameter whose old content must not be read or
// freed.
#define PV_SPY_RESULT_VariantString(name) (VariantInit(Result), VariantSetString(Result, name))
#define PV_SPY_RESULT_VariantBoolean(name) (VariantInit(Result), VariantSetBool(Result, true), S_OK)
// ResultKind is pasted onto PV_SPY_RESULT_, so a member with a new result kind does not compile
// until a macro for it is added above.
#define PV_SPY_MEMBER(Name, Id, Kind, ResultKind, ...)                                       \
  HRESULT PV_COM_NAME(Kind, Name)(PV_COM_PARAMS(ResultKind, __VA_ARGS__)) override {         \
    const std::vector<std::string> args{PV_FOR_EACH(PV_SPY_ARG, PV_COMMA, __VA_ARGS__)};     \
    last = Record(PV_STRINGIZE(PV_COM_NAME(Kind, Name)), args);                              \
    return PV_CAT(PV_SPY_RESULT_, ResultKind)(#Name);                                        \
  }
  // Each expansion is marked override, so a list entry that matches no interface method stops the
  // build.
  PV_PLOTVANE_MEMBERS(PV_SPY_MEMBER)
#undef PV_SPY_MEMBER

 private:
  static std::string Record(const char* name, const std::vector<std::string>& args) {
    std::string text = std::string(name) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + args[i];
    return text + ")";
  }
};

TEST(DispatchTable, EveryEntryCallsItsInterfaceMethodWithArgumentsInOrder) {
  const InterfaceDesc& desc = PlotvaneInterfaceDesc();
  // The table is walked by its own count, so a lost entry would go unnoticed without this fixed
  // number. The last test multiplies by the same 92.
  ASSERT_EQ(desc.memberCount, 92u);
  auto context = platform::asp::RecordingScriptingContext::Create();
  Spy spy;
  for (unsigned m = 0; m < desc.memberCount; ++m) {
    const MemberDesc& member = desc.members[m];
    std::vector<Variant> args;
    std::vector<std::string> shown;
    for (unsigned p = 0; p < member.paramCount; ++p) {
      // Values depend on the position, so swapped arguments show. Parameters of type VT_I4,
      // VT_BSTR and VT_R8 get 100, "s1" and 2.5 and must read 100,'s1',2.500000.
      switch (member.params[p].vt) {
        case VT_BSTR:
          args.push_back(Variant::String("s" + std::to_string(p)));
          shown.push_back("'s" + std::to_string(p) + "'");
          break;
        case VT_I4:
          args.push_back(Variant::I4(static_cast<LONG>(100 + p)));
          shown.push_back(std::to_string(100 + p));
          break;
        case VT_R8:
          // The half is exact in binary and would be lost if the value passed through an integer.
          args.push_back(Variant::R8(p + 0.5));
          shown.push_back(std::to_string(p + 0.5));
          break;
        case VT_BOOL:
          args.push_back(Variant::Bool(p % 2 == 0));
          shown.push_back(p % 2 == 0 ? "true" : "false");
          break;
        // A parameter of any other type gets an object, so a new simple type in the table needs
        // its own case here.
        default:
          args.push_back(Variant::Unknown(context.Get()));
          shown.push_back("object");
      }
    }
    const std::string prefix = member.kind == INVOKE_PROPERTYGET ? "get_" : member.kind == INVOKE_PROPERTYPUT ? "put_" : "";
    std::string expected = prefix + member.name + "(";
    for (std::size_t i = 0; i < shown.size(); ++i) expected += (i ? "," : "") + shown[i];
    expected += ")";

    const bool put = member.kind == INVOKE_PROPERTYPUT;
    // Automation wants the new value of a property put as a named argument, DISPID_PROPERTYPUT;
    // at(0) throws if a put entry has no parameter.
    DispatchArgs call = put ? DispatchArgs::Put(args.at(0)) : DispatchArgs(args);
    // A get is sent with both flags, as script hosts do when they cannot tell a call with
    // arguments from a property read.
    const WORD flags = put ? DISPATCH_PROPERTYPUT
                           : member.kind == INVOKE_PROPERTYGET ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : DISPATCH_METHOD;
    Variant result;
    // Cleared so that an entry which reaches no method compares as empty, not with the previous
    // call's text.
    spy.last.clear();
    ASSERT_EQ(DispatchInvoke(desc, static_cast<IPlotvaneObject*>(&spy), member.id, IID_NULL, flags, call.Params(),
                             result.Get(), nullptr, nullptr),
              S_OK)
        << member.name;
    EXPECT_EQ(spy.last, expected);
    if (member.resultVt == VT_I4) {
      EXPECT_EQ(result->vt, VT_I4);
      EXPECT_EQ(result->lVal, 4242);
    } else if (member.resultVt == VT_VARIANT) {
      // VT_VARIANT only says that the member fills a variant itself; the spy puts a string or a
      // boolean there, depending on the member's result kind.
      EXPECT_TRUE(result->vt == VT_BSTR || result->vt == VT_BOOL) << member.name;
    } else {
      EXPECT_EQ(result->vt, VT_EMPTY) << member.name;
    }
  }
}

class DispatchByName : public PlotvaneObjectTest {};

TEST_F(DispatchByName, FixedTextsAnswerMethodAndGetCalls) {
  const struct {
    const char* name;
    // The names vary in case on purpose: the lookup must ignore it.
    const char* text;
  } cases[] = {{"Software", "Plotvane"}, {"version", "v5.0 ( build 20070808 )"}, {"AUTHOR", "Orrel Tamsk"},
               {"Website", kPlotvaneWebsite}};
  for (const auto& c : cases) {
    // The cast is needed because OR-ing two WORDs gives an int, and the braced list needs a single
    // type.
    for (WORD flags : {DISPATCH_METHOD, DISPATCH_PROPERTYGET, static_cast<WORD>(DISPATCH_METHOD | DISPATCH_PROPERTYGET)}) {
      DispatchArgs none({});
      Variant result;
      ASSERT_EQ(CallByName(c.name, flags, none, result.Get()), S_OK) << c.name;
      ASSERT_EQ(result->vt, VT_BSTR);
      EXPECT_EQ(BstrToUtf8(result->bstrVal), c.text);
    }
  }
}

TEST_F(DispatchByName, FailuresComeAsExceptionRecords) {
  // No chart has been created in this test, so the put itself fails. Invoke then returns
  // DISP_E_EXCEPTION, and the method's own code travels in scode.
  DispatchArgs title = DispatchArgs::Put(Variant::String("统计"));
  ASSERT_EQ(CallByName("Title", DISPATCH_PROPERTYPUT, title), DISP_E_EXCEPTION);
  EXPECT_EQ(excep_.scode, E_UNEXPECTED);
  EXPECT_EQ(BstrToUtf8(excep_.bstrSource), "Plotvane.PlotvaneObject");
  EXPECT_EQ(BstrToUtf8(excep_.bstrDescription), "There is no chart: call CreateObject first");

  // A real object, but without the interface OnStartPage needs. It passes as an object argument
  // and fails inside the method, hence an exception record and not the type mismatch that a number
  // gives.
  auto notAContext = platform::asp::RecordingResponse::Create();
  DispatchArgs wrongObject({Variant::Unknown(notAContext.Get())});
  ASSERT_EQ(CallByName("OnStartPage", DISPATCH_METHOD, wrongObject), DISP_E_EXCEPTION);
  EXPECT_EQ(excep_.scode, E_UNEXPECTED);
  EXPECT_EQ(BstrToUtf8(excep_.bstrDescription), "Interface not supported");
  EXPECT_EQ(BstrToUtf8(excep_.bstrSource), "Plotvane.PlotvaneObject");
}

TEST_F(DispatchByName, ArgumentsAreChecked) {
  DispatchArgs number({Variant::I4(5)});
  EXPECT_EQ(CallByName("OnStartPage", DISPATCH_METHOD, number), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr_, 0u);
  DispatchArgs twoOfThree({Variant::I4(1), Variant::String("name")});
  EXPECT_EQ(CallByName("AddSeries", DISPATCH_METHOD, twoOfThree), DISP_E_BADPARAMCOUNT);
  DispatchArgs word({Variant::String("abc")});
  EXPECT_EQ(CallByName("SetHue", DISPATCH_METHOD, word), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr_, 0u);
  // 1e40 is a number, but too large for the parameter's type, so the answer is overflow and not
  // type mismatch.
  DispatchArgs badQuality({Variant::String("c:\\tmp.jpg"), Variant::R8(1e40)});
  EXPECT_EQ(CallByName("SaveJpgToFile", DISPATCH_METHOD | DISPATCH_PROPERTYGET, badQuality), DISP_E_OVERFLOW);
  EXPECT_EQ(argErr_, 0u);  // the second argument is rgvarg[0]
  DispatchArgs none({});
  EXPECT_EQ(CallByName("NoSuchMember", DISPATCH_METHOD, none), DISP_E_UNKNOWNNAME);
  // The name is found here, unlike the one before; it is the property-get flag that fits no entry,
  // as Close is a method.
  EXPECT_EQ(CallByName("Close", DISPATCH_PROPERTYGET, none), DISP_E_MEMBERNOTFOUND);
  DispatchArgs unnamed({Variant::I4(400)});
  EXPECT_EQ(CallByName("Width", DISPATCH_PROPERTYPUT, unnamed), DISP_E_PARAMNOTOPTIONAL);
}

TEST_F(DispatchByName, PropertiesShareTheirIdentifier) {
  const BStr width("width"), value("Value");
  // The first name is the member and the rest are its parameters. "Value" belongs to the put and
  // gets its position, 0.
  LPOLESTR names[] = {width.Get(), value.Get()};
  DISPID ids[2];
  ASSERT_EQ(object_->GetIDsOfNames(IID_NULL, names, 2, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 255);
  EXPECT_EQ(ids[1], 0);
  UINT count = 0;
  ASSERT_EQ(object_->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  InterfacePtr<ITypeInfo> info;
  EXPECT_EQ(object_->GetTypeInfo(1, 0, info.Put()), DISP_E_BADINDEX);
  ASSERT_EQ(object_->GetTypeInfo(0, 0, info.Put()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, IID_IPlotvaneObject);
  // Late binding through the type information reaches the same object.
  DispatchArgs none({});
  Variant result;
  // 257 is the identifier of Software.
  ASSERT_EQ(info->Invoke(object_.Get(), 257, DISPATCH_PROPERTYGET, none.Params(), result.Get(), nullptr, nullptr), S_OK);
  EXPECT_EQ(BstrToUtf8(result->bstrVal), "Plotvane");
}

// Every member, by name, with many argument kinds and counts: each call
// answers, and nothing leaks or crashes (the fuzz target goes further).
TEST_F(DispatchByName, AnyArgumentsGetAnAnswer) {
  auto context = platform::asp::RecordingScriptingContext::Create();
  LONG referenced = 7;
  Variant array;
  array->vt = VT_ARRAY | VT_UI1;
  array->parray = SafeArrayCreateVector(VT_UI1, 0, 3);
  Variant nullValue;
  nullValue->vt = VT_NULL;
  Variant error;
  // This pair is how Automation marks an optional argument that was left out.
  error->vt = VT_ERROR;
  error->scode = DISP_E_PARAMNOTFOUND;
  Variant bad;
  bad->vt = 0x0FFF;
  const std::vector<Variant> kinds = {Variant(), nullValue, Variant::I2(-3), Variant::I4(INT32_MIN), Variant::R8(NAN),
                                      Variant::R8(1e300), Variant::String(""), Variant::String("统计"),
                                      Variant::Bool(true), Variant::Unknown(nullptr), Variant::Unknown(context.Get()),
                                      error, array, Variant::ByRef(VT_I4, &referenced), Variant::ByRef(VT_I4, nullptr),
                                      bad};
  const WORD flagSets[] = {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT,
                           DISPATCH_METHOD | DISPATCH_PROPERTYGET};
  const InterfaceDesc& desc = PlotvaneInterfaceDesc();
  int answered = 0;
  for (unsigned m = 0; m < desc.memberCount; ++m) {
    // Counts 0, 3, 6 and 9; the last is more than any member takes.
    for (unsigned count = 0; count <= 9; count += 3) {
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        std::vector<Variant> args;
        // The kinds wrap round, so each one comes up in every position: k = 14 with three
        // arguments takes kinds 14, 15 and 0.
        for (unsigned a = 0; a < count; ++a) args.push_back(kinds[(k + a) % kinds.size()]);
        for (WORD flags : flagSets) {
          // With no arguments there is nothing to name, so that put goes out bare.
          DispatchArgs call = flags == DISPATCH_PROPERTYPUT && count > 0 ? DispatchArgs::Raw(args, {DISPID_PROPERTYPUT})
                                                                         : DispatchArgs(args);
          Variant result;
          const HRESULT hr = CallByName(desc.members[m].name, flags, call, result.Get());
          // Frees the strings of a failed call before the next one fills the record again.
          ClearExcepInfo(&excep_);
          // An error counts as an answer just as success does.
          answered += hr != S_FALSE;
        }
      }
    }
  }
  // Members, argument counts, starting kinds and flag sets: 23552 calls.
  EXPECT_EQ(answered, 92 * 4 * 16 * 4);
}

}  // namespace
}  // namespace plotvane::test
