// Sample of the device layer: every primitive, pen style, hatch and font
// style, Latin and Chinese text at several angles, clips, blends and check
// glyphs, written as <out>/device.bmp.

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/frame_control.h"

using namespace plotvane;
namespace gdi = plotvane::platform::gdi;

namespace {

// Paints a sheet of 900 x 930 pixels, section by section from top to bottom, and saves it as a
// bitmap. The sections take the same canvas and a y to start from, write a Heading and move below
// it. Pen, brush, font and device settings carry over from one section to the next, so a section
// sets what it needs and undoes modes that would spoil later drawing. Label puts the brush back as
// it found it but leaves the font changed, so code that draws text after a Label must choose its
// font again.
void Label(TCanvas& c, int x, int y, const std::string& text) {
  const TBrushStyle style = c.Brush().Style();
  const TColor color = c.Brush().Color();
  c.Brush().SetStyle(bsClear);
  c.Font().SetName("Arial");
  c.Font().SetSize(8);
  c.Font().SetStyle({});
  c.Font().SetColor(clBlack);
  c.Font().SetOrientation(0);
  c.TextOut(x, y, text);
  // Colour before style, so that the saved style is the last thing set.
  c.Brush().SetColor(color);
  c.Brush().SetStyle(style);
}

// Unlike Label, this does not put the brush back: it leaves a clear brush and a bold navy font,
// and the caller sets its own afterwards.
void Heading(TCanvas& c, int y, const std::string& text) {
  c.Brush().SetStyle(bsClear);
  c.Font().SetName("Arial");
  c.Font().SetSize(10);
  c.Font().SetStyle({fsBold});
  c.Font().SetColor(clNavy);
  c.Font().SetOrientation(0);
  c.TextOut(10, y, text);
}

// Cells are 60 wide and 55 high at a step of 80, with the label 62 below the top; the tenth shape
// starts at x = 730 and ends at 790.
void Primitives(TCanvas& c, int y) {
  Heading(c, y, "Primitives");
  y += 20;
  c.Pen().SetColor(clBlack);
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(psSolid);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(TColor{0xF0C080});
  int x = 10;
  c.MoveTo(x, y + 5);
  c.LineTo(x + 60, y + 55);
  Label(c, x, y + 62, "line");
  x += 80;
  const std::vector<TPoint> poly = {{x, y + 50}, {x + 15, y + 5}, {x + 30, y + 40}, {x + 45, y + 10}, {x + 60, y + 55}};
  c.Polyline(poly);
  Label(c, x, y + 62, "polyline");
  x += 80;
  c.Rectangle(x, y, x + 60, y + 55);
  Label(c, x, y + 62, "rectangle");
  x += 80;
  c.RoundRect(x, y, x + 60, y + 55, 20, 20);
  Label(c, x, y + 62, "round rect");
  x += 80;
  c.Ellipse(x, y, x + 60, y + 55);
  Label(c, x, y + 62, "ellipse");
  x += 80;
  c.Arc(x, y, x + 60, y + 55, x + 60, y + 27, x + 30, y);
  c.Arc(x + 10, y + 10, x + 50, y + 45, x, y + 27, x + 60, y + 55);
  Label(c, x, y + 62, "arcs");
  x += 80;
  c.Pie(x, y, x + 60, y + 55, x + 60, y + 10, x, y + 10);
  Label(c, x, y + 62, "pie");
  x += 80;
  c.Chord(x, y, x + 60, y + 55, x + 60, y + 40, x, y + 10);
  Label(c, x, y + 62, "chord");
  x += 80;
  // The points skip across the star, so its edges cross and the middle shows how the canvas fills
  // a polygon that overlaps itself.
  const std::vector<TPoint> star = {{x + 30, y}, {x + 48, y + 55}, {x, y + 20}, {x + 60, y + 20}, {x + 12, y + 55}};
  c.Polygon(star);
  Label(c, x, y + 62, "polygon");
  x += 80;
  // One cubic segment: the curve runs from the first point to the last, and the two between only
  // pull it, so they may lie above and below the cell.
  const std::vector<TPoint> bez = {{x, y + 50}, {x + 10, y - 20}, {x + 50, y + 80}, {x + 60, y + 5}};
  c.PolyBezier(bez);
  Label(c, x, y + 62, "bezier");
}

void Pens(TCanvas& c, int y) {
  Heading(c, y, "Pens: cosmetic styles, alternate, user dash; wide pens with flat, square and round ends");
  y += 22;
  auto& dc = c.Handle();
  dc.SetBkMode(gdi::BackgroundMode::Transparent);
  const struct {
    gdi::PenLineStyle style;
    const char* name;
  } styles[] = {{gdi::PenLineStyle::Solid, "solid"},           {gdi::PenLineStyle::Dash, "dash"},
                {gdi::PenLineStyle::Dot, "dot"},               {gdi::PenLineStyle::DashDot, "dash dot"},
                {gdi::PenLineStyle::DashDotDot, "dash dot dot"}, {gdi::PenLineStyle::Alternate, "alternate"},
                {gdi::PenLineStyle::User, "user 6-2-1-2"}};
  int row = 0;
  for (const auto& s : styles) {
    gdi::ExtPen p;
    p.Style = s.style;
    p.Color = clBlack;
    // Set for all the pens in the table, though it matters only to the User style: 6 drawn, 2
    // open, 1 drawn, 2 open, a repeat of 11.
    p.UserStyle = {6, 2, 1, 2};
    c.Pen().SetHandle(p);
    c.MoveTo(90, y + row * 12 + 6);
    c.LineTo(300, y + row * 12 + 6);
    Label(c, 10, y + row * 12, s.name);
    ++row;
  }
  const struct {
    gdi::PenEndCap cap;
    gdi::PenJoin join;
    const char* name;
  } caps[] = {{gdi::PenEndCap::Flat, gdi::PenJoin::Miter, "flat / mitre"},
              {gdi::PenEndCap::Square, gdi::PenJoin::Bevel, "square / bevel"},
              {gdi::PenEndCap::Round, gdi::PenJoin::Round, "round / round"}};
  int x = 330;
  for (const auto& k : caps) {
    for (int w : {3, 8}) {
      gdi::ExtPen p;
      // In GDI, end caps, joins and widths above one belong to geometric pens, so the comparison
      // needs this flag.
      p.Geometric = true;
      p.Width = w;
      p.EndCap = k.cap;
      p.Join = k.join;
      p.Color = w == 3 ? clMaroon : clTeal;
      c.Pen().SetHandle(p);
      const std::vector<TPoint> pts = {{x + 10, y + (w == 3 ? 20 : 70)}, {x + 60, y + (w == 3 ? 0 : 40)},
                                       {x + 110, y + (w == 3 ? 20 : 70)}};
      c.Polyline(pts);
    }
    Label(c, x + 20, y + 75, k.name);
    x += 140;
  }
  // Raster operation: a xor pen over a two-colour field.
  c.Pen().ClearHandle();
  c.Brush().SetColor(clBlack);
  c.Pen().SetStyle(psClear);
  c.Rectangle(770, y, 830, y + 40);
  c.Pen().SetStyle(psSolid);
  c.Pen().SetWidth(5);
  c.Pen().SetColor(clWhite);
  // Exclusive-or with white inverts what lies below: white paper turns black and a black field
  // turns white. The line runs from 750 to 860, past both sides of the field at 770 to 830, to
  // show the two cases.
  c.Pen().SetMode(pmXor);
  c.MoveTo(750, y + 20);
  c.LineTo(860, y + 20);
  // Later sections draw with the same pen and would invert the page if the mode stayed.
  c.Pen().SetMode(pmCopy);
  c.Pen().SetWidth(1);
  c.Pen().SetColor(clBlack);
  Label(c, 770, y + 45, "xor pen");
}

void Brushes(TCanvas& c, int y) {
  Heading(c, y, "Brushes: six hatches opaque (top) and transparent (bottom), pattern, solid");
  y += 20;
  const struct {
    TBrushStyle style;
    const char* name;
  } hatches[] = {{bsHorizontal, "horizontal"}, {bsVertical, "vertical"}, {bsFDiagonal, "f-diagonal"},
                 {bsBDiagonal, "b-diagonal"},  {bsCross, "cross"},       {bsDiagCross, "diag cross"}};
  int x = 10;
  for (const auto& h : hatches) {
    c.Pen().SetStyle(psSolid);
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clBlue);
    c.Brush().SetStyle(h.style);
    auto& dc = c.Handle();
    // Opaque mode paints the gaps between the hatch lines in this colour; the transparent pass
    // below leaves the page showing through them.
    dc.SetBkColor(TColor{0xC0FFFF});
    dc.SetBkMode(gdi::BackgroundMode::Opaque);
    c.Rectangle(x, y, x + 80, y + 30);
    dc.SetBkMode(gdi::BackgroundMode::Transparent);
    c.Brush().SetColor(clRed);
    c.Brush().SetStyle(h.style);
    c.Rectangle(x, y + 32, x + 80, y + 62);
    Label(c, x, y + 64, h.name);
    x += 95;
  }
  // px / 4 and py / 4 are 0 or 1, so the tile is four squares of 4 x 4: pixel (5, 1) gives 1 ^ 0
  // and is yellow, (5, 6) gives 1 ^ 1 and is green.
  auto pattern = std::make_shared<TBitmap>(8, 8);
  for (int py = 0; py < 8; ++py)
    for (int px = 0; px < 8; ++px) pattern->SetPixel(px, py, ((px / 4) ^ (py / 4)) ? clYellow : clGreen);
  c.Brush().SetBitmap(pattern);
  c.Rectangle(x, y, x + 80, y + 62);
  // Takes the bitmap off the brush before the label and the solid sample use it.
  c.Brush().SetBitmap(nullptr);
  Label(c, x, y + 64, "pattern");
  x += 95;
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clFuchsia);
  c.Rectangle(x, y, x + 80, y + 62);
  Label(c, x, y + 64, "solid");
}

