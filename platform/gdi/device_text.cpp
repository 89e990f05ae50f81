// Device context: text output, extents and metrics. Text is laid out once
// per call; the same cached advances give the extent, the ink and the text
// path.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/device_context_impl.h"
#include "platform/gdi/text_layout.h"

namespace plotvane::platform::gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where the text's base line starts, for a reference point and the
// alignment flags, in a frame turned by angle.
struct Placement {
  double x = 0, y = 0;      // base-line origin
  double ux = 1, uy = 0;    // along the base line
  double vx = 0, vy = 1;    // from the base line down to the descent
};

// Turns the reference point into the base-line origin by stepping along both unit vectors. Pixel y
// grows downwards, hence uy = -s for a counter-clockwise turn: at 90 degrees u is (0, -1), so the
// text runs up, and v is (1, 0), so descents point right.
Placement Place(const TextLayout& layout, double refX, double refY, unsigned align, double angle) {
  Placement p;
  const double c = std::cos(angle), s = std::sin(angle);
  p.ux = c;
  p.uy = -s;
  p.vx = s;
  p.vy = c;
  double along = 0, down = 0;
  // Compare the masked value, not single bits: Center (6) contains the bit of Right (2), and
  // Baseline (24) that of Bottom (8).
  switch (align & TextAlign::HorizontalMask) {
    case TextAlign::Right: along = -layout.Width; break;
    case TextAlign::Center: along = -(layout.Width / 2); break;
    default: break;
  }
  // Upright, with reference y 100, ascent 12 and descent 3, the base line lands at 112 for top
  // alignment, 97 for Bottom and 100 for Baseline.
  switch (align & TextAlign::VerticalMask) {
    case TextAlign::Baseline: down = 0; break;
    case TextAlign::Bottom: down = -layout.Metrics.Descent; break;
    default: down = layout.Metrics.Ascent; break;
  }
  p.x = refX + along * p.ux + down * p.vx;
  p.y = refY + along * p.uy + down * p.vy;
  return p;
}

// The band from a to b below the base line (negative: above), along the
// whole text, as a closed figure.
PathData Band(const Placement& p, double width, double a, double b) {
  PathData f;
  auto pt = [&](double along, double down) {
    return PathPoint{p.x + along * p.ux + down * p.vx, p.y + along * p.uy + down * p.vy};
  };
  // The corners go round the perimeter, so the band stays a simple quadrilateral at any angle.
  const PathPoint q0 = pt(0, a), q1 = pt(width, a), q2 = pt(width, b), q3 = pt(0, b);
  f.MoveTo(q0.X, q0.Y);
  f.LineTo(q1.X, q1.Y);
  f.LineTo(q2.X, q2.Y);
  f.LineTo(q3.X, q3.Y);
  f.Close();
  return f;
}

// DrawTextLayout gets clip directly, while the bands go through d.raster and its own clip, so the
// caller must have set the same clip there.
void DrawText(DeviceContextImpl& d, int x, int y, const TextLayout& layout, const Region* clip) {
  const double angle = d.font.Escapement / 10.0 * kPi / 180.0;
  const bool updateCP = (d.textAlign & TextAlign::UpdateCP) != 0;
  // With UpdateCP the current position replaces x and y altogether.
  const double refX = updateCP ? d.position.X : x, refY = updateCP ? d.position.Y : y;
  const Placement p = Place(layout, refX, refY, d.textAlign, angle);
  const FontMetrics& m = layout.Metrics;

  if (d.Recording()) {
    d.path.Append(TextLayoutPath(layout, p.x, p.y, angle));
    // Makes the next recorded segment start its own figure instead of continuing the last glyph
    // outline.
    d.figureBroken = true;
  } else {
    Paint text;
    text.Color = d.textColor;
    // The background has to come before the glyphs, or it would cover them. All fills here use
    // CopyPen, whatever raster operation is selected.
    if (d.bkMode == BackgroundMode::Opaque) {
      Paint back;
      back.Color = d.bkColor;
      d.raster.Fill(Band(p, layout.Width, -m.Ascent, m.Descent), FillRule::Winding, back, RasterOp::CopyPen);
    }
    DrawTextLayout(*d.target, clip, layout, p.x, p.y, angle, d.textColor);
    if (d.font.Underline) {
      const double top = m.UnderlinePosition - m.UnderlineThickness / 2;
      d.raster.Fill(Band(p, layout.Width, top, top + m.UnderlineThickness), FillRule::Winding, text,
                    RasterOp::CopyPen);
    }
    if (d.font.StrikeOut) {
      const double top = -m.StrikeOutPosition;
      d.raster.Fill(Band(p, layout.Width, top, top + m.StrikeOutThickness), FillRule::Winding, text,
                    RasterOp::CopyPen);
    }
  }
  // Runs while recording too. From X 100 a text 40 wide moves the position to 140 when
  // left-aligned and to 60 when right-aligned; centred text leaves it. The sum is made in long
  // long and clamped, so it cannot wrap.
  if (updateCP) {
    const unsigned h = d.textAlign & TextAlign::HorizontalMask;
    long long x2 = d.position.X;
    if (h == TextAlign::Left) x2 += layout.Width;
    else if (h == TextAlign::Right) x2 -= layout.Width;
    d.position.X = static_cast<int>(std::clamp<long long>(x2, INT32_MIN, INT32_MAX));
  }
}

}  // namespace

void DeviceContext::TextOut(int x, int y, std::string_view text) { ExtTextOut(x, y, 0, nullptr, text); }

void DeviceContext::ExtTextOut(int x, int y, unsigned options, const TRect* rect, std::string_view text) {
  DeviceContextImpl& d = *impl_;
  if (rect && (options & TextOutOption::Opaque) && !d.Recording()) {
    Paint back;
    back.Color = d.bkColor;
    d.raster.FillRect(*rect, back, RasterOp::CopyPen);
  }
  // Comes after the opaque fill, so an empty string still paints the rectangle; it leaves the
  // current position alone.
  if (text.empty()) return;
  const TextLayout layout = LayoutText(d.font, text, d.charExtra);
  if (rect && (options & TextOutOption::Clipped) && !d.Recording()) {
    // The rectangle narrows the clip for this text only.
    const Region box = Region::FromRect(*rect);
    const Region clip = d.clip ? Region::Combine(*d.clip, box, RegionCombine::And) : box;
    d.raster.SetClip(&clip);
    DrawText(d, x, y, layout, &clip);
    // Puts the context's own clip back before the local region goes out of scope; without it later
    // drawing would stay confined to the box.
    d.ApplyClip();
    return;
  }
  DrawText(d, x, y, layout, d.clip ? &*d.clip : nullptr);
}

// The height comes from the font alone, so empty text still reports a full line height.
TSize DeviceContext::GetTextExtent(std::string_view text) const {
  const FontMetrics m = GetFontMetrics(impl_->font);
  return TSize{MeasureText(impl_->font, text, impl_->charExtra), m.Ascent + m.Descent};
}

TextMetrics DeviceContext::GetTextMetrics() const {
  const FontMetrics m = GetFontMetrics(impl_->font);
  TextMetrics t;
  t.Ascent = m.Ascent;
  t.Descent = m.Descent;
  t.Height = m.Ascent + m.Descent;
  // Ascent 12, descent 3 and em height 13 give 2; an em height above the cell height gives 0, not
  // a negative value.
  t.InternalLeading = std::max(0, t.Height - m.EmHeight);
  t.ExternalLeading = 0;
  t.AveCharWidth = m.AveCharWidth;
  t.MaxCharWidth = m.MaxCharWidth;
  return t;
}

}  // namespace plotvane::platform::gdi
