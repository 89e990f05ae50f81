#pragma once
// The panel's published 3D view settings. A change repaints the owning
// panel through the small repaint interface below, so this layer never
// depends on the engine's panel class.

#include "platform/base/object.h"

namespace plotvane {

// What a 3D view owner offers: a request to repaint later.
class IRepaintTarget {
 public:
  virtual void Invalidate() = 0;

 protected:
  ~IRepaintTarget() = default;
};

class TView3DOptions : public TPersistent {
 public:
  // Parent may be null (a detached copy, such as a series' saved view).
  explicit TView3DOptions(IRepaintTarget* Parent = nullptr) : parent_(Parent) {}

  int Elevation() const { return elevation_; }
  void SetElevation(int Value) { Change(elevation_, Value); }
  int FontZoom() const { return fontZoom_; }
  void SetFontZoom(int Value) { Change(fontZoom_, Value); }
  int HorizOffset() const { return horizOffset_; }
  void SetHorizOffset(int Value) { Change(horizOffset_, Value); }
  bool Orthogonal() const { return orthogonal_; }
  void SetOrthogonal(bool Value) { Change(orthogonal_, Value); }
  int OrthoAngle() const { return orthoAngle_; }
  void SetOrthoAngle(int Value) { Change(orthoAngle_, Value); }
  int Perspective() const { return perspective_; }
  void SetPerspective(int Value) { Change(perspective_, Value); }
  int Rotation() const { return rotation_; }
  void SetRotation(int Value) { Change(rotation_, Value); }
  int Tilt() const { return tilt_; }
  void SetTilt(int Value) { Change(tilt_, Value); }
  int VertOffset() const { return vertOffset_; }
  void SetVertOffset(int Value) { Change(vertOffset_, Value); }
  int Zoom() const { return zoom_; }
  void SetZoom(int Value) { Change(zoom_, Value); }
  bool ZoomText() const { return zoomText_; }
  void SetZoomText(bool Value) { Change(zoomText_, Value); }

  // The owning panel, fixed at creation.
  IRepaintTarget* Parent() const { return parent_; }
  // Asks the owning panel to repaint later.
  void InvalidateParent() const {
    if (parent_) parent_->Invalidate();
  }

  // 1.0 when not orthogonal; else tan(OrthoAngle), mirrored above 90
  // degrees. Near 90 degrees the value grows without bound, as the axes
  // expect.
  double GetOrthoTangent() const;

  // Copies the eleven published values from another TView3DOptions without
  // repainting; any other source is ignored.
  void Assign(const TPersistent& Source) override;

  // Default values.
  static constexpr int DefaultElevation = 345;
  static constexpr int DefaultFontZoom = 100;
  static constexpr int DefaultOrthoAngle = 45;
  static constexpr int DefaultPerspective = 15;
  static constexpr int DefaultRotation = 345;
  static constexpr int DefaultZoom = 100;

 private:
  template <typename T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    InvalidateParent();
  }

  int elevation_ = DefaultElevation;
  int fontZoom_ = DefaultFontZoom;
  int horizOffset_ = 0;
  bool orthogonal_ = true;
  int orthoAngle_ = DefaultOrthoAngle;
  int perspective_ = DefaultPerspective;
  int rotation_ = DefaultRotation;
  int tilt_ = 0;
  int vertOffset_ = 0;
  int zoom_ = DefaultZoom;
  bool zoomText_ = true;
  IRepaintTarget* parent_;
};

}  // namespace plotvane
