#pragma once
// TChartAxis: one axis of a chart. It holds its range (automatic from the
// series or set by hand; linear or logarithmic; normal or inverted), maps
// values to pixels and back, chooses the step between its labels, writes
// its labels and title, takes its room from the chart rectangle and draws
// its line, ticks and grids. TChartDepthAxis is the axis running into the
// depth of a 3D chart.
//
// The panel that owns the axes answers the axis' questions about series,
// events and walls through TAxisPanelHooks (engine/axis/axis_hooks.h).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/DezCanvas.h"
#include "engine/axis/axis_hooks.h"
#include "engine/axis/axis_parts.h"
#include "engine/panel/custom_shape.h"
#include "engine/panel/exceptions.h"
#include "engine/panel/dez_panel.h"

namespace plotvane {

enum TAxisLabelAlign : int { alDefault, alOpposite };

class TChartAxis;

// May move, change or suppress one label text.
using TAxisDrawLabelEvent =
    std::function<void(TChartAxis* Sender, int& X, int& Y, int& Z, std::string& Text, bool& DrawLabel)>;

class TChartAxis : public TPersistent {
 public:
  // The date-time step index for "no table entry".
  static constexpr int NoDateTimeStepIndex = 27;
  static constexpr const char* DefaultAxisValuesFormat = "#,##0.###";
  static constexpr double DefaultLogarithmicBase = 10;
  // The smallest range SetMinMax leaves.
  static constexpr double MinAxisRange = 1e-10;
  // The smallest numeric increment.
  static constexpr double MinAxisIncrement = 1e-12;
  // From this many increments across the range on, no value labels.
  static constexpr double MaxValueLabelSteps = 10000;

  // Appends itself to the panel's axes list (through Hooks) as its last
  // step. Without hooks the axis answers as an axis with no series.
  explicit TChartAxis(TCustomDezPanel& Chart, TAxisPanelHooks* Hooks = nullptr);
  ~TChartAxis() override;
  TChartAxis(const TChartAxis&) = delete;
  TChartAxis& operator=(const TChartAxis&) = delete;

  // ---- virtual operations, in slot order ----
  // The automatic label style (see EffectiveLabelStyle).
  virtual TAxisLabelStyle ResolveAutoLabelStyle() const;
  // The write accessor of Inverted.
  virtual void SetInverted(bool Value);
  // The text of a value label.
  virtual std::string FormatLabelValue(double Value);

  // All settings but ZPosition, without repainting; from anything else the
  // base class refuses.
  void Assign(const TPersistent& Source) override;

  TCustomDezPanel& Chart() const { return *chart_; }
  TAxisPanelHooks& Hooks() const { return *hooks_; }

