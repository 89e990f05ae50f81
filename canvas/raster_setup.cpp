// TDezCanvas3D: state, start and end of a chart, the off-screen buffer, the
// projection and its inverse, and clipping.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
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

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Rounds v (halves to even), adds offset and saturates at the int range.
int RoundAdd(double v, int offset) { return SaturateToInt(std::nearbyint(v) + offset); }

int Half(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) / 2); }

}  // namespace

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
  is3D_ = Is3D;
  SetOrthogonal(false);
  zoom_ = 1.0;
  if (Is3D) {
    if (Options) {
      SetOrthogonal(Options->Orthogonal());
      if (IsOrthogonal()) {
        double a = Options->OrthoAngle();
        if (a > 90) {
          orthoX_ = -1.0;
          a = 180 - a;
        } else {
          orthoX_ = 1.0;
        }
        // Near 90 degrees the tangent explodes; depth then runs straight up.
        orthoY_ = std::cos(a * kDegree) < 0.01 ? 1.0 : std::tan(a * kDegree);
      }
      zoom_ = Options->Zoom() * 0.01;
      zoomText_ = Options->ZoomText();
    }
  }
  CalcRotationTerms();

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

void TDezCanvas3D::CalcRotationTerms() {
  hasPerspective_ = false;
  perspectiveScale_ = 0;
  const TView3DOptions* options = View3DOptions();
  const double e = options ? -static_cast<double>(options->Elevation()) : 0.0;
  const double r = options ? -static_cast<double>(options->Rotation()) : 0.0;
  const double t = options ? static_cast<double>(options->Tilt()) : 0.0;
  sinE_ = std::sin(e * kDegree);
  cosE_ = std::cos(e * kDegree);
  sinR_ = std::sin(r * kDegree);
  cosR_ = std::cos(r * kDegree);
  sinT_ = std::sin(t * kDegree);
  cosT_ = std::cos(t * kDegree);
  hasTilt_ = t != 0;
  unproject_.UY = std::max(cosR_ * cosT_, 0.00001);
  unproject_.UX = std::max(sinE_ * sinR_ * sinT_ + cosE_ * cosT_, 0.00001);
  unproject_.UXY = cosR_ * sinT_;
  unproject_.UYX = cosT_ * sinE_ * sinR_ - cosE_ * sinT_;
  unproject_.UXZ = cosE_ * sinR_ * sinT_ - cosT_ * sinE_;
  unproject_.UYZ = cosE_ * cosT_ * sinR_ + sinE_ * sinT_;
}

void TDezCanvas3D::CalcProjection(int MaxDepth, const TRect& Bounds, const TRect& ChartRect) {
  (void)Bounds;  // the whole chart area plays no part here
  const int cx = Half(ChartRect.Left, ChartRect.Right);
  const int cy = Half(ChartRect.Top, ChartRect.Bottom);
  SetProjectionCenter(cx, cy, Round(MaxDepth * 0.5));
  screenX_ = cx;
  screenY_ = cy;
  if (const TView3DOptions* options = View3DOptions()) {
    screenX_ = SaturateToInt(static_cast<double>(cx) + options->HorizOffset());
    screenY_ = SaturateToInt(static_cast<double>(cy) + options->VertOffset());
    hasPerspective_ = options->Perspective() > 0;
    if (hasPerspective_) {
      const double width =
          std::max<double>(1.0, static_cast<double>(ChartRect.Right) - static_cast<double>(ChartRect.Left));
      perspectiveScale_ = options->Perspective() * zoom_ * (1.0 / 150.0) / width;
    }
  }
}

void TDezCanvas3D::RotatedOffset(double x, double y, double z, double& outX, double& outY) const {
  const double zr = z * cosR_ - x * sinR_;
  double s = zoom_;
  if (hasPerspective_) {
    double divisor = (cosE_ * zr + sinE_ * y) * perspectiveScale_ + 1;
    // At or behind the eye the formula has no meaning; such points stay
    // at the nearest distance the view allows.
    if (!(divisor >= kMinPerspectiveDivisor)) divisor = kMinPerspectiveDivisor;
    s = zoom_ / divisor;
  }
  const double a = x * cosR_ + z * sinR_;
  const double b = y * cosE_ - sinE_ * zr;
  outX = (cosT_ * a - sinT_ * b) * s;
  outY = (cosT_ * b + sinT_ * a) * s;
}

