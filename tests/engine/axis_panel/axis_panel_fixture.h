#pragma once
// An axis panel drawing through the recording canvas that logs the stages
// of its drawing, and series that log the points they draw (and can be made
// to fail at a point).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezEngine.h"
#include "engine/DezProcs.h"
#include "platform/gdi/bitmap.h"
#include "tests/engine/panel/panel_fixture.h"
#include "tests/support/recording_canvas.h"

namespace plotvane::testing {

using TLog = std::vector<std::string>;

// Logs "<name><index>" for each point it draws and draws a small square
// there in red; throws InjectedFailure at point FailAt.
class TLogSeries : public TChartSeries {
 public:
  TLogSeries(TLog& Log, std::string Label, TComponent* Owner = nullptr)
      : TChartSeries(Owner), log_(&Log), label_(std::move(Label)) {}
  // As CreateSeries makes it.
  TLogSeries(TComponent* Owner, TLog& Log, std::string Label) : TLogSeries(Log, std::move(Label), Owner) {}
  void DrawValue(int ValueIndex) override {
    log_->push_back(label_ + std::to_string(ValueIndex));
    if (ValueIndex == FailAt) throw InjectedFailure();
    TCanvas3D& canvas = ParentChart()->Canvas();
    canvas.Pen().SetColor(clRed);
    canvas.Rectangle(CalcXPos(XValues().Value(ValueIndex)), CalcYPos(YValues().Value(ValueIndex)),
                     CalcXPos(XValues().Value(ValueIndex)) + 2, CalcYPos(YValues().Value(ValueIndex)) + 2);
  }
  bool HasAxes() const override { return HasAxesValue; }
  void MakeHorizontal() { SetHorizontal(); }

  int FailAt = -1;
  bool HasAxesValue = true;

 private:
  TLog* log_;
  std::string label_;
};

// Logs the stage handlers it is called with.
class TLogTool : public TChartTool {
 public:
  explicit TLogTool(TLog& Log) : log_(&Log) {}
  void ChartEvent(TChartToolEvent Stage) override { log_->push_back("tool" + std::to_string(Stage)); }

 private:
  TLog* log_;
};

class TSequenceChart : public TCustomAxisPanel {
 public:
  explicit TSequenceChart(TLog& Log) : log_(&Log) {
    auto canvas = std::make_unique<TFailingCanvas>();
    Recorder = canvas.get();
    ReplaceCanvas(std::move(canvas));
    SetBounds(0, 0, 400, 300);
    OnBeforeDrawAxes = [this](TObject*) { log_->push_back("axes"); };
    OnBeforeDrawSeries = [this](TObject*) { log_->push_back("series"); };
    OnBeforeDrawChart = [this](TObject*) { log_->push_back("chart"); };
    OnAfterDraw = [this](TObject*) { log_->push_back("after"); };
  }
  void PaintBackground(const TRect& Rect) override {
    log_->push_back("background");
    TCustomAxisPanel::PaintBackground(Rect);
  }
  void DrawTitlesAndLegend(bool BeforeSeries) override { log_->push_back(BeforeSeries ? "titles" : "front"); }
  void DrawWalls() override { log_->push_back("walls"); }

  void DrawOnce() { Draw(target.Canvas(), TRect{0, 0, 400, 300}); }

  TFailingCanvas* Recorder = nullptr;
  TBitmap target{4, 4};

 private:
  TLog* log_;
};

class AxisPanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool started = false;
    if (!started) {
      DezConstInitialize();
      DezProcsInitialize();
      DezCanvasInitialize();
      started = true;
    }
  }

  AxisPanelTest() : chart(log), a(log, "A"), b(log, "B") {}

  // n points at X = 0, 1, ... with Y = First + i * Step.
  static void Fill(TChartSeries& S, int N, double First = 0, double Step = 1) {
    for (int i = 0; i < N; ++i) S.AddXY(i, First + i * Step);
  }

  // The entries of the log that start with one of the series' labels.
  TLog Points() const {
    TLog points;
    for (const std::string& e : log)
      if (!e.empty() && (e[0] == 'A' || e[0] == 'B') && e.size() > 1 && std::isdigit(static_cast<unsigned char>(e[1])))
        points.push_back(e);
    return points;
  }

  TLog log;
  TSequenceChart chart;
  TLogSeries a;
  TLogSeries b;
};

}  // namespace plotvane::testing