  // ---- range settings ----
  bool Automatic() const { return automatic_; }
  // Also sets both automatic flags, except while the chart is loading.
  void SetAutomatic(bool Value);
  bool AutomaticMaximum() const { return automaticMaximum_; }
  void SetAutomaticMaximum(bool Value) { SetAutoFlag(automaticMaximum_, Value, automaticMinimum_); }
  bool AutomaticMinimum() const { return automaticMinimum_; }
  void SetAutomaticMinimum(bool Value) { SetAutoFlag(automaticMinimum_, Value, automaticMaximum_); }
  double Maximum() const { return maximum_; }
  // Refuses a value below Minimum (not while loading).
  void SetMaximum(double Value);
  double Minimum() const { return minimum_; }
  // Refuses a value above Maximum (not while loading).
  void SetMinimum(double Value);
  // A manual range: the automatic flags go off, the ends are ordered and
  // kept at least MinAxisRange apart.
  void SetMinMax(double AMin, double AMax);
  int MaximumOffset() const { return maximumOffset_; }
  void SetMaximumOffset(int Value) { chart_->ChangeInteger(maximumOffset_, Value); }
  int MinimumOffset() const { return minimumOffset_; }
  void SetMinimumOffset(int Value) { chart_->ChangeInteger(minimumOffset_, Value); }
  double Increment() const { return increment_; }
  // Refuses a negative value.
  void SetIncrement(double Value);
  bool Logarithmic() const { return logarithmic_; }
  // Switching on refuses a date-time axis and negative ends.
  void SetLogarithmic(bool Value);
  double LogarithmicBase() const { return logarithmicBase_; }
  // Refuses 1 and values not above 0.
  void SetLogarithmicBase(double Value);
  bool Inverted() const { return inverted_; }
  // Stores Inverted without repainting.
  void SetInvertedQuiet(bool Value) { inverted_ = Value; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool Value);
  bool OtherSide() const { return otherSide_; }
  void SetOtherSide(bool Value) { chart_->ChangeBoolean(otherSide_, Value); }
  bool Visible() const { return visible_; }
  void SetVisible(bool Value) { chart_->ChangeBoolean(visible_, Value); }
  double StartPosition() const { return startPosition_; }
  void SetStartPosition(double Value) { chart_->ChangeDouble(startPosition_, Value); }
  double EndPosition() const { return endPosition_; }
  void SetEndPosition(double Value) { chart_->ChangeDouble(endPosition_, Value); }
  double PositionPercent() const { return positionPercent_; }
  void SetPositionPercent(double Value) { chart_->ChangeDouble(positionPercent_, Value); }
  TDezUnits PositionUnits() const { return positionUnits_; }
  void SetPositionUnits(TDezUnits Value);
  double ZPosition() const { return zPosition_; }
  // 0 is stored as 0.01.
  void SetZPosition(double Value);
  bool ExactDateTime() const { return exactDateTime_; }
  void SetExactDateTime(bool Value) { chart_->ChangeBoolean(exactDateTime_, Value); }

  // ---- label settings ----
  bool RoundFirstLabel() const { return roundFirstLabel_; }
  void SetRoundFirstLabel(bool Value) { chart_->ChangeBoolean(roundFirstLabel_, Value); }
  const std::string& AxisValuesFormat() const { return axisValuesFormat_; }
  void SetAxisValuesFormat(const std::string& Value) { chart_->ChangeText(axisValuesFormat_, Value); }
  const std::string& DateTimeFormat() const { return dateTimeFormat_; }
  void SetDateTimeFormat(const std::string& Value) { chart_->ChangeText(dateTimeFormat_, Value); }
  // The visibility of the items' label format.
  bool Labels() const { return items_->LabelFormat().Visible(); }
  void SetLabels(bool Value) { items_->LabelFormat().SetVisible(Value); }
  TAxisLabelAlign LabelsAlign() const { return labelsAlign_; }
  void SetLabelsAlign(TAxisLabelAlign Value);
  bool LabelsAlternate() const { return labelsAlternate_; }
  void SetLabelsAlternate(bool Value) { chart_->ChangeBoolean(labelsAlternate_, Value); }
  int LabelsAngle() const { return labelsAngle_; }
  // Stored as the remainder of a division by 360, with the sign of Value.
  void SetLabelsAngle(int Value) { chart_->ChangeInteger(labelsAngle_, Value % 360); }
  bool LabelsExponent() const { return labelsExponent_; }
  void SetLabelsExponent(bool Value) { chart_->ChangeBoolean(labelsExponent_, Value); }
  // The font of the items' label format.
  TDezFont& LabelsFont() const { return items_->LabelFormat().Font(); }
  void SetLabelsFont(const TDezFont& Value) { items_->LabelFormat().SetFont(Value); }
  bool LabelsMultiLine() const { return labelsMultiLine_; }
  void SetLabelsMultiLine(bool Value) { chart_->ChangeBoolean(labelsMultiLine_, Value); }
  bool LabelsOnAxis() const { return labelsOnAxis_; }
  void SetLabelsOnAxis(bool Value) { chart_->ChangeBoolean(labelsOnAxis_, Value); }
  int LabelsSeparation() const { return labelsSeparation_; }
  // Refuses a negative value.
  void SetLabelsSeparation(int Value);
  int LabelsSize() const { return labelsSize_; }
  void SetLabelsSize(int Value) { chart_->ChangeInteger(labelsSize_, Value); }
  TAxisLabelStyle LabelStyle() const { return labelStyle_; }
  void SetLabelStyle(TAxisLabelStyle Value);
  bool TickOnLabelsOnly() const { return tickOnLabelsOnly_; }
  void SetTickOnLabelsOnly(bool Value) { chart_->ChangeBoolean(tickOnLabelsOnly_, Value); }
  TAxisDrawLabelEvent OnDrawLabel;

