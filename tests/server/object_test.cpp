// The object itself: its interfaces, the page hooks and their per-page
// reset, the fixed texts, error information and null out-pointers.

#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/asp/recording_response.h"
#include "server/com/com_module.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

// Exercises the component through its COM interface pointers while looking into the implementation
// through Impl() to see what a call changed. Page state follows a fixed path: OnStartPage takes a
// scripting context and resets the drawing fields, OnEndPage drops the context, and a failed start
// leaves both as they were. Failures surface as an HRESULT plus an error record, which the tests
// read right after the failing call. The later tests create objects directly, once inside an
// aggregating outer object and once from eight threads in parallel, so they start and shut down
// the library themselves.
class PlotvaneObject : public PlotvaneObjectTest {};

TEST_F(PlotvaneObject, AnswersItsInterfacesWithOneIdentity) {
  InterfacePtr<IUnknown> a, b;
  ASSERT_EQ(object_.As(&a), S_OK);
  InterfacePtr<ISupportErrorInfo> support;
  ASSERT_EQ(object_.As(&support), S_OK);
  ASSERT_EQ(support.As(&b), S_OK);
  // COM's identity rule: IUnknown asked for through any interface of one object must give the same
  // pointer, as callers compare these to tell objects apart.
  EXPECT_EQ(a.Get(), b.Get());
  InterfacePtr<IDispatch> dispatch;
  ASSERT_EQ(a.As(&dispatch), S_OK);
  EXPECT_EQ(static_cast<IDispatch*>(object_.Get()), dispatch.Get());
  InterfacePtr<IClassFactory> none;
  EXPECT_EQ(object_.As(&none), E_NOINTERFACE);
  EXPECT_EQ(object_->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

  for (const IID& iid : {IID_IUnknown, IID_IDispatch, IID_IPlotvaneObject, IID_ISupportErrorInfo})
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(iid), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IClassFactory), S_FALSE);
}

TEST_F(PlotvaneObject, FixedTexts) {
  const struct {
    HRESULT (IPlotvaneObject::*getter)(VARIANT*);
    const char* text;
  } cases[] = {{&IPlotvaneObject::get_Software, "Plotvane"},
               {&IPlotvaneObject::get_Version, "v5.0 ( build 20070808 )"},
               {&IPlotvaneObject::get_Author, "Orrel Tamsk"},
               {&IPlotvaneObject::get_Website, kPlotvaneWebsite}};
  for (const auto& c : cases) {
    VARIANT v;
    v.vt = VT_I4;  // an out-parameter: whatever it held is not freed
    ASSERT_EQ((object_.Get()->*c.getter)(&v), S_OK);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(BstrToUtf8(v.bstrVal), c.text);
    // The getter handed over a BSTR, which the caller has to free.
    VariantClear(&v);
  }
}

TEST_F(PlotvaneObject, OnStartPageKeepsTheContextAndResetsThePage) {
  // A new object starts with every field empty.
  EXPECT_EQ(Impl().SeriesColor(), "");
  EXPECT_EQ(Impl().ScriptingContext(), nullptr);

  // Something that is no scripting context fails and resets nothing.
  auto response = platform::asp::RecordingResponse::Create();
  EXPECT_EQ(object_->OnStartPage(response.Get()), E_UNEXPECTED);
  ErrorRecord record;
  ASSERT_TRUE(TakeErrorRecord(&record));
  EXPECT_EQ(record.description, "Interface not supported");
  EXPECT_EQ(record.source, "Plotvane.PlotvaneObject");
  EXPECT_EQ(record.guid, IID_IPlotvaneObject);
  // Still empty rather than 000080, the value a reset gives, so the failed start stopped before
  // the reset.
  EXPECT_EQ(Impl().SeriesColor(), "");
  EXPECT_EQ(object_->OnStartPage(nullptr), E_UNEXPECTED);
  EXPECT_EQ(Impl().ScriptingContext(), nullptr);

  auto context = platform::asp::RecordingScriptingContext::Create();
  ASSERT_EQ(object_->OnStartPage(context.Get()), S_OK);
  EXPECT_EQ(Impl().ScriptingContext(), static_cast<platform::asp::IScriptingContext*>(context.Get()));
  EXPECT_EQ(Impl().SeriesColor(), "000080");
  EXPECT_EQ(Impl().TextOut(), "");
  EXPECT_EQ(Impl().Hue(), 0);
  EXPECT_EQ(Impl().Saturation(), 0);
  EXPECT_EQ(Impl().Brightness(), 0);
  EXPECT_FALSE(Impl().Gray());
  EXPECT_FALSE(Impl().SeriesColorEach());
  EXPECT_FALSE(Impl().ValueColorEach());
  EXPECT_EQ(Impl().SeriesType(), 0);

  // A second start replaces the context; a failing one keeps it.
  auto second = platform::asp::RecordingScriptingContext::Create();
  ASSERT_EQ(object_->OnStartPage(second.Get()), S_OK);
  EXPECT_EQ(Impl().ScriptingContext(), static_cast<platform::asp::IScriptingContext*>(second.Get()));
  EXPECT_EQ(object_->OnStartPage(response.Get()), E_UNEXPECTED);
  EXPECT_EQ(Impl().ScriptingContext(), static_cast<platform::asp::IScriptingContext*>(second.Get()));

  ASSERT_EQ(object_->OnEndPage(), S_OK);
  EXPECT_EQ(Impl().ScriptingContext(), nullptr);
  ASSERT_EQ(object_->OnEndPage(), S_OK);
}

