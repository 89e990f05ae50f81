// Writes canvas.bmp: what the raster canvas draws. Gradients in every
// direction, shadows and turned text in a flat chart; the 3D solids, a 3D
// pie and a donut in an orthogonal and in a rotated 3D view.

#include <cstdio>
#include <exception>
#include <numbers>
#include <string>

#include "canvas/DezCanvas.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace {

using namespace plotvane;

// Paints one 1000 x 780 bitmap in three panels and saves it: a flat strip 320 high on top and,
// below it, the same solids seen through two sets of view options. One canvas serves the panels in
// turn, so each is bracketed by BeginDraw and EndDraw and resets the canvas to its defaults before
// painting. Inside a panel the brush, pen and font carry over from step to step, so the order of
// the calls matters.
constexpr double kPi = std::numbers::pi;

// Centres the text on x, then puts the alignment back to left, which the later TextOut calls count
// on. The given font stays applied, so a caller that wants another must apply it afterwards.
void Label(TDezCanvas3D& canvas, TDezFont& font, int x, int y, const std::string& text) {
  canvas.ApplyFont(font);
  canvas.SetTextAlign(ta_Center);
  canvas.TextOut(x, y, text);
  canvas.SetTextAlign(ta_Left);
}

void DrawFlatChart(TDezCanvas3D& canvas, TCanvas& screen, const TRect& rect) {
  const TRect r = canvas.BeginDraw(&screen, nullptr, clWhite, false, rect);
  canvas.ResetToDefaults();
  canvas.Brush().SetColor(0xF4F0EC);
  canvas.FillBackground(r);

  TDezFont small;
  small.SetSize(8);
  // Gradients: the ten directions, then a middle colour and a balance.
  const char* names[] = {"TopBottom", "BottomTop",    "LeftRight", "RightLeft",  "FromCenter",
                         "FromTopLeft", "FromBottomLeft", "Radial", "DiagonalUp", "DiagonalDown"};
  // Tiles are 86 wide at a step of 98, so the last one, d = 9, spans 894 to 980 and stays inside
  // the strip. The index is cast straight to the direction, so names must keep the order of
  // TGradientDirection.
  for (int d = 0; d < 10; ++d) {
    const int x = 12 + d * 98, y = 12;
    const TRect tile{x, y, x + 86, y + 64};
    canvas.FillGradient(tile, 0x00D7FF /* gold */, 0x8B0000 /* dark blue */, static_cast<TGradientDirection>(d),
                        50);
    Label(canvas, small, x + 43, y + 66, names[d]);
  }
  TDezGradient mid;
  mid.SetStartColor(clWhite);
  mid.SetMidColor(clRed);
  mid.SetEndColor(clNavy);
  mid.SetDirection(gdLeftRight);
  mid.Draw(canvas, TRect{12, 100, 300, 130}, 0);
  Label(canvas, small, 156, 132, "middle colour, left-right");
  TDezGradient bent;
  bent.SetStartColor(clWhite);
  bent.SetEndColor(clGreen);
  bent.SetBalance(90);
  bent.SetDirection(gdTopBottom);
  bent.Draw(canvas, TRect{316, 100, 500, 150}, 12);
  Label(canvas, small, 408, 152, "balance 90, rounded");

  // Shadows: smooth, flat, transparent, elliptic.
  canvas.BeginNoRotation();
  struct ShadowCase {
    int x;
    bool smooth;
    int transparency;
    bool ellipse;
    const char* name;
  } shadows[] = {{530, true, 0, false, "smooth"},
                 {640, false, 0, false, "flat"},
                 {750, false, 50, false, "transparent"},
                 {860, true, 0, true, "elliptic"}};
  // The shadow goes down first so that the box covers its inner part; the other way round it would
  // lie over the box.
  for (const ShadowCase& s : shadows) {
    const TRect box{s.x, 100, s.x + 80, 150};
    TDezShadow shadow;
    shadow.SetColor(clGray);
    shadow.SetSize(7);
    shadow.SetSmooth(s.smooth);
    shadow.SetTransparency(s.transparency);
    if (s.ellipse) {
      shadow.DrawEllipse(canvas, box, 0);
    } else {
      shadow.Draw(canvas, box, 0);
    }
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(0xC0E0FF);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(clBlack);
    if (s.ellipse) {
      canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
    } else {
      canvas.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
    }
    Label(canvas, small, s.x + 40, 160, s.name);
  }
  canvas.EndNoRotation();

  // Text: shadows either way, outline, gradient, turned.
  TDezFont big;
  big.SetSize(20);
  big.SetStyle(TFontStyles{fsBold});
  big.SetColor(clNavy);
  big.Shadow().SetColor(clSilver);
  big.Shadow().SetSize(3);
  canvas.ApplyFont(big);
  canvas.TextOut(20, 190, "Shadow +3");
  // The changed font has to be applied again before the next text; the negative size throws the
  // shadow to the opposite side.
  big.Shadow().SetSize(-3);
  canvas.ApplyFont(big);
  canvas.TextOut(20, 230, "Shadow -3");

  TDezFont hollow;
  hollow.SetSize(28);
  hollow.SetStyle(TFontStyles{fsBold});
  hollow.SetColor(clNone);
  hollow.OutLine().SetVisible(true);
  hollow.OutLine().SetColor(clMaroon);
  canvas.ApplyFont(hollow);
  canvas.TextOut(200, 185, "Outline");

  TDezFont rainbow;
  rainbow.SetSize(28);
  rainbow.SetStyle(TFontStyles{fsBold});
  rainbow.Gradient().SetVisible(true);
  rainbow.Gradient().SetStartColor(clRed);
  rainbow.Gradient().SetEndColor(clBlue);
  rainbow.Gradient().SetDirection(gdLeftRight);
  rainbow.OutLine().SetVisible(true);
  canvas.ApplyFont(rainbow);
  canvas.TextOut(200, 240, "Gradient");

  TDezFont turned;
  turned.SetSize(11);
  turned.SetColor(clBlack);
  canvas.ApplyFont(turned);
  // The texts share the anchor (640, 250), and the two leading spaces keep the words clear of it.
  // 450 is a full turn plus 90, which tries an angle beyond 360.
  for (int angle : {0, 30, 60, 90, 135, 180, 270, 450}) {
    canvas.RotatedTextOut(640, 250, "  " + std::to_string(angle) + " deg", angle);
  }
  canvas.Pen().SetColor(clRed);
  canvas.Ellipse(637, 247, 643, 253);

  // A flat ring slice.
  canvas.Brush().SetColor(0x50B000);
  canvas.Pen().SetColor(clBlack);
  // The two slices meet at 2.2 radians and the second stops at 5.5, so about 1.08 radians of the
  // ring, from 5.5 round to 0.3, stay open.
  canvas.DonutSlice(880, 250, 70, 60, 0.3, 2.2, 45);
  canvas.Brush().SetColor(0x3070F0);
  canvas.DonutSlice(880, 250, 70, 60, 2.2, 5.5, 45);
  canvas.EndDraw(&screen, &screen, rect);
}

