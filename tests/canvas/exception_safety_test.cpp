// An exception thrown while a gradient or a shadow draws leaves the canvas
// as it was: no clip, blend, pen or brush change left behind.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "canvas/DezCanvas.h"
#include "tests/support/recording_canvas.h"

namespace plotvane {
namespace {

using testing::TRecordingCanvas;

// A type of its own lets EXPECT_THROW tell the planned failure from any other error the drawing
// code might raise.
struct DrawFailure : std::runtime_error {
  DrawFailure() : std::runtime_error("drawing failed") {}
};

// Fails the first drawing call of the chosen kind.
struct FailingCanvas : TRecordingCanvas {
  // Name of the call that must fail; while empty it matches no call and the canvas simply records.
  std::string failOn;
  void Fail(const char* name) {
    // Throws before the base class is reached, so the failed call never shows up in the recording.
    if (failOn == name) throw DrawFailure();
  }
  void Ellipse(int X0, int Y0, int X1, int Y1) override {
    Fail("Ellipse");
    TRecordingCanvas::Ellipse(X0, Y0, X1, Y1);
  }
  void FillRect(const TRect& Rect) override {
    Fail("FillRect");
    TRecordingCanvas::FillRect(Rect);
  }
  void FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                    int Balance) override {
    Fail("FillGradient");
    TRecordingCanvas::FillGradient(Rect, StartColor, EndColor, Direction, Balance);
  }
  void Rectangle(int X0, int Y0, int X1, int Y1) override {
    Fail("Rectangle");
    TRecordingCanvas::Rectangle(X0, Y0, X1, Y1);
  }
  void Ellipse3D(int X0, int Y0, int X1, int Y1, int Z) override {
    Fail("Ellipse3D");
    TRecordingCanvas::Ellipse3D(X0, Y0, X1, Y1, Z);
  }
};

// The clip depth and pen and brush as the next call sees them.
void ExpectRestored(FailingCanvas& canvas, const std::string& what) {
  // Disarms the failure first, so that the probe below can draw.
  canvas.failOn.clear();
  // Each recorded call carries the clip depth at its time, so one harmless line drawn afterwards
  // reveals a clip that was left on.
  canvas.HorizontalLine(0, 1, 0);
  const auto* probe = canvas.Last("HorizontalLine");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->ClipDepth, 0) << what << "\n" << canvas.Dump();
  // Equal counts also pass when no blend was opened at all, which is why the shadow test
  // separately requires exactly one BeginBlend.
  EXPECT_EQ(canvas.Count("BeginBlend"), canvas.Count("EndBlend")) << what << "\n" << canvas.Dump();
}

TEST(ExceptionSafety, GradientsTakeTheirClipsOffWhenDrawingFails) {
  // The round size matters only to Draw; the quad flag selects DrawQuad, which clips to a polygon
  // instead. Radial gradients are made to fail in Ellipse or FillRect, linear ones in
  // FillGradient.
  struct Case {
    const char* failOn;
    TGradientDirection direction;
    int roundSize;
    bool quad;
  } cases[] = {{"Ellipse", gdRadial, 0, false},     {"FillRect", gdRadial, 5, false},
               {"FillGradient", gdTopBottom, 5, false}, {"FillGradient", gdLeftRight, 0, true},
               {"Ellipse", gdRadial, 0, true}};
  for (const Case& c : cases) {
    FailingCanvas canvas;
    // A dashed pen and an aqua brush differ from what the radial fill sets, a clear pen and the
    // gradient's own colours, so a missed restore shows.
    canvas.Pen().SetStyle(psDash);
    canvas.Brush().SetColor(clAqua);
    TDezGradient gradient;
    gradient.SetDirection(c.direction);
    gradient.SetStartColor(clRed);
    gradient.SetEndColor(clBlue);
    canvas.failOn = c.failOn;
    if (c.quad) {
      EXPECT_THROW(gradient.DrawQuad(canvas, TFourPoints{TPoint{0, 0}, {40, 0}, {40, 30}, {0, 30}}),
                   DrawFailure);
    } else {
      EXPECT_THROW(gradient.Draw(canvas, TRect{0, 0, 40, 30}, c.roundSize), DrawFailure);
    }
    ExpectRestored(canvas, c.failOn);
    EXPECT_EQ(canvas.Pen().Style(), psDash) << c.failOn;
    EXPECT_EQ(canvas.Brush().Color(), clAqua) << c.failOn;
  }
}

TEST(ExceptionSafety, ShadowsEndTheirBlendAndClipWhenDrawingFails) {
  // The rectangle fails in Rectangle, the smooth ellipse in Ellipse and the ellipse that is not
  // smooth in Ellipse3D.
  struct Case {
    const char* failOn;
    bool ellipse;
    bool smooth;
  } cases[] = {{"Rectangle", false, false}, {"Ellipse", true, true}, {"Ellipse3D", true, false}};
  for (const Case& c : cases) {
    FailingCanvas canvas;
    TDezShadow shadow;
    shadow.SetColor(clBlack);
    shadow.SetHorizSize(4);
    shadow.SetVertSize(4);
    shadow.SetSmooth(c.smooth);
    // A partly transparent shadow draws inside a blend, which the failure must not leave open.
    shadow.SetTransparency(60);
    canvas.failOn = c.failOn;
    // The test opens and closes this pair itself, outside the throwing call, so it stays balanced
    // whatever the shadow does.
    canvas.BeginNoRotation();
    if (c.ellipse) {
      EXPECT_THROW(shadow.DrawEllipse(canvas, TRect{0, 0, 40, 30}, 0), DrawFailure);
    } else {
      EXPECT_THROW(shadow.Draw(canvas, TRect{0, 0, 40, 30}, 0), DrawFailure);
    }
    canvas.EndNoRotation();
    // Proves that the failure struck after the blend had begun; otherwise the balance check would
    // prove nothing.
    EXPECT_EQ(canvas.Count("BeginBlend"), 1) << c.failOn;
    ExpectRestored(canvas, c.failOn);
  }
}

}  // namespace
}  // namespace plotvane
