// An exception in the middle of a drawing never leaves the canvas or the
// panel half-open: EndDraw, no-rotation, clip and blend sections, the
// buffered and metafiling flags and the repaint switch are restored.

#include "engine/panel/custom_shape.h"
#include "engine/panel/draw_guards.h"
#include "platform/picture/metafile.h"
#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {
namespace {

TEST_F(PanelTest, EndDrawRunsWhenTheContentsFail) {
  panel.Contents = [&](const TRect&) { throw InjectedFailure(); };
  // Setup may already have recorded calls, so the record is emptied and the last entry can only
  // come from this Draw.
  canvas->Clear();
  EXPECT_THROW(Draw(), InjectedFailure);
  // back() on an empty container is undefined, hence the fatal assert before it.
  ASSERT_FALSE(canvas->Calls().empty());
  EXPECT_EQ(canvas->Calls().back().Name, "EndDraw");
}

TEST_F(PanelTest, BackgroundSectionsCloseWhenDrawingFails) {
  struct Case {
    const char* failOn;
    TDezBackImageMode mode;
  };
  // Each row pairs a mode with a call that must occur in that mode. A name that is never reached
  // would throw nothing, and EXPECT_THROW would then report the row.
  const Case cases[] = {{"DrawGraphic", pbmTile},
                        {"DrawGraphic", pbmCenter},
                        {"FillBackground", pbmCustom},
                        {"FillBackground", pbmStretch}};
  panel.BackImage().SetGraphic(std::make_unique<TBitmap>(16, 16));
  for (const Case& c : cases) {
    panel.BackImage().SetMode(c.mode);
    canvas->FailOn = c.failOn;
    canvas->Clear();
    panel.Contents = [&](const TRect& Bounds) { panel.PaintBackground(Bounds); };
    EXPECT_THROW(Draw(), InjectedFailure) << c.failOn;
    // The depth must be back at 0, and the begin and end counts must agree as well, because the
    // section is closed by unwinding and not by the drawing code running to its end.
    EXPECT_EQ(canvas->NoRotationDepth(), 0) << c.failOn;
    EXPECT_EQ(canvas->Count("BeginNoRotation"), canvas->Count("EndNoRotation")) << c.failOn;
    // A clip may be opened as a rectangle or as a box, but RemoveClip closes either kind, so the
    // two openings are added before comparing.
    const int clips = canvas->Count("ClipToRect") + canvas->Count("ClipToBox");
    EXPECT_EQ(canvas->Count("RemoveClip"), clips) << c.failOn;
    EXPECT_EQ(canvas->Calls().back().Name, "EndDraw") << c.failOn;
  }
}

TEST_F(PanelTest, ShapeSectionsCloseWhenDrawingFails) {
  TDezShape shape(&panel);
  // Shape and shadow are both partly transparent, so blending concerns both of them when the
  // drawing breaks off.
  shape.SetTransparency(40);
  shape.Shadow().SetTransparency(30);
  shape.ShapeRect = TRect{10, 10, 60, 40};
  for (const char* failOn : {"Rectangle", "FillGradient"}) {
    // The first pass fails in the outline of a plain rectangle. The second shows the gradient in a
    // round rectangle, so that the failure comes while the fill is clipped to the shape.
    shape.Gradient().SetVisible(std::string(failOn) == "FillGradient");
    shape.SetShapeStyle(std::string(failOn) == "FillGradient" ? fosRoundRectangle : fosRectangle);
    canvas->FailOn = failOn;
    canvas->Clear();
    EXPECT_THROW(shape.PaintShape(), InjectedFailure) << failOn;
    EXPECT_EQ(canvas->Count("BeginBlend"), canvas->Count("EndBlend")) << failOn << "\n" << canvas->Dump();
    EXPECT_EQ(canvas->NoRotationDepth(), 0) << failOn;
    EXPECT_EQ(canvas->Count("RemoveClip"), canvas->Count("ClipToRoundRect")) << failOn;
  }
}

TEST_F(PanelTest, FlagsComeBackAfterAFailedDrawing) {
  panel.Contents = [&](const TRect&) { throw InjectedFailure(); };
  // Buffering starts switched on, so a drawing that forced it off and left it off would show in
  // each check below.
  canvas->SetBuffered(true);
  TBitmap bitmap(20, 20);
  EXPECT_THROW(panel.DrawUnbuffered(bitmap.Canvas(), TRect{0, 0, 20, 20}), InjectedFailure);
  EXPECT_TRUE(canvas->GetBuffered());
  EXPECT_THROW(panel.DrawToMetafileCanvas(bitmap.Canvas(), TRect{0, 0, 20, 20}), InjectedFailure);
  EXPECT_FALSE(canvas->Metafiling());
  EXPECT_TRUE(canvas->GetBuffered());
  EXPECT_THROW(panel.PaintToNewBitmap(clRed, TRect{0, 0, 20, 20}, pf24bit), InjectedFailure);
  EXPECT_TRUE(canvas->GetBuffered());
}

TEST_F(PanelTest, MetafilingIsSetOnlyWhileDrawing) {
  bool seen = false;
  // The flags are sampled inside the drawing, since they are already restored once the call
  // returns.
  panel.Contents = [&](const TRect&) { seen = canvas->Metafiling() && !canvas->GetBuffered(); };
  auto metafile = panel.CreateChartMetafile(true, TRect{0, 0, 0, 0});
  EXPECT_TRUE(seen);
  EXPECT_FALSE(canvas->Metafiling());
  EXPECT_EQ(metafile->Width(), 1);  // at least 1 x 1
  EXPECT_EQ(metafile->Height(), 1);
  EXPECT_TRUE(metafile->Enhanced());
}

TEST_F(PanelTest, RepaintSwitchComesBackAfterAnError) {
  panel.SetRepaintOnChange(true);
  try {
    // The switch lives inside the try block, so its destructor has run by the time the handler is
    // entered.
    TRepaintSwitch off(panel);
    EXPECT_FALSE(panel.RepaintOnChange());
    throw InjectedFailure();
  } catch (const InjectedFailure&) {
  }
  EXPECT_TRUE(panel.RepaintOnChange());
}

TEST(DrawGuards, ScopeExitRunsOnceAndDropsItsOwnErrorOnlyWhenUnwinding) {
  int runs = 0;
  {
    TScopeExit g([&] { ++runs; });
    g.Finish();
    g.Finish();
  }
  // The action had three chances to run, two Finish calls and the destructor, and ran once.
  EXPECT_EQ(runs, 1);
  // On the normal path the closing step's error reaches the caller.
  TScopeExit failing([] { throw InjectedFailure(); });
  // The guard is destroyed at the end of the test. Its action must count as done even though it
  // threw, as a second throw from the destructor would end the program.
  EXPECT_THROW(failing.Finish(), InjectedFailure);
  // While unwinding the first error wins.
  try {
    // This action runs while InjectedFailure is unwinding. An exception leaving a destructor at
    // that moment calls std::terminate, so the guard has to swallow it.
    TScopeExit g([] { throw std::logic_error("second"); });
    throw InjectedFailure();
  } catch (const InjectedFailure&) {
    SUCCEED();
  }
}

TEST(DrawGuards, NestedNoRotationSectionsUnwind) {
  TRecordingCanvas canvas;
  try {
    TNoRotationSection outer(canvas);
    TNoRotationSection inner(canvas);
    EXPECT_EQ(canvas.NoRotationDepth(), 2);
    throw InjectedFailure();
  } catch (const InjectedFailure&) {
  }
  EXPECT_EQ(canvas.NoRotationDepth(), 0);
  // Two sections give a depth of 2 but one SuspendRotation: only the outermost section switches
  // rotation, and ResumeRotation follows when the depth returns to 0.
  EXPECT_EQ(canvas.Count("SuspendRotation"), 1);
  EXPECT_EQ(canvas.Count("ResumeRotation"), 1);
}

}  // namespace
}  // namespace plotvane::testing
