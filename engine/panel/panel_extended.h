#pragma once
// TCustomDezPanelExtended: the chart panel with its background (colour or
// gradient, a back image in four modes, border and bevels, the panel's drop
// shadow) and the zoom settings.

#include <cstdint>
#include <memory>

#include "canvas/gradient.h"
#include "engine/panel/back_image.h"
#include "engine/panel/dez_panel.h"
#include "engine/panel/zoom_panning.h"

namespace plotvane {

class TCustomDezPanelExtended : public TCustomDezPanel {
 public:
  explicit TCustomDezPanelExtended(TComponent* Owner = nullptr);
  ~TCustomDezPanelExtended() override;

  // ---- virtual operations, in slot order ----
  // The gradient when it is visible, else a solid fill in Color (nothing
  // for clNone); flat in rotated views.
  virtual void FillBackground(const TRect& Rect);
  // Shadow, fill, back image (unless inside the walls), border and bevels.
  virtual void PaintBackground(const TRect& Rect);
  // The back image's palette: bitmaps here have none, so always 0.
  virtual std::uintptr_t GetPalette() const;
  // Fires OnUndoZoom, invalidates and clears the zoomed flag.
  virtual void UndoZoom();

  // The back image into Rect at depth Z (0: the panel; inside the walls:
  // the back wall's depth).
  void DrawBackImage(const TRect& Rect, int Z);
  // The zoom drag rectangle, drawn so that it shows on any background.
  void DrawZoomRectangle();

  TPanningMode AllowPanning() const { return allowPanning_; }
  void SetAllowPanning(TPanningMode Value) { allowPanning_ = Value; }

  // Created on first read.
  TDezGradient& Gradient();
  TDezGradient* GradientIfAny() const { return gradient_.get(); }
  // None frees the gradient; otherwise it is created if needed and copies.
  void SetGradient(const TCustomDezGradient* Value);

  TDezZoom& Zoom() const { return *zoom_; }
  void SetZoom(const TDezZoom& Value) { zoom_->Assign(Value); }
  bool AllowZoom() const { return zoom_->Allow(); }
  void SetAllowZoom(bool Value) { zoom_->SetAllow(Value); }
  bool AnimatedZoom() const { return zoom_->Animated(); }
  void SetAnimatedZoom(bool Value) { zoom_->SetAnimated(Value); }
  bool Zoomed() const { return zoomed_; }
  void SetZoomed(bool Value) { zoomed_ = Value; }

  // Created on first read, reporting its changes to PartChanged.
  TBackImage& BackImage();
  TBackImage* BackImageIfAny() const { return backImage_.get(); }
  // None frees the back image; otherwise it is created if needed and copies.
  void SetBackImage(const TBackImage* Value);
  // True only when a graphic is loaded and Inside is set.
  bool BackImageInside() const;
  void SetBackImageInside(bool Value) { BackImage().SetInside(Value); }
  TDezBackImageMode BackImageMode() const { return backImage_ ? backImage_->Mode() : pbmStretch; }
  void SetBackImageMode(TDezBackImageMode Value) { BackImage().SetMode(Value); }
  // The loaded graphic's transparent flag (False without one); written
  // only when a graphic is loaded.
  bool BackImageTransp() const;
  void SetBackImageTransp(bool Value);

  TNotifyEvent OnAfterDraw;
  TNotifyEvent OnScroll;
  TNotifyEvent OnUndoZoom;
  TNotifyEvent OnZoom;

  // Back image, gradient, AllowPanning and Zoom first, then the panel's own.
  void Assign(const TPersistent& Source) override;
  // Adds "AllowZoom", "AnimatedZoom" and "AnimatedZoomSteps" (into Zoom).
  bool ReadStoredProperty(std::string_view Name, const TStoredPropertyValue& Value) override;

 private:
  TRect ProjectBackRect(const TRect& Rect, int Z) const;
  void TileBackImage(const TGraphic& Graphic, const TRect& R, int Z, bool Clipped);

  TPanningMode allowPanning_ = pmBoth;
  std::unique_ptr<TDezGradient> gradient_;
  std::unique_ptr<TDezZoom> zoom_;
  bool zoomed_ = false;
  std::unique_ptr<TBackImage> backImage_;
};

}  // namespace plotvane
