#pragma once
// The pie: TPieSeries divides AngleSize among its points in proportion to
// their absolute values, optionally groups the small ones into one other
// slice (TPieOtherSlice), explodes slices outward (per-slice settings in
// TSliceValueList), draws flat slices in 2D and slices with sides in 3D,
// several pies of one chart in a grid, and its marks outside the slices.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/shadow.h"
#include "engine/series/pie/circled_series.h"
#include "platform/base/random.h"

namespace plotvane {

class TChartLegend;
class TPieSeries;

enum TMultiPie : int { mpAutomatic, mpDisabled };
enum TPieOtherStyle : int { poNone, poBelowPercent, poBelowValue };

// Per-slice integer settings of a pie (explode and depth percents), by
// point index, with empty entries. Reading an empty entry, a negative index
// or one past the end gives 0; writing a negative index does nothing, and
// the list grows only up to MaxEntries.
class TSliceValueList {
 public:
  // The most entries a list holds: writing beyond it does nothing.
  static constexpr int MaxEntries = 16 * 1024 * 1024;

  explicit TSliceValueList(TPieSeries* Owner) : owner_(Owner) {}
  int Count() const { return static_cast<int>(items_.size()); }
  int Value(int Index) const;
  // Appends empty entries up to Index, then stores Value; the owner
  // repaints when it changed.
  void SetValue(int Index, int Value);
  bool HasEntry(int Index) const;
  void Clear() { items_.clear(); }
  // Removes entry Index when present.
  void Delete(int Index);
  // Exchanges two entries after filling the list with empty entries up to
  // Count.
  void Exchange(int Index1, int Index2, int Count);
  void Assign(const TSliceValueList& Source) { items_ = Source.items_; }

 private:
  TPieSeries* owner_;
  std::vector<std::optional<int>> items_;
};

// The pie's shadow: grey 0xA0A0A0 by default.
class TPieShadow : public TDezShadow {
 public:
  static constexpr TColor DefaultColor = 0xA0A0A0;
  explicit TPieShadow(TNotifyEvent ChangeHandler = {});
};

// The slice that groups small values.
class TPieOtherSlice : public TPersistent {
 public:
  explicit TPieOtherSlice(TPieSeries* Owner);
  ~TPieOtherSlice() override;

  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  // Made on first read: hidden, parented to the pie's chart, listing only
  // the pie's grouped points.
  TChartLegend& Legend();
  TChartLegend* LegendIfAny() const { return legend_.get(); }
  // None frees the legend; otherwise assigns into it.
  void SetLegend(const TChartLegend* Value);
  TPieOtherStyle Style() const { return style_; }
  void SetStyle(TPieOtherStyle Value);
  // "Other" when empty.
  std::string Text() const;
  const std::string& StoredText() const { return text_; }
  bool IsTextStored() const { return !text_.empty(); }
  void SetText(const std::string& Value);
  double Value() const { return value_; }
  void SetValue(double Value);

  // Color, Legend, Style, Text and Value.
  void Assign(const TPersistent& Source) override;

  // The pie joined a chart: the legend follows it.
  void ChartChanged();

 private:
  void Changed();
  TPieSeries* owner_;
  TColor color_ = clDefault;
  std::unique_ptr<TChartLegend> legend_;
  TPieOtherStyle style_ = poNone;
  std::string text_;
  double value_ = 0;
};

class TPieSeries : public TCircledSeries {
 public:
  PV_SERIES_CLASS(TPieSeries)
  // X value of the other slice's point.
  static constexpr double OtherSliceX = 2147483647.0;

  explicit TPieSeries(TComponent* Owner = nullptr);
  ~TPieSeries() override;

  // ---- published ----
  int AngleSize() const { return angleSize_; }
  void SetAngleSize(int Value) { ChangeValue(angleSize_, Value); }
  bool AutoMarkPosition() const { return autoMarkPosition_; }
  void SetAutoMarkPosition(bool Value) { ChangeValue(autoMarkPosition_, Value); }
  bool Dark3D() const { return dark3D_; }
  void SetDark3D(bool Value) { ChangeValue(dark3D_, Value); }
  int DarkPen() const { return darkPen_; }
  void SetDarkPen(int Value) { ChangeValue(darkPen_, Value); }
  int ExplodeBiggest() const { return explodeBiggest_; }
  // Stores, then explodes the largest slice.
  void SetExplodeBiggest(int Value);
  TDezGradient& Gradient() const { return CircleGradient(); }
  void SetGradient(const TDezGradient& Value) { SetCircleGradient(Value); }
  TMultiPie MultiPie() const { return multiPie_; }
  void SetMultiPie(TMultiPie Value) { ChangeValue(multiPie_, Value); }
  TPieOtherSlice& OtherSlice() const { return *otherSlice_; }
  void SetOtherSlice(const TPieOtherSlice& Value) { otherSlice_->Assign(Value); }
  TChartPen& PiePen() const { return Pen(); }
  void SetPiePen(const TChartPen& Value) { SetPen(Value); }
  TChartValueList& PieValues() const { return YValues(); }
  void SetPieValues(const TChartValueList& Value) { SetYValues(Value); }
  TPieShadow& Shadow() const { return *shadow_; }
  void SetShadow(const TDezShadow& Value) { shadow_->Assign(Value); }
  bool UsePatterns() const { return usePatterns_; }
  void SetUsePatterns(bool Value) { ChangeValue(usePatterns_, Value); }

