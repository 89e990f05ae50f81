// The member list against the interface's documented table, the type
// information generated from it, and the vtable: every slot reached by its
// raw position calls the member the table puts there.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "server/com/plotvane_type_library.h"
#include "tests/server/expected_members.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

// Gives the letter that the kind column of kExpectedMembers uses, so the two can be compared.
char KindLetter(MemberKind kind) { return kind == MemberKind::Method ? 'M' : kind == MemberKind::Get ? 'G' : 'P'; }

// Both lists are walked by one index, so equal lengths are asserted first. A member added to or
// moved in one list has to be changed in the other at the same position.
TEST(InterfaceTable, MemberListIsTheDocumentedTable) {
  ASSERT_EQ(std::size(kPlotvaneMemberIdentities), std::size(kExpectedMembers));
  for (std::size_t i = 0; i < std::size(kExpectedMembers); ++i) {
    const auto& got = kPlotvaneMemberIdentities[i];
    const auto& want = kExpectedMembers[i];
    // Slots start at 7 because IUnknown takes three and IDispatch four.
    EXPECT_STREQ(got.name, want.name) << "slot " << i + 7;
    EXPECT_EQ(got.dispId, want.dispId) << want.name;
    EXPECT_EQ(KindLetter(got.kind), want.kind) << want.name;
    EXPECT_EQ(got.paramCount, want.paramCount) << want.name;
  }
}

TEST(InterfaceTable, TypeInformationDescribesEverySlot) {
  // The COM pointers live in the inner block so that they go out of scope before LibraryShutdown.
  LibraryStartup();
  {
    InterfacePtr<ITypeLib> lib;
    ASSERT_EQ(CreatePlotvaneTypeLib(lib.Put()), S_OK);
    TLIBATTR* la = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&la), S_OK);
    EXPECT_EQ(la->guid, LIBID_Plotvane);
    EXPECT_EQ(la->wMajorVerNum, 5);
    EXPECT_EQ(la->wMinorVerNum, 0);
    BStr name, help;
    ASSERT_EQ(lib->GetDocumentation(-1, name.Put(), help.Put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.Utf8(), "Plotvane");
    EXPECT_EQ(help.Utf8(), "Kestrova Chart Library 5.0");

    InterfacePtr<ITypeInfo> cls;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(CLSID_PlotvaneObject, cls.Put()), S_OK);
    ASSERT_EQ(cls->GetDocumentation(DISPID_UNKNOWN, name.Put(), help.Put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.Utf8(), "PlotvaneObject");
    EXPECT_EQ(help.Utf8(), "Plotvane Object");
    TYPEATTR* ca = nullptr;
    ASSERT_EQ(cls->GetTypeAttr(&ca), S_OK);
    EXPECT_EQ(ca->typekind, TKIND_COCLASS);
    EXPECT_TRUE(ca->wTypeFlags & TYPEFLAG_FCANCREATE);

    InterfacePtr<ITypeInfo> info;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_IPlotvaneObject, info.Put()), S_OK);
    ASSERT_EQ(info->GetDocumentation(DISPID_UNKNOWN, name.Put(), help.Put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.Utf8(), "IPlotvaneObject");
    EXPECT_EQ(help.Utf8(), "Dispatch interface for Plotvane Object");
    TYPEATTR* ta = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&ta), S_OK);
    EXPECT_EQ(ta->typekind, TKIND_DISPATCH);
    EXPECT_EQ(ta->wTypeFlags, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE);
    ASSERT_EQ(ta->cFuncs, 92);
    // 99 slots are the 7 inherited ones plus the 92 members.
    EXPECT_EQ(ta->cbSizeVft, 99 * sizeof(void*));
    for (UINT i = 0; i < 92; ++i) {
      const ExpectedMember& want = kExpectedMembers[i];
      FUNCDESC* fd = nullptr;
      ASSERT_EQ(info->GetFuncDesc(i, &fd), S_OK);
      EXPECT_EQ(fd->memid, want.dispId) << want.name;
      // oVft is a byte offset: with 8-byte pointers member 0 is at 56 and member 91 at 784.
      EXPECT_EQ(fd->oVft, static_cast<SHORT>((7 + i) * sizeof(void*))) << want.name;
      EXPECT_EQ(fd->cParams, want.paramCount) << want.name;
      EXPECT_EQ(fd->invkind, want.kind == 'M' ? INVOKE_FUNC : want.kind == 'G' ? INVOKE_PROPERTYGET : INVOKE_PROPERTYPUT);
      // Room for one name, so GetNames returns the member name without its parameters. The caller
      // owns the string and frees it.
      BSTR names[1] = {};
      UINT count = 0;
      ASSERT_EQ(info->GetNames(fd->memid, names, 1, &count), S_OK);
      EXPECT_EQ(BstrToUtf8(names[0]), want.name);
      SysFreeString(names[0]);
    }
    // Argument and result types of a few members.
    FUNCDESC* fd = nullptr;
    // The index is the position in the member list, not the vtable slot, which would be 66 here. A
    // member inserted earlier in the list shifts it.
    ASSERT_EQ(info->GetFuncDesc(59, &fd), S_OK);  // SetTextOut
    const VARTYPE textOut[] = {VT_I4, VT_I4, VT_BSTR, VT_I4, VT_BSTR, VT_I4, VT_BSTR, VT_BSTR};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(fd->lprgelemdescParam[p].vt, textOut[p]) << p;
    ASSERT_EQ(info->GetFuncDesc(9, &fd), S_OK);  // AddValue
    EXPECT_EQ(fd->lprgelemdescParam[0].vt, VT_R8);
    ASSERT_EQ(info->GetFuncDesc(29, &fd), S_OK);  // SetHLabelStyle
    EXPECT_EQ(fd->lprgelemdescParam[1].vt, VT_BOOL);
    ASSERT_EQ(info->GetFuncDesc(0, &fd), S_OK);  // OnStartPage
    EXPECT_EQ(fd->lprgelemdescParam[0].vt, VT_UNKNOWN);
    ASSERT_EQ(info->GetFuncDesc(73, &fd), S_OK);  // Width get
    // The result type is held in elemdescFunc and isn't counted among the parameters.
    EXPECT_EQ(fd->elemdescFunc.vt, VT_I4);
    ASSERT_EQ(info->GetFuncDesc(78, &fd), S_OK);  // Software
    EXPECT_EQ(fd->elemdescFunc.vt, VT_VARIANT);
    ASSERT_EQ(info->GetFuncDesc(7, &fd), S_OK);  // SaveJpgToFile: a get with arguments
    EXPECT_EQ(fd->elemdescFunc.vt, VT_VARIANT);
    EXPECT_EQ(fd->lprgelemdescParam[1].vt, VT_I4);
  }
  LibraryShutdown();
}

