#pragma once
// Framed text shapes: the box behind titles, legend, marks, axis titles and
// walls. A rectangle, optionally rounded or rotated, filled with a colour, a
// brush pattern or a gradient, outlined with a pen, with a bevel, a drop
// shadow and a transparency, carrying the font and text format of the text
// its owner writes into it. Owners set ShapeRect and call PaintShape or
// PaintRotated; they draw the text themselves.

#include <cstdint>
#include <memory>
#include <string_view>

#include "canvas/DezCanvas.h"
#include "engine/panel/dez_panel.h"
#include "platform/base/rounding.h"
#include "platform/controls/controls.h"

namespace plotvane {

enum TChartObjectShapeStyle : int { fosRectangle, fosRoundRectangle };
enum TTextFormat : int { ttfNormal, ttfHtml };

// The four corners (left-top, right-top, right-bottom, left-bottom) of Rect
// turned by Angle degrees about its centre; positive angles turn
// counter-clockwise on the screen.
TFourPoints RotatedRectCorners(const TRect& Rect, int Angle);

// Brush, pen and visibility, shared with the series pointer.
class TDezCustomShapeBrushPen : public TPersistent {
 public:
  // Brush: the brush to own (of the class the owner chooses); a plain
  // TChartBrush when none is given.
  explicit TDezCustomShapeBrushPen(TCustomDezPanel* Panel, std::unique_ptr<TChartBrush> Brush = nullptr);
  ~TDezCustomShapeBrushPen() override;
  TDezCustomShapeBrushPen(const TDezCustomShapeBrushPen&) = delete;
  TDezCustomShapeBrushPen& operator=(const TDezCustomShapeBrushPen&) = delete;

  TChartBrush& Brush() const { return *brush_; }
  void SetBrush(const TChartBrush& Value) { brush_->Assign(Value); }
  TChartPen& Pen() const { return *pen_; }
  void SetPen(const TChartPen& Value) { pen_->Assign(Value); }
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  void HideShape() { SetVisible(false); }

  TCustomDezPanel* ParentPanel() const { return panel_; }
  virtual void SetOwnerPanel(TCustomDezPanel* Panel) { panel_ = Panel; }

  // The change handler of the parts: RequestRepaint.
  void AttributeChanged(TObject* Sender);
  // The panel's Invalidate, when there is a panel.
  void RequestRepaint();

  // Brush, pen and Visible.
  void Assign(const TPersistent& Source) override;

 protected:
  // A change handler that reports to AttributeChanged.
  TNotifyEvent AttributeHandler() {
    return [this](TObject* Sender) { AttributeChanged(Sender); };
  }
  // Stores through the panel's change operations (plain stores without one).
  void ChangeBool(bool& Variable, bool Value);
  void ChangeColorValue(TColor& Variable, TColor Value);
  void ChangeInt(int& Variable, int Value);

 private:
  std::unique_ptr<TChartBrush> brush_;
  TCustomDezPanel* panel_;
  std::unique_ptr<TChartPen> pen_;
  bool visible_ = true;
};

class TDezCustomShape : public TDezCustomShapeBrushPen {
 public:
  static constexpr int DefaultShadowSize = 3;
  static constexpr int RoundCorner = 16;

  explicit TDezCustomShape(TCustomDezPanel* Panel, std::unique_ptr<TChartBrush> Brush = nullptr);
  ~TDezCustomShape() override;

