#pragma once
// TDezCanvas3D: the canvas that draws pixels. It implements the 3D canvas
// contract on a class-library TCanvas (normally the canvas of its own
// off-screen bitmap): the start and end of a chart, the projection of 3D
// positions (oblique "orthogonal", rotated with tilt and perspective, or
// flat in 2D), clipping, 2D shapes, gradients and text with the chart
// font's shadow, outline and gradient, and the 3D solids.
//
// Files: raster_setup.cpp (state, set-up, buffer, projection, clipping),
// raster_2d.cpp (2D shapes and gradients), raster_text.cpp (text),
// raster_3d.cpp (3D lines, faces and solids), raster_pie3d.cpp (3D pie
// and arrow).

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "canvas/canvas_contract.h"
#include "canvas/canvas_types.h"
#include "canvas/projection.h"
#include "platform/base/types.h"

namespace plotvane {

class TBitmap;

class TDezCanvas3D : public TCanvas3D {
 public:
  // Buffered, dirty, no bitmap yet, font zoom 100.
  TDezCanvas3D();
  ~TDezCanvas3D() override;

  // ---- TDezCanvas ----
  TColor GetBackgroundColor() const override;
  int GetBackgroundMode() const override;
  platform::gdi::DeviceContext* GetHandle() const override;
  bool GetMonochrome() const override { return monochrome_; }
  TColor GetPixel(int X, int Y) const override;
  bool RendersFull3D() const override { return false; }
  int GetTextAlign() const override;
  bool GetBuffered() const override { return buffered_; }
  void SetBackgroundColor(TColor Color) override;
  void SetBackgroundMode(int Mode) override;
  // A change marks the buffer stale and repaints the panel of the attached
  // 3D options.
  void SetMonochrome(bool Value) override;
  void SetPixel(int X, int Y, TColor Color) override;
  void SetTextAlign(int Flags) override;
  // Off frees the off-screen bitmap; on makes an existing one the target.
  void SetBuffered(bool Value) override;
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void DonutSlice(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle, double EndAngle,
                  double HolePercent) override;
  void DrawGraphic(int X, int Y, const TGraphic* Graphic) override;
  void Ellipse(int X0, int Y0, int X1, int Y1) override;
  void FillRect(const TRect& Rect) override;
  void LineTo(int X, int Y) override;
  void MoveTo(int X, int Y) override;
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Rectangle(int X0, int Y0, int X1, int Y1) override;
  void RoundRect(int X0, int Y0, int X1, int Y1, int CornerWidth, int CornerHeight) override;
  void StretchDrawGraphic(const TRect& Rect, const TGraphic* Graphic) override;
  // Shadow, then colour, then outline or gradient, or plain text.
  void TextOut(int X, int Y, const std::string& Text) override;
  void ClipToRect(const TRect& Rect) override;
  void HorizontalLine(int X0, int X1, int Y) override;
  void VerticalLine(int X, int Y0, int Y1) override;
  void FillBackground(const TRect& Rect) override { FillRect(Rect); }
  void FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                    int Balance) override;
  // One pass over the visible pixels into a scratch picture, copied in
  // under the clip: the ring search per pixel replaces hundreds of
  // full-size ellipse fills.
  bool FillRadialRings(const TRect& Rect, double CX, double CY, double D, std::span<const TColor> Colors,
                       TColor Outside) override;
  void Invalidate() override { dirty_ = true; }
  void DrawLine(int X0, int Y0, int X1, int Y1) override;
  void Polyline(std::span<const TPoint> Points) override;
  void Polygon(std::span<const TPoint> Points) override;
  // Angles above 360 are reduced by whole turns (450 draws at 90; 360
  // stays 360).
  void RotatedTextOut(int X, int Y, const std::string& Text, double Angle) override;
  // Undoes the last clip; nested clips unwind in order.
  void RemoveClip() override;

