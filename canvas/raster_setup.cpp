// TDezCanvas3D: state, start and end of a chart, the off-screen buffer, the
// projection and its inverse, and clipping.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "canvas/colors.h"
#include "canvas/raster_canvas.h"
#include "canvas/view3d_options.h"
#include "platform/base/rounding.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"

namespace plotvane {

namespace gdi = platform::gdi;

TDezCanvas3D::TDezCanvas3D() { SetFontZoom(100); }

TDezCanvas3D::~TDezCanvas3D() {
  // The base keeps references into the bitmap's canvas; drop them first.
  if (bitmap_ && bitmap_->HasCanvas() && TargetCanvas() == &bitmap_->Canvas()) AttachCanvas(nullptr);
}

// ---------------------------------------------------------------- device state

gdi::DeviceContext* TDezCanvas3D::GetHandle() const {
  TCanvas* canvas = TargetCanvas();
  return canvas ? &canvas->Handle() : nullptr;
}

TColor TDezCanvas3D::GetBackgroundColor() const {
  if (gdi::DeviceContext* dc = GetHandle()) return dc->BkColor();
  return backgroundColor_;
}

void TDezCanvas3D::SetBackgroundColor(TColor Color) {
  backgroundColor_ = ColorToRGB(Color);
  if (gdi::DeviceContext* dc = GetHandle()) dc->SetBkColor(backgroundColor_);
}

int TDezCanvas3D::GetBackgroundMode() const {
  if (gdi::DeviceContext* dc = GetHandle()) return static_cast<int>(dc->BkMode());
  return backgroundMode_;
}

void TDezCanvas3D::SetBackgroundMode(int Mode) {
  backgroundMode_ = Mode == cbmOpaque ? cbmOpaque : cbmTransparent;
  if (gdi::DeviceContext* dc = GetHandle()) {
    dc->SetBkMode(backgroundMode_ == cbmOpaque ? gdi::BackgroundMode::Opaque : gdi::BackgroundMode::Transparent);
  }
}

int TDezCanvas3D::GetTextAlign() const {
  if (gdi::DeviceContext* dc = GetHandle()) return static_cast<int>(dc->GetTextAlign());
  return textAlign_;
}

void TDezCanvas3D::SetTextAlign(int Flags) {
  // Only the alignment bits (horizontal part, bottom or baseline, update
  // of the current position) mean anything to the device.
  textAlign_ = Flags & 0x1F;
  if (gdi::DeviceContext* dc = GetHandle()) dc->SetTextAlign(static_cast<unsigned>(textAlign_));
}

TColor TDezCanvas3D::GetPixel(int X, int Y) const {
  if (gdi::DeviceContext* dc = GetHandle()) return dc->GetPixel(X, Y);
  return gdi::ClrInvalid;
}

void TDezCanvas3D::SetPixel(int X, int Y, TColor Color) {
  if (gdi::DeviceContext* dc = GetHandle()) dc->SetPixel(X, Y, ColorToRGB(Color));
}

void TDezCanvas3D::SetMonochrome(bool Value) {
  if (Value == monochrome_) return;
  monochrome_ = Value;
  dirty_ = true;
  if (TView3DOptions* options = View3DOptions()) options->InvalidateParent();
}

// ---------------------------------------------------------------- buffer

void TDezCanvas3D::SetBuffered(bool Value) {
  if (Value == buffered_) return;
  buffered_ = Value;
  if (!bitmap_) return;
  if (!Value) {
    ReleaseBuffer();
    dirty_ = true;
  } else {
    AttachCanvas(&bitmap_->Canvas());
  }
}

void TDezCanvas3D::ReleaseBuffer() {
  if (!bitmap_) return;
  // Never leave the canvas drawing on a freed bitmap.
  if (bitmap_->HasCanvas() && TargetCanvas() == &bitmap_->Canvas()) AttachCanvas(nullptr);
  bitmap_.reset();
}

void TDezCanvas3D::CopyBufferTo(int X, int Y, TCanvas* Canvas) {
  if (!bitmap_ || !Canvas || bitmap_->Empty()) return;
  if (&Canvas->Bitmap() == bitmap_.get()) return;  // already there
  Canvas->Handle().BitBlt(X, Y, bitmap_->Width(), bitmap_->Height(), *bitmap_, 0, 0);
}

bool TDezCanvas3D::RepaintFromBuffer() {
  if (dirty_ || !bitmap_) return false;
  CopyBufferTo(0, 0, TargetCanvas());
  return true;
}

// ---------------------------------------------------------------- start and end of a chart

TRect TDezCanvas3D::BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                              const TRect& Rect) {
  (void)PanelColor;  // the raster canvas paints no panel of its own
  SetBounds(Rect);
  SetView3DOptions(Options);
  if (Options) SetFontZoom(Options->FontZoom());
  projection_.Begin(Options, Is3D);
  SetOrthogonal(projection_.Orthogonal());
  if (Is3D && Options) zoomText_ = Options->ZoomText();

  TCanvas* target = Canvas;
  TRect result = Rect;
  if (buffered_) {
    const std::int64_t w = std::max<std::int64_t>(0, static_cast<std::int64_t>(Rect.Right) - Rect.Left);
    const std::int64_t h = std::max<std::int64_t>(0, static_cast<std::int64_t>(Rect.Bottom) - Rect.Top);
    if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
    // Too large a picture fails here with the bitmap's own error.
    bitmap_->SetSize(static_cast<int>(std::min<std::int64_t>(w, INT32_MAX)),
                     static_cast<int>(std::min<std::int64_t>(h, INT32_MAX)));
    TCanvas& canvas = bitmap_->Canvas();
    canvas.OnChange = nullptr;
    target = &canvas;
    result = TRect{0, 0, bitmap_->Width(), bitmap_->Height()};
  }
  AttachCanvas(target);
  // A chart starts unclipped on our own bitmap, and with no clip levels
  // left over from an unfinished chart on any target.
  while (ClipDepth() > 0) RestoreCanvasClip();
  if (buffered_ && target) target->Handle().SelectClipRgn(nullptr);
  return result;
}

