/*
 * Paints a chart panel's background and zoom rectangle and owns the gradient, back image and zoom
 * settings they use. PaintBackground works from back to front: shadow, fill, back image, then
 * border and bevels, the later layers in the rectangle the shadow leaves over. DrawBackImage
 * places the picture by mode and hands tiling to TileBackImage. Gradient and back image exist only
 * once asked for, so painting and queries test the pointers instead of calling the getters, which
 * would create them.
 */
#include "engine/panel/panel_extended.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "canvas/colors.h"
#include "engine/panel/draw_guards.h"
#include "platform/base/rounding.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace plotvane {

namespace {

// Above this many tiles a small picture is first repeated into one larger
// tile: the same pixels with far fewer drawing calls.
constexpr std::int64_t kMaxTileDraws = 4096;
constexpr int kCombinedTileSide = 256;

}  // namespace

TCustomDezPanelExtended::TCustomDezPanelExtended(TComponent* Owner)
    : TCustomDezPanel(Owner), zoom_(std::make_unique<TDezZoom>()) {}

TCustomDezPanelExtended::~TCustomDezPanelExtended() = default;

// ---------------------------------------------------------------- parts

TDezGradient& TCustomDezPanelExtended::Gradient() {
  if (!gradient_) gradient_ = std::make_unique<TDezGradient>([this](TObject* Sender) { PartChanged(Sender); });
  return *gradient_;
}

void TCustomDezPanelExtended::SetGradient(const TCustomDezGradient* Value) {
  if (!Value) {
    // Repaints only if there was a gradient to drop.
    if (gradient_) {
      gradient_.reset();
      Invalidate();
    }
    return;
  }
  Gradient().Assign(*Value);
  Invalidate();
}

TBackImage& TCustomDezPanelExtended::BackImage() {
  if (!backImage_) backImage_ = std::make_unique<TBackImage>([this](TObject* Sender) { PartChanged(Sender); });
  return *backImage_;
}

void TCustomDezPanelExtended::SetBackImage(const TBackImage* Value) {
  if (!Value) {
    if (backImage_) {
      backImage_.reset();
      Invalidate();
    }
    return;
  }
  BackImage().Assign(*Value);
}

bool TCustomDezPanelExtended::BackImageInside() const {
  return backImage_ && backImage_->Graphic() && backImage_->Inside();
}

bool TCustomDezPanelExtended::BackImageTransp() const {
  return backImage_ && backImage_->Graphic() && backImage_->Graphic()->Transparent();
}

void TCustomDezPanelExtended::SetBackImageTransp(bool Value) {
  if (backImage_ && backImage_->Graphic()) backImage_->Graphic()->SetTransparent(Value);
}

std::uintptr_t TCustomDezPanelExtended::GetPalette() const { return 0; }

void TCustomDezPanelExtended::UndoZoom() {
  if (OnUndoZoom) OnUndoZoom(this);
  Invalidate();
  // Cleared last, so Zoomed() still answers with the old state inside the OnUndoZoom handler.
  zoomed_ = false;
}

void TCustomDezPanelExtended::Assign(const TPersistent& Source) {
  if (const auto* p = dynamic_cast<const TCustomDezPanelExtended*>(&Source)) {
    if (p == this) return;
    // The source's pointers go in as they are, null included, so a part the source lacks is freed
    // here too.
    SetBackImage(p->backImage_.get());
    SetGradient(p->gradient_.get());
    allowPanning_ = p->allowPanning_;
    zoom_->Assign(*p->zoom_);
  }
  TCustomDezPanel::Assign(Source);
}

bool TCustomDezPanelExtended::ReadStoredProperty(std::string_view Name, const TStoredPropertyValue& Value) {
  if (Name == "AllowZoom") {
    // A value of another type is dropped, yet the name counts as handled and does not reach the
    // base class.
    if (const auto* b = std::get_if<bool>(&Value)) zoom_->SetAllow(*b);
    return true;
  }
  if (Name == "AnimatedZoom") {
    if (const auto* b = std::get_if<bool>(&Value)) zoom_->SetAnimated(*b);
    return true;
  }
  if (Name == "AnimatedZoomSteps") {
    if (const auto* i = std::get_if<int>(&Value)) zoom_->SetAnimatedSteps(*i);
    return true;
  }
  return TCustomDezPanel::ReadStoredProperty(Name, Value);
}

// ---------------------------------------------------------------- background

void TCustomDezPanelExtended::FillBackground(const TRect& Rect) {
  TCanvas3D& canvas = Canvas();
  // PaintBackground calls this with its own section still open, so these sections nest.
  TNoRotationSection section(canvas);
  if (gradient_ && gradient_->Visible()) {
    gradient_->Draw(canvas, Rect, 0);
  } else if (Color() != clNone) {
    TBrush& brush = canvas.Brush();
    // The brush is shared by all drawing on the canvas; a bitmap left in it must go before a plain
    // colour fill.
    if (brush.Bitmap()) brush.SetBitmap(nullptr);
    brush.SetColor(Color());
    brush.SetStyle(bsSolid);
    canvas.FillBackground(Rect);
  }
  section.Finish();
}

