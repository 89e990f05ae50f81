#pragma once
// TProjection: how a 3D canvas maps chart positions (X, Y, depth Z) to the
// screen and back. Flat in 2D; oblique ("orthogonal") or rotated with
// elevation, rotation, tilt, perspective and zoom in 3D. Every 3D canvas
// holds one, so that all of them place and pick points alike.

#include "canvas/canvas_types.h"
#include "platform/base/types.h"

namespace plotvane {

class TView3DOptions;

// The terms the unprojection keeps per chart (rotated view): a divisor and
// a cross term for Y, a divisor for X, and the cross terms of X against Y,
// X against Z and Y against Z.
struct TUnprojectionTerms {
  double UY = 1;
  double UX = 1;
  double UXY = 0;
  double UYX = 0;
  double UXZ = 0;
  double UYZ = 0;
};

class TProjection {
 public:
  // Smallest divisor the perspective uses: points that would lie at or
  // behind the eye are held at this distance instead.
  static constexpr double kMinPerspectiveDivisor = 0.05;

  // Start of a chart: the kind of view, the oblique factors, the zoom and
  // the rotation terms from Options (none: flat terms, zoom 1).
  void Begin(const TView3DOptions* Options, bool Is3D);
  // The projection centre (middle of ChartRect, half of MaxDepth), the
  // screen centre (moved by the options' offsets) and the perspective.
  void Calculate(const TView3DOptions* Options, int MaxDepth, const TRect& ChartRect);

  TPoint Project(int X, int Y, int Z) const;
  // The same for fractional X and Y; in a flat view the point is only
  // rounded.
  TPoint ProjectFloat(double X, double Y, int Z) const;
  // The chart position at depth Z that projects to screen X, Y; left as it
  // is where no single position does (flat view, edge-on view, zoom 0).
  void Unproject(int& X, int& Y, int Z) const;

  // The rotated view becomes flat until Resume; the oblique one is not
  // affected.
  void Suspend();
  void Resume();

  bool Is3D() const { return is3D_; }
  bool Orthogonal() const { return orthogonal_; }
  double Zoom() const { return zoom_; }
  double OrthoFactorX() const { return orthoX_; }
  double OrthoFactorY() const { return orthoY_; }
  bool HasPerspective() const { return hasPerspective_; }
  bool HasTilt() const { return hasTilt_; }
  double PerspectiveScale() const { return perspectiveScale_; }
  int XCenter() const { return xCenter_; }
  int YCenter() const { return yCenter_; }
  int ZCenter() const { return zCenter_; }
  int ScreenCenterX() const { return screenX_; }
  int ScreenCenterY() const { return screenY_; }
  const TUnprojectionTerms& UnprojectionTerms() const { return unproject_; }

 private:
  void CalcRotationTerms(const TView3DOptions* Options);
  // The rotated projection of a point relative to the projection centre,
  // before the screen centre is added.
  void RotatedOffset(double x, double y, double z, double& outX, double& outY) const;

  bool is3D_ = false;
  bool previous3D_ = false;
  bool orthogonal_ = false;
  double zoom_ = 1;
  double orthoX_ = 1;
  double orthoY_ = 1;
  bool hasPerspective_ = false;
  bool hasTilt_ = false;
  double perspectiveScale_ = 0;
  int xCenter_ = 0, yCenter_ = 0, zCenter_ = 0;
  // Screen centre: the projection centre plus the 3D offsets.
  int screenX_ = 0;
  int screenY_ = 0;
  // Sines and cosines of the elevation, rotation and tilt terms.
  double sinE_ = 0, sinR_ = 0, sinT_ = 0;
  double cosE_ = 1, cosR_ = 1, cosT_ = 1;
  TUnprojectionTerms unproject_;
};

}  // namespace plotvane
