// The module's counts, the class factory and the unit start-up sequence.

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas/DezCanvas.h"
#include "canvas/DezConst.h"

#include "server/com/com_module.h"
#include "server/com/library_startup.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

// Checks the lifetime bookkeeping of the component library at two levels. The fixture starts the
// library, takes one class factory reference from the TComModule singleton and gives it back
// before shutdown, so the counts its tests read begin with exactly that reference. The start-up
// tests run StartupSequence first on three fake steps that write to a global log, then on the real
// library steps. The module and the log are process-wide, so a test that left a lock, an object or
// a start behind would upset the ones after it.
class Module : public ::testing::Test {
 protected:
  void SetUp() override {
    LibraryStartup();
    ASSERT_EQ(TComModule::Instance().GetClassObject(CLSID_PlotvaneObject, IID_IClassFactory, factory_.PutVoid()), S_OK);
  }
  void TearDown() override {
    // The reference has to go first: while it is held CanUnloadNow answers S_FALSE.
    factory_.Reset();
    EXPECT_EQ(module_.CanUnloadNow(), S_OK);
    LibraryShutdown();
  }
  TComModule& module_ = TComModule::Instance();
  InterfacePtr<IClassFactory> factory_;
};

TEST_F(Module, CanUnloadOnlyWithoutObjectsLocksOrFactoryReferences) {
  EXPECT_EQ(module_.FactoryCount(), 1);
  EXPECT_EQ(module_.CanUnloadNow(), S_FALSE);  // the factory reference
  InterfacePtr<IPlotvaneObject> object;
  ASSERT_EQ(factory_->CreateInstance(nullptr, IID_IPlotvaneObject, object.PutVoid()), S_OK);
  factory_.Reset();
  EXPECT_EQ(module_.ObjectCount(), 1);
  EXPECT_EQ(module_.CanUnloadNow(), S_FALSE);  // a live object
  object.Reset();
  EXPECT_EQ(module_.CanUnloadNow(), S_OK);

  ASSERT_EQ(module_.GetClassObject(CLSID_PlotvaneObject, IID_IUnknown, factory_.PutVoid()), S_OK);
  ASSERT_EQ(factory_->LockServer(1), S_OK);
  factory_.Reset();
  // No object is alive here; the server lock itself is counted, which keeps the module loaded
  // after its last factory reference is gone.
  EXPECT_EQ(module_.ObjectCount(), 1);
  EXPECT_EQ(module_.CanUnloadNow(), S_FALSE);  // a lock
  ASSERT_EQ(module_.GetClassObject(CLSID_PlotvaneObject, IID_IClassFactory, factory_.PutVoid()), S_OK);
  EXPECT_EQ(factory_->LockServer(0), S_OK);
  EXPECT_EQ(factory_->LockServer(0), E_UNEXPECTED);  // no lock left to release
  EXPECT_EQ(module_.ObjectCount(), 0);
}