  // ---- title, pens and marks ----
  TChartAxisTitle& Title() const { return *title_; }
  void SetTitle(const TChartAxisTitle& Value) { title_->Assign(Value); }
  int TitleSize() const { return titleSize_; }
  void SetTitleSize(int Value) { chart_->ChangeInteger(titleSize_, Value); }
  TChartAxisPen& Axis() const { return *axisPen_; }
  void SetAxis(const TChartPen& Value) { axisPen_->Assign(Value); }
  TAxisGridPen& Grid() const { return *grid_; }
  void SetGrid(const TChartPen& Value) { grid_->Assign(Value); }
  // The grid pen's centred flag.
  bool GridCentered() const { return grid_->Centered(); }
  void SetGridCentered(bool Value) { grid_->SetCentered(Value); }
  TChartHiddenPen& MinorGrid() const { return *minorGrid_; }
  void SetMinorGrid(const TChartPen& Value) { minorGrid_->Assign(Value); }
  TDarkGrayPen& Ticks() const { return *ticks_; }
  void SetTicks(const TChartPen& Value) { ticks_->Assign(Value); }
  TDarkGrayPen& TicksInner() const { return *ticksInner_; }
  void SetTicksInner(const TChartPen& Value) { ticksInner_->Assign(Value); }
  TDarkGrayPen& MinorTicks() const { return *minorTicks_; }
  void SetMinorTicks(const TChartPen& Value) { minorTicks_->Assign(Value); }
  int TickLength() const { return tickLength_; }
  void SetTickLength(int Value) { chart_->ChangeInteger(tickLength_, Value); }
  int TickInnerLength() const { return tickInnerLength_; }
  void SetTickInnerLength(int Value) { chart_->ChangeInteger(tickInnerLength_, Value); }
  int MinorTickLength() const { return minorTickLength_; }
  void SetMinorTickLength(int Value) { chart_->ChangeInteger(minorTickLength_, Value); }
  int MinorTickCount() const { return minorTickCount_; }
  void SetMinorTickCount(int Value) { chart_->ChangeInteger(minorTickCount_, Value); }
  // The custom label items (and the format of all labels).
  TAxisItems& Items() const { return *items_; }

  // ---- stream storage: whether a property is written ----
  bool IsMaximumStored() const { return !automatic_ && !automaticMaximum_; }
  bool IsMinimumStored() const { return !automatic_ && !automaticMinimum_; }
  bool IsLogarithmicBaseStored() const { return logarithmicBase_ != DefaultLogarithmicBase; }
  bool IsAxisValuesFormatStored() const { return axisValuesFormat_ != DefaultAxisValuesFormat; }
  // Only for custom axes (beyond the six standard ones).
  bool IsHorizontalStored() const { return hooks_->AxisIndex(*this) > 5; }
  bool IsStartPositionStored() const { return startPosition_ != 0; }
  bool IsEndPositionStored() const { return endPosition_ != 100; }
  bool IsPositionPercentStored() const { return positionPercent_ != 0; }
  bool IsZPositionStored() const;