// Calls the member at a raw vtable slot with neutral arguments, the way an
// early-bound client compiled against the slot order does.
using RawCall = HRESULT (*)(IPlotvaneObject* object, std::size_t slot, VARIANT* variantResult, LONG* longResult);

// Each item brings its own leading comma because it follows the object argument, so an empty
// parameter list leaves no stray comma. PV_ITEM_TAG supplies the ending, such as Int32, that picks
// the type or default by token pasting.
#define PV_RAW_TYPE(i, item) , PV_CAT(PV_COM_TYPE_, PV_ITEM_TAG(item))
#define PV_RAW_DEFAULT(i, item) , PV_CAT(PV_RAW_DEFAULT_, PV_ITEM_TAG(item))
// A type tag used in the member list needs a default here, or the pasted name stays undefined and
// the table doesn't compile.
#define PV_RAW_DEFAULT_String nullptr
#define PV_RAW_DEFAULT_Int32 0
#define PV_RAW_DEFAULT_Double 0.0
#define PV_RAW_DEFAULT_Boolean VARIANT_FALSE
#define PV_RAW_DEFAULT_Unknown nullptr
#define PV_RAW_RESULT_TYPE_None
#define PV_RAW_RESULT_TYPE_Int32 , LONG*
#define PV_RAW_RESULT_TYPE_VariantString , VARIANT*
#define PV_RAW_RESULT_TYPE_VariantBoolean , VARIANT*
#define PV_RAW_RESULT_ARG_None
#define PV_RAW_RESULT_ARG_Int32 , longResult
#define PV_RAW_RESULT_ARG_VariantString , variantResult
#define PV_RAW_RESULT_ARG_VariantBoolean , variantResult
#define PV_NO_SEPARATOR()

