/*
 * Turns chart pens, brushes, fonts and clips into settings of the target canvas and its device
 * context, and holds the geometry that needs no particular device. AttachCanvas decides whose pen,
 * brush and font objects the Apply methods change: the attached canvas's, or the own ones when
 * detached. ApplyFont also records the font whose shadow enlarges later text extents, so it comes
 * before measuring. Clips form a stack that ApplyClipRegion pushes and RestoreCanvasClip pops. The
 * 3D helpers build on the virtual ProjectPoint and on a nesting count around suspended rotation.
 */
#include "canvas/canvas_contract.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "canvas/blend.h"
#include "canvas/chart_pen.h"
#include "canvas/colors.h"
#include "canvas/default_font.h"
#include "canvas/dez_font.h"
#include "canvas/geometry.h"
#include "canvas/shadow.h"
#include "platform/base/rounding.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"

namespace plotvane {

namespace gdi = platform::gdi;

namespace {

// Shared by every canvas in the process; atomic, so one thread may install a drawer while others
// draw.
std::atomic<THtmlTextDrawer> gHtmlTextDrawer{nullptr};

// std::abs of the smallest int is undefined because its positive value does not fit, so that one
// input saturates to the largest int.
int SafeAbs(int v) { return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(v); }

gdi::PenLineStyle DeviceLineStyle(TPenStyle style) {
  switch (style) {
    case psSolid: return gdi::PenLineStyle::Solid;
    case psDash: return gdi::PenLineStyle::Dash;
    case psDot: return gdi::PenLineStyle::Dot;
    case psDashDot: return gdi::PenLineStyle::DashDot;
    case psDashDotDot: return gdi::PenLineStyle::DashDotDot;
    case psClear: return gdi::PenLineStyle::Null;
    case psInsideFrame: return gdi::PenLineStyle::InsideFrame;
  }
  // Reached only by a value outside the enumeration, which draws solid.
  return gdi::PenLineStyle::Solid;
}

}  // namespace

// A null Drawer uninstalls: FormattedTextOut then writes HTML texts with TextOut, tags included.
void SetHtmlTextDrawer(THtmlTextDrawer Drawer) { gHtmlTextDrawer.store(Drawer); }
THtmlTextDrawer HtmlTextDrawer() { return gHtmlTextDrawer.load(); }

TDezCanvas::TDezCanvas()
    : ownPen_(std::make_unique<TPen>()), ownBrush_(std::make_unique<TBrush>()), ownFont_(std::make_unique<TFont>()) {
  // The working pointers start on the own objects, so Pen(), Brush() and Font() are usable before
  // any AttachCanvas.
  pen_ = ownPen_.get();
  brush_ = ownBrush_.get();
  font_ = ownFont_.get();
}

TDezCanvas::~TDezCanvas() = default;

// ---------------------------------------------------------------- pens

void TDezCanvas::ApplyPenColor(const TPen& Pen, TColor Color) {
  // Replaced before any branch, so dotted, wide and plain pens all come out black in monochrome
  // mode.
  if (GetMonochrome()) Color = clBlack;
  TPen& canvasPen = *pen_;
  if (const auto* chart = dynamic_cast<const TChartPen*>(&Pen)) {
    if (!chart->Visible()) {
      canvasPen.SetStyle(psClear);
      // A device pen left from before would still draw.
      canvasPen.ClearHandle();
      return;
    }
    // Chart pens on a full-3D canvas skip the device pen and take the plain assignment at the end,
    // like pens that are no chart pens.
    if (kGeometricPens && !RendersFull3D()) {
      if (chart->SmallDots()) {
        // Width, style and end style play no part: one-pixel dots in Color.
        canvasPen.SetColor(Color);
        canvasPen.SetStyle(psSolid);
        canvasPen.SetWidth(1);
        canvasPen.SetMode(chart->Mode());
        gdi::ExtPen dotted;
        dotted.Color = ColorToRGB(Color);
        dotted.Width = 1;
        // Without extra space a cosmetic pen sets every other pixel, which needs no dash pattern.
        if (chart->SmallSpace() <= 0) {
          dotted.Geometric = false;
          dotted.Style = gdi::PenLineStyle::Alternate;
        } else {
          // A dash of length 0 with round ends is one dot; the gap is
          // SmallSpace + 1 pixels.
          dotted.Geometric = true;
          dotted.Style = gdi::PenLineStyle::User;
          dotted.EndCap = gdi::PenEndCap::Round;
          dotted.Join = gdi::PenJoin::Round;
          // The pattern is dash length, then gap: SmallSpace 2 gives {0, 3}, a dot of no length
          // followed by a gap of 3.
          dotted.UserStyle = {0u, static_cast<std::uint32_t>(chart->SmallSpace()) + 1u};
        }
        canvasPen.SetHandle(dotted);
      } else if (chart->Width() < 2) {
        // Below 2 pixels caps and joins would not show, so the ordinary pen attributes are enough
        // and no extended pen is built.
        canvasPen.Assign(*chart);
        if (canvasPen.Color() != Color) canvasPen.SetColor(Color);
      } else {
        canvasPen.Assign(*chart);
        canvasPen.SetColor(Color);
        gdi::ExtPen wide;
        wide.Geometric = true;
        wide.Color = ColorToRGB(Color);
        wide.Width = chart->Width();
        wide.Style = DeviceLineStyle(chart->Style());
        // Each end style fixes the join as well, so corners match the line ends: round with round,
        // square with bevel, flat with miter.
        switch (chart->EndStyle()) {
          case esRound:
            wide.EndCap = gdi::PenEndCap::Round;
            wide.Join = gdi::PenJoin::Round;
            break;
          case esSquare:
            wide.EndCap = gdi::PenEndCap::Square;
            wide.Join = gdi::PenJoin::Bevel;
            break;
          case esFlat:
            wide.EndCap = gdi::PenEndCap::Flat;
            wide.Join = gdi::PenJoin::Miter;
            break;
        }
        canvasPen.SetHandle(wide);
      }
      return;
    }
  }
  // Assign brings Pen's own colour along, so the requested colour has to be set after it.
  canvasPen.Assign(Pen);
  canvasPen.SetColor(Color);
}

void TDezCanvas::ApplyPen(const TPen& Pen) { ApplyPenColor(Pen, Pen.Color()); }

// ---------------------------------------------------------------- brushes

void TDezCanvas::ApplyBrush(const TChartBrush& Brush, TColor Color) {
  // The brush's own colour becomes the background, seen between the lines of a hatch, while Color
  // paints the lines or the solid area.
  ApplyBrushColor(Brush, Color, Brush.Color());
}

void TDezCanvas::ApplyBrushColor(const TChartBrush& Brush, TColor ForeColor, TColor BackColor) {
  // Only the foreground is forced to white in monochrome mode; BackColor is used as passed.
  if (GetMonochrome()) ForeColor = clWhite;
  TBrush& canvasBrush = *brush_;
  // A picture pattern takes precedence over the brush style. It leaves the style at bsClear, which
  // later sends ApplyDarkBrush to the background colour.
  if (auto pattern = Brush.ImageBitmap()) {
    canvasBrush.SetBitmap(std::move(pattern));
    canvasBrush.SetStyle(bsClear);
    // The set pixels of a one-bit pattern take the text colour.
    if (gdi::DeviceContext* dc = GetHandle()) dc->SetTextColor(ColorToRGB(ForeColor));
    SetBackgroundMode(cbmOpaque);
    SetBackgroundColor(BackColor);
    return;
  }
  // A pattern left by an earlier call has to go first, or it would fill in place of the colour and
  // style set below.
  if (canvasBrush.Bitmap()) canvasBrush.SetBitmap(nullptr);
  if (canvasBrush.Color() != ForeColor) canvasBrush.SetColor(ForeColor);
  if (canvasBrush.Style() != Brush.Style()) canvasBrush.SetStyle(Brush.Style());
  // clNone means that the gaps of a hatch show what lies beneath; any other value paints them.
  if (BackColor == clNone) {
    SetBackgroundMode(cbmTransparent);
  } else {
    SetBackgroundMode(cbmOpaque);
    SetBackgroundColor(BackColor);
  }
}

void TDezCanvas::ApplyDarkBrush(TColor Color, int Amount) {
  const TColor c = DarkenColor(Color, Amount);
  // Works on the brush as last applied, so it belongs after ApplyBrush. With a hatch or pattern
  // the foreground keeps its colour and only the background darkens.
  if (brush_->Style() == bsSolid) {
    brush_->SetColor(c);
  } else {
    SetBackgroundColor(c);
  }
}

// ---------------------------------------------------------------- fonts

void TDezCanvas::ApplyFont(TDezFont& Font) {
  // Points mean the same on every device here (96 pixels per inch), so the
  // font's resolution needs no adjustment.
  font_->Assign(Font);
  // Scales the copy just assigned, never Font itself, so repeated calls do not compound the zoom:
  // size 10 at zoom 150 gives 15 each time.
  if (fontZoom_ != 100) font_->SetSize(Round(font_->Size() * fontZoom_ * 0.01));
  if (GetMonochrome()) font_->SetColor(clBlack);
  // Character spacing is a setting of the device context and not of the font object, so it is
  // carried over separately, and skipped when detached.
  if (gdi::DeviceContext* dc = GetHandle()) {
    if (dc->TextCharacterExtra() != Font.InterCharSize()) dc->SetTextCharacterExtra(Font.InterCharSize());
  }
  currentFont_ = &Font;
  // The life token is what makes the raw pointer usable: once the font is destroyed the token
  // expires and CurrentFont() returns null.
  currentFontLife_ = Font.LifeToken();
  Font.SetLastCanvas(this);
}

int TDezCanvas::ShadowExtraWidth() const {
  const TDezFont* font = CurrentFont();
  if (!font) return 0;
  const TDezShadow* shadow = font->ShadowIfAny();
  // The absolute value counts because a shadow cast to the left widens the text as much as one
  // cast to the right.
  return shadow ? SafeAbs(shadow->HorizSize()) : 0;
}

int TDezCanvas::ShadowExtraHeight() const {
  const TDezFont* font = CurrentFont();
  if (!font) return 0;
  const TDezShadow* shadow = font->ShadowIfAny();
  return shadow ? SafeAbs(shadow->VertSize()) : 0;
}

int TDezCanvas::TextWidth(const std::string& Text) {
  const int w = target_ ? target_->TextWidth(Text) : 0;
  // Added in 64 bits and capped, since a huge shadow size plus the text width could overflow an
  // int. Detached, the result is the shadow's part alone.
  return static_cast<int>(std::min<long long>(std::numeric_limits<int>::max(),
                                              static_cast<long long>(w) + ShadowExtraWidth()));
}

int TDezCanvas::TextHeight(const std::string& Text) {
  const int h = target_ ? target_->TextHeight(Text) : 0;
  return static_cast<int>(std::min<long long>(std::numeric_limits<int>::max(),
                                              static_cast<long long>(h) + ShadowExtraHeight()));
}

void TDezCanvas::FormattedTextOut(int X, int Y, const std::string& Text, bool Html) {
  // Read once, so the pointer tested is the pointer called even if another thread changes the
  // drawer in between.
  THtmlTextDrawer drawer = HtmlTextDrawer();
  if (Html && drawer) {
    drawer(*this, X, Y, Text);
  } else {
    TextOut(X, Y, Text);
  }
}

// ---------------------------------------------------------------- blending

std::unique_ptr<TDezBlend> TDezCanvas::BeginBlend(const TRect& Rect, int Transparency) {
  // The mask keeps 0 to 127 and wraps larger values instead of capping them: 200 becomes 72.
  transparency_ = Transparency & 0x7F;
  // The background is captured during construction, so this call has to precede the drawing that
  // is to look translucent.
  return std::make_unique<TDezBlend>(*this, Rect, transparency_);
}

// Takes ownership, so the captured bitmap is released on return.
void TDezCanvas::EndBlend(std::unique_ptr<TDezBlend> Blend) {
  // Each blend ends with the percent it was begun with, not with that of a
  // blend begun inside it.
  if (Blend) Blend->BlendBack(Blend->Transparency());
}

// ---------------------------------------------------------------- frames

void TDezCanvas::DrawFrame3D(TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  // The pen is changed even when Width is 0 or less; a caller that goes on drawing has to apply
  // its own pen again.
  pen_->SetWidth(1);
  pen_->SetStyle(psSolid);
  // A dotted or wide device pen from ApplyPenColor would otherwise still draw the bevel.
  pen_->ClearHandle();
  if (Width <= 0) return;
  // Bevels beyond half the rectangle only paint over the earlier ones, so a
  // huge width draws no more than that; coordinates are taken in 64 bits
  // and the shrunk rectangle saturates, so no width or rectangle overflows.
  const std::int64_t half =
      (std::max<std::int64_t>(std::int64_t{Rect.Right} - Rect.Left, std::int64_t{Rect.Bottom} - Rect.Top) + 1) / 2 + 1;
  // For a rectangle of 10 by 6, half is (10 + 1) / 2 + 1 = 6, so a Width of 1000 draws 6 bevels.
  // An inverted rectangle can make half negative, which draws none.
  const std::int64_t drawn = std::min<std::int64_t>(Width, std::max<std::int64_t>(half, 0));
  // Right and Bottom lie one past the rectangle, so the last pixels inside are one less.
  std::int64_t left = Rect.Left, top = Rect.Top, right = std::int64_t{Rect.Right} - 1,
               bottom = std::int64_t{Rect.Bottom} - 1;
  auto at = [](std::int64_t x, std::int64_t y) { return TPoint{ClampToInt(x), ClampToInt(y)}; };
  for (std::int64_t i = 0; i < drawn; ++i) {
    pen_->SetColor(TopColor);
    const TPoint topLine[3] = {at(left, bottom), at(left, top), at(right, top)};
    Polyline(topLine);
    pen_->SetColor(BottomColor);
    // Drawn second, so the two shared corners take BottomColor. Running on to left - 1 covers the
    // left corner even where a line leaves out its end point.
    const TPoint bottomLine[3] = {at(right, top), at(right, bottom), at(left - 1, bottom)};
    Polyline(bottomLine);
    ++left;
    ++top;
    --right;
    --bottom;
  }
  // Shrinks by the full Width, not by the bevels drawn: 0, 0, 10, 6 with Width 1000 becomes 1000,
  // 1000, -990, -994, so callers may get an inverted rectangle.
  Rect = TRect{ClampToInt(std::int64_t{Rect.Left} + Width), ClampToInt(std::int64_t{Rect.Top} + Width),
               ClampToInt(std::int64_t{Rect.Right} - Width), ClampToInt(std::int64_t{Rect.Bottom} - Width)};
}

// ---------------------------------------------------------------- clipping

void TDezCanvas::ApplyClipRegion(const gdi::Region& Region) {
  SavedClip saved;
  gdi::DeviceContext* dc = GetHandle();
  if (dc) saved.HadClip = dc->GetClipRgn(saved.Region);
  // A level is pushed even without a device context, so each clip still has its matching undo.
  savedClips_.push_back(std::move(saved));
  // Intersecting can only narrow the clip: a nested clip never shows pixels its outer one hides.
  if (dc) dc->ExtSelectClipRgn(&Region, gdi::RegionCombine::And);
}

void TDezCanvas::RestoreCanvasClip() {
  gdi::DeviceContext* dc = GetHandle();
  if (savedClips_.empty()) {
    // Nothing saved: as after a clip undone, the surface has no clip.
    if (dc) dc->SelectClipRgn(nullptr);
    return;
  }
  SavedClip saved = std::move(savedClips_.back());
  savedClips_.pop_back();
  // A null region removes the clip altogether, which differs from an empty region that hides
  // everything. After clips A and B, the first undo selects A again and the second leaves no clip.
  if (dc) dc->SelectClipRgn(saved.HadClip ? &saved.Region : nullptr);
}

void TDezCanvas::ClipToRoundRect(const TRect& Rect, int CornerSize) {
  ApplyClipRegion(gdi::Region::FromRoundRect(Rect, CornerSize, CornerSize));
}

void TDezCanvas::ClipToEllipse(const TRect& Rect, bool Exclusive) {
  const gdi::Region region = gdi::Region::FromEllipse(Rect);
  if (!Exclusive) {
    ApplyClipRegion(region);
    return;
  }
  // No level is pushed here, so a following RestoreCanvasClip goes back to the state before the
  // previous saved clip.
  if (gdi::DeviceContext* dc = GetHandle()) dc->ExtSelectClipRgn(&region, gdi::RegionCombine::Xor);
}

void TDezCanvas::ClipToPolygon(std::span<const TPoint> Points, int NumPoints) {
  // A negative count becomes 0 and one beyond the array is cut: 10 with 4 points uses 4.
  const std::size_t n = NumPoints <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(NumPoints), Points.size());
  gdi::DeviceContext* dc = GetHandle();
  if (!dc) {
    // The empty region is never selected without a device; the call only keeps the undo levels
    // paired.
    ApplyClipRegion(gdi::Region());
    return;
  }
  // Only the pixels the clip in force leaves can show: a polygon reaching
  // far beyond the surface (a deep 3D box) is rasterised over those rows
  // alone.
  const TRect window = dc->GetClipBox();
  const std::span<const TPoint> polygon = Points.first(n);
  // The window is part of the key because the cached region covers only the rows and columns of
  // that window; the same polygon under a wider clip has to be built again.
  if (!(window == lastClipWindow_ && std::ranges::equal(polygon, lastClipPolygon_))) {
    lastClipRegion_ = gdi::Region::FromPolygon(polygon.data(), n, gdi::PolyFillMode::Alternate, window);
    lastClipPolygon_.assign(polygon.begin(), polygon.end());
    lastClipWindow_ = window;
  }
  ApplyClipRegion(lastClipRegion_);
}

