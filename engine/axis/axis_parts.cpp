// The parts an axis owns: axis pen, grid pen, title and custom items.

#include "engine/axis/axis_parts.h"

#include "engine/axis/axis.h"

namespace plotvane {

TChartAxisPen::TChartAxisPen(TNotifyEvent ChangeHandler) : TChartPen() {
  // The width is set while OnChange is still empty, so ChangeHandler does not hear of this first
  // value.
  SetWidth(2);
  OnChange = std::move(ChangeHandler);
}

TAxisGridPen::TAxisGridPen(TNotifyEvent ChangeHandler) : TDottedGrayPen(std::move(ChangeHandler)) {}

void TAxisGridPen::SetZPosition(double Value) {
  if (Value == zPosition_) return;
  zPosition_ = Value;
  if (OnChange) OnChange(this);
}

void TAxisGridPen::SetCentered(bool Value) {
  if (Value == centered_) return;
  centered_ = Value;
  if (OnChange) OnChange(this);
}

// Centered and ZPosition are written straight to the fields, so neither calls OnChange here, and
// both are in place before the base class copies the rest. The default position is not copied:
// IsZPositionStored goes on comparing with this pen's own default. A source that is not a grid pen
// leaves both fields alone.
void TAxisGridPen::Assign(const TPersistent& Source) {
  if (const auto* g = dynamic_cast<const TAxisGridPen*>(&Source)) {
    centered_ = g->centered_;
    zPosition_ = g->zPosition_;
  }
  TDottedGrayPen::Assign(Source);
}

TChartAxisTitle::TChartAxisTitle(TCustomDezPanel* Panel, int DefaultAngle)
    : TDezCustomShape(Panel), angle_(DefaultAngle), defaultAngle_(DefaultAngle) {}

void TChartAxisTitle::SetAngle(int Value) { ChangeInt(angle_, Value % 360); }

void TChartAxisTitle::SetCaption(const std::string& Value) {
  if (Value == caption_) return;
  caption_ = Value;
  RequestRepaint();
}

// The default angle stays this title's own, so after copying 90 into a title whose default is 0,
// IsAngleStored is true.
void TChartAxisTitle::Assign(const TPersistent& Source) {
  if (const auto* t = dynamic_cast<const TChartAxisTitle*>(&Source)) {
    if (t == this) return;
    angle_ = t->angle_;
    caption_ = t->caption_;
  }
  TDezCustomShape::Assign(Source);
}

TAxisItem::TAxisItem(TAxisItems& Owner, TCustomDezPanel* Panel) : TDezCustomShape(Panel), owner_(&Owner) {
  InitTransparent(true);
}

void TAxisItem::SetValue(double Value) {
  if (Value == value_) return;
  value_ = Value;
  RequestRepaint();
}

void TAxisItem::SetText(const std::string& Value) {
  if (Value == text_) return;
  text_ = Value;
  RequestRepaint();
}

TAxisItems::TAxisItems(TChartAxis& Axis, TCustomDezPanel* Panel)
    : axis_(&Axis), panel_(Panel), labelFormat_(std::make_unique<TDezShape>(Panel)) {
  labelFormat_->InitTransparent(true);
}

TAxisItems::~TAxisItems() = default;

TAxisItem& TAxisItems::AddItem(double Value) {
  auto item = std::make_unique<TAxisItem>(*this, panel_);
  // The reference is taken before the pointer moves into the vector. It stays valid while the
  // vector grows, because the item itself lives on the heap, and ends with Clear.
  TAxisItem& result = *item;
  items_.push_back(std::move(item));
  result.SetValue(Value);
  return result;
}

TAxisItem& TAxisItems::AddItem(double Value, const std::string& Text) {
  TAxisItem& item = AddItem(Value);
  item.InitText(Text);
  return item;
}

void TAxisItems::Clear() {
  items_.clear();
  if (panel_) panel_->Invalidate();
}

void TAxisItems::CopyItems(const TAxisItems& Source) {
  // Without this test Clear would free the very items the loop below reads.
  if (&Source == this) return;
  labelFormat_->Assign(*Source.labelFormat_);
  Clear();
  // Only value and text are carried over; the new items belong to this list and use its panel.
  for (const auto& item : Source.items_) AddItem(item->Value(), item->Text());
}

}  // namespace plotvane
