/*
 * Turns a shape's settings into drawing calls on the owning panel's canvas. The base class owns
 * brush and pen and passes their changes to the panel as repaint requests; the derived class adds
 * font, shadow and an optional gradient wired the same way. PaintRotated sets the order: blend
 * section, shadow, fill, outline, bevel, with DrawShapeBody choosing the outline call. The panel
 * pointer is not owned and may be null, in which case setters only store and painting does
 * nothing.
 */
#include "engine/panel/custom_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/panel/draw_guards.h"
#include "platform/base/color_text.h"
#include "platform/base/rounding.h"

namespace plotvane {

// Works with offsets from the centre; as y grows downwards, the sine signs are opposite to the
// textbook form. For 0, 0, 100, 40 at 90 degrees the centre is 50, 20 and the left-top corner
// lands at 30, 70. Sums are made in 64 bits and clamped, so rectangles near the integer limits do
// not overflow.
TFourPoints RotatedRectCorners(const TRect& Rect, int Angle) {
  const double a = Angle * 0.017453292519943295;
  const double s = std::sin(a);
  const double c = std::cos(a);
  const std::int64_t cx = (static_cast<std::int64_t>(Rect.Left) + Rect.Right) / 2;
  const std::int64_t cy = (static_cast<std::int64_t>(Rect.Top) + Rect.Bottom) / 2;
  auto turn = [&](int x, int y) {
    const double dx = static_cast<double>(x - cx);
    const double dy = static_cast<double>(y - cy);
    return TPoint{ClampToInt(Round64(dx * c + dy * s) + cx), ClampToInt(Round64(-dx * s + dy * c) + cy)};
  };
  return TFourPoints{turn(Rect.Left, Rect.Top), turn(Rect.Right, Rect.Top), turn(Rect.Right, Rect.Bottom),
                     turn(Rect.Left, Rect.Bottom)};
}

// ---------------------------------------------------------------- TDezCustomShapeBrushPen

TDezCustomShapeBrushPen::TDezCustomShapeBrushPen(TCustomDezPanel* Panel, std::unique_ptr<TChartBrush> Brush)
    : brush_(Brush ? std::move(Brush) : std::make_unique<TChartBrush>()),
      panel_(Panel),
      pen_(std::make_unique<TChartPen>()) {
  // The handlers capture this, so they are tied to this object's address; a copied object's parts
  // would report to the old one.
  brush_->OnChange = AttributeHandler();
  pen_->OnChange = AttributeHandler();
}

TDezCustomShapeBrushPen::~TDezCustomShapeBrushPen() = default;

void TDezCustomShapeBrushPen::AttributeChanged(TObject* Sender) {
  (void)Sender;
  RequestRepaint();
}

void TDezCustomShapeBrushPen::RequestRepaint() {
  if (panel_) panel_->Invalidate();
}

void TDezCustomShapeBrushPen::ChangeBool(bool& Variable, bool Value) {
  // The panel compares before it stores, so an equal value asks for no repaint.
  if (panel_) {
    panel_->ChangeBoolean(Variable, Value);
  } else {
    Variable = Value;
  }
}

void TDezCustomShapeBrushPen::ChangeColorValue(TColor& Variable, TColor Value) {
  if (panel_) {
    panel_->ChangeColor(Variable, Value);
  } else {
    Variable = Value;
  }
}

void TDezCustomShapeBrushPen::ChangeInt(int& Variable, int Value) {
  if (panel_) {
    panel_->ChangeInteger(Variable, Value);
  } else {
    Variable = Value;
  }
}

void TDezCustomShapeBrushPen::SetVisible(bool Value) { ChangeBool(visible_, Value); }

void TDezCustomShapeBrushPen::Assign(const TPersistent& Source) {
  const auto* s = dynamic_cast<const TDezCustomShapeBrushPen*>(&Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  if (s == this) return;
  brush_->Assign(*s->brush_);
  pen_->Assign(*s->pen_);
  visible_ = s->visible_;
}

// ---------------------------------------------------------------- TDezCustomShape

TDezCustomShape::TDezCustomShape(TCustomDezPanel* Panel, std::unique_ptr<TChartBrush> Brush)
    : TDezCustomShapeBrushPen(Panel, std::move(Brush)) {
  shadow_ = std::make_unique<TDezShadow>(AttributeHandler());
  // Called directly: inside a constructor a virtual SetShadowDefaults would reach this class's
  // version and not an owner's override.
  ApplyShadowDefaults(*shadow_);
  font_ = std::make_unique<TDezFont>(AttributeHandler());
}

TDezCustomShape::~TDezCustomShape() = default;

void TDezCustomShape::ApplyShadowDefaults(TDezShadow& Shadow) {
  // Quietly: a shape being built asks nobody to repaint.
  TNotifyEvent handler = std::exchange(Shadow.ChangeHandler(), TNotifyEvent{});
  Shadow.SetColor(clBlack);
  Shadow.SetSize(DefaultShadowSize);
  Shadow.SetFactoryColor(clBlack);
  Shadow.SetFactorySize(DefaultShadowSize);
  Shadow.ChangeHandler() = std::move(handler);
}

void TDezCustomShape::SetShadowDefaults(TDezShadow& Shadow) { ApplyShadowDefaults(Shadow); }

std::unique_ptr<TDezGradient> TDezCustomShape::ChooseGradientClass() { return std::make_unique<TDezGradient>(); }

void TDezCustomShape::SetBevel(TBevelCut Value) {
  if (Value == bevel_) return;
  bevel_ = Value;
  RequestRepaint();
}

void TDezCustomShape::SetBevelWidth(int Value) {
  // Clamped before the comparison, so setting 0 when the width is already 1 is no change.
  Value = std::max(1, Value);
  if (Value == bevelWidth_) return;
  bevelWidth_ = Value;
  RequestRepaint();
}

void TDezCustomShape::SetShapeStyle(TChartObjectShapeStyle Value) {
  if (Value == shapeStyle_) return;
  shapeStyle_ = Value;
  RequestRepaint();
}

void TDezCustomShape::SetTextFormat(TTextFormat Value) {
  if (Value == textFormat_) return;
  textFormat_ = Value;
  RequestRepaint();
}

void TDezCustomShape::SetTransparency(TDezTransparency Value) {
  Value = std::clamp(Value, 0, 100);
  if (Value == transparency_) return;
  transparency_ = Value;
  RequestRepaint();
}

TDezGradient& TDezCustomShape::Gradient() {
  if (!gradient_) {
    gradient_ = ChooseGradientClass();
    // Attached only after creation, so making the gradient by reading it asks for no repaint,
    // while later changes to it do.
    gradient_->ChangeHandler() = AttributeHandler();
  }
  return *gradient_;
}

void TDezCustomShape::SetGradient(const TCustomDezGradient* Value) {
  if (!Value) {
    if (gradient_) {
      gradient_.reset();
      RequestRepaint();
    }
    return;
  }
  Gradient().Assign(*Value);
  RequestRepaint();
}

bool TDezCustomShape::ReadStoredProperty(std::string_view Name, const TStoredPropertyValue& Value) {
  if (Name == "ShadowColor") {
    if (const auto* text = std::get_if<std::string>(&Value)) {
      shadow_->SetColor(StringToColor(*text));
    } else if (const auto* number = std::get_if<int>(&Value)) {
      shadow_->SetColor(static_cast<TColor>(*number));
    }
    // A known name counts as handled even when the value has an unsuitable type; the shadow then
    // keeps its colour.
    return true;
  }
  if (Name == "ShadowSize") {
    if (const auto* number = std::get_if<int>(&Value)) shadow_->SetSize(*number);
    return true;
  }
  return false;
}

void TDezCustomShape::Assign(const TPersistent& Source) {
  // A source that is only a brush-and-pen holder skips this block and still gives its brush, pen
  // and visibility through the base call. factoryTransparent_ is not copied, so
  // IsTransparentStored keeps judging against this shape's own default.
  if (const auto* s = dynamic_cast<const TDezCustomShape*>(&Source)) {
    if (s == this) return;
    bevel_ = s->bevel_;
    bevelWidth_ = s->bevelWidth_;
    color_ = s->color_;
    font_->Assign(*s->font_);
    SetGradient(s->gradient_.get());
    shapeStyle_ = s->shapeStyle_;
    shadow_->Assign(*s->shadow_);
    textFormat_ = s->textFormat_;
    transparent_ = s->transparent_;
    transparency_ = s->transparency_;
  }
  TDezCustomShapeBrushPen::Assign(Source);
}

// ---------------------------------------------------------------- drawing

void TDezCustomShape::PaintShape() { PaintRotated(ShapeRect, 0, 0); }

void TDezCustomShape::PaintRotated(const TRect& Rect, int Angle, int Z) {
  if (transparent_) return;
  TCustomDezPanel* panel = ParentPanel();
  if (!panel) return;
  TCanvas3D& canvas = panel->Canvas();

  std::optional<TBlendSection> blend;
  // Opened before the shadow and closed after the bevel, so all parts are blended together. A
  // turned shape needs the bounds of its corners: 0, 0, 100, 40 at 90 degrees covers 30, -30, 70,
  // 70, which reaches outside Rect.
  if (transparency_ > 0) {
    const TRect area = Angle != 0 ? BoundsOfPoints(RotatedRectCorners(Rect, Angle)) : Rect;
    blend.emplace(canvas, area, transparency_);
  }

  if (shadow_->GetSize() != 0 && Brush().Style() != bsClear) DrawShapeShadow(canvas, Rect, Angle, Z);

  if (gradient_ && gradient_->Visible()) {
    if (Angle <= 0) {
      if (canvas.RendersFull3D()) {
        // The gradient's Draw is given no depth, so Z is lent to the canvas for this call and set
        // back to 0, or later gradients would inherit it.
        canvas.SetGradientZ(Z);
        TScopeExit resetDepth([&] { canvas.SetGradientZ(0); });
        gradient_->Draw(canvas, Rect, 0);
        resetDepth.Finish();
      } else {
        gradient_->Draw(canvas, Rect, shapeStyle_ == fosRoundRectangle ? RoundCorner : 0);
      }
    } else {
      TFourPoints corners = RotatedRectCorners(Rect, Angle);
      if (canvas.RendersFull3D()) {
        // DrawQuad gets plain points, so the depth has to be worked into the corners first.
        for (TPoint& p : corners) p = canvas.ProjectTPoint(p, Z);
      }
      gradient_->DrawQuad(canvas, corners);
    }
    // The body draws only its outline over the gradient.
    canvas.Brush().SetStyle(bsClear);
  } else {
    canvas.ApplyBrush(Brush(), color_);
  }
  canvas.ApplyPen(Pen());
  DrawShapeBody(canvas, Rect, Angle, Z);
  if (Angle == 0 && bevel_ != bvNone) {
    // DrawBevelFrame can shrink the rectangle it is given, hence the copy. A corner radius of 0 is
    // passed, so the bevel is straight even on a rounded shape.
    TRect inner = Rect;
    panel->DrawBevelFrame(bevel_, inner, bevelWidth_, 0);
  }
  if (blend) blend->Finish();
}

void TDezCustomShape::DrawShapeBody(TCanvas3D& Canvas, const TRect& R, int Angle, int Z) {
  if (Angle > 0) {
    const TFourPoints corners = RotatedRectCorners(R, Angle);
    Canvas.Polygon(corners);
  } else if (Canvas.RendersFull3D()) {
    // Full 3D is tested before the style, so a rounded shape gets a plain rectangle there.
    Canvas.Rectangle3D(R, Z);
  } else if (shapeStyle_ == fosRoundRectangle) {
    Canvas.RoundRect(R.Left, R.Top, R.Right, R.Bottom, RoundCorner, RoundCorner);
  } else {
    Canvas.DrawRectangle(R);
  }
}

void TDezCustomShape::DrawShapeShadow(TCanvas3D& Canvas, const TRect& Rect, int Angle, int Z) {
  if (Angle == 0 && shapeStyle_ == fosRectangle) {
    TNoRotationSection flat(Canvas, !Canvas.RendersFull3D());
    shadow_->Draw(Canvas, Rect, Z);
    flat.Finish();
  }
  if (transparency_ > 0) {
    // The shape shows through: the shadow is the whole body, offset.
    std::int64_t h = shadow_->HorizSize();
    std::int64_t v = shadow_->VertSize();
    // The outline widens the body, so both offsets grow by the pen width: 3 and 3 with a pen 2
    // wide become 5 and 5.
    if (std::max(h, v) > 0 && Pen().Visible()) {
      h += Pen().Width();
      v += Pen().Width();
    }
    Canvas.Pen().ClearHandle();
    Canvas.Pen().SetStyle(psClear);
    TBrush& brush = Canvas.Brush();
    if (brush.Bitmap()) brush.SetBitmap(nullptr);
    brush.SetColor(shadow_->Color());
    brush.SetStyle(bsSolid);
    auto shift = [](int c, std::int64_t d) { return ClampToInt(c + d); };
    const TRect moved{shift(Rect.Left, h), shift(Rect.Top, v), shift(Rect.Right, h), shift(Rect.Bottom, v)};
    std::optional<TBlendSection> blend;
    if (shadow_->Transparency() > 0) blend.emplace(Canvas, moved, shadow_->Transparency());
    DrawShapeBody(Canvas, moved, Angle, Z);
    if (blend) blend->Finish();
  }
}

}  // namespace plotvane