  // ---- per-slice settings (public, not published) ----
  TSliceValueList& SliceExplode() { return sliceExplode_; }
  const TSliceValueList& SliceExplode() const { return sliceExplode_; }
  TSliceValueList& SliceDepth() { return sliceDepth_; }
  const TSliceValueList& SliceDepth() const { return sliceDepth_; }

  // ---- state of the last drawing ----
  struct TSliceAngle {
    double Start = 0, Middle = 0, End = 0;
  };
  // One entry per point of the last drawing; only drawn ones count.
  const std::vector<TSliceAngle>& SliceAngles() const { return sliceAngles_; }
  bool HasRaisedSlices() const { return hasRaisedSlices_; }
  const TRect& SavedChartRect() const { return savedChartRect_; }
  // The point index of the other slice, or -1.
  int OtherSlicePoint() const { return otherPoint_; }

  // ---- operations ----
  std::string GetEditorFormName() const override { return "TPieSeriesEditor"; }
  void SetParentChart(TCustomAxisPanel* Value) override;
  void PrepareToDraw() override;
  void CalcVisibleRange() override;
  void CalcZOrder() override;
  void EmptyLists() override;
  void ListGalleryStyles(const TGalleryStyleAdder& Adder) const override;
  void DoAfterDrawValues() override;
  void DoBeforeDrawValues() override;
  void DrawVisibleValues() override;
  void PaintLegendShape(int ValueIndex, const TRect& Rect) override;
  void DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) override;
  void DrawValue(int ValueIndex) override;
  bool SharesZOrder() const override { return false; }
  void PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
  void ApplyGalleryStyle(int Index) override;
  int LegendItemCount() const override;
  int LegendItemToValueIndex(int Item) const override;
  void DeletePoint(int Index) override;
  void DeletePoints(int Start, int Quantity, bool RemoveGap = false) override;
  int AddXY(double X, double Y, const std::string& Label = {}, TColor Colour = clDefault) override;
  // The axes' current range: a pie never widens an axis.
  double GetMaxX() const override;
  double GetMaxY() const override;
  double GetMinX() const override;
  double GetMinY() const override;
  int XScreenPos(int ValueIndex) const override;
  int PointIndexAt(int X, int Y) const override;
  void AddRandomValues(int Count, bool OnlyMain) override;
  void PrepareForGallery(bool Enabled) override;
  void SaveValuesToStream(TStream& Stream) const override;
  void SortValuesByOrder() override;
  int DefaultSampleCount() const override { return 8; }
  void SwapPoints(int Index1, int Index2) override;
  void AlignCircleWithSiblings() override {}
  void ApplyPreferred3DView() override;

  // Introduced here.
  virtual void DrawSlice(int ValueIndex);
  // The chart's View3D, the pie's 3D defaults, and Circled in 2D.
  virtual void SetChartView3D(bool Value);

  // ---- helpers ----
  // A point grouped into the other slice (X value -1).
  bool IsGroupedSlice(int Index) const;
  // The largest value's slice gets ExplodeBiggest.
  void ApplyExplodeBiggest();
  void CalcSliceAngles();
  TPoint ExplodeOffset(int Index) const;
  void ExplodedRadii(int Index, int& RX, int& RY) const;
  int SliceEndDepth(int Index) const;
  double SliceDrawDistance(int Index) const;
  TBrushStyle SliceBrushStyle(int Index) const;
  static TBrushStyle PatternForIndex(int Index);
  void ApplyPiePen(int Index);
  // The slice under a screen pixel among those of the last drawing; -1.
  int SliceAt(int X, int Y) const;
  // Active series of the pie's family in the chart.
  int PieSeriesCount() const;
  // Chart 3D options: not orthogonal, rotation 0, elevation 305.
  void ApplyPie3DDefaults();
  // Deletes the other slice of the previous drawing (only that point).
  void RemoveOtherSlicePoint();
  // True while the other slice's legend is being drawn.
  bool DrawingOtherLegend() const { return drawingOtherLegend_; }

  void Assign(const TPersistent& Source) override;

 private:
  void SplitChartRectForPie();
  void GroupSmallSlices();

  int angleSize_ = 360;
  bool autoMarkPosition_ = true;
  bool dark3D_ = true;
  int darkPen_ = 0;
  int explodeBiggest_ = 0;
  TMultiPie multiPie_ = mpAutomatic;
  std::unique_ptr<TPieOtherSlice> otherSlice_;
  std::unique_ptr<TPieShadow> shadow_;
  bool usePatterns_ = false;

  TSliceValueList sliceExplode_{this};
  TSliceValueList sliceDepth_{this};
  std::vector<TSliceAngle> sliceAngles_;
  // Points whose angles the last drawing computed.
  std::vector<std::uint8_t> sliceDrawn_;
  bool hasRaisedSlices_ = false;
  TPoint arcStart_{};
  TPoint arcEnd_{};
  std::vector<int> drawOrder_;
  TRect savedChartRect_{};
  int otherPoint_ = -1;
  bool drawingOtherLegend_ = false;
  RandomGenerator random_;
};

}  // namespace plotvane
