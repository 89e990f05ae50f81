#pragma once
// The rectangle of a zoom or scroll drag and the panel's zoom settings.
// Zooming by mouse has no meaning without a window: the settings are kept
// (and copied with a chart) but nothing here reacts to a mouse.

#include <memory>

#include "canvas/chart_pen.h"
#include "platform/base/object.h"
#include "platform/controls/controls.h"

namespace plotvane {

enum TPanningMode : int { pmNone, pmHorizontal, pmVertical, pmBoth };
enum TDezZoomDirection : int { tzdHorizontal, tzdVertical, tzdBoth };

class TZoomPanning : public TPersistent {
 public:
  bool Active = false;
  int X0 = 0;
  int Y0 = 0;
  int X1 = 0;
  int Y1 = 0;

  // Both corners at (X, Y); Active set.
  void Activate(int X, int Y);
  // X0 <= X1 and Y0 <= Y1, swapping where needed.
  void Normalize();
};

// The zoom rectangle's fill: white, clear by default.
class TDezZoomBrush : public TChartBrush {
 public:
  explicit TDezZoomBrush(TNotifyEvent ChangeHandler = {});
  bool IsColorStored() const { return Color() != clWhite; }
  bool IsStyleStored() const { return Style() != bsClear; }
};

// The zoom rectangle's outline: white by default.
class TDezZoomPen : public TChartPen {
 public:
  explicit TDezZoomPen(TNotifyEvent ChangeHandler = {});
  bool IsColorStored() const { return Color() != clWhite; }
};

class TDezZoom : public TZoomPanning {
 public:
  TDezZoom();
  ~TDezZoom() override;

  bool Allow() const { return allow_; }
  void SetAllow(bool Value) { allow_ = Value; }
  bool Animated() const { return animated_; }
  void SetAnimated(bool Value) { animated_ = Value; }
  int AnimatedSteps() const { return animatedSteps_; }
  void SetAnimatedSteps(int Value) { animatedSteps_ = Value; }
  TDezZoomDirection Direction() const { return direction_; }
  void SetDirection(TDezZoomDirection Value) { direction_ = Value; }
  TShiftState KeyShift() const { return keyShift_; }
  void SetKeyShift(TShiftState Value) { keyShift_ = Value; }
  int MinimumPixels() const { return minimumPixels_; }
  void SetMinimumPixels(int Value) { minimumPixels_ = Value; }
  TMouseButton MouseButton() const { return mouseButton_; }
  void SetMouseButton(TMouseButton Value) { mouseButton_ = Value; }
  bool UpLeftZooms() const { return upLeftZooms_; }
  void SetUpLeftZooms(bool Value) { upLeftZooms_ = Value; }

  // Created on first read.
  TDezZoomBrush& Brush();
  TDezZoomPen& Pen();
  // None frees the part; otherwise it is created if needed and takes a copy.
  void SetBrush(const TChartBrush* Value);
  void SetPen(const TChartPen* Value);
  TDezZoomBrush* BrushIfAny() const { return brush_.get(); }
  TDezZoomPen* PenIfAny() const { return pen_.get(); }

  // From a TDezZoom: Allow, Animated, AnimatedSteps, Brush, Direction,
  // KeyShift, MouseButton and Pen (not MinimumPixels or UpLeftZooms).
  void Assign(const TPersistent& Source) override;

 private:
  bool allow_ = true;
  bool animated_ = false;
  int animatedSteps_ = 8;
  TDezZoomDirection direction_ = tzdBoth;
  TShiftState keyShift_;
  int minimumPixels_ = 16;
  TMouseButton mouseButton_ = mbLeft;
  bool upLeftZooms_ = false;
  std::unique_ptr<TDezZoomBrush> brush_;
  std::unique_ptr<TDezZoomPen> pen_;
};

}  // namespace plotvane