TEST_F(Module, FactoryFollowsTheClassFactoryContract) {
  // A non-null start value, so that a null afterwards proves the factory cleared the out-pointer
  // on failure.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory_->CreateInstance(nullptr, IID_IPlotvaneObject, nullptr), E_POINTER);
  InterfacePtr<IUnknown> outer;
  // Any IUnknown will do as the outer object, so the factory plays that part itself.
  ASSERT_EQ(factory_.As(&outer), S_OK);
  EXPECT_EQ(factory_->CreateInstance(outer.Get(), IID_IPlotvaneObject, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory_->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(module_.ObjectCount(), 0);  // the object that lacked the interface is gone

  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(module_.GetClassObject(IID_IPlotvaneObject, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(module_.GetClassObject(CLSID_PlotvaneObject, IID_IDispatch, &out), E_NOINTERFACE);

  const ComClassInfo& info = module_.Factories().at(0)->Info();
  EXPECT_EQ(info.className, "PlotvaneObject");
  EXPECT_EQ(info.description, "Plotvane Object");
  EXPECT_EQ(info.progId, "Plotvane.PlotvaneObject");
  EXPECT_EQ(info.threadingModel, "Apartment");
}

TEST(ClassFactory, AnObjectThatCannotBeMadeGivesEUnexpected) {
  // The creator throws inside the factory; CreateInstance has to turn that into a result, because
  // a C++ exception must not cross a COM call.
  TComObjectFactory factory(TComModule::Instance(), ComClassInfo{}, [](IUnknown*, REFIID, void**) -> HRESULT {
    throw std::bad_alloc();
  });
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory.CreateInstance(nullptr, IID_IUnknown, &out), E_UNEXPECTED);
  EXPECT_EQ(out, nullptr);
}

// ---- Start-up sequence --------------------------------------------------------------

std::vector<std::string> g_log;
bool g_failThird = false;

template <int N>
void Start() {
  // Throws before the log entry, so a failed third step leaves no "start 3" behind.
  if (N == 3 && g_failThird) throw std::runtime_error("third fails");
  g_log.push_back("start " + std::to_string(N));
}
template <int N>
void Finish() {
  g_log.push_back("finish " + std::to_string(N));
}

constexpr UnitStep kSteps[] = {{"one", Start<1>, Finish<1>}, {"two", Start<2>, Finish<2>}, {"three", Start<3>, Finish<3>}};

TEST(StartupSequence, RunsInOrderOnceAndFinalisesInReverse) {
  g_log.clear();
  g_failThird = false;
  StartupSequence sequence(kSteps);
  sequence.Startup();
  sequence.Startup();
  // The second Startup only raises the count to 2; the steps have run once, and the first Shutdown
  // below lowers it to 1 without finishing anything.
  EXPECT_EQ(sequence.Count(), 2);
  sequence.Shutdown();
  EXPECT_EQ(g_log, (std::vector<std::string>{"start 1", "start 2", "start 3"}));
  sequence.Shutdown();
  sequence.Shutdown();  // one too many: nothing happens
  EXPECT_EQ(g_log, (std::vector<std::string>{"start 1", "start 2", "start 3", "finish 3", "finish 2", "finish 1"}));
}

TEST(StartupSequence, AFailingStepUndoesTheStepsBeforeIt) {
  g_log.clear();
  g_failThird = true;
  StartupSequence sequence(kSteps);
  EXPECT_THROW(sequence.Startup(), std::runtime_error);
  EXPECT_EQ(sequence.Count(), 0);
  // Only steps that completed are undone, newest first: the third never completed, so its Finish
  // is not called.
  EXPECT_EQ(g_log, (std::vector<std::string>{"start 1", "start 2", "finish 2", "finish 1"}));
  g_failThird = false;
}

TEST(StartupSequence, TheLibraryRegistersItsFactoryLast) {
  const auto steps = LibraryUnitSteps();
  ASSERT_FALSE(steps.empty());
  EXPECT_STREQ(steps.back().name, "component unit");
  // Holds only if earlier tests in this process balanced their LibraryStartup calls.
  EXPECT_TRUE(TComModule::Instance().Factories().empty());
  LibraryStartup();
  LibraryStartup();
  EXPECT_EQ(TComModule::Instance().Factories().size(), 1u);
  LibraryShutdown();
  // One start is still outstanding, so the factory stays registered until the second shutdown.
  EXPECT_EQ(TComModule::Instance().Factories().size(), 1u);
  LibraryShutdown();
  EXPECT_TRUE(TComModule::Instance().Factories().empty());
}

TEST(StartupSequence, MessageTableComesFirstAndFeedsTheCanvasFont) {
  std::vector<std::string> names;
  for (const auto& step : LibraryUnitSteps()) names.emplace_back(step.name);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "message table");
  EXPECT_EQ(names[1], "panel unit");
  EXPECT_EQ(names[2], "canvas unit");

  LibraryStartup();
  EXPECT_EQ(DezMsg(DezMessage::DefaultFontName), "Arial");
  EXPECT_EQ(DefaultFontName(), "Arial");
  EXPECT_EQ(DefaultFontSize(), 8);
  LibraryShutdown();
  EXPECT_TRUE(DezMsg(DezMessage::DefaultFontName).empty());
  EXPECT_FALSE(DezCanvasInitialized());
}

}  // namespace
}  // namespace plotvane::test