TPoint TDezCanvas3D::ProjectPoint(int X, int Y, int Z) const {
  if (IsOrthogonal()) {
    const double x = (static_cast<double>(X) - XCenter() + Z * orthoX_) * zoom_;
    const double y = (static_cast<double>(Y) - YCenter() - Z * orthoY_) * zoom_;
    return TPoint{RoundAdd(x, screenX_), RoundAdd(y, screenY_)};
  }
  if (is3D_) {
    double x, y;
    RotatedOffset(static_cast<double>(X) - XCenter(), static_cast<double>(Y) - YCenter(),
                  static_cast<double>(Z) - ZCenter(), x, y);
    return TPoint{RoundAdd(x, screenX_), RoundAdd(y, screenY_)};
  }
  return TPoint{X, Y};
}

void TDezCanvas3D::ProjectFloat(TPoint& Result, double X, double Y, int Z) const {
  if (IsOrthogonal()) {
    Result.X = RoundAdd((X - XCenter() + Z * orthoX_) * zoom_, screenX_);
    Result.Y = RoundAdd((Y - YCenter() - Z * orthoY_) * zoom_, screenY_);
  } else if (is3D_) {
    double x, y;
    RotatedOffset(X - XCenter(), Y - YCenter(), static_cast<double>(Z) - ZCenter(), x, y);
    Result.X = RoundAdd(x, screenX_);
    Result.Y = RoundAdd(y, screenY_);
  } else {
    // Flat: the point itself, rounded (never left undefined).
    Result.X = Round(X);
    Result.Y = Round(Y);
  }
}

void TDezCanvas3D::UnprojectPoint(int& X, int& Y, int Z) const {
  if (zoom_ == 0) return;
  const double k = 1.0 / zoom_;
  if (IsOrthogonal()) {
    X = RoundAdd((static_cast<double>(X) - screenX_) * k - Z * orthoX_, XCenter());
    Y = RoundAdd((static_cast<double>(Y) - screenY_) * k + Z * orthoY_, YCenter());
    return;
  }
  if (!is3D_) return;
  // The rotated projection (with its perspective) solved exactly for X and
  // Y at depth Z. The screen offsets divided by the zoom, u and v, are
  // linear in the chart offsets x, y once multiplied by the perspective
  // divisor, so a 2 x 2 system remains.
  const double u = (static_cast<double>(X) - screenX_) * k;
  const double v = (static_cast<double>(Y) - screenY_) * k;
  const double z = static_cast<double>(Z) - ZCenter();
  const double p = hasPerspective_ ? perspectiveScale_ : 0.0;
  // a = ax*x + a0; b = bx*x + by*y + b0; w = wx*x + wy*y + w0, where w is
  // the depth term of the perspective divisor w*p + 1.
  const double ax = cosR_, a0 = sinR_ * z;
  const double bx = sinE_ * sinR_, by = cosE_, b0 = -sinE_ * cosR_ * z;
  const double wx = -cosE_ * sinR_, wy = sinE_, w0 = cosE_ * cosR_ * z;
  const double m11 = cosT_ * ax - sinT_ * bx - u * p * wx;
  const double m12 = -sinT_ * by - u * p * wy;
  const double r1 = u - cosT_ * a0 + sinT_ * b0 + u * p * w0;
  const double m21 = sinT_ * ax + cosT_ * bx - v * p * wx;
  const double m22 = cosT_ * by - v * p * wy;
  const double r2 = v - sinT_ * a0 - cosT_ * b0 + v * p * w0;
  const double det = m11 * m22 - m12 * m21;
  // A view edge-on to the chart plane (rotation or elevation of 90
  // degrees) maps many chart points to one screen point: nothing to solve.
  if (!(std::fabs(det) > 1e-9)) return;
  const double x = (r1 * m22 - m12 * r2) / det;
  const double y = (m11 * r2 - r1 * m21) / det;
  X = RoundAdd(x, XCenter());
  Y = RoundAdd(y, YCenter());
}

void TDezCanvas3D::SuspendRotation() {
  previous3D_ = is3D_;
  is3D_ = false;
}

void TDezCanvas3D::ResumeRotation() { is3D_ = previous3D_; }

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
  if (is3D_ || IsOrthogonal()) {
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
