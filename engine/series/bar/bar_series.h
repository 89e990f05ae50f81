#pragma once
// Bar series: TCustomBarSeries with the vertical TBarSeries and the
// horizontal THorizBarSeries. One bar per point from a base line (the
// origin, or the top of the bars it stands on) to the point's value. The bar
// series of one family share the category axis side by side, stacked,
// stacked to 100 percent, each point apart, or each series stacking its own
// points.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/gradient.h"
#include "engine/series/series_data.h"

namespace plotvane {

class TChartHiddenPen;

enum TBarStyle : int {
  bsRectangle,
  bsPyramid,
  bsInvPyramid,
  bsCilinder,
  bsEllipse,
  bsArrow,
  bsRectGradient,
  bsCone,
  bsBevel,
  bsSlantCube,
  bsDiamond,
  bsInvArrow,
  bsInvCone
};

enum TMultiBar : int { mbNone, mbSide, mbStacked, mbStacked100, mbSideAll, mbSelfStack };

class TCustomBarSeries;

// Which way a bar series' bars stand: along the screen's y axis (TBarSeries)
// or its x axis (THorizBarSeries). A bar runs along the value axis from its
// origin to its value and across the category axis over its thickness; the
// orientation turns those two coordinates into screen ones, so that one
// drawing body serves both kinds of bar.
struct TBarOrientation {
  bool Vertical = true;

  // The screen point at a pixel of the value axis and one of the category axis.
  TPoint At(int Value, int Category) const { return Vertical ? TPoint{Category, Value} : TPoint{Value, Category}; }
  // The screen rectangle over value pixels V0..V1 and category pixels C0..C1.
  TRect Box(int V0, int V1, int C0, int C1) const {
    return Vertical ? TRect{C0, V0, C1, V1} : TRect{V0, C0, V1, C1};
  }
  // A rectangle's sides on the value axis (top and bottom of a vertical
  // bar, left and right of a horizontal one) and on the category axis.
  int Value0(const TRect& R) const { return Vertical ? R.Top : R.Left; }
  int Value1(const TRect& R) const { return Vertical ? R.Bottom : R.Right; }
  int Category0(const TRect& R) const { return Vertical ? R.Left : R.Top; }
  int Category1(const TRect& R) const { return Vertical ? R.Right : R.Bottom; }
  // Larger values lie toward smaller pixels up the screen (its y grows
  // downward) and toward larger pixels across it.
  bool ValuesGrowTowardSmallerPixels() const { return Vertical; }
};

using TGetBarStyleEvent = std::function<void(TCustomBarSeries* Sender, int ValueIndex, TBarStyle& Style)>;

// The fill of bsRectGradient bars; Relative scales the end colour by the
// bar's value.
class TBarSeriesGradient : public TCustomDezGradient {
 public:
  explicit TBarSeriesGradient(TNotifyEvent ChangeHandler = {});
  bool Relative() const { return relative_; }
  void SetRelative(bool Value);
  void Assign(const TPersistent& Source) override;

 private:
  bool relative_ = false;
};

class TCustomBarSeries : public TChartSeries {
 public:
  PV_SERIES_CLASS(TCustomBarSeries)
  explicit TCustomBarSeries(TComponent* Owner = nullptr);
  ~TCustomBarSeries() override;

  // ---- published ----
  bool AutoBarSize() const { return autoBarSize_; }
  void SetAutoBarSize(bool Value) { ChangeValue(autoBarSize_, Value); }
  bool AutoMarkPosition() const { return autoMarkPosition_; }
  void SetAutoMarkPosition(bool Value) { ChangeValue(autoMarkPosition_, Value); }
  TChartBrush& BarBrush() const { return Brush(); }
  void SetBarBrush(const TChartBrush& Value) { SetBrush(Value); }
  TChartPen& BarPen() const { return Pen(); }
  void SetBarPen(const TChartPen& Value) { SetPen(Value); }
  TBarStyle BarStyle() const { return barStyle_; }
  void SetBarStyle(TBarStyle Value) { ChangeValue(barStyle_, Value); }
  int BarWidthPercent() const { return barWidthPercent_; }
  void SetBarWidthPercent(int Value) { ChangeValue(barWidthPercent_, Value); }
  int BevelSize() const { return bevelSize_; }
  void SetBevelSize(int Value) { ChangeValue(bevelSize_, Value); }
  bool Dark3D() const { return dark3D_; }
  void SetDark3D(bool Value) { ChangeValue(dark3D_, Value); }
  int DepthPercent() const { return depthPercent_; }
  void SetDepthPercent(int Value) { ChangeValue(depthPercent_, Value); }
  TBarSeriesGradient& Gradient() const { return *gradient_; }
  void SetGradient(const TBarSeriesGradient& Value) { gradient_->Assign(Value); }
  TMultiBar MultiBar() const { return multiBar_; }
  // Copied to every bar series of the same family in the chart.
  void SetMultiBar(TMultiBar Value);
  int OffsetPercent() const { return offsetPercent_; }
  void SetOffsetPercent(int Value) { ChangeValue(offsetPercent_, Value); }
  bool SideMargins() const { return sideMargins_; }
  // Copied to every bar series of the same family in the chart.
  void SetSideMargins(bool Value);
  int StackGroup() const { return stackGroup_; }
  void SetStackGroup(int Value) { ChangeValue(stackGroup_, Value); }
  TChartHiddenPen& TickLines() const { return *tickLines_; }
  void SetTickLines(const TChartPen& Value);
  bool UseYOrigin() const { return useYOrigin_; }
  void SetUseYOrigin(bool Value) { ChangeValue(useYOrigin_, Value); }
  double YOrigin() const { return yOrigin_; }
  void SetYOrigin(double Value) { ChangeValue(yOrigin_, Value); }
  TGetBarStyleEvent OnGetBarStyle;

