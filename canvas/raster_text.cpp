// TDezCanvas3D: text with the chart font's shadow, outline and gradient,
// rotated text and text at a depth.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/blend.h"
#include "canvas/chart_pen.h"
#include "canvas/colors.h"
#include "canvas/dez_font.h"
#include "canvas/geometry.h"
#include "canvas/gradient.h"
#include "canvas/raster_canvas.h"
#include "canvas/shadow.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/device_context.h"

namespace plotvane {

namespace gdi = platform::gdi;

TRect TDezCanvas3D::TextBounds(int X, int Y, const std::string& Text) {
  const int w = TextWidth(Text);
  const int h = TextHeight(Text);
  int flags = GetTextAlign();
  if (flags > 7) flags -= ta_Bottom;
  // The horizontal part decides; bottom and baseline leave the box where
  // it is.
  switch (flags & 6) {
    case ta_Right:
      return TRect{X - w, Y, X, Y + h};
    case ta_Center:
      return TRect{X - w / 2, Y, X + w / 2, Y + h};
    default:
      return TRect{X, Y, X + w, Y + h};
  }
}

void TDezCanvas3D::TextPath(int X, int Y, const std::string& Text) {
  gdi::DeviceContext* dc = GetHandle();
  if (!dc) return;
  dc->BeginPath();
  dc->TextOut(X, Y, Text);
  dc->EndPath();
}

void TDezCanvas3D::TextOut(int X, int Y, const std::string& Text) {
  gdi::DeviceContext* dc = GetHandle();
  if (!dc) return;
  TDezFont* chartFont = CurrentFont();

  // A clear brush writes text without a background, as selecting that brush
  // does on the platform; an opaque mode left by an earlier solid fill
  // would otherwise box every label in that fill's colour.
  const bool clearBrush = Brush().Style() == bsClear && dc->BkMode() == gdi::BackgroundMode::Opaque;
  if (clearBrush) dc->SetBkMode(gdi::BackgroundMode::Transparent);
  TScopeExit restoreMode([this, clearBrush] {
    if (clearBrush) {
      if (gdi::DeviceContext* d = GetHandle()) d->SetBkMode(gdi::BackgroundMode::Opaque);
    }
  });

  // 1. The shadow, offset by its sizes; a negative size moves the text
  // instead, so the shadow never falls outside the measured box.
  int textX = X, textY = Y;
  if (TDezShadow* shadow = chartFont ? chartFont->ShadowIfAny() : nullptr;
      shadow && (shadow->HorizSize() != 0 || shadow->VertSize() != 0)) {
    int shadowX = X, shadowY = Y;
    if (shadow->HorizSize() > 0) {
      shadowX = X + shadow->HorizSize();
    } else {
      textX = X - shadow->HorizSize();
    }
    if (shadow->VertSize() > 0) {
      shadowY = Y + shadow->VertSize();
    } else {
      textY = Y - shadow->VertSize();
    }
    // A shadow without colour only moves the text.
    if (shadow->Color() != clNone) {
      std::unique_ptr<TDezBlend> blend;
      if (shadow->Transparency() > 0) {
        blend = BeginBlend(TextBounds(shadowX, shadowY, Text), shadow->Transparency());
      }
      TScopeExit endBlend([&] {
        if (blend) EndBlend(std::move(blend));
      });
      dc = GetHandle();
      dc->SetTextColor(ColorToRGB(shadow->Color()));
      dc->TextOut(shadowX, shadowY, Text);
      endBlend.Finish();
    }
  }

  // 2. The text colour.
  dc = GetHandle();
  dc->SetTextColor(ColorToRGB(Font().Color()));

  // 3. Outline or gradient.
  if (chartFont) {
    TChartHiddenPen* outline = chartFont->OutLineIfAny();
    TDezFontGradient* gradient = chartFont->GradientIfAny();
    const bool outlineVisible = outline && outline->Visible();
    const bool gradientVisible = gradient && gradient->Visible();
    if (outlineVisible || gradientVisible) {
      DrawTextEffects(textX, textY, Text);
      // The effects leave the background transparent on purpose, and the
      // canvas remembers that mode: putting the device back to opaque would
      // set the two apart.
      restoreMode.Dismiss();
      return;
    }
  }

  // 4. Plain text.
  dc->TextOut(textX, textY, Text);
}

void TDezCanvas3D::DrawTextEffects(int X, int Y, const std::string& Text) {
  TDezFont& chartFont = *CurrentFont();
  TChartHiddenPen* outline = chartFont.OutLineIfAny();
  TDezFontGradient* gradient = chartFont.GradientIfAny();
  const bool outlineVisible = outline && outline->Visible();
  const bool gradientVisible = gradient && gradient->Visible();
  const TColor fontColor = Font().Color();

  if (outlineVisible) {
    ApplyPen(*outline);
  } else {
    Pen().SetStyle(psClear);
  }
  TBrush& brush = Brush();
  if (brush.Bitmap()) brush.SetBitmap(nullptr);
  brush.SetColor(fontColor);
  brush.SetStyle(bsSolid);
  SetBackgroundMode(cbmTransparent);
  TextPath(X, Y, Text);

  if (gradientVisible) {
    gdi::DeviceContext* dc = GetHandle();
    if (gradient->Outline()) dc->WidenPath();
    PushClipLevel();
    TScopeExit unclip([this] { RemoveClip(); });
    dc->SelectClipPath(gdi::RegionCombine::And);
    TRect box = TextBounds(X, Y, Text);
    if (const int escapement = Font().Orientation(); escapement % 3600 != 0) {
      // Turned text leaves its unturned box: the fill covers the turned
      // box's bounds so that every glyph gets colour.
      const double a = escapement * std::numbers::pi / 1800.0;
      const double c = std::cos(a), s = std::sin(a);
      const TPoint corners[4] = {{box.Left, box.Top}, {box.Right, box.Top}, {box.Right, box.Bottom},
                                 {box.Left, box.Bottom}};
      TPoint turned[4];
      for (int i = 0; i < 4; ++i) {
        const double dx = corners[i].X - X, dy = corners[i].Y - Y;
        // Counter-clockwise on a screen whose Y grows downwards.
        turned[i] = TPoint{Round(X + dx * c + dy * s), Round(Y - dx * s + dy * c)};
      }
      box = BoundsOfPoints(turned);
    }
    gradient->Draw(*this, box, 0);
    unclip.Finish();
    if (gradient->Outline()) return;
    if (!outlineVisible) return;
    TextPath(X, Y, Text);
    brush.SetStyle(bsClear);
  }

  if (!outlineVisible) return;
  gdi::DeviceContext* dc = GetHandle();
  if (fontColor == clNone) {
    dc->StrokePath();
  } else {
    dc->StrokeAndFillPath();
  }
}

void TDezCanvas3D::RotatedTextOut(int X, int Y, const std::string& Text, double Angle) {
  if (!std::isfinite(Angle)) Angle = 0;
  if (Angle > 360) {
    // Whole turns off; a multiple of 360 stays 360.
    Angle = std::fmod(Angle, 360.0);
    if (Angle == 0) Angle = 360;
  }
  Brush().SetStyle(bsClear);
  TFont& font = Font();
  const int oldOrientation = font.Orientation();
  const int oldHeight = font.Height();
  font.SetOrientation(Round(Angle * 10));
  if (zoomText_ && ZoomFactor() != 1) font.SetSize(std::max(1, Round(font.Size() * ZoomFactor())));
  TextOut(X, Y, Text);
  font.SetOrientation(oldOrientation);
  font.SetHeight(oldHeight);
}

void TDezCanvas3D::RotatedTextOut3D(int X, int Y, int Z, const std::string& Text, double Angle) {
  const TPoint p = ProjectPoint(X, Y, Z);
  RotatedTextOut(p.X, p.Y, Text, Angle);
}

void TDezCanvas3D::TextOut3D(int X, int Y, int Z, const std::string& Text) {
  const TPoint p = ProjectPoint(X, Y, Z);
  if (!zoomText_ || ZoomFactor() == 1) {
    TextOut(p.X, p.Y, Text);
    return;
  }
  TFont& font = Font();
  const int size = std::max(1, Round(font.Size() * ZoomFactor()));
  if (size == font.Size()) {
    TextOut(p.X, p.Y, Text);
    return;
  }
  const int oldHeight = font.Height();
  font.SetSize(size);
  TextOut(p.X, p.Y, Text);
  font.SetHeight(oldHeight);
}

}  // namespace plotvane