void Fonts(TCanvas& c, int y) {
  Heading(c, y, "Fonts");
  y += 22;
  c.Brush().SetStyle(bsClear);
  c.Font().SetColor(clBlack);
  c.Font().SetOrientation(0);
  const struct {
    const char* face;
    TFontStyles style;
    const char* text;
  } rows[] = {{"Arial", {}, "Arial regular"},
              {"Arial", {fsBold}, "Arial bold"},
              {"Arial", {fsItalic}, "Arial italic"},
              {"Arial", {fsUnderline}, "Arial underline"},
              {"Arial", {fsStrikeOut}, "Arial strike-out"},
              {"Arial", {fsBold, fsItalic, fsUnderline}, "bold italic underline"},
              {"Courier New", {}, "Courier New"},
              {"Times New Roman", {}, "Times New Roman"},
              {"宋体", {}, "宋体 统计图组件"},
              {"宋体", {fsBold}, "黑体 Plotvane 统计图组件"}};
  int x = 10, yy = y;
  for (const auto& r : rows) {
    c.Font().SetName(r.face);
    c.Font().SetSize(12);
    c.Font().SetStyle(r.style);
    c.TextOut(x, yy, r.text);
    yy += 22;
    // Rows are 22 apart: the fifth sits at y + 88 and the next would be at y + 110, so it moves to
    // a new column 230 to the right. Ten rows make two columns of five.
    if (yy > y + 100) {
      yy = y;
      x += 230;
    }
  }
  // Extra character spacing.
  c.Font().SetName("Arial");
  c.Font().SetStyle({});
  auto& dc = c.Handle();
  for (int extra : {0, 2, 5}) {
    dc.SetTextCharacterExtra(extra);
    dc.TextOut(700, y + extra * 10, "spacing " + std::to_string(extra));
  }
  // The spacing stays on the device until it is changed, so it goes back to 0 for the text that
  // follows.
  dc.SetTextCharacterExtra(0);
}

