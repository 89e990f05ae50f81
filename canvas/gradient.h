#pragma once
// Gradient fills: two or three colours over a rectangle in one of ten
// directions, with a balance that bends the blend, and a radial form with
// an offset centre. They draw through the canvas contract.

#include <cstdint>

#include "canvas/canvas_types.h"
#include "platform/base/object.h"
#include "platform/base/types.h"

namespace plotvane {

class TDezCanvas;
class TCanvas3D;

class TCustomDezGradient : public TPersistent {
 public:
  explicit TCustomDezGradient(TNotifyEvent ChangeHandler = {});

  // 50 blends linearly; other values bend the blend.
  int Balance() const { return balance_; }
  void SetBalance(int Value);
  TGradientDirection Direction() const { return direction_; }
  void SetDirection(TGradientDirection Value);
  TColor EndColor() const { return endColor_; }
  void SetEndColor(TColor Value);
  // clNone while no middle colour is set. Setting clNone keeps the stored
  // colour, so setting it again re-enables it.
  TColor MidColor() const { return useMidColor_ ? midColor_ : clNone; }
  void SetMidColor(TColor Value);
  bool UseMidColor() const { return useMidColor_; }
  // Offsets of the radial centre, pixels.
  int RadialX() const { return radialX_; }
  void SetRadialX(int Value);
  int RadialY() const { return radialY_; }
  void SetRadialY(int Value);
  TColor StartColor() const { return startColor_; }
  void SetStartColor(TColor Value);
  // Owners fill with the gradient only when it is visible.
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);

  TNotifyEvent& ChangeHandler() { return changeHandler_; }

  void Assign(const TPersistent& Source) override;

  // Fills Rect; with RoundSize above 0 clipped to a rounded rectangle.
  void Draw(TDezCanvas& Canvas, const TRect& Rect, int RoundSize = 0) const;
  // Rings of the ellipse from EndColor outside to StartColor in the centre.
  void DrawRadial(TDezCanvas& Canvas, const TRect& Rect) const;
  // Fills the four-point polygon (clip, fill the bounds, unclip).
  void DrawQuad(TDezCanvas& Canvas, const TFourPoints& Points) const;

  static constexpr int DefaultBalance = 50;
  static constexpr TColor DefaultStartColor = clWhite;
  static constexpr TColor DefaultEndColor = clYellow;

 protected:
  void Changed();

 private:
  int balance_ = DefaultBalance;
  TGradientDirection direction_ = gdTopBottom;
  TColor endColor_ = DefaultEndColor;
  TColor midColor_ = clNone;
  int radialX_ = 0;
  int radialY_ = 0;
  TColor startColor_ = DefaultStartColor;
  bool visible_ = false;
  bool useMidColor_ = false;
  TNotifyEvent changeHandler_;
};

// The published gradient of chart parts.
class TDezGradient : public TCustomDezGradient {
 public:
  using TCustomDezGradient::TCustomDezGradient;
  // Projects the four points at depth Z and fills them.
  void DrawQuad3D(TCanvas3D& Canvas, const TFourPoints& Points, int Z) const;
};

// The gradient a font fills its glyphs with.
class TDezFontGradient : public TDezGradient {
 public:
  using TDezGradient::TDezGradient;
  // Fill the widened outline of the glyphs.
  bool Outline() const { return outline_; }
  void SetOutline(bool Value);
  void Assign(const TPersistent& Source) override;

 private:
  bool outline_ = false;
};

// The colour of step Index out of a highest step Steps for one channel pair,
// as the canvas's linear gradients place it: Balance 50 is linear with
// integer steps; others bend by ((i + 1) / (N + 1)) ^ (Balance * 0.015 + 0.5).
// Counted in 64 bits: the rings and corner bands of a large rectangle run
// far beyond 255 steps.
int GradientChannel(int Start, int Delta, std::int64_t Index, std::int64_t Steps, int Balance);
TColor GradientStepColor(TColor Start, TColor End, std::int64_t Index, std::int64_t Steps, int Balance);

}  // namespace plotvane
