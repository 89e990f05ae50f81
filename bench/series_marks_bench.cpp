// Series marks: pushing overlapping marks apart for thousands of points,
// walking every earlier mark against looking them up in the pass's index,
// and a whole drawing of 10,000 pushed-apart marks at 1280 x 960.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/DezEngine.h"

namespace {

using namespace plotvane;

// Boxes as bars would leave them: one per point, 40 x 15, 1280 pixels wide
// in all, each overlapping its neighbours.
std::vector<TSeriesMarkPosition> BarLikeBoxes(int Count) {
  std::vector<TSeriesMarkPosition> boxes(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    TSeriesMarkPosition& p = boxes[static_cast<std::size_t>(i)];
    p.LeftTop = TPoint{static_cast<int>(static_cast<long long>(i) * 1280 / Count), 400 + (i * 37) % 200};
    p.ArrowTo = TPoint{p.LeftTop.X + 20, p.LeftTop.Y + 15};
    p.Width = 40;
    p.Height = 15;
  }
  return boxes;
}

// Boxes as a pie's marks leave them before pushing: two columns at the left
// and right of the rim, each box overlapping its neighbours.
std::vector<TSeriesMarkPosition> RimBoxes(int Count) {
  std::vector<TSeriesMarkPosition> boxes(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    TSeriesMarkPosition& p = boxes[static_cast<std::size_t>(i)];
    const bool right = (i / (Count / 4 + 1)) % 3 == 0;
    p.LeftTop = TPoint{right ? 1100 : 120, 100 + static_cast<int>(static_cast<long long>(i) * 760 / Count)};
    p.ArrowTo = TPoint{p.LeftTop.X, p.LeftTop.Y + 15};
    p.Width = 50;
    p.Height = 15;
  }
  return boxes;
}

void PushApart(benchmark::State& state, bool Indexed,
               std::vector<TSeriesMarkPosition> (*Boxes)(int Count) = BarLikeBoxes) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<TSeriesMarkPosition> boxes = Boxes(count);
  TChartSeries series;
  TSeriesMarks& marks = series.Marks();
  for (auto _ : state) {
    marks.Positions().Clear();
    std::optional<TSeriesMarks::TOverlapPass> pass;
    if (Indexed) pass.emplace(marks);
    for (int i = 0; i < count; ++i) {
      TSeriesMarkPosition p = boxes[static_cast<std::size_t>(i)];
      marks.AntiOverlap(0, i, p);
      marks.ApplyPosition(i, p);
    }
    benchmark::DoNotOptimize(marks.Positions().Get(count - 1)->LeftTop.Y);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The plain walk over every earlier mark: quadratic.
void BM_MarksPushApartWalk(benchmark::State& state) { PushApart(state, false); }
BENCHMARK(BM_MarksPushApartWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same result through the index a drawing pass keeps.
void BM_MarksPushApartIndexed(benchmark::State& state) { PushApart(state, true); }
BENCHMARK(BM_MarksPushApartIndexed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Marks crowding a pie's rim, walked and through the index.
void BM_PieMarksPushApartWalk(benchmark::State& state) { PushApart(state, false, RimBoxes); }
BENCHMARK(BM_PieMarksPushApartWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PieMarksPushApartIndexed(benchmark::State& state) { PushApart(state, true, RimBoxes); }
BENCHMARK(BM_PieMarksPushApartIndexed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A chart whose bottom axis runs over the points and left axis 0..1000;
// it draws only the marks.
class TBenchMarksChart : public TCustomAxisPanel {
 public:
  explicit TBenchMarksChart(int Points) : points_(Points) {
    SetBounds(0, 0, 1280, 960);
    SetView3D(false);
  }
  void DrawContents(const TRect& Bounds) override {
    SetChartRect(Bounds);
    RecalcChartRect();
    BottomAxis()->SetMinMax(0, points_);
    LeftAxis()->SetMinMax(0, 1000);
    for (TChartAxis* axis : {BottomAxis(), LeftAxis()}) {
      axis->ApplyAutoRange();
      axis->RecalcPositions();
    }
    for (TChartSeries* s : SeriesList()) {
      s->CalcVisibleRange();
      s->DrawAllMarks();
    }
  }

 private:
  int points_;
};

// Marks placed above each point and pushed apart from the earlier ones, as
// bar series place theirs.
class TPushingSeries : public TChartSeries {
 public:
  void DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) override {
    Marks().AntiOverlap(FirstVisibleIndex(), ValueIndex, *Position);
    TChartSeries::DrawPointMark(ValueIndex, Text, Position);
  }
};

void BM_MarksDraw10000PushedApart(benchmark::State& state) {
  constexpr int points = 10000;
  TBenchMarksChart chart(points);
  TPushingSeries series;
  chart.AddSeries(&series);
  series.Marks().SetVisible(true);
  series.Marks().SetStyle(smsValue);
  for (int i = 0; i < points; ++i) series.AddXY(i, 200 + (i * 37) % 600);
  for (auto _ : state) {
    auto bitmap = chart.PaintToNewBitmap(clWhite, TRect{0, 0, 1280, 960}, pf24bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_MarksDraw10000PushedApart)->Unit(benchmark::kMillisecond);

}  // namespace
