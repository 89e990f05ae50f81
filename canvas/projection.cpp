#include "canvas/projection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "canvas/view3d_options.h"
#include "platform/base/rounding.h"

namespace plotvane {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Rounds v (halves to even), adds offset and saturates at the int range.
int RoundAdd(double v, int offset) { return SaturateToInt(std::nearbyint(v) + offset); }

int Half(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) / 2); }

}  // namespace

void TProjection::Begin(const TView3DOptions* Options, bool Is3D) {
  is3D_ = Is3D;
  orthogonal_ = false;
  zoom_ = 1.0;
  if (Is3D && Options) {
    orthogonal_ = Options->Orthogonal();
    if (orthogonal_) {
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
  }
  CalcRotationTerms(Options);
}

void TProjection::CalcRotationTerms(const TView3DOptions* Options) {
  hasPerspective_ = false;
  perspectiveScale_ = 0;
  const double e = Options ? -static_cast<double>(Options->Elevation()) : 0.0;
  const double r = Options ? -static_cast<double>(Options->Rotation()) : 0.0;
  const double t = Options ? static_cast<double>(Options->Tilt()) : 0.0;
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

void TProjection::Calculate(const TView3DOptions* Options, int MaxDepth, const TRect& ChartRect) {
  xCenter_ = Half(ChartRect.Left, ChartRect.Right);
  yCenter_ = Half(ChartRect.Top, ChartRect.Bottom);
  zCenter_ = Round(MaxDepth * 0.5);
  screenX_ = xCenter_;
  screenY_ = yCenter_;
  if (Options) {
    screenX_ = SaturateToInt(static_cast<double>(xCenter_) + Options->HorizOffset());
    screenY_ = SaturateToInt(static_cast<double>(yCenter_) + Options->VertOffset());
    hasPerspective_ = Options->Perspective() > 0;
    if (hasPerspective_) {
      const double width =
          std::max<double>(1.0, static_cast<double>(ChartRect.Right) - static_cast<double>(ChartRect.Left));
      perspectiveScale_ = Options->Perspective() * zoom_ * (1.0 / 150.0) / width;
    }
  }
}

void TProjection::RotatedOffset(double x, double y, double z, double& outX, double& outY) const {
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

TPoint TProjection::Project(int X, int Y, int Z) const {
  if (orthogonal_) {
    const double x = (static_cast<double>(X) - xCenter_ + Z * orthoX_) * zoom_;
    const double y = (static_cast<double>(Y) - yCenter_ - Z * orthoY_) * zoom_;
    return TPoint{RoundAdd(x, screenX_), RoundAdd(y, screenY_)};
  }
  if (is3D_) {
    double x, y;
    RotatedOffset(static_cast<double>(X) - xCenter_, static_cast<double>(Y) - yCenter_,
                  static_cast<double>(Z) - zCenter_, x, y);
    return TPoint{RoundAdd(x, screenX_), RoundAdd(y, screenY_)};
  }
  return TPoint{X, Y};
}

TPoint TProjection::ProjectFloat(double X, double Y, int Z) const {
  if (orthogonal_) {
    return TPoint{RoundAdd((X - xCenter_ + Z * orthoX_) * zoom_, screenX_),
                  RoundAdd((Y - yCenter_ - Z * orthoY_) * zoom_, screenY_)};
  }
  if (is3D_) {
    double x, y;
    RotatedOffset(X - xCenter_, Y - yCenter_, static_cast<double>(Z) - zCenter_, x, y);
    return TPoint{RoundAdd(x, screenX_), RoundAdd(y, screenY_)};
  }
  // Flat: the point itself, rounded (never left undefined).
  return TPoint{Round(X), Round(Y)};
}

void TProjection::Unproject(int& X, int& Y, int Z) const {
  if (zoom_ == 0) return;
  const double k = 1.0 / zoom_;
  if (orthogonal_) {
    X = RoundAdd((static_cast<double>(X) - screenX_) * k - Z * orthoX_, xCenter_);
    Y = RoundAdd((static_cast<double>(Y) - screenY_) * k + Z * orthoY_, yCenter_);
    return;
  }
  if (!is3D_) return;
  // The rotated projection (with its perspective) solved exactly for X and
  // Y at depth Z. The screen offsets divided by the zoom, u and v, are
  // linear in the chart offsets x, y once multiplied by the perspective
  // divisor, so a 2 x 2 system remains.
  const double u = (static_cast<double>(X) - screenX_) * k;
  const double v = (static_cast<double>(Y) - screenY_) * k;
  const double z = static_cast<double>(Z) - zCenter_;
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
  X = RoundAdd(x, xCenter_);
  Y = RoundAdd(y, yCenter_);
}

void TProjection::Suspend() {
  previous3D_ = is3D_;
  is3D_ = false;
}

void TProjection::Resume() { is3D_ = previous3D_; }

}  // namespace plotvane