  // ---- TCanvas3D ----
  TColor GetPixel3D(int X, int Y, int Z) const override;
  bool DrawsText3D() const override { return false; }
  void SetPixel3D(int X, int Y, int Z, TColor Color) override;
  void UnprojectPoint(int& X, int& Y, int Z) const override;
  TPoint ProjectPoint(int X, int Y, int Z) const override;
  TRect BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                  const TRect& Rect) override;
  void CalcProjection(int MaxDepth, const TRect& Bounds, const TRect& ChartRect) override;
  void EndDraw(TCanvas* Destination, TCanvas* Restore, const TRect& Rect) override;
  bool RepaintFromBuffer() override;
  void DrawArrowEx(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint, int HeadWidth, int HeadHeight,
                   int Z, double BodyPercent) override;
  void ClipToBox(const TRect& Rect, int Z0, int Z1) override;
  void Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides,
            int ConePercent) override;
  void Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides) override;
  void Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                bool DarkSides) override;
  // The rotated projection becomes flat until ResumeRotation; the
  // orthogonal one is not affected.
  void SuspendRotation() override;
  void Ellipse3D(int X0, int Y0, int X1, int Y1, int Z) override;
  void ResumeRotation() override;
  void HorizontalLine3D(int X0, int X1, int Y, int Z) override;
  void VerticalLine3D(int X, int Y0, int Y1, int Z) override;
  void DepthLine(int X, int Y, int Z0, int Z1) override;
  void Line3D(int X0, int Y0, int X1, int Y1, int Z) override;
  void MoveTo3D(int X, int Y, int Z) override;
  void LineTo3D(int X, int Y, int Z) override;
  void Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1, double StartAngle,
             double EndAngle, bool DarkSides, bool DrawSides, int DonutPercent,
             const TCustomDezGradient* Gradient) override;
  void PlaneAlongDepth(const TPoint& P0, const TPoint& P1, int Z0, int Z1) override;
  void Plane3D(const TPoint& P0, const TPoint& P1, const TPoint& P2, const TPoint& P3, int Z) override;
  void PlaneTwoDepths(const TFourPoints& Points, int Z0, int Z1) override;
  void Polygon3D(std::span<const TPoint> Points, int Z) override;
  void Polyline3D(std::span<const TPoint> Points, int Z) override;
  void Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
               bool DarkSides) override;
  void TruncatedPyramid(const TRect& Rect, int StartZ, int EndZ, int TruncX, int TruncZ) override;
  void Rectangle3D(const TRect& Rect, int Z) override;
  void RectangleAtY(int Left, int Y, int Right, int Z0, int Z1) override;
  void RectangleAtX(int X, int Top, int Bottom, int Z0, int Z1) override;
  void RotatedTextOut3D(int X, int Y, int Z, const std::string& Text, double Angle) override;
  void Sphere(int X, int Y, int Z, double Radius) override;
  void TextOut3D(int X, int Y, int Z, const std::string& Text) override;
  void Triangle3D(const TTrianglePoints3D& Points, const TTriangleColors3D& Colors) override;
  void TriangleAtDepth(const TPoint& P0, const TPoint& P1, const TPoint& P2, int Z) override;

  // ---- TDezCanvas3D's own virtual operations ----
  // Draws the four-point buffer as one closed, filled and outlined polygon.
  virtual void DrawQuadBuffer();
  // Frees the off-screen bitmap.
  virtual void ReleaseBuffer();
  // Copies the whole off-screen bitmap onto Canvas with its top-left at
  // X, Y (plain copy).
  virtual void CopyBufferTo(int X, int Y, TCanvas* Canvas);

  // ---- projection entry points ----
  void ProjectInto(TPoint& Result, int X, int Y, int Z) const { Result = ProjectPoint(X, Y, Z); }
  void ProjectInPlace(TPoint& P, int Z) const { P = ProjectPoint(P.X, P.Y, Z); }
  TPoint ProjectPoint3D(const TPoint3D& P) const { return ProjectPoint(P.X, P.Y, P.Z); }
  // The same projection for fractional X and Y (ellipses and pie arcs); in
  // a flat view the point is only rounded.
  void ProjectFloat(TPoint& Result, double X, double Y, int Z) const { Result = projection_.ProjectFloat(X, Y, Z); }

  // ---- text helpers ----
  // The box TextOut covers at X, Y under the current alignment.
  TRect TextBounds(int X, int Y, const std::string& Text);
  // Records the outline of Text at X, Y as the device's current path.
  void TextPath(int X, int Y, const std::string& Text);

  // ---- state ----
  const TBitmap* Bitmap() const { return bitmap_.get(); }
  bool Dirty() const { return dirty_; }
  bool Is3D() const { return projection_.Is3D(); }
  bool ZoomText() const { return zoomText_; }
  double ZoomFactor() const { return projection_.Zoom(); }
  double OrthoFactorX() const { return projection_.OrthoFactorX(); }
  double OrthoFactorY() const { return projection_.OrthoFactorY(); }
  bool HasPerspective() const { return projection_.HasPerspective(); }
  bool HasTilt() const { return projection_.HasTilt(); }
  double PerspectiveScale() const { return projection_.PerspectiveScale(); }
  int ScreenCenterX() const { return projection_.ScreenCenterX(); }
  int ScreenCenterY() const { return projection_.ScreenCenterY(); }
  const TUnprojectionTerms& UnprojectionTerms() const { return projection_.UnprojectionTerms(); }
  const TProjection& Projection() const { return projection_; }
  const TFourPoints& QuadBuffer() const { return quad_; }

  static constexpr double kMinPerspectiveDivisor = TProjection::kMinPerspectiveDivisor;

 protected:
  // Projects four points at one depth into the buffer and draws it.
  void DrawQuad(const TPoint& P0, int Z0, const TPoint& P1, int Z1, const TPoint& P2, int Z2, const TPoint& P3,
                int Z3);
  // Pushes one clip level without changing the clip, so that a clip the
  // device sets itself (a text path) is undone by RemoveClip.
  void PushClipLevel();

 private:
  TColor BaseColor() const;
  void DrawTextEffects(int X, int Y, const std::string& Text);
  void FillGradientBands(const TRect& R, TColor First, TColor Second, TGradientDirection Direction, int Balance);
  void FillGradientCenter(const TRect& R, TColor First, TColor Second, int Balance);
  void FillGradientCorner(const TRect& R, TColor First, TColor Second, bool FromTop, int Balance);
  void FillGradientDiagonal(const TRect& R, TColor First, TColor Second, bool Up, int Balance);
  // The part of R that can show on the surface (the clip box), or an empty
  // rectangle.
  TRect VisiblePart(const TRect& R) const;
  // Fills a rectangle in one colour without outline or brush change.
  void FillBand(const TRect& R, TColor Color);
  // Draws the 3D pie's polygon, filled by Gradient when one is given.
  void PiePolygon(std::span<const TPoint> Points, const TCustomDezGradient* Gradient);

  TProjection projection_;
  std::unique_ptr<TBitmap> bitmap_;
  bool dirty_ = true;
  bool monochrome_ = false;
  bool zoomText_ = true;
  bool buffered_ = true;
  TFourPoints quad_{};
  // Device state kept while no device is attached.
  TColor backgroundColor_ = clWhite;
  int backgroundMode_ = cbmTransparent;
  int textAlign_ = 0;
  // Scratch storage for projected polygons.
  std::vector<TPoint> scratch_;
  // The device a gradient paints its bands on, while it runs.
  platform::gdi::DeviceContext* bandDC_ = nullptr;
};

}  // namespace plotvane