// Draws the same scene for whichever view it is given, so the two 3D panels can be compared piece
// by piece. The fixed positions count from the corner of the panel, not of the bitmap.
void DrawSolids(TDezCanvas3D& canvas, TCanvas& screen, TView3DOptions& options, const TRect& rect,
                const std::string& title) {
  const TRect r = canvas.BeginDraw(&screen, &options, clWhite, true, rect);
  canvas.ResetToDefaults();
  canvas.Brush().SetColor(clWhite);
  canvas.FillBackground(r);
  const TRect chartRect{40, 60, r.Right - 40, r.Bottom - 40};
  // Has to come before anything is projected. The depth of 60 is the one the floor spans; the
  // standing solids use 10 to 50, which leaves a margin of 10 on both sides.
  canvas.CalcProjection(60, r, chartRect);

  // A floor.
  canvas.Pen().SetColor(clGray);
  TDezGradient floor;
  floor.SetStartColor(0xE8E8E8);
  floor.SetEndColor(0x909090);
  const int l = chartRect.Left, rr = chartRect.Right, b = chartRect.Bottom;
  // The corners run round the edge, two at depth 0 and then two at depth 60 in reverse, so the
  // quad does not cross itself.
  floor.DrawQuad(canvas, TFourPoints{canvas.ProjectPoint(l, b, 0), canvas.ProjectPoint(rr, b, 0),
                                     canvas.ProjectPoint(rr, b, 60), canvas.ProjectPoint(l, b, 60)});
  canvas.Brush().SetStyle(bsClear);
  canvas.RectangleAtY(chartRect.Left, chartRect.Bottom, chartRect.Right, 0, 60);

  canvas.Pen().SetColor(clBlack);
  // Sets the style as well as the colour, since the floor's frame left the brush clear.
  auto solid = [&](TColor color) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(color);
  };
  const int bottom = chartRect.Bottom;
  solid(0x3050E0);
  // Cube takes left, right, top, bottom, while the solids after it take left, top, right, bottom:
  // this one spans 60 to 120 and the next 140 to 200, which keeps the gap of 20.
  canvas.Cube(60, 120, 150, bottom, 10, 50, true);
  solid(0x30B030);
  canvas.Cylinder(true, 140, 110, 200, bottom, 10, 50, true);
  solid(0xE08030);
  canvas.Cone(true, 220, 90, 280, bottom, 10, 50, true, 0);
  solid(0x20C0E0);
  canvas.Pyramid(true, 300, 130, 360, bottom, 10, 50, true);
  solid(0xB040B0);
  canvas.TruncatedPyramid(TRect{380, 170, 440, bottom}, 10, 50, 12, 8);
  solid(0x808000);
  canvas.Cylinder(false, 60, 80, 200, 120, 10, 40, true);

  // A 3D pie and a donut, and a sphere.
  TDezGradient shine;
  shine.SetStartColor(0xFFE0C0);
  shine.SetEndColor(0xC06000);
  shine.SetDirection(gdRadial);
  const TColor colors[] = {0x4060E0, 0x40C060, 0xE0A040, 0xA050D0};
  // Five cuts bound four slices: slice i runs from cuts[i] to cuts[i + 1], and the last cut, a
  // full turn, closes the circle.
  const double cuts[] = {0, 1.3, 2.9, 4.4, 2 * kPi};
  for (int i = 0; i < 4; ++i) {
    solid(colors[i]);
    canvas.Pie3D(300, 100, 70, 40, 20, 40, cuts[i], cuts[i + 1], true, true, 0, i == 2 ? &shine : nullptr);
  }
  for (int i = 0; i < 4; ++i) {
    solid(colors[3 - i]);
    // The same cuts with the colours reversed; 45 in place of 0 opens the hole that makes this a
    // donut.
    canvas.Pie3D(140, 210, 50, 30, 20, 40, cuts[i], cuts[i + 1], true, true, 45, nullptr);
  }
  solid(0x2090F0);
  canvas.Sphere(410, 80, 30, 22);

  // An arrow and text at a depth.
  canvas.Brush().SetColor(clRed);
  canvas.DrawArrow(true, TPoint{60, 60}, TPoint{160, 40}, 14, 16, 0);
  TDezFont font;
  font.SetSize(14);
  font.SetStyle(TFontStyles{fsBold});
  font.Shadow().SetColor(clSilver);
  font.Shadow().SetSize(2);
  canvas.ApplyFont(font);
  canvas.TextOut(12, 8, title);
  // The depth labels reuse the title's font object and would otherwise inherit its shadow.
  font.Shadow().SetSize(0);
  font.SetSize(9);
  canvas.ApplyFont(font);
  canvas.RotatedTextOut3D(chartRect.Right - 10, bottom - 10, 0, "depth 0", 90);
  canvas.TextOut3D(chartRect.Left, bottom + 4, 60, "depth 60");
  canvas.EndDraw(&screen, &screen, rect);
}

}  // namespace