  // ---- range and mapping ----
  // Automatic ends from the series, then the drawing range from the
  // published ends.
  void ApplyAutoRange();
  // The pixel extent from the chart rectangle (or the 3D depth).
  void RecalcPositions();
  void RecalcSizeAndCentre();
  // The values derived from the drawing range and the extent.
  void RecalcRange();
  // Narrows the mapping by pixel margins and widens the range so that the
  // full extent shows it; the published ends stay.
  void WidenForMargins(const TRect& Margins);
  // The series' date-time flag for this axis (False without series).
  bool IsDateTimeAxis() const { return hooks_->IsDateTimeAxis(*this); }
  // Moves the range (interactive scrolling); with CheckLimits only towards
  // data beyond the published ends.
  void ShiftRange(double Offset, bool CheckLimits);

  // Positions of values, saturated at plus or minus the largest drawing
  // coordinate.
  int ValueToPixel(double Value) const { return (this->*(horizontal_ ? pixelX_ : pixelY_))(Value); }
  int ValueToPixelX(double Value) const { return (this->*pixelX_)(Value); }
  int ValueToPixelY(double Value) const { return (this->*pixelY_)(Value); }
  double PixelToValue(int Pixel) const;

  // ---- increment ----
  // Run with the labels' font selected on the canvas.
  double LabelIncrement();
  double IncrementForLabelSize(int MaxLabelSize);
  double IncrementForCount(int MaxLabels);
  int LabelSizeOf(bool AlongHorizontal, double Value);
  double LogStep(double Value) const;

  // ---- labels ----
  // LabelStyle, or the automatic style resolved for this drawing.
  TAxisLabelStyle EffectiveLabelStyle() const {
    return labelStyle_ == talAuto ? ResolveAutoLabelStyle() : labelStyle_;
  }
  // Label sizes for the layout.
  int WidestValueLabel();
  int WidestLabel();
  // The automatic labels of one drawing (the label step of DrawAxis).
  void DrawLabels();
  void DrawStepLabels();
  void DrawEventLabels();
  void DrawPointLabels();
  void DrawDepthTitles();
  // Records the tick (when labels make ticks), then writes Text at Pos
  // along the axis with the item's font and box, or the labels' own. A
  // label centred on its tick across a horizontal axis that would cross the
  // picture's side moves inside by Shift, worked out here when not given
  // (LabelExtentAt).
  void PlaceLabel(int Pos, const std::string& Text, TAxisItem* Item,
                  std::optional<std::int64_t> Shift = std::nullopt);
  // Writes a label (or title) text at (X, Y) with Angle, line by line, in
  // the box of Shape (the labels' format when null), moved along X by
  // Shift.
  void DrawLabelText(int X, int Y, int Angle, const std::string& Text, TDezCustomShape* Shape,
                     std::int64_t Shift = 0);
  // How far a label of Width centred at (X, Y) moves along X to lie within
  // the picture's left and right sides (0 when it lies within them).
  std::int64_t ShiftIntoPicture(std::int64_t X, std::int64_t Y, std::int64_t Width);
  // A number with its exponent after "E" raised and smaller.
  void DrawExponentText(int X, int Y, const std::string& Text, int Z);
  // The values that step labels over Minimum..Maximum at the increment Inc
  // stand at (as this axis' settings place them), from the top down: the
  // grids that belong to the labels (the radar's rings) take these too.
  void ForEachLinearLabelValue(double Minimum, double Maximum, double Inc,
                               const std::function<void(double)>& Visit) const;
  // The label increment and date-time step index of this drawing.
  double LabelStep() const { return labelStep_; }
  int DateTimeStepNow() const { return dateTimeStep_; }
  // A drawing begins: until the axis draws its labels in it, it has no
  // label increment (0) and no date-time step, whatever an earlier drawing
  // left, so that what reads them sees this drawing only.
  void ForgetLabelSteps() {
    labelStep_ = 0;
    dateTimeStep_ = NoDateTimeStepIndex;
  }