// Expands to one captureless lambda, convertible to RawCall, and a comma for the array. Fn is
// rebuilt from the member's listed parameters and result, so an Int32 parameter with an Int32
// result gives object, number, LONG*. The function is taken from the object's vtable by slot
// number, not by name, and the object goes in as the explicit first argument. The signature comes
// from the list while the address comes from the slot, so both have to mean the same member.
#define PV_RAW_CALLER(Name, Id, Kind, ResultKind, ...)                                                             \
  [](IPlotvaneObject* object, std::size_t slot, VARIANT* variantResult, LONG* longResult) -> HRESULT {            \
    (void)variantResult;                                                                                          \
    (void)longResult;                                                                                             \
    using Fn = HRESULT (*)(IPlotvaneObject* PV_FOR_EACH(PV_RAW_TYPE, PV_NO_SEPARATOR, __VA_ARGS__)                 \
                               PV_CAT(PV_RAW_RESULT_TYPE_, ResultKind));                                          \
    const auto fn = reinterpret_cast<Fn>((*reinterpret_cast<void***>(object))[slot]);                             \
    return fn(object PV_FOR_EACH(PV_RAW_DEFAULT, PV_NO_SEPARATOR, __VA_ARGS__) PV_CAT(PV_RAW_RESULT_ARG_, ResultKind)); \
  },

// Entries follow the order of PV_PLOTVANE_MEMBERS, so entry i has to be called with slot 7 + i.
const RawCall kRawCalls[] = {PV_PLOTVANE_MEMBERS(PV_RAW_CALLER)};

class SlotOrder : public PlotvaneObjectTest {};

// Members that store a setting and need no chart; every other member
// but the page hooks and the fixed-text getters needs the chart.
// The page members swallow every failure, a missing chart included.
const std::set<std::string> kNeedNoChart = {"Close",         "SetHue",        "SetGray",           "SetSaturation",
                                            "SetBrightness", "SetValueColorEach", "SetSeriesColorEach",
                                            "SaveJpgToPage", "SavePngToPage", "SaveGifToPage",     "SaveBmpToPage"};

// Runs the members in table order on one object and tells them apart by their effect without a
// chart: success, an error that names CreateObject, or a fixed text. The name decides which
// outcome is due, with CreateObject tried first because neither set holds it.
TEST_F(SlotOrder, EverySlotCallsTheMemberOfTheTable) {
  // Members with an outcome of their own below. Apart from CreateObject, a name in neither this
  // set nor kNeedNoChart is expected to fail.
  const std::set<std::string> built = {"OnStartPage", "OnEndPage", "Author", "Software", "Website", "Version"};
  for (std::size_t i = 0; i < std::size(kExpectedMembers); ++i) {
    const std::string name = kExpectedMembers[i].name;
    Variant variantResult;
    LONG longResult = -1;
    const HRESULT hr = kRawCalls[i](object_.Get(), 7 + i, variantResult.Get(), &longResult);
    // Read right after the call, before Close or the next member runs on the same object.
    const std::string description = ErrorDescription();
    if (name == "CreateObject") {
      // Made and released again, so that the members after it still meet
      // an object without a chart.
      EXPECT_EQ(hr, S_OK);
      EXPECT_EQ(object_->Close(), S_OK);
    } else if (kNeedNoChart.count(name)) {
      EXPECT_EQ(hr, S_OK) << name;
    } else if (!built.count(name)) {
      // Before CreateObject: a failure that names the missing chart.
      EXPECT_TRUE(FAILED(hr)) << name;
      EXPECT_NE(description.find("CreateObject"), std::string::npos) << name << ": " << description;
    } else if (name == "OnStartPage") {
      EXPECT_EQ(hr, E_UNEXPECTED);  // null is no scripting context
      EXPECT_EQ(description, "Interface not supported");
    } else if (name == "OnEndPage") {
      EXPECT_EQ(hr, S_OK);
    } else {
      // Asserted so that bstrVal is read only from a variant that holds a string.
      ASSERT_EQ(hr, S_OK) << name;
      ASSERT_EQ(variantResult->vt, VT_BSTR) << name;
      const std::string text = BstrToUtf8(variantResult->bstrVal);
      // Four getters reach this branch, and Website takes the last alternative.
      const std::string expected = name == "Author"     ? "Orrel Tamsk"
                                   : name == "Software" ? "Plotvane"
                                   : name == "Version"  ? "v5.0 ( build 20070808 )"
                                                        : kPlotvaneWebsite;
      EXPECT_EQ(text, expected) << name;
    }
  }
}

}  // namespace
}  // namespace plotvane::test