TEST_F(PlotvaneObject, MembersThatNeedTheChartFailBeforeCreateObject) {
  EXPECT_EQ(object_->put_Title(BStr("x").Get()), E_UNEXPECTED);
  EXPECT_EQ(ErrorDescription(), "There is no chart: call CreateObject first");
  // Starts at -1 so the 0 checked below shows that the getter writes its out-parameter even when
  // it fails.
  LONG width = -1;
  EXPECT_EQ(object_->get_Width(&width), E_UNEXPECTED);
  EXPECT_EQ(ErrorDescription(), "There is no chart: call CreateObject first");
  EXPECT_EQ(width, 0);
}

// Calls a member with every argument zero: null strings and pointers, 0.
template <class... Args>
HRESULT CallWithZeros(IPlotvaneObject* object, HRESULT (IPlotvaneObject::*member)(Args...)) {
  // The parameter types are deduced from the member pointer; value-initialising the tuple makes
  // each one null or 0, and std::apply spreads them over the call.
  return std::apply([&](Args... args) { return (object->*member)(args...); }, std::tuple<Args...>{});
}

TEST_F(PlotvaneObject, NullOutPointersGiveEPointer) {
// Methods and property setters expand to nothing, so the member list yields calls for the getters
// only.
#define PV_NULL_CALL_Method(Name)
#define PV_NULL_CALL_Put(Name)
#define PV_NULL_CALL_Get(Name) \
  EXPECT_EQ(CallWithZeros(object_.Get(), &IPlotvaneObject::get_##Name), E_POINTER) << #Name;
// Kind picks one of the three macros above by token pasting; a Kind of Get becomes
// PV_NULL_CALL_Get(Name).
#define PV_NULL_CALL(Name, Id, Kind, ResultKind, ...) PV_CAT(PV_NULL_CALL_, Kind)(Name)
  PV_PLOTVANE_MEMBERS(PV_NULL_CALL)
#undef PV_NULL_CALL
}

// An outer object that aggregates the component and counts the calls its
// inner object delegates to it.
class Outer final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    ++queries;
    if (riid == IID_IUnknown) {
      *ppv = this;
      return S_OK;
    }
    // Other interfaces come from the inner object, which the test sets only after creation; a
    // query before that is refused.
    return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  // Only counts: the object lives on the test's stack and must not delete itself.
  ULONG Release() override { return --refs; }
  IUnknown* inner = nullptr;
  int queries = 0;
  ULONG refs = 1;
};

TEST(Aggregation, InnerObjectDelegatesToTheOuter) {
  LibraryStartup();
  Outer outer;
  void* out = reinterpret_cast<void*>(1);
  // With an outer object, creation accepts IUnknown only: the outer needs the inner's own
  // IUnknown, the one that does not delegate back to it.
  EXPECT_EQ(TPlotvaneComObject::Create(&outer, IID_IDispatch, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(TPlotvaneComObject::Create(&outer, IID_IUnknown, &out), S_OK);
  outer.inner = static_cast<IUnknown*>(out);
  IPlotvaneObject* object = nullptr;
  ASSERT_EQ(outer.QueryInterface(IID_IPlotvaneObject, reinterpret_cast<void**>(&object)), S_OK);
  // Read after the query, so that the difference below comes from AddRef alone.
  const ULONG outerRefs = outer.refs;
  object->AddRef();  // delegated: counts on the outer object
  EXPECT_EQ(outer.refs, outerRefs + 1);
  object->Release();
  IUnknown* identity = nullptr;
  const int queries = outer.queries;
  ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, &outer);
  EXPECT_EQ(outer.queries, queries + 1);
  object->Release();  // the reference the outer's query took on the inner
  outer.inner->Release();
  LibraryShutdown();
}

TEST(PlotvaneObjects, ManyAtOnceEachThreadWithItsOwnErrorInformation) {
  LibraryStartup();
  std::atomic<int> right{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &right] {
      for (int i = 0; i < 50; ++i) {
        InterfacePtr<IPlotvaneObject> object;
        if (TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, object.PutVoid()) != S_OK) return;
        auto context = platform::asp::RecordingScriptingContext::Create();
        const bool fail = (t + i) % 2 == 0;
        const HRESULT hr = fail ? object->put_Title(nullptr) : object->OnStartPage(context.Get());
        ErrorRecord record;
        const bool have = TakeErrorRecord(&record);
        // Each thread runs 25 failing and 25 succeeding calls in turn. A result counts only if a
        // failure left its own record and a success left none, so a record leaking from another
        // thread or the previous round lowers the total.
        if (fail ? hr == E_UNEXPECTED && have && record.description == "There is no chart: call CreateObject first"
                 : hr == S_OK && !have)
          ++right;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 8 threads of 50 rounds; a failed creation ends its thread early and so shows here as well.
  EXPECT_EQ(right, 400);
  EXPECT_EQ(TComModule::Instance().ObjectCount(), 0);
  LibraryShutdown();
}

}  // namespace
}  // namespace plotvane::test