  // ---- drawing and sizing ----
  // Places the axis; with ShrinkRect its bands are cut off R.
  void ReserveRoom(TRect& R, bool ShrinkRect);
  // Title, labels (or custom items), ticks, grids and the line.
  void DrawAxis(bool CalcPosition);
  // The grid lines at the ticks of the last drawing (none before one).
  void DrawGridLines();
  void DrawAtPositions(int LabelsPos, int TitlePos, int AxisLinePos, bool GridVisible, int StartPos, int EndPos);
  // DrawAtPositions with a temporary manual range; the range, increment
  // and automatic switch come back on every path.
  void DrawAtPositionsWithRange(int LabelsPos, int TitlePos, int AxisLinePos, bool GridVisible, double AMinimum,
                                double AMaximum, double AIncrement, int StartPos, int EndPos);
  // The axis line, its labels and the gap to them (not when hidden).
  bool IsPointOnAxis(int X, int Y) const;
  // The band the labels take across the axis (doubled when alternating).
  int LabelsBandSize();
  // The axis pen and the outer ticks across the axis.
  int TickAxisSize() const;
  void AddTick(int Pixel) { tickPositions_.push_back(Pixel); }
  bool SkipBackGrid() const { return skipBackGrid_; }
  void SetSkipBackGrid(bool Value) { skipBackGrid_ = Value; }
  bool SkipSideGrid() const { return skipSideGrid_; }
  void SetSkipSideGrid(bool Value) { skipSideGrid_ = Value; }
  // The most minor marks one set (minor ticks or minor grid) draws in one
  // drawing: more than an axis has pixels.
  static constexpr int MaxMinorMarks = 10000;

  // ---- fields of one drawing ----
  double CurMinimum() const { return curMinimum_; }
  double CurMaximum() const { return curMaximum_; }
  // Sets the drawing range (RecalcRange follows when asked for).
  void SetCurRange(double AMin, double AMax) {
    curMinimum_ = AMin;
    curMaximum_ = AMax;
  }
  double CurRange() const { return curRange_; }
  bool RangeIsZero() const { return rangeIsZero_; }
  double PixelsPerUnit() const { return pixelsPerUnit_; }
  double LogMinimum() const { return logMinimum_; }
  double LogMaximum() const { return logMaximum_; }
  double LogRange() const { return logRange_; }
  double PixelsPerLogUnit() const { return pixelsPerLogUnit_; }
  int StartPixel() const { return startPixel_; }
  int EndPixel() const { return endPixel_; }
  // Sets the extent without RecalcSizeAndCentre.
  void SetPixelExtent(int Start, int End) {
    startPixel_ = Start;
    endPixel_ = End;
  }
  int AxisPixels() const { return axisPixels_; }
  int CenterPixel() const { return centerPixel_; }
  int DepthPixel() const { return depthPixel_; }
  int AxisLinePos() const { return axisLinePos_; }
  int LabelsPos() const { return labelsPos_; }
  int TitlePos() const { return titlePos_; }
  void SetPositions(int LabelsPos, int TitlePos, int AxisLinePos) {
    labelsPos_ = LabelsPos;
    titlePos_ = TitlePos;
    axisLinePos_ = AxisLinePos;
  }
  bool ShownNow() const { return shownNow_; }
  void SetShownNow(bool Value) { shownNow_ = Value; }
  bool DateTimeNow() const { return dateTimeNow_; }
  void SetDateTimeNow(bool Value) { dateTimeNow_ = Value; }
  bool IsDepth() const { return isDepth_; }
  void SetIsDepth(bool Value);
  const std::vector<int>& TickPositions() const { return tickPositions_; }
  int TickCount() const { return static_cast<int>(tickPositions_.size()); }

 protected:
  // Binds ValueToPixelX and ValueToPixelY for the kind of axis.
  void SetPixelFunctions();
  bool ChartLoading() const { return chart_->HasState(csLoading); }
  // Sets a default without repainting.
  void InitVisible(bool Value) { visible_ = Value; }

 private:
  using TPixelFunction = int (TChartAxis::*)(double) const;