// ---------------------------------------------------------------- attach / reset

void TDezCanvas::AttachCanvas(TCanvas* Canvas) {
  // Clip undo levels belong to the surface they were taken on.
  if (Canvas != target_) savedClips_.clear();
  // The canvas is not owned and its pen, brush and font are used in place, so another AttachCanvas
  // call has to come before it is destroyed. Settings are not copied between the two sets.
  target_ = Canvas;
  if (Canvas) {
    pen_ = &Canvas->Pen();
    brush_ = &Canvas->Brush();
    font_ = &Canvas->Font();
  } else {
    pen_ = ownPen_.get();
    brush_ = ownBrush_.get();
    font_ = ownFont_.get();
  }
}

void TDezCanvas::ResetToDefaults() {
  pen_->SetColor(clBlack);
  pen_->SetWidth(1);
  pen_->SetStyle(psSolid);
  pen_->ClearHandle();
  if (brush_->Bitmap()) brush_->SetBitmap(nullptr);
  brush_->SetColor(clWhite);
  brush_->SetStyle(bsSolid);
  font_->SetColor(clBlack);
  font_->SetStyle(TFontStyles{});
  font_->SetCharset(1);
  font_->SetName(DefaultFontName());
  font_->SetSize(DefaultFontSize());
  transparency_ = 0;
  // Dropping the current font also takes its shadow size out of TextWidth and TextHeight until the
  // next ApplyFont.
  currentFont_ = nullptr;
  currentFontLife_.reset();
  // These setters are pure virtual in this class, so ResetToDefaults must not be called from its
  // constructor. Font zoom, bounds and saved clips are left alone.
  SetBackgroundColor(clWhite);
  SetBackgroundMode(cbmTransparent);
  SetTextAlign(ta_Left);
}

