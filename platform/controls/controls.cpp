/*
 * Maintains the component and control trees and the change tracking that leads to a repaint. Owner
 * and parent lists hold plain pointers that own nothing, so constructors, destructors and
 * SetParent keep both ends of a link in step and a tree may be torn down in any order. The panel's
 * setters ignore an unchanged value and otherwise store it and invalidate; Update later paints if
 * the mark is set. ControlCanvas supplies a bitmap matched to the control's current size.
 */
#include "platform/controls/controls.h"

#include <algorithm>
#include <cctype>

#include "platform/controls/screen.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace plotvane {

namespace {

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for most negative values, so a char above 127 must pass through
    // unsigned char first.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
  if (owner_) owner_->components_.push_back(this);
}

// Owned components are not deleted, only cut loose: their owner becomes null so that their own
// destructors do not reach into this dead list.
TComponent::~TComponent() {
  for (TComponent* c : components_) c->owner_ = nullptr;
  if (owner_) EraseOne(owner_->components_, this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) {
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  }
  return components_[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(std::string_view Name) const {
  // Components without a name hold an empty one, so an empty search would otherwise match the
  // first of them.
  if (Name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameTextAscii(c->Name(), Name)) return c;
  }
  return nullptr;
}

void TComponent::EndLoading() {
  if (!HasState(csLoading)) return;
  // Cleared before the call, so an override of Loaded sees the component as no longer loading and
  // a nested EndLoading returns at once.
  SetState(csLoading, false);
  Loaded();
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* Owner) : TComponent(Owner) {}

TControl::~TControl() {
  if (parent_) EraseOne(parent_->controls_, static_cast<TControl*>(this));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Clamped before the comparison, so SetWidth(-5) on a control of width 0 changes nothing and
  // does not invalidate.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  const bool resized = AWidth != width_ || AHeight != height_;
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  if (resized) Resize();
  Invalidate();
}

void TControl::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  Invalidate();
}

void TControl::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  Invalidate();
}

void TControl::SetParent(TWinControl* Value) {
  if (Value == parent_) return;
  if (Value == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) EraseOne(parent_->controls_, static_cast<TControl*>(this));
  parent_ = Value;
  if (parent_) parent_->controls_.push_back(this);
}

void TControl::Invalidate() {
  dirty_ = true;
  ++invalidateCount_;
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* Owner) : TControl(Owner) {}

TWinControl::~TWinControl() {
  for (TControl* c : controls_) c->parent_ = nullptr;
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) {
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  }
  return controls_[static_cast<std::size_t>(Index)];
}

// ---------------------------------------------------------------- TCustomControl

TCustomControl::TCustomControl(TComponent* Owner) : TWinControl(Owner) {}

TCustomControl::~TCustomControl() = default;

TCanvas& TCustomControl::ControlCanvas() {
  if (!surface_) {
    surface_ = std::make_unique<TBitmap>(Width(), Height());
  } else if (surface_->Width() != Width() || surface_->Height() != Height()) {
    // SetSize keeps the overlapping top-left part and fills new area with white, so a resize does
    // not erase what was drawn there.
    surface_->SetSize(Width(), Height());
  }
  return surface_->Canvas();
}

TCanvas* TCustomControl::ControlCanvasIfAny() const { return surface_ ? &surface_->Canvas() : nullptr; }

void TCustomControl::Update() {
  if (!Dirty()) return;
  // Cleared before painting, so an Invalidate made inside Paint survives and the next Update
  // paints again.
  ClearDirty();
  Paint();
}

// ---------------------------------------------------------------- TCustomPanel

TCustomPanel::TCustomPanel(TComponent* Owner) : TCustomControl(Owner) {
  SetControlStyle(csAcceptsControls, true);
  SetControlStyle(csOpaque, true);
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
  // The setters above have marked the panel dirty; a new panel starts clean, though
  // InvalidateCount keeps those requests.
  ClearDirty();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (Value == bevelInner_) return;
  bevelInner_ = Value;
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == bevelOuter_) return;
  bevelOuter_ = Value;
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value) {
  Value = std::max(1, Value);
  if (Value == bevelWidth_) return;
  bevelWidth_ = Value;
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value) {
  Value = std::max(0, Value);
  if (Value == borderWidth_) return;
  borderWidth_ = Value;
  Invalidate();
}

void TCustomPanel::SetCaption(const std::string& Value) {
  if (Value == caption_) return;
  caption_ = Value;
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TCustomPanel::SetName(const std::string& Value) {
  // Compared before the name changes, as afterwards the old name is gone. With name and caption
  // both "Panel1", renaming to "Panel2" changes both; a caption of "Total" stays.
  const bool follow = HasControlStyle(csSetCaption) && caption_ == Name();
  TCustomControl::SetName(Value);
  if (follow) SetCaption(Value);
}

// ---------------------------------------------------------------- screen

int DeviceHorzSizeMM(const TCanvas* Canvas) {
  (void)Canvas;
  return ScreenWidthMM;
}

int DeviceVertSizeMM(const TCanvas* Canvas) {
  (void)Canvas;
  return ScreenHeightMM;
}

}  // namespace plotvane