  void SetAutoFlag(bool& Flag, bool Value, bool OtherFlag);
  TNotifyEvent PartHandler();

  int ClampPixel(double P) const;
  int LinearX(double Value) const;
  int LinearY(double Value) const;
  int LogX(double Value) const;
  int LogY(double Value) const;
  int Depth(double Value) const;
  double LinearOffsetPixels(double Value) const;

  double NumericIncrement(int MaxLabels, double Range, double Scale) const;

  // Labels.
  void DrawLinearLabels();
  void DrawCalendarLabels();
  void DrawLogarithmicLabels();
  int DrawLogRun(bool Multiply, double Start);
  double StepLabelValue(double Value) const;
  void DrawValueLabel(double Value);

  // Where the next label at its tick Pos stands along the axis as it will
  // be drawn: its text's extent after any move into the picture (only a
  // label centred on its tick across a horizontal axis moves; on other
  // axes the extent is Pos alone), and the row it goes to (two rows when
  // labels alternate). Run with the label's font selected on the canvas.
  struct TLabelExtent {
    std::int64_t Left = 0;
    std::int64_t Right = 0;
    std::int64_t Shift = 0;
    int Row = 0;
  };
  TLabelExtent LabelExtentAt(int Pos, const std::string& Text);
  // The step that keeps a moved label clear: a label moved into the picture,
  // or one that comes after a moved label in its row, is drawn only when
  // at least the labels' separation (one pixel at the least) lies between
  // it and the label drawn before it in that row. Labels that no move
  // touches pass, as before.
  bool ClearOfMovedLabel(const TLabelExtent& Label) const;
  // Writes a label of the automatic labels where its extent says and keeps
  // that extent for the next label in its row.
  void PlaceSpacedLabel(int Pos, const std::string& Text, const TLabelExtent& Label);
  // Across the axis, where the next label goes: the labels' position, or
  // the outer row when labels alternate and it is the outer row's turn.
  std::int64_t NextLabelAcross();
  // A label text's anchor after its alignment and line-block shifts.
  struct TLabelAnchor {
    std::int64_t X = 0;
    std::int64_t Y = 0;
    int Align = 0;
    int Lines = 0;
    std::int64_t LineStep = 0;
  };
  TLabelAnchor AnchorLabelText(int X, int Y, int Angle, const std::string& Text);
  struct TDrawnLabel {
    bool Drawn = false;
    bool Moved = false;
    std::int64_t Left = 0;
    std::int64_t Right = 0;
  };
  int DepthTextAlign() const { return otherSide_ ? 0 : 2; }
  int DepthLabelY() const;

  // Sizing and drawing.
  bool IsLeftOrTop() const { return horizontal_ ? otherSide_ : !otherSide_; }
  int TextBandSize(TDezFont& Font, int Angle, int FixedSize, const std::string* Text);
  int MoveOutward(int P, int A) const;
  void ShrinkRectForAxis(TRect& R, int A) const;
  int AxisEdge(const TRect& R) const;
  int ShrinkAndEdge(TRect& R, int A) const;
  int ApplyPositionPercent(int P, const TRect& R) const;
  void DrawAxisTitle();
  void DrawTitleText(int X, int Y);
  void DrawCustomItems();
  void DrawTicksAndGrid();
  void DrawAxisLine();
  void DrawTickSet(TChartPen& Pen, int D, int Length);
  void DrawTick(int P, int D, int Length);
  void DrawOneGridLine(int P);
  void DrawMinorSet(TChartPen& Pen, bool AsGrid);
  void DrawMinorAt(int Q, bool AsGrid);
  int WallSize(TStandardAxis Which) const;
  double DateTimeIncrement(int MaxLabels) const;

  TCustomDezPanel* chart_;
  TAxisPanelHooks* hooks_;