void Angles(TCanvas& c, int y) {
  Heading(c, y, "Text at angles (escapement), alignment at the red points");
  y += 20;
  const int cx = 230, cy = y + 160;
  c.Brush().SetStyle(bsClear);
  c.Font().SetName("Arial");
  c.Font().SetSize(11);
  c.Font().SetStyle({});
  for (int a = 0; a < 360; a += 45) {
    // Orientation counts in tenths of a degree, so 45 becomes 450. The right angles come out black
    // and the diagonals green.
    c.Font().SetOrientation(a * 10);
    c.Font().SetColor(a % 90 ? clGreen : clBlack);
    c.TextOut(cx, cy, "  Plotvane 统计图组件");
  }
  c.Pixel(cx, cy);
  c.Brush().SetColor(clRed);
  c.Brush().SetStyle(bsSolid);
  c.Pen().SetStyle(psClear);
  c.Ellipse(cx - 3, cy - 3, cx + 4, cy + 4);
  c.Pen().SetStyle(psSolid);
  // Alignments.
  auto& dc = c.Handle();
  c.Font().SetOrientation(0);
  c.Font().SetColor(clBlack);
  const struct {
    unsigned flags;
    const char* text;
  } aligns[] = {{gdi::TextAlign::Left | gdi::TextAlign::Top, "left top"},
                {gdi::TextAlign::Center | gdi::TextAlign::Baseline, "centre baseline"},
                {gdi::TextAlign::Right | gdi::TextAlign::Bottom, "right bottom"}};
  int yy = y + 40;
  for (const auto& al : aligns) {
    c.Brush().SetStyle(bsClear);
    auto& d = c.Handle();
    d.SetBkMode(gdi::BackgroundMode::Transparent);
    d.SetTextAlign(al.flags);
    d.TextOut(600, yy, al.text);
    // Back to 0, which in GDI means left and top, because the other texts are placed by their top
    // left corner.
    d.SetTextAlign(0);
    // The right and bottom edges are exclusive, so 598 to 603 covers pixels 598 to 602, with the
    // alignment point 600 in the middle.
    d.FillSolidRect(TRect{598, yy - 2, 603, yy + 3}, clRed);
    yy += 50;
  }
  (void)dc;
  // Rotated opaque text.
  c.Font().SetOrientation(300);
  auto& d = c.Handle();
  d.SetBkMode(gdi::BackgroundMode::Opaque);
  d.SetBkColor(clYellow);
  d.TextOut(650, y + 250, "opaque 30°");
  d.SetBkMode(gdi::BackgroundMode::Transparent);
  c.Font().SetOrientation(0);
}