// Writes into the folder named by the first argument, or into the current one, and does not create
// it. An exception ends the run with status 1.
int main(int argc, char** argv) {
  using namespace plotvane;
  const std::string folder = argc > 1 ? argv[1] : ".";
  try {
    DezCanvasInitialize();
    TBitmap picture(1000, 780);
    picture.Fill(clWhite);
    TCanvas& screen = picture.Canvas();
    TDezCanvas3D canvas;

    DrawFlatChart(canvas, screen, TRect{0, 0, 1000, 320});

    TView3DOptions orthogonal;
    DrawSolids(canvas, screen, orthogonal, TRect{0, 320, 500, 780}, "Orthogonal 3D");

    TView3DOptions rotated;
    rotated.SetOrthogonal(false);
    // In degrees, 330 and 340 are the same as turns of -30 and -20.
    rotated.SetRotation(330);
    rotated.SetElevation(340);
    rotated.SetTilt(0);
    rotated.SetPerspective(30);
    rotated.SetZoom(90);
    DrawSolids(canvas, screen, rotated, TRect{500, 320, 1000, 780}, "Rotated 3D");

    const std::string path = folder + "/canvas.bmp";
    picture.SaveToFile(path);
    DezCanvasFinalize();
    std::printf("%s\n", path.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pv-sample-canvas: %s\n", e.what());
    return 1;
  }
  return 0;
}