void TCustomDezPanelExtended::PaintBackground(const TRect& Rect) {
  TCanvas3D& canvas = Canvas();
  TNoRotationSection section(canvas);
  TRect R = Rect;
  TDezShadow& shadow = Shadow();
  if (shadow.GetSize() > 0) {
    TBrush& brush = canvas.Brush();
    if (brush.Bitmap()) brush.SetBitmap(nullptr);
    // The strip beside the shadow shows what lies behind the panel, hence the parent's colour if
    // there is a parent.
    brush.SetColor(Parent() ? Parent()->Color() : Color());
    brush.SetStyle(bsSolid);
    canvas.FillBackground(R);
    // Computed in 64 bits and clamped, so extreme coordinates cannot wrap. Shadow sizes of 4 and 4
    // turn 0, 0, 200, 100 into 0, 0, 196, 96.
    R.Right = ClampToInt(static_cast<std::int64_t>(R.Right) - shadow.HorizSize());
    R.Bottom = ClampToInt(static_cast<std::int64_t>(R.Bottom) - shadow.VertSize());
    shadow.DrawFlat(canvas, R);
  }
  FillBackground(R);
  if (backImage_ && backImage_->Graphic() && !backImage_->Inside()) DrawBackImage(R, 0);
  DrawBorderAndBevels(R);
  section.Finish();
}

TRect TCustomDezPanelExtended::ProjectBackRect(const TRect& Rect, int Z) const {
  TRect r = Canvas().ProjectRect(Rect, Z);
  if (!View3D()) ++r.Top;
  return r;
}

void TCustomDezPanelExtended::DrawBackImage(const TRect& Rect, int Z) {
  if (!backImage_) return;
  const TGraphic* graphic = backImage_->Graphic();
  if (!graphic) return;
  TCanvas3D& canvas = Canvas();
  TRect R = Rect;
  const bool orthogonal = OrthogonalView();
  const TDezBackImageMode mode = backImage_->Mode();

  // A stretched picture is fitted to the rectangle, so this mode returns before a clip is set up.
  if (mode == pbmStretch) {
    if (Z <= 0) {
      canvas.StretchDrawGraphic(R, graphic);
    } else if (orthogonal) {
      canvas.StretchDrawGraphic(ProjectBackRect(R, Z), graphic);
    } else {
      canvas.DrawGraphic3D(R, graphic, Z);
    }
    return;
  }

  TClipSection clip(canvas);
  const bool clipped = BackgroundClipAllowed();
  if (clipped) {
    if (Z == 0) {
      canvas.ClipToRect(R);
    } else {
      // At a depth the picture is displaced by the projection, so the clip covers the box over the
      // whole chart depth instead of the flat rectangle.
      canvas.ClipToBox(R, 0, TotalDepth3D());
    }
    clip.Clipped();
  }
  if (Z > 0 && orthogonal) R = ProjectBackRect(R, Z);
  // Measured after the projection above, because centring and tiling work in the projected
  // rectangle.
  const std::int64_t W = static_cast<std::int64_t>(R.Right) - R.Left;
  const std::int64_t H = static_cast<std::int64_t>(R.Bottom) - R.Top;
  const int gw = graphic->Width();
  const int gh = graphic->Height();

  if (mode == pbmTile) {
    TileBackImage(*graphic, R, Z, clipped);
  } else {
    // A custom or centred picture may leave part of the rectangle bare, so the background goes in
    // first.
    FillBackground(R);
    if (mode == pbmCustom) {
      const int left = ClampToInt(static_cast<std::int64_t>(R.Left) + backImage_->Left());
      const int top = ClampToInt(static_cast<std::int64_t>(R.Top) + backImage_->Top());
      R = TRect{left, top, ClampToInt(static_cast<std::int64_t>(left) + gw),
                ClampToInt(static_cast<std::int64_t>(top) + gh)};
    } else {
      // Half the excess of the picture over the rectangle, negative for a smaller picture. A
      // 60-pixel picture in 0..100 gives dx = -20 and so 20..80; a 140-pixel one gives dx = 20 and
      // -20..120.
      const std::int64_t dx = (gw - W) / 2;
      const std::int64_t dy = (gh - H) / 2;
      R = TRect{ClampToInt(R.Left - dx), ClampToInt(R.Top - dy), ClampToInt(R.Right + dx), ClampToInt(R.Bottom + dy)};
    }
    if (Z > 0 && !orthogonal) {
      canvas.DrawGraphic3D(R, graphic, Z);
    } else {
      canvas.DrawGraphic(R.Left, R.Top, graphic);
    }
  }
  clip.Finish();
}