  // ---- layout state of the current drawing ----
  int SlotCount() const { return slotCount_; }
  int SlotIndex() const { return slotIndex_; }
  int PointSlots() const { return pointSlots_; }
  int PointsBefore() const { return pointsBefore_; }
  int BarPixels() const { return barPixels_; }
  TColor CurrentBarColor() const { return currentBarColor_; }
  const TRect& BarRect() const { return barRect_; }
  int ConeTipPercent() const { return 0; }

  // ---- operations ----
  std::string GetEditorFormName() const override { return "TBarSeriesEditor"; }
  void SetParentChart(TCustomAxisPanel* Value) override;
  void PrepareToDraw() override;
  void CalcVisibleRange() override;
  void CalcZOrder() override;
  void CalcZPositions() override;
  void ListGalleryStyles(const TGalleryStyleAdder& Adder) const override;
  void PaintLegendShape(int ValueIndex, const TRect& Rect) override;
  void PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
  void ApplyGalleryStyle(int Index) override;
  int PointIndexAt(int X, int Y) const override;
  void AddRandomValues(int Count, bool OnlyMain) override;
  void PrepareForGallery(bool Enabled) override;
  int DefaultSampleCount() const override;
  void NotifyLinkedSeries(TLinkedSeriesChange Kind, int Index) override;

  // Introduced here, in slot order.
  virtual int MarkExtentAlongBar(int ValueIndex) const {
    (void)ValueIndex;
    return 0;
  }
  virtual bool BarContainsPoint(int ValueIndex, const TPoint& P) const {
    (void)ValueIndex, (void)P;
    return false;
  }
  static bool OffersStackStyles() { return true; }
  virtual double SumStackValues(int ValueIndex, bool AllSeries) const;
  virtual void DrawTickLineAt(int Position, TBarStyle Style) { (void)Position, (void)Style; }

  // The base of bar ValueIndex along the value axis, in pixels.
  int BarOriginPos(int ValueIndex) const;
  // BarRect of point ValueIndex: its category side from the category
  // position and BarPixels, its value sides from the value end and the
  // origin.
  TRect ComputeBarRect(int ValueIndex) const;
  // The shape of the bar of ValueIndex, over value pixels From..To (From
  // the smaller), with BarRect and CurrentBarColor already set.
  virtual void PaintBar(int ValueIndex, int From, int To);
  // Bar thickness from the layout and the category axis.
  void CalcBarSize() const;
  // The room the bars take at each end of the category axis.
  int BarGroupMargin() const;
  // BarStyle, as OnGetBarStyle may change it for the point.
  TBarStyle BarStyleOfPoint(int ValueIndex);
  // The room a mark takes beyond the bar end; 0 without marks.
  int CalcMarkMargin(int ValueIndex) const;

  void Assign(const TPersistent& Source) override;

