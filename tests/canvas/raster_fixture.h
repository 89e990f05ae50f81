#pragma once
// A raster canvas drawing one chart into its own off-screen bitmap, with
// pixel probes, for the raster canvas tests.

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/DezCanvas.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace plotvane::rastertest {

template <class Canvas>
struct BasicRasterChart {
  TBitmap screen{8, 8};
  TView3DOptions options;
  Canvas canvas;

  // Starts a buffered chart of Width x Height, reset to the defaults, with
  // the projection centred on the whole picture and MaxDepth deep.
  void Begin(int Width, int Height, bool Is3D, int MaxDepth = 0) {
    canvas.BeginDraw(&screen.Canvas(), &options, clWhite, Is3D, TRect{0, 0, Width, Height});
    canvas.ResetToDefaults();
    const TRect all{0, 0, Width, Height};
    canvas.CalcProjection(MaxDepth, all, all);
  }
  const TBitmap& Pixels() const { return *canvas.Bitmap(); }
  TColor At(int X, int Y) const { return Pixels().Pixel(X, Y); }
  // A solid brush and no outline.
  void SolidFill(TColor Color) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color);
    canvas.Pen().SetStyle(psClear);
  }
};

using RasterChart = BasicRasterChart<TDezCanvas3D>;

// Darkest channel: 255 untouched white, 0 full ink.
inline int Ink(const TBitmap& B, int X, int Y) {
  const TColor c = B.Pixel(X, Y);
  return std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
}
inline bool Inked(const TBitmap& B, int X, int Y) { return Ink(B, X, Y) < 128; }

// The box of inked pixels (Right and Bottom one past); empty when none.
inline TRect InkBounds(const TBitmap& B) {
  TRect r{B.Width(), B.Height(), 0, 0};
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x)
      if (Inked(B, x, y)) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.Right > r.Left ? r : TRect{};
}

inline int CountInked(const TBitmap& B) {
  int n = 0;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) n += Inked(B, x, y);
  return n;
}

}  // namespace plotvane::rastertest