  TBevelCut Bevel() const { return bevel_; }
  void SetBevel(TBevelCut Value);
  int BevelWidth() const { return bevelWidth_; }
  // Values below 1 count as 1.
  void SetBevelWidth(int Value);
  TColor Color() const { return color_; }
  void SetColor(TColor Value) { ChangeColorValue(color_, Value); }
  TDezFont& Font() const { return *font_; }
  void SetFont(const TDezFont& Value) { font_->Assign(Value); }
  TDezShadow& Shadow() const { return *shadow_; }
  void SetShadow(const TDezShadow& Value) { shadow_->Assign(Value); }
  TChartObjectShapeStyle ShapeStyle() const { return shapeStyle_; }
  void SetShapeStyle(TChartObjectShapeStyle Value);
  TTextFormat TextFormat() const { return textFormat_; }
  void SetTextFormat(TTextFormat Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value) { ChangeBool(transparent_, Value); }
  bool FactoryTransparent() const { return factoryTransparent_; }
  // Owners that default to transparent set the value and its factory value.
  void InitTransparent(bool Value) {
    transparent_ = Value;
    factoryTransparent_ = Value;
  }
  bool IsTransparentStored() const { return transparent_ != factoryTransparent_; }
  // Percent, kept within 0..100.
  TDezTransparency Transparency() const { return transparency_; }
  void SetTransparency(TDezTransparency Value);

  // Created on first read.
  TDezGradient& Gradient();
  TDezGradient* GradientIfAny() const { return gradient_.get(); }
  // None frees the gradient; otherwise it is created if needed and copies.
  void SetGradient(const TCustomDezGradient* Value);

  // Compatibility names of the shadow's colour and size (both directions).
  TColor ShadowColor() const { return shadow_->Color(); }
  void SetShadowColor(TColor Value) { shadow_->SetColor(Value); }
  int ShadowSize() const { return shadow_->GetSize(); }
  void SetShadowSize(int Value) { shadow_->SetSize(Value); }
  // Old stream properties "ShadowColor" (a colour name or a number) and
  // "ShadowSize"; True when the name was known.
  bool ReadStoredProperty(std::string_view Name, const TStoredPropertyValue& Value);

  TRect ShapeRect;
  // Both edges count. Saturating: a rectangle placed from outside may reach
  // the ends of the integer range.
  int ShapeWidth() const { return ClampToInt(static_cast<std::int64_t>(ShapeRect.Right) - ShapeRect.Left + 1); }
  int ShapeHeight() const { return ClampToInt(static_cast<std::int64_t>(ShapeRect.Bottom) - ShapeRect.Top + 1); }
  void SetShapeHeight(int Value) { ShapeRect.Bottom = ClampToInt(static_cast<std::int64_t>(ShapeRect.Top) + Value - 1); }

  // PaintRotated(ShapeRect, 0, 0).
  void PaintShape();
  // Draws the frame through the owning panel's canvas (nothing without a
  // panel or when Transparent). Angle in whole degrees, Z a depth.
  void PaintRotated(const TRect& Rect, int Angle, int Z);

  // Bevel, bevel width, colour, font, gradient, style, shadow, text format,
  // transparent and transparency, then brush, pen and Visible.
  void Assign(const TPersistent& Source) override;

 protected:
  // The gradient made on first read; owners may return their own class.
  virtual std::unique_ptr<TDezGradient> ChooseGradientClass();
  // Black, size 3, both recorded as the shadow's factory values. Called by
  // this constructor; owners with other defaults apply theirs in their own
  // constructors.
  virtual void SetShadowDefaults(TDezShadow& Shadow);
  void ApplyShadowDefaults(TDezShadow& Shadow);

  void DrawShapeBody(TCanvas3D& Canvas, const TRect& R, int Angle, int Z);
  void DrawShapeShadow(TCanvas3D& Canvas, const TRect& Rect, int Angle, int Z);

 private:
  TBevelCut bevel_ = bvNone;
  int bevelWidth_ = 2;
  TColor color_ = clWhite;
  std::unique_ptr<TDezFont> font_;
  std::unique_ptr<TDezShadow> shadow_;
  TChartObjectShapeStyle shapeStyle_ = fosRectangle;
  TTextFormat textFormat_ = ttfNormal;
  bool transparent_ = false;
  bool factoryTransparent_ = false;
  std::unique_ptr<TDezGradient> gradient_;
  TDezTransparency transparency_ = 0;
};

// The framed shape with its published properties.
class TDezShape : public TDezCustomShape {
 public:
  using TDezCustomShape::TDezCustomShape;
};

}  // namespace plotvane