// ---------------------------------------------------------------- convex hull

namespace {

// Hoare partition around the middle key, equal keys swapped; recursing on
// the smaller side keeps the depth logarithmic.
void SortByKey(std::vector<TPoint>& points, std::vector<double>& keys, int l, int r) {
  while (l < r) {
    int i = l, j = r;
    // Copied by value, because the swaps below may move the middle element.
    const double x = keys[static_cast<std::size_t>(l + (r - l) / 2)];
    do {
      while (keys[static_cast<std::size_t>(i)] < x) ++i;
      while (x < keys[static_cast<std::size_t>(j)]) --j;
      // Swapping at i == j changes nothing but moves both indices on, which ends the loop.
      if (i <= j) {
        std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
        std::swap(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    // The larger side is handled by the next turn of the loop instead of a call, so even badly
    // ordered input cannot exhaust the stack.
    if (j - l < r - i) {
      if (l < j) SortByKey(points, keys, l, j);
      l = i;
    } else {
      if (i < r) SortByKey(points, keys, i, r);
      r = j;
    }
  }
}

}  // namespace

bool TDezCanvas::ConvexHull(std::vector<TPoint>& Points) {
  // Three points are taken as their own hull and keep their order, so here the pivot is not moved
  // to the end.
  if (Points.size() == 3) return true;
  if (Points.size() < 3) return false;
  // The pivot: smallest Y, the larger X among equal Y. Searched over all
  // points, so coordinates of any size take part.
  std::size_t pivotIndex = 0;
  for (std::size_t i = 1; i < Points.size(); ++i) {
    const TPoint& p = Points[i];
    const TPoint& q = Points[pivotIndex];
    if (p.Y < q.Y || (p.Y == q.Y && p.X > q.X)) pivotIndex = i;
  }
  const TPoint pivot = Points[pivotIndex];
  // The last point fills the pivot's place; the order does not matter before the sort.
  Points[pivotIndex] = Points.back();
  Points.pop_back();

  std::vector<double> keys(Points.size());
  for (std::size_t i = 0; i < Points.size(); ++i) {
    const double dx = static_cast<double>(pivot.X) - Points[i].X;
    const double dy = static_cast<double>(pivot.Y) - Points[i].Y;
    const double d = VectorLength(dx, dy);
    // The key is the cosine of the direction to the pivot, so ascending keys sweep from right to
    // left without any arc function. With the pivot at (10, 0), (13, 4) gives -3 / 5 = -0.6 and
    // comes before (7, 4) at 0.6. A duplicate of the pivot has length 0 and gets key 0 instead of
    // a division by zero.
    keys[i] = d == 0 ? 0.0 : dx / d;
  }
  SortByKey(Points, keys, 0, static_cast<int>(Points.size()) - 1);

  // Walk the fan: a point stays when the turn prev -> cur -> next keeps
  // the hull's orientation; a dropped point makes its predecessor be
  // tested again. The first and the last point are always kept.
  std::size_t i = 1;
  // The size test comes first because size() - 1 is unsigned and would wrap on an empty vector.
  while (Points.size() >= 2 && i < Points.size() - 1) {
    // Dropping point 1 steps back to 0, which has no predecessor to test with, so the walk resumes
    // at 1.
    if (i == 0) {
      i = 1;
      continue;
    }
    // Only a strictly negative product keeps the point, so one lying on the straight line between
    // its neighbours is dropped.
    if (CrossProduct(Points[i - 1], Points[i], Points[i + 1]) < 0) {
      ++i;
    } else {
      Points.erase(Points.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
    }
  }
  Points.push_back(pivot);
  return true;
}

// ---------------------------------------------------------------- TCanvas3D

void TCanvas3D::AssignSettings(const TCanvas3D& Other) { SetMonochrome(Other.GetMonochrome()); }

void TCanvas3D::BeginNoRotation() {
  // Tested before counting, so of two nested begins only the first suspends, and only the second
  // of the two ends resumes.
  if (noRotationDepth_ == 0) SuspendRotation();
  ++noRotationDepth_;
}

void TCanvas3D::EndNoRotation() {
  // An unmatched end is ignored, so the count never goes below 0 and a
  // later begin still suspends.
  if (noRotationDepth_ <= 0) return;
  --noRotationDepth_;
  if (noRotationDepth_ == 0) ResumeRotation();
}

TRect TCanvas3D::ProjectRect(const TRect& Rect, int Z) const {
  // Two corners suffice only while the projection keeps the sides upright; under rotation Left may
  // exceed Right, and ProjectRectBounds is the one that encloses the face.
  const TPoint a = ProjectPoint(Rect.Left, Rect.Top, Z);
  const TPoint b = ProjectPoint(Rect.Right, Rect.Bottom, Z);
  return TRect{a.X, a.Y, b.X, b.Y};
}

TFourPoints TCanvas3D::ProjectRectCorners(const TRect& Rect, int Z) const {
  // The corners go round the rectangle, so they can be handed to Plane3DPoints without crossing
  // edges.
  return TFourPoints{ProjectPoint(Rect.Left, Rect.Top, Z), ProjectPoint(Rect.Right, Rect.Top, Z),
                     ProjectPoint(Rect.Right, Rect.Bottom, Z), ProjectPoint(Rect.Left, Rect.Bottom, Z)};
}

TRect TCanvas3D::ProjectRectBounds(const TRect& Rect, int Z) const {
  // All four corners are needed, as rotation can make any of them the outermost.
  const TFourPoints corners = ProjectRectCorners(Rect, Z);
  return BoundsOfPoints(corners);
}

void TCanvas3D::DrawGraphic3D(const TRect& Rect, const TGraphic* Graphic, int Z) {
  // Without this every cell would get an outline. The pen stays clear afterwards, also on the
  // early returns, so callers apply their own pen again.
  Pen().SetStyle(psClear);
  if (!Graphic || Graphic->Empty()) return;
  const TBitmap* bitmap = dynamic_cast<const TBitmap*>(Graphic);
  std::unique_ptr<TBitmap> temporary;
  // Pixels can be read only from a bitmap, so other pictures are converted into a temporary that
  // lives until the method returns.
  if (!bitmap) {
    temporary = std::make_unique<TBitmap>();
    temporary->Assign(*Graphic);
    bitmap = temporary.get();
  }
  const int w = bitmap->Width(), h = bitmap->Height();
  if (w <= 0 || h <= 0) return;
  const double sx = (static_cast<double>(Rect.Right) - Rect.Left) / w;
  const double sy = (static_cast<double>(Rect.Bottom) - Rect.Top) / h;
  TBrush& brush = Brush();
  const TColor oldColor = brush.Color();
  const TBrushStyle oldStyle = brush.Style();
  const auto oldPattern = brush.Bitmap();
  // A pattern would fill the cells in place of their colours; it is kept in oldPattern and put
  // back at the end.
  if (oldPattern) brush.SetBitmap(nullptr);
  brush.SetStyle(bsSolid);
  for (int r = 0; r < h; ++r) {
    // Both edges are computed from the index rather than by adding steps, so the end of one cell
    // is exactly the start of the next. Three pixels over a length of 10 have edges 0, 3, 7 and
    // 10, with no gap or overlap.
    const int top = Rect.Top + Round(r * sy), bottom = Rect.Top + Round((r + 1) * sy);
    const TBitmapPixel* row = bitmap->ScanLine(r);
    for (int c = 0; c < w; ++c) {
      const int left = Rect.Left + Round(c * sx), right = Rect.Left + Round((c + 1) * sx);
      brush.SetColor(RGBColor(row[c].R, row[c].G, row[c].B));
      const TPoint cell[4] = {ProjectPoint(left, top, Z), ProjectPoint(right, top, Z),
                              ProjectPoint(right, bottom, Z), ProjectPoint(left, bottom, Z)};
      // Each pixel costs four projections and a polygon, so the work grows with the picture's own
      // size, not with Rect.
      Polygon(cell);
    }
  }
  brush.SetColor(oldColor);
  brush.SetStyle(oldStyle);
  if (oldPattern) brush.SetBitmap(oldPattern);
}

}  // namespace plotvane