 protected:
  TBarOrientation Orientation() const { return TBarOrientation{MainIsY()}; }
  // The axis the values run along, and the category axis.
  TChartAxis* ValueAxis() const { return MainIsY() ? VertAxisObject() : HorizAxisObject(); }
  TChartAxis* CategoryAxis() const { return MainIsY() ? HorizAxisObject() : VertAxisObject(); }
  // The leading edge along the category axis (the base position of a point
  // is BasePos).
  int CategoryPos(int ValueIndex, int BasePos) const;
  // The pixel of the value end of a bar.
  int ValueEndPos(int ValueIndex) const;
  int ValuePixel(double Value) const;
  // The room the bar groups take at both ends of the category axis.
  void AddBarMargins(int& A, int& B) const;
  // The room marks take beyond the bar ends, at both ends of the value
  // axis (Low the smaller pixel side).
  void AddMarkMargins(int& Low, int& High) const;
  // The bodies of the two orientations' overrides.
  bool BarDrawsForward(int ValueIndex) const;
  void DrawBar(int ValueIndex);
  void DrawBarTickLine(int Position, TBarStyle Style);
  bool BarHolds(int ValueIndex, const TPoint& P) const;
  double StackedMaxValue(double BaseMax) const;
  double StackedMinValue(double BaseMin) const;
  double CategoryMin(double Base) const;
  double CategoryMax(double Base) const;
  bool IsStackedMode() const { return multiBar_ == mbStacked || multiBar_ == mbStacked100 || multiBar_ == mbSelfStack; }
  // Pen and brush of the bar in Colour.
  void ApplyBarBrush(TColor Colour);
  void DrawBarRectangle(int L, int T, int R, int B);
  void DrawBarGradient(int ValueIndex, const TRect& Rect);
  void SetBarGradientEndColor(int ValueIndex);
  void DrawBarBevel();
  void DrawTickLines(int From, int To, TBarStyle Style);
  // Points of this family, in the chart's list order.
  bool SameFamily(const TChartSeries& S) const { return S.SameClass(*this); }

  mutable int barPixels_ = 0;
  TColor currentBarColor_ = clDefault;
  TRect barRect_{};

 private:
  void SyncMultiBar();
  void TakeFamilySettings();
  // Sums of the main values before each index: built once per drawing.
  const std::vector<double>* SelfStackSums() const;

  bool autoBarSize_ = false;
  bool autoMarkPosition_ = true;
  TBarStyle barStyle_ = bsRectangle;
  int barWidthPercent_ = 70;
  int bevelSize_ = 1;
  bool dark3D_ = true;
  int depthPercent_ = 100;
  std::unique_ptr<TBarSeriesGradient> gradient_;
  TMultiBar multiBar_ = mbSide;
  int offsetPercent_ = 0;
  bool sideMargins_ = true;
  int stackGroup_ = 0;
  std::unique_ptr<TChartHiddenPen> tickLines_;
  bool useYOrigin_ = true;
  double yOrigin_ = 0;

  int slotCount_ = 0;
  int slotIndex_ = 1;
  int pointSlots_ = -1;
  int pointsBefore_ = 0;

  mutable std::vector<double> selfSums_;
  mutable bool selfSumsValid_ = false;

 protected:
  int customBarSize_ = 0;
};

class TBarSeries : public TCustomBarSeries {
 public:
  PV_SERIES_CLASS(TBarSeries)
  explicit TBarSeries(TComponent* Owner = nullptr);

  int CustomBarWidth() const { return customBarSize_; }
  void SetCustomBarWidth(int Value) { ChangeValue(customBarSize_, Value); }

  void ExtraHorizMargins(int& Left, int& Right) const override;
  void ExtraVertMargins(int& Top, int& Bottom) const override;
  void DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) override;
  void DrawValue(int ValueIndex) override;
  bool SharesZOrder() const override;
  double GetMaxX() const override;
  double GetMaxY() const override;
  double GetMinX() const override;
  double GetMinY() const override;
  int XScreenPos(int ValueIndex) const override;
  int YScreenPos(int ValueIndex) const override;
  bool DrawSeriesForward(int ValueIndex) const override;
  int MarkExtentAlongBar(int ValueIndex) const override;
  bool BarContainsPoint(int ValueIndex, const TPoint& P) const override;
  void DrawTickLineAt(int Position, TBarStyle Style) override;
};

class THorizBarSeries : public TCustomBarSeries {
 public:
  PV_SERIES_CLASS(THorizBarSeries)
  explicit THorizBarSeries(TComponent* Owner = nullptr);

  int CustomBarHeight() const { return customBarSize_; }
  void SetCustomBarHeight(int Value) { ChangeValue(customBarSize_, Value); }

  void ExtraHorizMargins(int& Left, int& Right) const override;
  void ExtraVertMargins(int& Top, int& Bottom) const override;
  void DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) override;
  void DrawValue(int ValueIndex) override;
  double GetMaxX() const override;
  double GetMaxY() const override;
  double GetMinX() const override;
  double GetMinY() const override;
  int XScreenPos(int ValueIndex) const override;
  int YScreenPos(int ValueIndex) const override;
  bool DrawSeriesForward(int ValueIndex) const override;
  int MarkExtentAlongBar(int ValueIndex) const override;
  bool BarContainsPoint(int ValueIndex, const TPoint& P) const override;
  void DrawTickLineAt(int Position, TBarStyle Style) override;
};

}  // namespace plotvane
