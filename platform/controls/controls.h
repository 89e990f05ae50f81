#pragma once
// A headless stand-in for the class library's controls: components with a
// name and an owner, controls with bounds, colour and a parent, and the
// panel with its bevels. Nothing here has a window: invalidating a control
// only marks it dirty, a window region is only recorded, and the control's
// canvas is an off-screen bitmap of the control's size made on first use.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/cursors.h"
#include "platform/base/object.h"
#include "platform/base/types.h"

namespace plotvane {

class TBitmap;
class TCanvas;

// Bevel of a panel or a framed shape.
enum TBevelCut : int { bvNone, bvLowered, bvRaised, bvSpace };

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };

enum TMouseButton : int { mbLeft, mbRight, mbMiddle };

enum TShiftStateItem : int { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of TShiftStateItem, one bit each.
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateItem> items) {
    for (TShiftStateItem i : items) bits_ |= Bit(i);
  }
  constexpr bool Contains(TShiftStateItem i) const { return (bits_ & Bit(i)) != 0; }
  constexpr TShiftState& Include(TShiftStateItem i) { bits_ |= Bit(i); return *this; }
  constexpr TShiftState& Exclude(TShiftStateItem i) { bits_ &= static_cast<std::uint8_t>(~Bit(i)); return *this; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

 private:
  static constexpr std::uint8_t Bit(TShiftStateItem i) { return static_cast<std::uint8_t>(1u << i); }
  std::uint8_t bits_ = 0;
};

// Cursor numbers of the class library's cursor list (crDefault and the
// list itself are in cursors.h).
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crHandPoint = -21;

// Window style bits that a control asks for when its window is made.
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;

struct TCreateParams {
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
};

// Component states that the engine reads.
enum TComponentStateItem : int { csLoading, csReading, csWriting, csDestroying, csDesigning };

// Control styles that the engine reads or changes.
enum TControlStyleItem : int { csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* Owner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& Value) { name_ = Value; }
  // The owner that lists this component; it does not free it.
  TComponent* Owner() const { return owner_; }
  // A number the component's user keeps with it; the component ignores it.
  std::intptr_t Tag() const { return tag_; }
  void SetTag(std::intptr_t Value) { tag_ = Value; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const;
  // The owned component with that name (ASCII case ignored), or null.
  TComponent* FindComponent(std::string_view Name) const;

  bool HasState(TComponentStateItem Item) const { return (state_ & (1u << Item)) != 0; }
  // Loading: set by BeginLoading; EndLoading clears it and calls Loaded.
  void BeginLoading() { SetState(csLoading, true); }
  void EndLoading();

 protected:
  void SetState(TComponentStateItem Item, bool On) {
    if (On) state_ |= (1u << Item); else state_ &= ~(1u << Item);
  }
  // Called once loading ends.
  virtual void Loaded() {}

 private:
  std::string name_;
  TComponent* owner_;
  std::vector<TComponent*> components_;
  unsigned state_ = 0;
  std::intptr_t tag_ = 0;
};

class TWinControl;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* Owner = nullptr);
  ~TControl() override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
  void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
  // Negative sizes count as 0.
  void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
  void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
  // A changed size calls Resize; any change invalidates.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // (0, 0, Width, Height).
  virtual TRect ClientRect() const { return TRect{0, 0, width_, height_}; }

  TColor Color() const { return color_; }
  virtual void SetColor(TColor Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value) { cursor_ = Value; }

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* Value);
  bool HasParent() const { return parent_ != nullptr; }

  bool HasControlStyle(TControlStyleItem Item) const { return (controlStyle_ & (1u << Item)) != 0; }
  void SetControlStyle(TControlStyleItem Item, bool On) {
    if (On) controlStyle_ |= (1u << Item); else controlStyle_ &= ~(1u << Item);
  }

  // Asks for a repaint later: marks the control dirty and counts the request.
  virtual void Invalidate();
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  int InvalidateCount() const { return invalidateCount_; }

 protected:
  // Called after the size changed.
  virtual void Resize() {}

 private:
  friend class TWinControl;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TColor color_ = clWindow;
  bool visible_ = true;
  TCursor cursor_ = crDefault;
  TWinControl* parent_ = nullptr;
  unsigned controlStyle_ = (1u << csCaptureMouse) | (1u << csClickEvents) | (1u << csSetCaption);
  bool dirty_ = false;
  int invalidateCount_ = 0;
};

// A rounded-rectangle window region, recorded only.
struct TWindowRegion {
  TRect Rect;
  int CornerWidth = 0;
  int CornerHeight = 0;
  friend bool operator==(const TWindowRegion&, const TWindowRegion&) = default;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* Owner = nullptr);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int Index) const;

  // The window region (none: the whole window).
  const std::optional<TWindowRegion>& WindowRegion() const { return windowRegion_; }
  void SetWindowRegion(const std::optional<TWindowRegion>& Value) { windowRegion_ = Value; }

  // The window styles the control would be created with.
  TCreateParams WindowParams() {
    TCreateParams params;
    CreateParams(params);
    return params;
  }

 protected:
  virtual void CreateParams(TCreateParams& Params) { (void)Params; }

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
  std::optional<TWindowRegion> windowRegion_;
};

// A control that paints itself on its canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* Owner = nullptr);
  ~TCustomControl() override;

  // The control's drawing surface, made (or resized) to the control's size
  // on use.
  TCanvas& ControlCanvas();
  // The surface's canvas when it exists; never makes it.
  TCanvas* ControlCanvasIfAny() const;
  // The surface when it exists.
  const TBitmap* Surface() const { return surface_.get(); }

  // Paints now when the control is dirty, then clears the mark.
  void Update();

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TBitmap> surface_;
};

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* Owner = nullptr);

  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return bevelWidth_; }
  // Values below 1 count as 1.
  void SetBevelWidth(int Value);
  int BorderWidth() const { return borderWidth_; }
  // Negative values count as 0.
  void SetBorderWidth(int Value);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);

  // With csSetCaption, a caption that showed the old name follows the new.
  void SetName(const std::string& Value) override;

 private:
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  std::string caption_;
  TAlignment alignment_ = taCenter;
};

}  // namespace plotvane