void ClipsAndBlends(TCanvas& c, int y) {
  Heading(c, y, "Clip regions (exclusive-or), text path as clip, constant-alpha blend, check glyphs");
  y += 20;
  auto& dc = c.Handle();
  const gdi::Region box = gdi::Region::FromRect(TRect{10, y, 110, y + 80});
  const gdi::Region ellipse = gdi::Region::FromEllipse(TRect{60, y + 10, 170, y + 90});
  dc.SelectClipRgn(&box);
  // Keeps the points that lie in just one of the shapes: (20, y + 40) is in the box alone and is
  // painted, (85, y + 45) is in both and stays blank.
  dc.ExtSelectClipRgn(&ellipse, gdi::RegionCombine::Xor);
  gdi::LogBrush hatch;
  hatch.Kind = gdi::BrushKind::Hatched;
  hatch.Hatch = gdi::HatchStyle::DiagCross;
  hatch.Color = clPurple;
  dc.SetBkMode(gdi::BackgroundMode::Opaque);
  dc.SetBkColor(TColor{0xE0E0FF});
  dc.FillRect(TRect{0, y, 200, y + 100}, hatch);
  dc.SelectClipRgn(nullptr);

  // Text outline as a clip, filled with stripes.
  c.Font().SetName("Arial");
  c.Font().SetSize(36);
  c.Font().SetStyle({fsBold});
  c.Font().SetOrientation(0);
  auto& d = c.Handle();
  // Transparent mode keeps the text's background box out of the path, so the letter outlines alone
  // become the clip.
  d.SetBkMode(gdi::BackgroundMode::Transparent);
  d.BeginPath();
  d.TextOut(200, y + 10, "Clip");
  d.EndPath();
  d.SelectClipPath(gdi::RegionCombine::Copy);
  // Stripes two pixels high: i = 0, 4, 8 are blue and i = 2, 6, 10 are red, down to y + 70.
  for (int i = 0; i < 60; i += 2) d.FillSolidRect(TRect{200, y + 10 + i, 330, y + 12 + i}, i % 4 ? clRed : clBlue);
  d.SelectClipRgn(nullptr);

  // Blend: a red square at 50 % over the hatch.
  TBitmap red(60, 60);
  red.Fill(clRed);
  for (int k : {64, 128, 192}) {
    // 64, 128 and 192 give x = 340, 410 and 480. The red square begins 10 below the top of a blue
    // band 30 high, so 20 of its rows blend with blue and 40 with the page.
    const int x = 340 + (k / 64 - 1) * 70;
    d.FillSolidRect(TRect{x, y, x + 60, y + 30}, clBlue);
    d.AlphaBlend(TRect{x, y + 10, x + 60, y + 70}, red, TRect{0, 0, 60, 60}, static_cast<std::uint8_t>(k));
    Label(c, x, y + 72, "alpha " + std::to_string(k));
  }

  // Check glyphs.
  int x = 580;
  for (unsigned state : {gdi::FrameControlState::ButtonCheck,
                         gdi::FrameControlState::ButtonCheck | gdi::FrameControlState::Checked,
                         gdi::FrameControlState::ButtonRadio,
                         gdi::FrameControlState::ButtonRadio | gdi::FrameControlState::Checked}) {
    gdi::DrawFrameControl(c.Handle(), TRect{x, y + 10, x + 13, y + 23}, gdi::FrameControlType::Button, state);
    // The same glyph again at twice the size, 26 pixels against 13, to show how it scales.
    gdi::DrawFrameControl(c.Handle(), TRect{x, y + 35, x + 26, y + 61}, gdi::FrameControlType::Button, state);
    x += 40;
  }
  Label(c, 580, y + 72, "check boxes and radio buttons");
}

}  // namespace

// The folder is the first argument or "out", and is created with its parents if missing. An
// exception from making it, drawing or saving is printed and gives status 1.
int main(int argc, char** argv) {
  try {
    const std::string dir = argc > 1 ? argv[1] : "out";
    std::filesystem::create_directories(dir);
    TBitmap bitmap(900, 930);
    bitmap.Fill(clWhite);
    TCanvas& c = bitmap.Canvas();
    // Each section starts clear of the labels under the one before.
    Primitives(c, 5);
    Pens(c, 112);
    Brushes(c, 232);
    Fonts(c, 345);
    Angles(c, 480);
    ClipsAndBlends(c, 820);
    const std::string file = dir + "/device.bmp";
    bitmap.SaveToFile(file);
    std::printf("%s\n", file.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pv-sample-device: %s\n", e.what());
    return 1;
  }
}
