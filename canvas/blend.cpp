#include "canvas/blend.h"

#include <algorithm>
#include <utility>

#include "canvas/canvas_contract.h"
#include "canvas/canvas_unit.h"
#include "canvas/dez_font.h"
#include "canvas/geometry.h"
#include "platform/base/rounding.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"

namespace plotvane {

namespace gdi = platform::gdi;

TDezBlend::TDezBlend(TDezCanvas& Canvas, const TRect& Rect, int Transparency)
    : target_(&Canvas), transparency_(Transparency) {
  CaptureRect(Rect);
}

TDezBlend::~TDezBlend() = default;

void TDezBlend::CaptureRect(const TRect& Rect) {
  TRect a = NormalizeRect(Rect);
  a.Left = std::max(a.Left, 0);
  a.Top = std::max(a.Top, 0);
  a.Right = std::max(a.Right, 0);
  a.Bottom = std::max(a.Bottom, 0);
  if (a.Right - a.Left <= 0) a.Right = a.Left + 1;
  if (a.Bottom - a.Top <= 0) a.Bottom = a.Top + 1;
  const TRect& bounds = target_->Bounds();
  a.Right = std::min(a.Right, bounds.Right);
  a.Bottom = std::min(a.Bottom, bounds.Bottom);
  gdi::DeviceContext* dc = target_->GetHandle();
  if (dc) {
    // Never more than the surface holds, however large the bounds.
    a.Right = std::min(a.Right, dc->Target().Width());
    a.Bottom = std::min(a.Bottom, dc->Target().Height());
  }
  area_ = a;
  hasArea_ = dc && a.Right - a.Left > 0 && a.Bottom - a.Top > 0;
  captured_.reset();
  if (!hasArea_) return;
  dc->Flush();
  captured_ = std::make_unique<TBitmap>(a.Right - a.Left, a.Bottom - a.Top);
  TBitmap::CopyBlock(*captured_, 0, 0, dc->Target(), a);
}

void TDezBlend::BlendBack(int Transparency) {
  if (target_->Metafiling() || !hasArea_ || !captured_) return;
  gdi::DeviceContext* dc = target_->GetHandle();
  if (!dc) return;
  // The surface the canvas draws on is always a bitmap here (the
  // off-screen one when buffered), so the blend runs on its pixels in
  // place.
  const int align = target_->GetTextAlign();
  dc->Flush();
  BlendBitmaps(*captured_, dc->Target(), TPoint{area_.Left, area_.Top}, 100.0 - Transparency);
  dc->Flush();
  if (target_->GetTextAlign() != align) {
    if (TDezFont* font = target_->CurrentFont()) target_->ApplyFont(*font);
    target_->SetTextAlign(align);
  }
}

namespace {

struct BlendWindow {
  int X = 0, Y = 0, W = 0, H = 0;
};

BlendWindow Window(const TBitmap& source, const TBitmap& dest, TPoint position) {
  BlendWindow w;
  w.X = std::max(position.X, 0);
  w.Y = std::max(position.Y, 0);
  w.W = std::min(source.Width(), dest.Width() - w.X);
  w.H = std::min(source.Height(), dest.Height() - w.Y);
  return w;
}

}  // namespace

void BlendBitmaps(const TBitmap& Source, TBitmap& Dest, TPoint Position, double Percent) {
  if (!CanvasBlendFunctionAvailable()) {
    BlendBitmapsPerPixel(Source, Dest, Position, Percent);
    return;
  }
  const BlendWindow w = Window(Source, Dest, Position);
  if (w.W <= 0 || w.H <= 0) return;
  const int alpha = std::clamp(255 - Round(2.55 * Percent), 0, 255);
  const int keep = 255 - alpha;
  for (int y = 0; y < w.H; ++y) {
    const TBitmapPixel* s = Source.ScanLine(y);
    TBitmapPixel* d = Dest.ScanLine(w.Y + y) + w.X;
    for (int x = 0; x < w.W; ++x) {
      d[x].B = static_cast<std::uint8_t>((s[x].B * alpha + d[x].B * keep + 127) / 255);
      d[x].G = static_cast<std::uint8_t>((s[x].G * alpha + d[x].G * keep + 127) / 255);
      d[x].R = static_cast<std::uint8_t>((s[x].R * alpha + d[x].R * keep + 127) / 255);
    }
  }
}

void BlendBitmapsPerPixel(const TBitmap& Source, TBitmap& Dest, TPoint Position, double Percent) {
  const BlendWindow w = Window(Source, Dest, Position);
  if (w.W <= 0 || w.H <= 0) return;
  const int m = std::clamp(100 - Round(Percent), 0, 100);
  auto mix = [m](int d, int s) { return static_cast<std::uint8_t>(d + (s - d) * m / 100); };
  for (int y = 0; y < w.H; ++y) {
    const TBitmapPixel* s = Source.ScanLine(y);
    TBitmapPixel* d = Dest.ScanLine(w.Y + y) + w.X;
    for (int x = 0; x < w.W; ++x) {
      if (d[x].R == 255 && d[x].G == 255 && d[x].B == 255) d[x].R = 254;
      d[x].B = mix(d[x].B, s[x].B);
      d[x].G = mix(d[x].G, s[x].G);
      d[x].R = mix(d[x].R, s[x].R);
    }
  }
}

void ExchangeDouble(double& A, double& B) { std::swap(A, B); }
void ExchangeInteger(int& A, int& B) { std::swap(A, B); }

}  // namespace plotvane
