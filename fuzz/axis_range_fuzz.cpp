// An axis with any range, increment, logarithmic base and label settings,
// laid out and drawn on a small raster panel. Refusals of the setters are
// fine; a crash, undefined behaviour or a stall is not (libFuzzer's
// -timeout catches loops that do not end).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

#include "canvas/DezConst.h"
#include "engine/axis/axis.h"
#include "engine/panel/panel_extended.h"

namespace {

using namespace plotvane;

// Hands out the fuzz input front to back. Running out is not an error: Byte then yields 0, so any
// input, even an empty one, describes a complete axis.
class TReader {
 public:
  TReader(const std::uint8_t* Data, std::size_t Size) : data_(Data), size_(Size) {}
  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  // A mode byte below 128 with at least 8 bytes left takes those bytes as a raw double, so NaN and
  // infinities can occur. Otherwise the mode picks from the 16 table values: 140 % 16 = 12 gives
  // NAN, and exhausted input gives entry 0, which is 0.
  double Double() {
    static constexpr double kInteresting[] = {0, 1, -1, 10, 100, 1e-300, 1e300, -1e308, 1e308, 4.9e-324,
                                              0.5, 36526, NAN, INFINITY, -INFINITY, 1.0000001};
    const std::uint8_t mode = Byte();
    if (mode < 128 && size_ >= 8) {
      double v;
      std::memcpy(&v, data_, 8);
      data_ += 8;
      size_ -= 8;
      return v;
    }
    return kInteresting[mode % (sizeof(kInteresting) / sizeof(kInteresting[0]))];
  }
  // A signed byte times 1, 1001, 2001 or 3001: -2 with a scale byte of 7 (7 % 4 = 3) gives -6002.
  // The result stays within -384128..381127.
  int Int() { return static_cast<int>(static_cast<std::int8_t>(Byte())) * (1 + Byte() % 4 * 1000); }

 private:
  // Borrowed from the caller, so the input must outlive the reader.
  const std::uint8_t* data_;
  std::size_t size_;
};

// Says the axis is a date-time axis when asked to.
class THooks : public TAxisPanelHooks {
 public:
  bool DateTime = false;
  bool IsDateTimeAxis(const TChartAxis&) const override { return DateTime; }
  TAxisLabelStyle AutoLabelStyle(const TChartAxis&) const override { return talValue; }
};

class TFuzzPanel : public TCustomDezPanelExtended {
 public:
  // Must be set before the panel paints, since DrawContents uses it without a null check.
  TChartAxis* Axis = nullptr;
  void DrawContents(const TRect& Bounds) override {
    PaintBackground(Bounds);
    TRect r = ChartRect();
    Axis->ApplyAutoRange();
    Axis->RecalcPositions();
    Axis->ReserveRoom(r, true);
    SetChartRect(r);
    RecalcChartRect();
    // Positions are computed again because the chart rectangle has changed since the first pass.
    Axis->RecalcPositions();
    Axis->WidenForMargins(TRect{2, 2, 2, 2});
    Axis->DrawAxis(true);
    // The results are discarded; only surviving huge values and NaN matters.
    for (double v : {0.0, 1.0, -1e300, 1e300, std::nan("")}) (void)Axis->ValueToPixel(v);
    (void)Axis->PixelToValue(ChartRect().Left);
  }
};

// Swallows only AxisException. The lambdas read their input before the setter can refuse it, so a
// refusal does not shift the bytes of later settings.
template <typename F>
void Try(F&& Set) {
  try {
    Set();
  } catch (const AxisException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static makes initialization run once per process, however many inputs follow.
  static const bool started = [] {
    DezConstInitialize();
    DezCanvasInitialize();
    return true;
  }();
  (void)started;
  TReader in(data, size);
  THooks hooks;
  TFuzzPanel panel;
  panel.SetBounds(0, 0, 160, 120);
  TChartAxis axis(panel, &hooks);
  panel.Axis = &axis;
  const std::uint8_t flags = in.Byte();
  hooks.DateTime = (flags & 1) != 0;
  axis.SetHorizontal((flags & 2) != 0);
  axis.SetOtherSide((flags & 4) != 0);
  axis.SetInverted((flags & 8) != 0);
  axis.SetLabelsAlternate((flags & 16) != 0);
  axis.MinorGrid().SetVisible((flags & 32) != 0);
  axis.SetGridCentered((flags & 64) != 0);
  // Inverted test: a clear bit, as in exhausted input, turns this on.
  axis.SetRoundFirstLabel((flags & 128) == 0);
  const double lo = in.Double();
  const double hi = in.Double();
  axis.SetMinMax(lo, hi);
  Try([&] { axis.SetIncrement(in.Double()); });
  Try([&] { axis.SetLogarithmicBase(in.Double()); });
  const std::uint8_t more = in.Byte();
  if (more & 1) Try([&] { axis.SetLogarithmic(true); });
  axis.SetExactDateTime((more & 2) == 0);
  axis.SetLabelsMultiLine((more & 4) != 0);
  axis.SetLabelsExponent((more & 8) != 0);
  axis.SetTickOnLabelsOnly((more & 16) == 0);
  Try([&] { axis.SetLabelsSeparation(in.Int()); });
  axis.SetMinorTickCount(in.Int());
  axis.SetLabelsAngle(in.Int());
  axis.SetTickLength(in.Int());
  axis.SetPositionPercent(in.Double());
  axis.SetStartPosition(in.Double());
  axis.SetEndPosition(in.Double());
  if (more & 32) axis.Title().SetCaption("Title");
  if (more & 64) axis.Items().AddItem(in.Double(), "item");
  try {
    auto bitmap = panel.PaintToNewBitmap(clWhite, TRect{0, 0, 160, 120}, pf24bit);
  } catch (const std::exception&) {
    // Format errors of the class library may leave a drawing; they are not
    // faults of the axis.
  }
  return 0;
}
