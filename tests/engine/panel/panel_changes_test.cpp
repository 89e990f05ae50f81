// Changes and notifications of the panel: setters invalidate once and draw
// nothing, the repaint switch, events to listeners, copying panels, old
// stored properties, window settings kept without a window.

#include <cmath>
#include <functional>
#include <ostream>

#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {
namespace {

struct SetterCase {
  // Also becomes part of the test's name, so it must be unique and consist of letters and digits.
  const char* name;
  // Is run twice on the same panel, so it must store a fixed value and not, for example, toggle
  // one.
  std::function<void(TTestPanel&)> set;
};

// Printed (and so listed by CTest) by name rather than as a byte dump.
void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class SetterTest : public PanelTest, public ::testing::WithParamInterface<SetterCase> {};

// A changed value invalidates once (the canvas drops its buffer and the
// panel is marked dirty); the same value again does nothing; nothing is
// ever drawn by a setter.
TEST_P(SetterTest, ChangeInvalidatesOnceAndDrawsNothing) {
  const SetterCase& c = GetParam();
  c.set(panel);
  EXPECT_TRUE(panel.Dirty()) << c.name;
  EXPECT_GE(canvas->Count("Invalidate"), 1) << c.name;
  // The record was not cleared before the first set, so it must hold nothing but Invalidate,
  // including anything left from building the fixture.
  for (const std::string& n : canvas->Names()) EXPECT_EQ(n, "Invalidate") << c.name;
  // Both traces of the first change are wiped, so the repetition with an equal value is judged
  // alone.
  canvas->Clear();
  panel.ClearDirty();
  c.set(panel);
  EXPECT_FALSE(panel.Dirty()) << c.name;
  EXPECT_EQ(canvas->Count("Invalidate"), 0) << c.name;
}

TEST_P(SetterTest, NothingIsInvalidatedWhileTheSwitchIsOff) {
  const SetterCase& c = GetParam();
  {
    // The inner block ends the switch before the checks. A change made meanwhile is stored but not
    // caught up on when repainting is allowed again.
    TRepaintSwitch off(panel);
    c.set(panel);
  }
  EXPECT_FALSE(panel.Dirty()) << c.name;
  EXPECT_TRUE(panel.RepaintOnChange());
  EXPECT_EQ(canvas->Count("Invalidate"), 0) << c.name;
}

// A new setter needs just a row here and then runs through both tests. Its value must differ from
// the panel's default, or the first set changes nothing and the dirty check fails.
INSTANTIATE_TEST_SUITE_P(
    Panel, SetterTest,
    ::testing::Values(SetterCase{"MarginLeft", [](TTestPanel& p) { p.SetMarginLeft(9); }},
                      SetterCase{"MarginBottom", [](TTestPanel& p) { p.SetMarginBottom(9); }},
                      SetterCase{"MarginUnits", [](TTestPanel& p) { p.SetMarginUnits(muPixels); }},
                      SetterCase{"BorderRound", [](TTestPanel& p) { p.SetBorderRound(5); }},
                      SetterCase{"View3D", [](TTestPanel& p) { p.SetView3D(false); }},
                      SetterCase{"Monochrome", [](TTestPanel& p) { p.SetMonochrome(true); }},
                      SetterCase{"Color", [](TTestPanel& p) { p.SetColor(0x010203); }},
                      SetterCase{"BevelInner", [](TTestPanel& p) { p.SetBevelInner(bvLowered); }},
                      SetterCase{"BorderWidth", [](TTestPanel& p) { p.SetBorderWidth(2); }},
                      SetterCase{"Border", [](TTestPanel& p) { p.Border().SetWidth(3); }},
                      SetterCase{"Shadow", [](TTestPanel& p) { p.Shadow().SetHorizSize(2); }},
                      SetterCase{"View3DOptions", [](TTestPanel& p) { p.View3DOptions().SetElevation(10); }},
                      SetterCase{"Gradient", [](TTestPanel& p) { p.Gradient().SetVisible(true); }},
                      SetterCase{"BackImage", [](TTestPanel& p) { p.BackImage().SetInside(true); }},
                      SetterCase{"ApplyDepthOrder", [](TTestPanel& p) { p.SetApplyDepthOrder(false); }}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST_F(PanelTest, ChangeOperationsCompareStoreInvalidate) {
  double d = 1.5;
  panel.ChangeDouble(d, 1.5);
  EXPECT_FALSE(panel.Dirty());
  panel.ChangeDouble(d, 2.5);
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(panel.Dirty());
  panel.ClearDirty();
  // NaN never equals itself, so a plain comparison would see a change on each call and repaint
  // without end. Two NaNs must count as the same value. The assignment here goes past the panel
  // and does not mark it.
  d = std::nan("");
  panel.ChangeDouble(d, std::nan(""));
  EXPECT_FALSE(panel.Dirty());
  std::string text = "a";
  panel.ChangeText(text, "a");
  EXPECT_FALSE(panel.Dirty());
  panel.ChangeText(text, "b");
  EXPECT_EQ(text, "b");
  EXPECT_TRUE(panel.Dirty());
}

// ---------------------------------------------------------------- events

class Listener : public IPanelListener {
 public:
  // May stay empty; the listener then just counts.
  std::function<void(TDezEvent&)> OnEvent;
  // Goes up before OnEvent runs, so a call is counted whatever the handler does.
  int Calls = 0;
  void HandleEvent(TDezEvent& Event) override {
    ++Calls;
    if (OnEvent) OnEvent(Event);
  }
};

TEST_F(PanelTest, View3DChangeIsBroadcastOnce) {
  Listener a;
  panel.Listeners().Add(&a);
  TCustomDezPanel* sender = nullptr;
  bool view = false;
  a.OnEvent = [&](TDezEvent& e) {
    sender = e.Sender;
    // The event arrives as a reference to its base class, and the cast tells which kind it really
    // is.
    view = dynamic_cast<TDezView3DEvent*>(&e) != nullptr;
  };
  panel.SetView3D(true);  // already on
  EXPECT_EQ(a.Calls, 0);
  panel.SetView3D(false);
  EXPECT_EQ(a.Calls, 1);
  EXPECT_EQ(sender, &panel);
  EXPECT_TRUE(view);
  // The list holds plain pointers and the panel outlives this local listener, so it has to be
  // taken out before the test ends.
  panel.Listeners().Remove(&a);
}

TEST_F(PanelTest, MouseEventsStopWhenAListenerAsks) {
  Listener first, second;
  panel.Listeners().Add(&first);
  panel.Listeners().Add(&second);
  EXPECT_EQ(panel.Listeners().Add(&first), 0);  // once only
  // Listeners are called in the order they were added, so a stop requested by the first one keeps
  // the event from the second.
  first.OnEvent = [&](TDezEvent& e) {
    auto* m = dynamic_cast<TDezMouseEvent*>(&e);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->X, 3);
    EXPECT_EQ(m->Button, mbRight);
    EXPECT_TRUE(m->Shift.Contains(ssCtrl));
    panel.SetStopMouseBroadcast(true);
  };
  panel.BroadcastMouseEvent(meDown, mbRight, TShiftState{ssCtrl}, 3, 4);
  EXPECT_EQ(first.Calls, 1);
  EXPECT_EQ(second.Calls, 0);
  // A later event is not swallowed by the earlier stop.
  first.OnEvent = nullptr;
  // The stop request belongs to one broadcast. If it stayed set, the second listener would miss
  // this move as well.
  panel.BroadcastMouseEvent(meMove, mbLeft, {}, 3, 4);
  EXPECT_EQ(second.Calls, 1);
  // Other events never stop early.
  first.OnEvent = [&](TDezEvent&) { panel.SetStopMouseBroadcast(true); };
  TDezView3DEvent v;
  panel.BroadcastEvent(v);
  // The count rises from 1 to 2 although the first listener asked to stop: the request applies to
  // mouse events and not to this one.
  EXPECT_EQ(second.Calls, 2);
  panel.Listeners().Clear();
}

// A listener that leaves, or sends another away, during a broadcast: every
// listener still in the list is called once, one that was sent away is not.
TEST_F(PanelTest, AListenerMayLeaveDuringTheBroadcast) {
  struct Case {
    const char* name;
    int handler;  // the listener that acts
    int removed;  // the listener it removes
    // Calls per listener in list order. If the second removes the first, that one was already
    // called and keeps its 1. If the first removes the second, the second gets 0, while the third
    // must not be skipped when the list closes up.
    int expected[3];
  };
  const Case cases[] = {
      {"first leaves", 0, 0, {1, 1, 1}},
      {"second leaves", 1, 1, {1, 1, 1}},
      {"first sends the second away", 0, 1, {1, 0, 1}},
      {"second sends the first away", 1, 0, {1, 1, 1}},
      {"last leaves", 2, 2, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Listener l[3];
    for (Listener& x : l) panel.Listeners().Add(&x);
    l[c.handler].OnEvent = [&](TDezEvent&) { panel.Listeners().Remove(&l[c.removed]); };
    TDezView3DEvent v;
    panel.BroadcastEvent(v);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l[i].Calls, c.expected[i]) << "listener " << i;
    // Every row removes exactly one of the three.
    EXPECT_EQ(panel.Listeners().Count(), 2);
    // An index past the end yields null.
    EXPECT_EQ(panel.Listeners().Get(5), nullptr);
    // The listeners end with this pass of the loop, so none may stay in the list.
    panel.Listeners().Clear();
  }
}

// ---------------------------------------------------------------- copying

TEST_F(PanelTest, AssignCopiesThePanelSettings) {
  // The source is a separate panel given recognisable values across its own settings, its
  // sub-objects and its canvas, each read back from the copy below.
  TTestPanel source;
  source.Border().SetVisible(true);
  source.Border().SetWidth(3);
  source.SetBorderRound(4);
  source.SetMarginUnits(muPixels);
  source.SetMarginTop(11);
  source.SetPrintMargins({1, 2, 3, 4});
  source.SetPrintProportional(false);
  source.SetMonochrome(true);
  source.Shadow().SetSize(5);
  source.SetView3D(false);
  source.View3DOptions().SetRotation(10);
  source.SetColor(0x010203);
  source.Gradient().SetVisible(true);
  source.BackImage().SetMode(pbmCenter);
  source.SetAllowPanning(pmVertical);
  source.Zoom().SetAnimatedSteps(3);
  source.SetCanvasBuffered(false);

  Listener l;
  // Registered before the copy. The source has View3D off and the panel has it on, so going
  // through the ordinary setter would have sent an event.
  panel.Listeners().Add(&l);
  panel.Assign(source);
  EXPECT_EQ(l.Calls, 0);  // View3D is copied silently
  EXPECT_TRUE(panel.Border().Visible());
  EXPECT_EQ(panel.Border().Width(), 3);
  EXPECT_EQ(panel.BorderRound(), 4);
  EXPECT_EQ(panel.MarginUnits(), muPixels);
  EXPECT_EQ(panel.MarginTop(), 11);
  EXPECT_TRUE(panel.PrintMarginsStored());
  EXPECT_FALSE(panel.PrintProportional());
  EXPECT_TRUE(panel.Monochrome());
  EXPECT_EQ(panel.Shadow().GetSize(), 5);
  EXPECT_FALSE(panel.View3D());
  EXPECT_EQ(panel.View3DOptions().Rotation(), 10);
  EXPECT_EQ(panel.Color(), 0x010203u);
  // Checked without creating, because Gradient() would otherwise supply a new object and hide a
  // missing copy.
  ASSERT_NE(panel.GradientIfAny(), nullptr);
  EXPECT_TRUE(panel.Gradient().Visible());
  EXPECT_EQ(panel.BackImageMode(), pbmCenter);
  EXPECT_EQ(panel.AllowPanning(), pmVertical);
  EXPECT_EQ(panel.Zoom().AnimatedSteps(), 3);
  // Buffering is kept by the canvas and not by the panel, so it is read there.
  EXPECT_FALSE(panel.Canvas().GetBuffered());
  panel.Listeners().Clear();
}

TEST_F(PanelTest, ReplacedCanvasKeepsMonochromeAndIsHandedBack) {
  panel.SetMonochrome(true);
  auto next = std::make_unique<TRecordingCanvas>();
  // Taken before the move, after which next is empty.
  TRecordingCanvas* raw = next.get();
  panel.ClearDirty();
  std::unique_ptr<TCanvas3D> old = panel.ReplaceCanvas(std::move(next));
  // The old canvas goes back to the caller, who now owns it. The fixture's canvas pointer stays
  // valid only while old lives.
  EXPECT_EQ(old.get(), canvas);
  EXPECT_EQ(&panel.Canvas(), raw);
  // The new canvas was never told about monochrome; the panel carries the setting over.
  EXPECT_TRUE(raw->GetMonochrome());
  EXPECT_TRUE(panel.Dirty());
  EXPECT_TRUE(panel.RepaintOnChange());
  // A panel is never without a canvas, so null is refused with an exception.
  EXPECT_THROW(panel.ReplaceCanvas(nullptr), EInvalidOperation);
}

TEST_F(PanelTest, OldStoredProperties) {
  // The return value says whether the name is known, not whether the value was usable. Old names
  // are passed on to where the setting lives now, here the visibility of the border.
  EXPECT_TRUE(panel.ReadStoredProperty("BorderStyle", std::string("bsSingle")));
  EXPECT_TRUE(panel.Border().Visible());
  EXPECT_TRUE(panel.ReadStoredProperty("BorderStyle", std::string("bsNone")));
  EXPECT_FALSE(panel.Border().Visible());
  EXPECT_TRUE(panel.ReadStoredProperty("AllowZoom", false));
  EXPECT_FALSE(panel.AllowZoom());
  EXPECT_TRUE(panel.ReadStoredProperty("AnimatedZoom", true));
  EXPECT_TRUE(panel.AnimatedZoom());
  EXPECT_TRUE(panel.ReadStoredProperty("AnimatedZoomSteps", 5));
  EXPECT_EQ(panel.Zoom().AnimatedSteps(), 5);
  EXPECT_TRUE(panel.ReadStoredProperty("PrintMargins", std::vector<int>{1, 15, 15, 15}));
  EXPECT_TRUE(panel.PrintMarginsStored());
  // A malformed list is ignored rather than read past its end.
  EXPECT_TRUE(panel.ReadStoredProperty("PrintMargins", std::vector<int>{7}));
  // The list of one number was recognised by name but not applied, so the first margin is still
  // the 1 stored before.
  EXPECT_EQ(panel.PrintMargins()[0], 1);
  EXPECT_FALSE(panel.ReadStoredProperty("Unknown", 1));
}

// ---------------------------------------------------------------- window settings

TEST_F(PanelTest, WindowSettingsAreKeptWithoutAWindow) {
  TTestPanel parent;
  panel.SetParent(&parent);
  panel.SetBorderRound(8);
  // Round corners need a window region. It is recorded as a value, so it can be checked although
  // no window exists.
  ASSERT_TRUE(panel.WindowRegion().has_value());
  EXPECT_EQ(panel.WindowRegion()->CornerWidth, 8);
  panel.SetBounds(0, 0, 100, 60);
  // The region follows the size of the panel; a stale one would cut off a panel that has grown.
  EXPECT_EQ(panel.WindowRegion()->Rect, (TRect{0, 0, 100, 60}));
  EXPECT_EQ(panel.GetPanelRect(), (TRect{0, 0, 100, 60}));
  panel.SetBorderRound(0);
  // Square corners need no region, so it is removed rather than kept with radius 0.
  EXPECT_FALSE(panel.WindowRegion().has_value());

  panel.SetColor(clNone);
  // A panel without a colour lets what is beneath show through, which takes the transparent window
  // style. Setting a real colour must clear the bit again.
  EXPECT_NE(panel.WindowParams().ExStyle & WS_EX_TRANSPARENT, 0u);
  panel.SetColor(clWhite);
  EXPECT_EQ(panel.WindowParams().ExStyle & WS_EX_TRANSPARENT, 0u);

  panel.SetCursor(crHandPoint);
  panel.BeginLoading();
  panel.SetBorderRound(3);  // no region while loading
  EXPECT_FALSE(panel.WindowRegion().has_value());
  // The region skipped during loading is made up for here, when the properties have all been read.
  panel.EndLoading();
  EXPECT_TRUE(panel.WindowRegion().has_value());
  EXPECT_EQ(panel.SavedCursor(), crHandPoint);
  // As the parent is a local, the panel is detached before it goes.
  panel.SetParent(nullptr);

  // Undoing a zoom notifies and invalidates.
  int undone = 0;
  panel.OnUndoZoom = [&](TObject*) { ++undone; };
  panel.SetZoomed(true);
  // Cleared after SetZoomed, so that the dirty flag below is the work of UndoZoom.
  panel.ClearDirty();
  panel.UndoZoom();
  EXPECT_EQ(undone, 1);
  EXPECT_FALSE(panel.Zoomed());
  EXPECT_TRUE(panel.Dirty());
  EXPECT_EQ(panel.GetPalette(), 0u);
}

}  // namespace
}  // namespace plotvane::testing
