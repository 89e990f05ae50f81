#include "canvas/blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
  captured_ = std::make_unique<TBitmap>(dc->Target(), a);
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

// The blends run over the rows as flat bytes (blue, green, red, unused)
// in blocks of a fixed size, which the compiler turns into vector code; the
// unused byte of every pixel keeps its value. A short tail runs the same
// arithmetic one byte at a time.
constexpr int kBlockPixels = 16;
constexpr int kBlockBytes = kBlockPixels * 4;

// (s * a + d * (255 - a) + 127) / 255 per byte, a per lane; exact in 16
// bits: v / 255 == (v + 1 + (v >> 8)) >> 8 for every v up to 65152.
inline std::uint8_t MixConstant(unsigned s, unsigned d, unsigned a, unsigned k) {
  const std::uint16_t v = static_cast<std::uint16_t>(s * a + d * k + 127);
  return static_cast<std::uint8_t>((v + 1 + (v >> 8)) >> 8);
}

// Per-lane weights repeated over one block.
struct BlockWeights {
  alignas(16) std::uint8_t a[kBlockBytes];
  alignas(16) std::uint8_t k[kBlockBytes];
  BlockWeights(const std::uint8_t (&lanesA)[4], const std::uint8_t (&lanesK)[4]) {
    for (int i = 0; i < kBlockBytes; ++i) {
      a[i] = lanesA[i & 3];
      k[i] = lanesK[i & 3];
    }
  }
};

void BlendBlockConstant(const std::uint8_t* __restrict s, std::uint8_t* __restrict d,
                        const BlockWeights& __restrict w) {
  for (int i = 0; i < kBlockBytes; ++i) d[i] = MixConstant(s[i], d[i], w.a[i], w.k[i]);
}

void BlendRowConstant(const std::uint8_t* s, std::uint8_t* d, int pixels, const BlockWeights& w) {
  int x = 0;
  for (; x + kBlockPixels <= pixels; x += kBlockPixels) BlendBlockConstant(s + x * 4, d + x * 4, w);
  for (int i = x * 4; i < pixels * 4; ++i) d[i] = MixConstant(s[i], d[i], w.a[i & 3], w.k[i & 3]);
}

// d + (s - d) * m / 100, the quotient truncated towards zero as integer
// division does; (s - d) * m stays within 16 bits.
inline std::uint8_t MixPercent(int s, int d, int m) {
  const std::int16_t t = static_cast<std::int16_t>((s - d) * m);
  return static_cast<std::uint8_t>(d + t / 100);
}

void BlendBlockPercent(const std::uint8_t* __restrict s, std::uint8_t* __restrict d,
                       const BlockWeights& __restrict w) {
  for (int i = 0; i < kBlockBytes; ++i) d[i] = MixPercent(s[i], d[i], w.a[i]);
}

void BlendRowPercent(const std::uint8_t* s, std::uint8_t* d, int pixels, const BlockWeights& w) {
  // A pure white destination pixel first has its red set to 254.
  for (int x = 0; x < pixels; ++x) {
    std::uint32_t p;
    std::memcpy(&p, d + x * 4, 4);
    p -= ((p & 0xFFFFFFu) == 0xFFFFFFu) ? 0x10000u : 0u;
    std::memcpy(d + x * 4, &p, 4);
  }
  int x = 0;
  for (; x + kBlockPixels <= pixels; x += kBlockPixels) BlendBlockPercent(s + x * 4, d + x * 4, w);
  for (int i = x * 4; i < pixels * 4; ++i) d[i] = MixPercent(s[i], d[i], w.a[i & 3]);
}

}  // namespace

void BlendBitmaps(const TBitmap& Source, TBitmap& Dest, TPoint Position, double Percent) {
  if (!CanvasBlendFunctionAvailable()) {
    BlendBitmapsPerPixel(Source, Dest, Position, Percent);
    return;
  }
  const BlendWindow w = Window(Source, Dest, Position);
  if (w.W <= 0 || w.H <= 0) return;
  const auto alpha = static_cast<std::uint8_t>(std::clamp(255 - Round(2.55 * Percent), 0, 255));
  const auto keep = static_cast<std::uint8_t>(255 - alpha);
  const BlockWeights weights({alpha, alpha, alpha, 0}, {keep, keep, keep, 255});
  for (int y = 0; y < w.H; ++y) {
    BlendRowConstant(reinterpret_cast<const std::uint8_t*>(Source.ScanLine(y)),
                     reinterpret_cast<std::uint8_t*>(Dest.ScanLine(w.Y + y) + w.X), w.W, weights);
  }
}

void BlendBitmapsPerPixel(const TBitmap& Source, TBitmap& Dest, TPoint Position, double Percent) {
  const BlendWindow w = Window(Source, Dest, Position);
  if (w.W <= 0 || w.H <= 0) return;
  const auto m = static_cast<std::uint8_t>(std::clamp(100 - Round(Percent), 0, 100));
  const BlockWeights weights({m, m, m, 0}, {0, 0, 0, 0});
  for (int y = 0; y < w.H; ++y) {
    BlendRowPercent(reinterpret_cast<const std::uint8_t*>(Source.ScanLine(y)),
                    reinterpret_cast<std::uint8_t*>(Dest.ScanLine(w.Y + y) + w.X), w.W, weights);
  }
}

void ExchangeDouble(double& A, double& B) { std::swap(A, B); }
void ExchangeInteger(int& A, int& B) { std::swap(A, B); }

}  // namespace plotvane
