// TChartAxis and TChartDepthAxis: construction, settings and copying.

#include "engine/axis/axis.h"

#include "canvas/DezConst.h"
#include "engine/panel/exceptions.h"

namespace plotvane {

TAxisPanelHooks& NeutralAxisHooks() {
  // Stateless: every answer is a constant, so one object serves all axes.
  static TAxisPanelHooks hooks;
  return hooks;
}

// Null hooks are replaced by the shared neutral ones, so hooks_ is never null. Hooks passed in
// must outlive the axis, because the destructor calls them.
TChartAxis::TChartAxis(TCustomDezPanel& Chart, TAxisPanelHooks* Hooks)
    : chart_(&Chart), hooks_(Hooks ? Hooks : &NeutralAxisHooks()) {
  SetPixelFunctions();
  items_ = std::make_unique<TAxisItems>(*this, chart_);
  title_ = std::make_unique<TChartAxisTitle>(chart_, 0);
  ticks_ = std::make_unique<TDarkGrayPen>(PartHandler());
  minorTicks_ = std::make_unique<TDarkGrayPen>(PartHandler());
  ticksInner_ = std::make_unique<TDarkGrayPen>(PartHandler());
  grid_ = std::make_unique<TAxisGridPen>(PartHandler());
  minorGrid_ = std::make_unique<TChartHiddenPen>(PartHandler());
  axisPen_ = std::make_unique<TChartAxisPen>(PartHandler());
  // Registered last: if making a part throws, the destructor does not run and could not take the
  // axis out again. For a derived axis this still runs before the derived constructor's body.
  hooks_->AxisCreated(*this);
}

TChartAxis::~TChartAxis() { hooks_->AxisDestroyed(*this); }

// The handler captures this axis, which owns the parts it is given to. It forwards their changes
// to the panel.
TNotifyEvent TChartAxis::PartHandler() {
  return [this](TObject* Sender) { chart_->PartChanged(Sender); };
}

void TChartAxis::SetAutomatic(bool Value) {
  chart_->ChangeBoolean(automatic_, Value);
  // While loading, the two end flags are left alone, so values already read for them are not
  // overwritten.
  if (!ChartLoading()) {
    automaticMinimum_ = Value;
    automaticMaximum_ = Value;
  }
}

// Switching either end off ends Automatic; switching one on restores it only if the other end is
// on too. With both off, the first switched on leaves Automatic off.
void TChartAxis::SetAutoFlag(bool& Flag, bool Value, bool OtherFlag) {
  chart_->ChangeBoolean(Flag, Value);
  if (!Value) {
    automatic_ = false;
  } else if (OtherFlag) {
    automatic_ = true;
  }
}

// Checked against the current maximum, so order matters: to go from 0..10 to 20..30, set the
// maximum first, since 20 > 10 is refused. Loading skips the check because the ends may arrive in
// either order.
void TChartAxis::SetMinimum(double Value) {
  if (!ChartLoading() && Value > maximum_) throw AxisException(DezMsg(DezMessage::AxisMinMax));
  chart_->ChangeDouble(minimum_, Value);
}

void TChartAxis::SetMaximum(double Value) {
  if (!ChartLoading() && Value < minimum_) throw AxisException(DezMsg(DezMessage::AxisMaxMin));
  chart_->ChangeDouble(maximum_, Value);
}

void TChartAxis::SetIncrement(double Value) {
  if (Value < 0) throw AxisException(DezMsg(DezMessage::AxisIncrementNegative));
  chart_->ChangeDouble(increment_, Value);
}

void TChartAxis::SetLogarithmic(bool Value) {
  if (Value) {
    if (IsDateTimeAxis()) throw AxisException(DezMsg(DezMessage::AxisLogDateTime));
    // Refreshes the drawing range so that the test below sees current ends. Both refusals come
    // before the flag changes, so a throw leaves the axis in its former mode.
    ApplyAutoRange();
    if (curMinimum_ < 0 || curMaximum_ < 0) throw AxisException(DezMsg(DezMessage::AxisLogNotPositive));
  }
  chart_->ChangeBoolean(logarithmic_, Value);
  SetPixelFunctions();
}

void TChartAxis::SetLogarithmicBase(double Value) {
  // Written as a negated comparison so that NaN is refused as well. Base 1 is out because its
  // logarithm is 0.
  if (!(Value > 0) || Value == 1) throw AxisException(DezMsg(DezMessage::AxisLogBase));
  chart_->ChangeDouble(logarithmicBase_, Value);
}

void TChartAxis::SetInverted(bool Value) { chart_->ChangeBoolean(inverted_, Value); }

void TChartAxis::SetHorizontal(bool Value) {
  chart_->ChangeBoolean(horizontal_, Value);
  SetPixelFunctions();
}

void TChartAxis::SetPositionUnits(TDezUnits Value) {
  if (Value == positionUnits_) return;
  positionUnits_ = Value;
  chart_->Invalidate();
}

void TChartAxis::SetZPosition(double Value) { chart_->ChangeDouble(zPosition_, Value == 0 ? 0.01 : Value); }

void TChartAxis::SetLabelsAlign(TAxisLabelAlign Value) {
  if (Value == labelsAlign_) return;
  labelsAlign_ = Value;
  chart_->Invalidate();
}

void TChartAxis::SetLabelStyle(TAxisLabelStyle Value) {
  if (Value == labelStyle_) return;
  labelStyle_ = Value;
  chart_->Invalidate();
}

void TChartAxis::SetLabelsSeparation(int Value) {
  if (Value < 0) throw AxisException(DezMsg(DezMessage::AxisLabelSeparation));
  chart_->ChangeInteger(labelsSeparation_, Value);
}

void TChartAxis::SetIsDepth(bool Value) {
  isDepth_ = Value;
  SetPixelFunctions();
}

// The default is 100 on the other side and 0 on the near side. SetZPosition turns 0 into 0.01, so
// the limit of 0.011 makes both count as default.
bool TChartAxis::IsZPositionStored() const {
  if (isDepth_) return false;
  if (otherSide_) return zPosition_ != 100;
  return zPosition_ > 0.011;
}

// Depth wins over logarithmic, and logarithmic over linear. The choice is cached in pointers, so
// whatever changes isDepth_ or logarithmic_ must call this afterwards, or values keep mapping the
// old way.
void TChartAxis::SetPixelFunctions() {
  if (isDepth_) {
    pixelX_ = &TChartAxis::Depth;
    pixelY_ = &TChartAxis::Depth;
  } else if (logarithmic_) {
    pixelX_ = &TChartAxis::LogX;
    pixelY_ = &TChartAxis::LogY;
  } else {
    pixelX_ = &TChartAxis::LinearX;
    pixelY_ = &TChartAxis::LinearY;
  }
}

void TChartAxis::Assign(const TPersistent& Source) {
  const auto* a = dynamic_cast<const TChartAxis*>(&Source);
  if (!a) {
    TPersistent::Assign(Source);
    return;
  }
  if (a == this) return;
  // Pens, items and title are copied through their own Assign, which can notify the panel; this
  // guard covers the whole copy. Plain fields are written directly, past the setters' range
  // checks, so no order among them matters.
  TRepaintSwitch quiet(*chart_);
  axisPen_->Assign(*a->axisPen_);
  items_->CopyItems(*a->items_);
  labelsAlign_ = a->labelsAlign_;
  labelsAlternate_ = a->labelsAlternate_;
  labelsAngle_ = a->labelsAngle_;
  labelsExponent_ = a->labelsExponent_;
  labelsMultiLine_ = a->labelsMultiLine_;
  labelsSeparation_ = a->labelsSeparation_;
  labelsSize_ = a->labelsSize_;
  labelStyle_ = a->labelStyle_;
  labelsOnAxis_ = a->labelsOnAxis_;
  ticks_->Assign(*a->ticks_);
  ticksInner_->Assign(*a->ticksInner_);
  titleSize_ = a->titleSize_;
  grid_->Assign(*a->grid_);
  minorTicks_->Assign(*a->minorTicks_);
  minorGrid_->Assign(*a->minorGrid_);
  tickLength_ = a->tickLength_;
  minorTickLength_ = a->minorTickLength_;
  minorTickCount_ = a->minorTickCount_;
  tickInnerLength_ = a->tickInnerLength_;
  axisValuesFormat_ = a->axisValuesFormat_;
  increment_ = a->increment_;
  maximum_ = a->maximum_;
  maximumOffset_ = a->maximumOffset_;
  minimum_ = a->minimum_;
  minimumOffset_ = a->minimumOffset_;
  automatic_ = a->automatic_;
  automaticMaximum_ = a->automaticMaximum_;
  automaticMinimum_ = a->automaticMinimum_;
  title_->Assign(*a->title_);
  dateTimeFormat_ = a->dateTimeFormat_;
  logarithmic_ = a->logarithmic_;
  logarithmicBase_ = a->logarithmicBase_;
  inverted_ = a->inverted_;
  exactDateTime_ = a->exactDateTime_;
  roundFirstLabel_ = a->roundFirstLabel_;
  tickOnLabelsOnly_ = a->tickOnLabelsOnly_;
  isDepth_ = a->isDepth_;
  startPosition_ = a->startPosition_;
  endPosition_ = a->endPosition_;
  positionPercent_ = a->positionPercent_;
  positionUnits_ = a->positionUnits_;
  visible_ = a->visible_;
  horizontal_ = a->horizontal_;
  otherSide_ = a->otherSide_;
  // Both flags behind the mapping were copied raw, so the pointers must be bound again.
  SetPixelFunctions();
}

TChartDepthAxis::TChartDepthAxis(TCustomDezPanel& Chart, TAxisPanelHooks* Hooks) : TChartAxis(Chart, Hooks) {
  // Set without a repaint, as the axis is still being built. SetIsDepth then replaces the linear
  // mapping bound by the base constructor.
  InitVisible(false);
  SetIsDepth(true);
}

// Finds the partner by checking which standard depth axis this one is; an axis that is neither
// changes alone.
void TChartDepthAxis::SetInverted(bool Value) {
  TChartAxis::SetInverted(Value);
  const auto other = [this]() -> TChartAxis* {
    TChartAxis* depth = Hooks().StandardAxis(saDepth);
    TChartAxis* depthTop = Hooks().StandardAxis(saDepthTop);
    if (depth == this) return depthTop;
    if (depthTop == this) return depth;
    return nullptr;
  }();
  // The quiet setter is needed: calling the partner's SetInverted would come straight back here
  // without end.
  if (other) other->SetInvertedQuiet(Value);
}

}  // namespace plotvane