void TCustomDezPanelExtended::TileBackImage(const TGraphic& Graphic, const TRect& R, int Z, bool Clipped) {
  const int gw = Graphic.Width();
  const int gh = Graphic.Height();
  // A zero size would divide by zero below and leave the drawing loops without a step.
  if (gw <= 0 || gh <= 0) return;
  const std::int64_t W = static_cast<std::int64_t>(R.Right) - R.Left;
  const std::int64_t H = static_cast<std::int64_t>(R.Bottom) - R.Top;
  if (W <= 0 || H <= 0) return;
  TCanvas3D& canvas = Canvas();
  const bool in3D = Z > 0 && !OrthogonalView();

  const TGraphic* tile = &Graphic;
  std::int64_t tw = gw, th = gh;
  std::unique_ptr<TBitmap> combined;
  // Rounded up to count a partly covered tile: 100 pixels with a 30-pixel picture give 129 / 30 =
  // 4 columns.
  const std::int64_t columns = (W + gw - 1) / gw;
  const std::int64_t rows = (H + gh - 1) / gh;
  // Only where the clip trims the larger tile exactly as it trims the
  // small ones, and only for opaque pictures.
  if (!in3D && Clipped && !Graphic.Transparent() && columns * rows > kMaxTileDraws) {
    // Enough copies to come near kCombinedTileSide, but no more than the area needs: a 10-pixel
    // picture with 200 columns gives min(200, 265 / 10) = 26 copies, a tile 260 pixels wide.
    const std::int64_t kx = std::min<std::int64_t>(columns, (kCombinedTileSide + gw - 1) / gw);
    const std::int64_t ky = std::min<std::int64_t>(rows, (kCombinedTileSide + gh - 1) / gh);
    if (kx * ky > 1) {
      const int cw = static_cast<int>(gw * kx);
      const int ch = static_cast<int>(gh * ky);
      combined = std::make_unique<TBitmap>(cw, ch);
      combined->Canvas().Draw(0, 0, Graphic);
      // Doubling copies: a handful of block copies whatever the count.
      for (int filled = gw; filled < cw;) {
        // For gw 10 and cw 260, filled runs 10, 20, 40, 80, 160, 260; min cuts the last copy to
        // the 100 pixels left. As part never exceeds filled, source and target do not overlap.
        const int part = std::min(filled, cw - filled);
        TBitmap::CopyBlock(*combined, filled, 0, *combined, TRect{0, 0, part, gh});
        filled += part;
      }
      // Needs the top row complete, since it copies blocks of the full width cw downward.
      for (int filled = gh; filled < ch;) {
        const int part = std::min(filled, ch - filled);
        TBitmap::CopyBlock(*combined, 0, filled, *combined, TRect{0, 0, cw, part});
        filled += part;
      }
      tile = combined.get();
      tw = gw * kx;
      th = gh * ky;
    }
  }
  for (std::int64_t row = 0; row < H; row += th) {
    for (std::int64_t column = 0; column < W; column += tw) {
      // column stays below W, so x stays below R.Right and fits an int; only the far corner needs
      // clamping.
      const int x = static_cast<int>(R.Left + column);
      const int y = static_cast<int>(R.Top + row);
      if (in3D) {
        canvas.DrawGraphic3D(TRect{x, y, ClampToInt(x + tw), ClampToInt(y + th)}, tile, Z);
      } else {
        canvas.DrawGraphic(x, y, tile);
      }
    }
  }
}

// ---------------------------------------------------------------- zoom

void TCustomDezPanelExtended::DrawZoomRectangle() {
  TCanvas3D& canvas = Canvas();
  const TColor back = ColorToRGB(GetBackgroundColor());
  // The complement of each channel: 0x102030 gives 0xEFDFCF.
  const TColor contrast = 0xFFFFFF - back;
  TDezZoom& zoom = Zoom();
  const TDezZoomBrush* brush = zoom.BrushIfAny();
  if (brush) {
    ApplyContrastBrush(brush->Color() ^ contrast, *brush, back);
  } else {
    canvas.Brush().SetStyle(bsClear);
  }
  // Unlike the brush, the pen is created here if missing, because the outline is drawn in either
  // case.
  TDezZoomPen& pen = zoom.Pen();
  canvas.ApplyPenColor(pen, pen.Color() ^ contrast);
  // Not-xor gives the complement of pen xor screen. Over the background the contrast cancels out
  // and the line shows in the pen's own colour: a white pen becomes the background colour, and
  // not-xor of that with itself is white. Drawing the same outline again restores the pixels.
  canvas.Pen().SetMode(pmNotXor);
  if (!brush || brush->Style() == bsClear) canvas.SetBackgroundMode(cbmTransparent);
  canvas.Rectangle(zoom.X0, zoom.Y0, zoom.X1, zoom.Y1);
}

}  // namespace plotvane
