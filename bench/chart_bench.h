#pragma once
// What the chart benchmarks share: the units a chart needs, started once
// for the whole run; an axis panel that can draw only its background, so a
// case can be set beside the cost of the frame alone; and a small panel
// with a gradient background and two titles.

#include <mutex>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezProcs.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/chart/chart_titles.h"
#include "engine/panel/panel_extended.h"

namespace plotvane::bench {

inline void StartChartUnits() {
  static std::once_flag once;
  std::call_once(once, [] {
    DezConstInitialize();
    DezProcsInitialize();
    DezCanvasInitialize();
  });
}

// Draws the whole chart, or only the background when Bare.
class TBareableAxisPanel : public TCustomAxisPanel {
 public:
  explicit TBareableAxisPanel(bool Bare) : bare_(Bare) {}
  void DrawContents(const TRect& Rect) override {
    if (bare_) {
      PaintBackground(Rect);
      return;
    }
    TCustomAxisPanel::DrawContents(Rect);
  }

 private:
  bool bare_;
};

// A 320 x 240 panel with a gradient background, a title and a foot.
class TTitledBenchPanel : public TCustomDezPanelExtended {
 public:
  TTitledBenchPanel() : title(this), foot(this) {
    SetBounds(0, 0, 320, 240);
    Gradient().SetStartColor(0xF7EBDE);
    Gradient().SetEndColor(0xE7AA7B);
    Gradient().SetVisible(true);
    title.Text().Add("Plotvane chart");
    foot.Text().Add("foot");
  }
  void DrawContents(const TRect& Bounds) override {
    PaintBackground(Bounds);
    title.DrawTitle();
    foot.DrawTitle();
  }
  TChartTitle title;
  TChartFootTitle foot;
};

}  // namespace plotvane::bench
