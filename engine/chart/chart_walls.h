#pragma once
// The chart's walls: framed shapes that the chart draws behind, beside and
// below the plot in 3D. This file holds their settings and small
// operations; the order of drawing and the wall bodies are the chart's.

#include <memory>

#include "canvas/blend.h"
#include "engine/panel/custom_shape.h"

namespace plotvane {

// The chart's switch for showing walls; the axis panel implements it.
class IChartWallsHost {
 public:
  virtual bool View3DWalls() const = 0;
  virtual void SetView3DWalls(bool Value) = 0;

 protected:
  ~IChartWallsHost() = default;
};

class TCustomChartWall : public TDezCustomShape {
 public:
  // Chart: the panel the wall belongs to; its walls switch is read through
  // IChartWallsHost when the panel offers it.
  explicit TCustomChartWall(TCustomDezPanel* Chart);

  bool AutoHide() const { return autoHide_; }
  void SetAutoHide(bool Value) { ChangeBool(autoHide_, Value); }
  bool Dark3D() const { return dark3D_; }
  void SetDark3D(bool Value) { ChangeBool(dark3D_, Value); }
  // Thickness in pixels.
  int Size() const { return size_; }
  void SetSize(int Value) { ChangeInt(size_, Value); }

  // Sets Color and records it as the colour's factory value.
  void InitColor(TColor Value);
  TColor FactoryColor() const { return factoryColor_; }
  bool IsColorStored() const { return Color() != factoryColor_; }

  // False for a clear brush, a picture pattern, or Dark3D off.
  bool UsesDarkSides() const;
  bool HasVisibleGradient() const;
  // The chart's walls switch is on, and the wall is visible and not
  // auto-hidden.
  bool ShouldDraw() const;
  // Prepares the left or right wall's surface at pixel X down to Bottom:
  // begins a blend when the wall is translucent (returned; the caller ends
  // it after drawing the wall) and fills a visible gradient, leaving the
  // brush clear so the body draws only its outline. Nothing for a
  // transparent wall.
  std::unique_ptr<TDezBlend> BeginSideWall(int X, int Bottom);

  // AutoHide, Dark3D and Size, then the shape.
  void Assign(const TPersistent& Source) override;

 private:
  bool autoHide_ = false;
  bool dark3D_ = true;
  int size_ = 0;
  TColor factoryColor_ = clDefault;
};

class TChartWall : public TCustomChartWall {
 public:
  using TCustomChartWall::TCustomChartWall;
};

// Transparent by default.
class TChartBackWall : public TChartWall {
 public:
  explicit TChartBackWall(TCustomDezPanel* Chart);
};

// Hidden by default.
class TChartRightWall : public TChartWall {
 public:
  explicit TChartRightWall(TCustomDezPanel* Chart);
};

// The chart's four walls with their default colours.
class TChartWalls : public TPersistent {
 public:
  static constexpr TColor BackColor = clSilver;
  static constexpr TColor LeftColor = 0x80FFFF;
  static constexpr TColor BottomColor = clWhite;
  static constexpr TColor RightColor = clSilver;

  explicit TChartWalls(TCustomDezPanel* Chart);
  ~TChartWalls() override;

  TChartBackWall& Back() const { return *back_; }
  TChartWall& Bottom() const { return *bottom_; }
  TChartWall& Left() const { return *left_; }
  TChartRightWall& Right() const { return *right_; }
  void SetBack(const TChartWall& Value) { back_->Assign(Value); }
  void SetBottom(const TChartWall& Value) { bottom_->Assign(Value); }
  void SetLeft(const TChartWall& Value) { left_->Assign(Value); }
  void SetRight(const TChartWall& Value) { right_->Assign(Value); }

  // The chart's walls switch (True without a chart that has one).
  bool View3D() const;
  void SetView3D(bool Value);

  // The four walls.
  void Assign(const TPersistent& Source) override;

 private:
  TCustomDezPanel* chart_;
  std::unique_ptr<TChartBackWall> back_;
  std::unique_ptr<TChartWall> bottom_;
  std::unique_ptr<TChartWall> left_;
  std::unique_ptr<TChartRightWall> right_;
};

}  // namespace plotvane