void TDezCanvas3D::EndDraw(TCanvas* Destination, TCanvas* Restore, const TRect& Rect) {
  // Clips set during the chart end with it.
  while (ClipDepth() > 0) RestoreCanvasClip();
  if (buffered_ && bitmap_) {
    CopyBufferTo(Rect.Left, Rect.Top, Destination);
    dirty_ = false;
  }
  AttachCanvas(Restore);
}

// ---------------------------------------------------------------- projection

void TDezCanvas3D::CalcProjection(int MaxDepth, const TRect& Bounds, const TRect& ChartRect) {
  (void)Bounds;  // the whole chart area plays no part here
  projection_.Calculate(View3DOptions(), MaxDepth, ChartRect);
  SetProjectionCenter(projection_.XCenter(), projection_.YCenter(), projection_.ZCenter());
}

TPoint TDezCanvas3D::ProjectPoint(int X, int Y, int Z) const { return projection_.Project(X, Y, Z); }

void TDezCanvas3D::UnprojectPoint(int& X, int& Y, int Z) const { projection_.Unproject(X, Y, Z); }

void TDezCanvas3D::SuspendRotation() { projection_.Suspend(); }

void TDezCanvas3D::ResumeRotation() { projection_.Resume(); }

// ---------------------------------------------------------------- clipping

void TDezCanvas3D::ClipToRect(const TRect& Rect) { ApplyClipRegion(gdi::Region::FromRect(Rect)); }

void TDezCanvas3D::RemoveClip() { RestoreCanvasClip(); }

void TDezCanvas3D::PushClipLevel() {
  // Intersecting with the whole surface changes nothing that shows, but
  // records the clip in force so that RemoveClip brings it back.
  gdi::DeviceContext* dc = GetHandle();
  const TRect all = dc ? TRect{0, 0, dc->Target().Width(), dc->Target().Height()} : TRect{};
  ApplyClipRegion(gdi::Region::FromRect(all));
}

void TDezCanvas3D::ClipToBox(const TRect& Rect, int Z0, int Z1) {
  if (projection_.Is3D() || IsOrthogonal()) {
    std::vector<TPoint> p = {
        ProjectPoint(Rect.Left, Rect.Bottom, Z0), ProjectPoint(Rect.Left, Rect.Bottom, Z1),
        ProjectPoint(Rect.Left, Rect.Top, Z1),    ProjectPoint(Rect.Right, Rect.Top, Z1),
        ProjectPoint(Rect.Right, Rect.Top, Z0),   ProjectPoint(Rect.Right, Rect.Bottom, Z0),
        ProjectPoint(Rect.Left, Rect.Top, Z0),    ProjectPoint(Rect.Right, Rect.Bottom, Z1)};
    ConvexHull(p);
    ClipToPolygon(p, static_cast<int>(p.size()));
  } else {
    ClipToRect(TRect{Rect.Left + 1, Rect.Top + 1, Rect.Right, Rect.Bottom - 1});
  }
}

}  // namespace plotvane