  bool automatic_ = true;
  bool automaticMaximum_ = true;
  bool automaticMinimum_ = true;
  double maximum_ = 0;
  double minimum_ = 0;
  int maximumOffset_ = 0;
  int minimumOffset_ = 0;
  double increment_ = 0;
  bool logarithmic_ = false;
  double logarithmicBase_ = DefaultLogarithmicBase;
  bool inverted_ = false;
  bool horizontal_ = false;
  bool otherSide_ = false;
  bool visible_ = true;
  double startPosition_ = 0;
  double endPosition_ = 100;
  double positionPercent_ = 0;
  TDezUnits positionUnits_ = muPercent;
  double zPosition_ = 0;
  bool exactDateTime_ = true;
  bool roundFirstLabel_ = true;
  std::string axisValuesFormat_ = DefaultAxisValuesFormat;
  std::string dateTimeFormat_;
  TAxisLabelAlign labelsAlign_ = alDefault;
  bool labelsAlternate_ = false;
  int labelsAngle_ = 0;
  bool labelsExponent_ = false;
  bool labelsMultiLine_ = false;
  bool labelsOnAxis_ = true;
  int labelsSeparation_ = 10;
  int labelsSize_ = 0;
  TAxisLabelStyle labelStyle_ = talAuto;
  bool tickOnLabelsOnly_ = true;
  int titleSize_ = 0;
  int tickLength_ = 4;
  int tickInnerLength_ = 0;
  int minorTickLength_ = 2;
  int minorTickCount_ = 3;

  std::unique_ptr<TAxisItems> items_;
  std::unique_ptr<TChartAxisTitle> title_;
  std::unique_ptr<TDarkGrayPen> ticks_;
  std::unique_ptr<TDarkGrayPen> minorTicks_;
  std::unique_ptr<TDarkGrayPen> ticksInner_;
  std::unique_ptr<TAxisGridPen> grid_;
  std::unique_ptr<TChartHiddenPen> minorGrid_;
  std::unique_ptr<TChartAxisPen> axisPen_;

  // One drawing.
  double curMinimum_ = 0;
  double curMaximum_ = 0;
  double curRange_ = 0;
  bool rangeIsZero_ = true;
  // The range's width overflows although both ends are finite: offsets are
  // then taken from each end separately.
  bool wideRange_ = false;
  double pixelsPerUnit_ = 0;
  double logMinimum_ = 0;
  double logMaximum_ = 0;
  double logRange_ = 0;
  double pixelsPerLogUnit_ = 0;
  int startPixel_ = 0;
  int endPixel_ = 0;
  int axisPixels_ = 0;
  int centerPixel_ = 0;
  int depthPixel_ = 0;
  int axisLinePos_ = 0;
  int labelsPos_ = 0;
  int titlePos_ = 0;
  bool shownNow_ = false;
  bool dateTimeNow_ = false;
  bool isDepth_ = false;
  int maxCoordinate_ = EngineMaxDrawCoordinate();
  std::vector<int> tickPositions_;
  double labelStep_ = 0;
  int dateTimeStep_ = NoDateTimeStepIndex;
  bool alternateFlag_ = false;
  // The last label drawn in each row in this drawing.
  std::array<TDrawnLabel, 2> drawnInRow_{};
  bool skipBackGrid_ = false;
  bool skipSideGrid_ = false;
  TPixelFunction pixelX_ = &TChartAxis::LinearX;
  TPixelFunction pixelY_ = &TChartAxis::LinearY;
};

// One of the two depth axes: hidden by default; inverting one inverts the
// other.
class TChartDepthAxis : public TChartAxis {
 public:
  explicit TChartDepthAxis(TCustomDezPanel& Chart, TAxisPanelHooks* Hooks = nullptr);

  TAxisLabelStyle ResolveAutoLabelStyle() const override;
  void SetInverted(bool Value) override;
};

// The next value of 1, 2, 5 x 10^k strictly above X (X > 0); 1 for an
// infinite X.
double NiceStep(double X);

}  // namespace plotvane
