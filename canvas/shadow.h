#pragma once
// TDezShadow: the drop shadow of a rectangle or an ellipse, flat or smooth
// (fading), optionally transparent. It draws through the 3D canvas contract.

#include <memory>

#include "canvas/canvas_types.h"
#include "platform/base/object.h"
#include "platform/base/types.h"

namespace plotvane {

class TCanvas3D;
class TDezBlend;

class TDezShadow : public TPersistent {
 public:
  explicit TDezShadow(TNotifyEvent ChangeHandler = {});
  ~TDezShadow() override;

  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  // Offset to the right, pixels.
  int HorizSize() const { return horizSize_; }
  void SetHorizSize(int Value);
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool Value);
  // Percent, 0 (opaque) to 100.
  TDezTransparency Transparency() const { return transparency_; }
  void SetTransparency(TDezTransparency Value);
  // Offset downwards, pixels.
  int VertSize() const { return vertSize_; }
  void SetVertSize(int Value);

  // The larger of the two sizes; the setter sets both.
  int GetSize() const { return horizSize_ > vertSize_ ? horizSize_ : vertSize_; }
  void SetSize(int Value);

  // Owners with other defaults set the value and its factory value.
  TColor FactoryColor() const { return factoryColor_; }
  void SetFactoryColor(TColor Value) { factoryColor_ = Value; }
  int FactorySize() const { return factorySize_; }
  void SetFactorySize(int Value) { factorySize_ = Value; }
  bool IsColorStored() const { return color_ != factoryColor_; }
  bool IsHorizSizeStored() const { return horizSize_ != factorySize_; }
  bool IsVertSizeStored() const { return vertSize_ != factorySize_; }

  TNotifyEvent& ChangeHandler() { return changeHandler_; }

  void Assign(const TPersistent& Source) override;

  // The bracket around every shadow drawing: False (nothing to draw) for
  // colour clNone or sizes 0; else solid brush, clear pen and, with a
  // transparency, a blend begun over the shadow's screen bounds.
  bool PrepareDraw(TCanvas3D& Canvas, const TRect& Rect, int Z);
  void FinishDraw(TCanvas3D& Canvas);

  // The shadow of Rect at depth Z (flat while the canvas's rotation is
  // suspended).
  void Draw(TCanvas3D& Canvas, const TRect& Rect, int Z);
  void DrawFlat(TCanvas3D& Canvas, const TRect& Rect) { Draw(Canvas, Rect, 0); }
  // The shadow of the ellipse inscribed in Rect.
  void DrawEllipse(TCanvas3D& Canvas, const TRect& Rect, int Z);

 protected:
  void Changed();

 private:
  void DrawSmooth(TCanvas3D& Canvas, const TRect& Rect, int Z, bool Flat);

  TColor color_ = clSilver;
  int horizSize_ = 0;
  bool smooth_ = true;
  TDezTransparency transparency_ = 0;
  int vertSize_ = 0;
  TColor factoryColor_ = clSilver;
  int factorySize_ = 0;
  std::unique_ptr<TDezBlend> activeBlend_;
  TNotifyEvent changeHandler_;
};

}  // namespace plotvane
