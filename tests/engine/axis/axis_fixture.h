#pragma once
// An axis on a test panel that draws through the recording canvas, with
// hooks whose answers a test sets (series range, date-time flag, axes list).

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "canvas/DezConst.h"
#include "engine/axis/axis.h"
#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {

class TFakeAxisHooks : public TAxisPanelHooks {
 public:
  double SeriesMinimum = 0;
  double SeriesMaximum = 0;
  bool DateTime = false;
  bool FitLabels = false;
  TAxisLabelStyle AutoStyle = talValue;
  bool SpanDepth = false;
  bool ActiveSeries = false;
  int WallSize = 0;
  bool Behind = true;
  // Point labels: value and text by index.
  std::vector<std::pair<double, std::string>> Points;
  std::vector<std::string> SeriesTitles;
  std::function<void(TChartAxis&, int, double&, bool&)> NextLabel;
  std::function<void(std::string&)> GetLabel;
  bool LabelHeld = false;
  std::vector<TChartAxis*> Axes;

  void AxisCreated(TChartAxis& Axis) override { Axes.push_back(&Axis); }
  void AxisDestroyed(TChartAxis& Axis) override { std::erase(Axes, &Axis); }
  int AxisIndex(const TChartAxis& Axis) const override {
    const auto it = std::find(Axes.begin(), Axes.end(), &Axis);
    return it == Axes.end() ? -1 : static_cast<int>(it - Axes.begin());
  }
  TChartAxis* StandardAxis(TStandardAxis Which) const override {
    return static_cast<std::size_t>(Which) < Axes.size() ? Axes[Which] : nullptr;
  }
  double CalcSeriesMinMax(const TChartAxis&, bool IsMinimum, bool) const override {
    return IsMinimum ? SeriesMinimum : SeriesMaximum;
  }
  bool IsDateTimeAxis(const TChartAxis&) const override { return DateTime; }
  bool PointsFitLabels(const TChartAxis&, int) const override { return FitLabels; }
  TAxisLabelStyle AutoLabelStyle(const TChartAxis&) const override { return AutoStyle; }
  bool SeriesSpanDepth() const override { return SpanDepth; }
  bool HasActiveSeries() const override { return ActiveSeries; }
  bool VisiblePointRange(const TChartAxis&, int& First, int& Last) const override {
    if (Points.empty()) return false;
    First = 0;
    Last = static_cast<int>(Points.size()) - 1;
    return true;
  }
  bool PointLabelAt(const TChartAxis&, TAxisLabelStyle, int Index, double& Value,
                    std::string& Text) const override {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Points.size()) return false;
    Value = Points[static_cast<std::size_t>(Index)].first;
    Text = Points[static_cast<std::size_t>(Index)].second;
    return !Text.empty();
  }
  std::string LegendSeriesTitle(int Index, bool) const override {
    return Index >= 0 && static_cast<std::size_t>(Index) < SeriesTitles.size()
               ? SeriesTitles[static_cast<std::size_t>(Index)]
               : std::string();
  }
  bool HasGetAxisLabel() const override { return GetLabel && !LabelHeld; }
  void GetAxisLabel(TChartAxis&, TChartSeries*, int, std::string& Text) const override {
    if (GetLabel && !LabelHeld) GetLabel(Text);
  }
  void HoldGetAxisLabel(bool Hold) override { LabelHeld = Hold; }
  bool HasGetNextAxisLabel() const override { return static_cast<bool>(NextLabel); }
  void GetNextAxisLabel(TChartAxis& Axis, int LabelIndex, double& LabelValue, bool& Stop) const override {
    NextLabel(Axis, LabelIndex, LabelValue, Stop);
  }
  int GetAxisWallSize(const TChartAxis*) const override { return WallSize; }
  bool AxisBehind() const override { return Behind; }
};

class AxisTest : public PanelTest {
 protected:
  static void SetUpTestSuite() {
    static bool added = false;
    if (!added) {
      DezConstInitialize();
      DezCanvasInitialize();
      added = true;
    }
  }

  AxisTest() {
    panel.SetView3D(false);
    SetChart(TRect{100, 50, 500, 250});
  }

  void SetChart(const TRect& R) {
    panel.SetChartRect(R);
    panel.RecalcChartRect();
  }

  // A horizontal axis over the chart rectangle's width with a manual range.
  std::unique_ptr<TChartAxis> MakeAxis(bool Horizontal, double Min, double Max) {
    auto axis = std::make_unique<TChartAxis>(panel, &hooks);
    axis->SetHorizontal(Horizontal);
    axis->SetMinMax(Min, Max);
    Prepare(*axis);
    return axis;
  }

  // A drawing range set directly (no 1e-10 widening), over the extent.
  static void SetRange(TChartAxis& Axis, double Min, double Max) {
    Axis.SetCurRange(Min, Max);
    Axis.RecalcRange();
  }

  // The per-drawing steps: range, extent.
  static void Prepare(TChartAxis& Axis) {
    Axis.ApplyAutoRange();
    Axis.RecalcPositions();
  }

  TFakeAxisHooks hooks;
};

// The processor time the calling thread has used, in seconds. Tests that
// show a run is bounded measure this rather than the wall clock: other work
// on the machine does not lengthen it.
inline double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace plotvane::testing
