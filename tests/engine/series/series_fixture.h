#pragma once
// Series tests run with the message table and the panel unit started (the
// list names, formats and default colours come from them) and offer a chart
// that records the series events it broadcasts.

#include <gtest/gtest.h>

#include <vector>

#include "canvas/DezConst.h"
#include "engine/DezEngine.h"
#include "engine/panel/color_table.h"
#include "engine/panel/exceptions.h"
#include "engine/panel/panel_unit.h"
#include "engine/panel/text_helpers.h"
#include "tests/support/recording_canvas.h"

namespace plotvane::testing {

class TSeriesEventLog : public IPanelListener {
 public:
  struct Entry {
    TDezSeriesEventKind kind;
    TCustomChartSeries* series;
    bool operator==(const Entry&) const = default;
  };
  void HandleEvent(TDezEvent& Event) override {
    if (auto* e = dynamic_cast<TDezSeriesEvent*>(&Event)) entries.push_back({e->Event, e->Series});
  }
  std::vector<TDezSeriesEventKind> Kinds() const {
    std::vector<TDezSeriesEventKind> kinds;
    for (const Entry& e : entries) kinds.push_back(e.kind);
    return kinds;
  }
  std::vector<Entry> entries;
};

// A chart drawing through the recording canvas, with an event log.
class TTestChart : public TCustomAxisPanel {
 public:
  TTestChart() {
    ReplaceCanvas(std::make_unique<TRecordingCanvas>());
    Listeners().Add(&log);
  }
  ~TTestChart() override { Listeners().Remove(&log); }
  TSeriesEventLog log;
};

// A 2D chart 400 x 200 pixels (100..500 x 50..250) whose axes take manual
// ranges.
class TRangedChart : public TTestChart {
 public:
  TRangedChart() {
    SetView3D(false);
    SetChartRect(TRect{100, 50, 500, 250});
    RecalcChartRect();
  }
  void Range(TChartAxis* Axis, double Min, double Max, bool Inverted = false) {
    Axis->SetInverted(Inverted);
    Axis->SetMinMax(Min, Max);
    Axis->ApplyAutoRange();
    Axis->RecalcPositions();
  }
};

class SeriesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    DezConstInitialize();
    DezProcsInitialize();
  }
  static void TearDownTestSuite() {
    DezProcsFinalize();
    DezConstFinalize();
  }
};

}  // namespace plotvane::testing
