#pragma once
// A chart panel for tests: it draws through the recording canvas, keeps the
// chart rectangle it was given at each drawing, and runs a test's contents
// drawing. A canvas that fails on a chosen call tests the guards.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/panel/panel_extended.h"
#include "platform/gdi/bitmap.h"
#include "tests/support/recording_canvas.h"

namespace plotvane::testing {

class TTestPanel : public TCustomDezPanelExtended {
 public:
  using TCustomDezPanelExtended::TCustomDezPanelExtended;

  // Runs inside Draw, after the chart rectangle is laid out.
  std::function<void(const TRect& Bounds)> Contents;
  // The chart rectangle at the start of each DrawContents.
  std::vector<TRect> ChartRects;

  void DrawContents(const TRect& Bounds) override {
    ChartRects.push_back(ChartRect());
    if (Contents) Contents(Bounds);
  }
};

// Thrown by TFailingCanvas.
struct InjectedFailure : std::runtime_error {
  InjectedFailure() : std::runtime_error("injected failure") {}
};

// A recording canvas whose call named FailOn throws (after being recorded).
class TFailingCanvas : public TRecordingCanvas {
 public:
  std::string FailOn;

  void TextOut(int X, int Y, const std::string& Text) override {
    TRecordingCanvas::TextOut(X, Y, Text);
    Check("TextOut");
  }
  void FillBackground(const TRect& Rect) override {
    TRecordingCanvas::FillBackground(Rect);
    Check("FillBackground");
  }
  void Rectangle(int X0, int Y0, int X1, int Y1) override {
    TRecordingCanvas::Rectangle(X0, Y0, X1, Y1);
    Check("Rectangle");
  }
  void DrawGraphic(int X, int Y, const TGraphic* Graphic) override {
    TRecordingCanvas::DrawGraphic(X, Y, Graphic);
    Check("DrawGraphic");
  }
  void FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                    int Balance) override {
    TRecordingCanvas::FillGradient(Rect, StartColor, EndColor, Direction, Balance);
    Check("FillGradient");
  }
  void Polygon(std::span<const TPoint> Points) override {
    TRecordingCanvas::Polygon(Points);
    Check("Polygon");
  }

 private:
  void Check(const char* Name) {
    if (FailOn == Name) throw InjectedFailure();
  }
};

// A 400 x 250 panel drawing through a recording canvas.
class PanelTest : public ::testing::Test {
 protected:
  PanelTest() { UseCanvas(std::make_unique<TFailingCanvas>()); }

  void UseCanvas(std::unique_ptr<TFailingCanvas> Canvas) {
    canvas = Canvas.get();
    panel.ReplaceCanvas(std::move(Canvas));
    canvas->Clear();
    panel.ClearDirty();
  }

  void Draw(const TRect& Rect = TRect{0, 0, 400, 250}) { panel.Draw(target.Canvas(), Rect); }

  // Removes the bevel that a panel has by default.
  void NoBevels() {
    panel.SetBevelOuter(bvNone);
    panel.SetBevelInner(bvNone);
  }

  TTestPanel panel;
  TFailingCanvas* canvas = nullptr;
  TBitmap target{4, 4};
};

}  // namespace plotvane::testing
