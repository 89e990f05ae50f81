#pragma once
// The drawing contract of the chart engine. The engine never draws on a
// device directly: every line, face, text and picture goes through
// TDezCanvas (2D) and TCanvas3D (3D, with a projection). The raster canvas
// and the VML canvas implement this one contract. The virtual operations are
// declared in their fixed order; an implementation overrides them by that
// order.
//
// Coordinates are integer pixels, X right, Y down; Z is the depth from the
// chart's front plane, growing away from the viewer.

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "canvas/canvas_types.h"
#include "platform/base/object.h"
#include "platform/base/types.h"
#include "platform/gdi/graphics_objects.h"
#include "platform/gdi/region.h"

namespace plotvane {

class TBitmap;
class TCanvas;
class TGraphic;
class TChartBrush;
class TDezBlend;
class TDezFont;
class TCustomDezGradient;
class TView3DOptions;
namespace platform::gdi {
class DeviceContext;
}  // namespace platform::gdi

class TDezCanvas;

// Draws HTML-subset text with its top-left at X, Y. The HTML text unit
// registers its drawer at start-up; until then FormattedTextOut writes such
// text plainly.
using THtmlTextDrawer = void (*)(TDezCanvas& Canvas, int X, int Y, const std::string& Text);
void SetHtmlTextDrawer(THtmlTextDrawer Drawer);
THtmlTextDrawer HtmlTextDrawer();

// True where the drawing layer offers geometric pens with end and join
// styles and takes coordinates up to 0x3FFFFFF, as ours does.
inline constexpr bool kGeometricPens = true;

class TDezCanvas : public TObject {
 public:
  TDezCanvas();
  ~TDezCanvas() override;
  TDezCanvas(const TDezCanvas&) = delete;
  TDezCanvas& operator=(const TDezCanvas&) = delete;

  // ---- virtual operations, in slot order ----
  // Background colour behind hatches and opaque text.
  virtual TColor GetBackgroundColor() const = 0;
  // cbmTransparent (1) or cbmOpaque (2).
  virtual int GetBackgroundMode() const = 0;
  // The device context of the target canvas; null when there is none.
  virtual platform::gdi::DeviceContext* GetHandle() const = 0;
  virtual bool GetMonochrome() const = 0;
  virtual TColor GetPixel(int X, int Y) const = 0;
  // True only for a canvas that renders a true 3D scene.
  virtual bool RendersFull3D() const = 0;
  // ta_Left/ta_Right/ta_Center, plus ta_Bottom or ta_Baseline.
  virtual int GetTextAlign() const = 0;
  virtual bool GetBuffered() const = 0;
  virtual void SetBackgroundColor(TColor Color) = 0;
  virtual void SetBackgroundMode(int Mode) = 0;
  virtual void SetMonochrome(bool Value) = 0;
  virtual void SetPixel(int X, int Y, TColor Color) = 0;
  virtual void SetTextAlign(int Flags) = 0;
  virtual void SetBuffered(bool Value) = 0;
  // Selects Pen, drawn in Color, as the canvas pen (chart pens become
  // device pens with caps, joins and dots).
  virtual void ApplyPenColor(const TPen& Pen, TColor Color);
  // Captures the background under Rect before a translucent drawing; keeps
  // the low 7 bits of Transparency. May return null (nothing to blend).
  virtual std::unique_ptr<TDezBlend> BeginBlend(const TRect& Rect, int Transparency);
  // Mixes the captured background back over what was drawn since, at the
  // transparency Blend was begun with; Blend is freed. A null Blend does
  // nothing.
  virtual void EndBlend(std::unique_ptr<TDezBlend> Blend);
  // Elliptic arc of the box X1..X2, Y1..Y2, counter-clockwise from the ray
  // to (X3, Y3) to the ray to (X4, Y4).
  virtual void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) = 0;
  // Flat ring slice; angles in radians, counter-clockwise from +X.
  virtual void DonutSlice(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle,
                          double EndAngle, double HolePercent) = 0;
  // Picture at its own size; nothing for a null or empty picture.
  virtual void DrawGraphic(int X, int Y, const TGraphic* Graphic) = 0;
  virtual void Ellipse(int X0, int Y0, int X1, int Y1) = 0;
  // Fill with the brush, no outline.
  virtual void FillRect(const TRect& Rect) = 0;
  // Bevel of Width pixels; Rect comes back shrunk by Width on every side.
  virtual void DrawFrame3D(TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
  virtual void LineTo(int X, int Y) = 0;
  virtual void MoveTo(int X, int Y) = 0;
  virtual void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) = 0;
  virtual void Rectangle(int X0, int Y0, int X1, int Y1) = 0;
  virtual void RoundRect(int X0, int Y0, int X1, int Y1, int CornerWidth, int CornerHeight) = 0;
  virtual void StretchDrawGraphic(const TRect& Rect, const TGraphic* Graphic) = 0;
  virtual void TextOut(int X, int Y, const std::string& Text) = 0;
  // Extent in the canvas font, plus the current chart font's shadow size.
  virtual int TextWidth(const std::string& Text);
  virtual int TextHeight(const std::string& Text);
  virtual void ClipToRect(const TRect& Rect) = 0;
  virtual void ClipToRoundRect(const TRect& Rect, int CornerSize);
  // Exclusive: combined with the current clip by exclusive-or, not undone
  // by RemoveClip.
  virtual void ClipToEllipse(const TRect& Rect, bool Exclusive);
  // The first NumPoints points (limited to the array), alternate filling.
  virtual void ClipToPolygon(std::span<const TPoint> Points, int NumPoints);
  virtual void HorizontalLine(int X0, int X1, int Y) = 0;
  virtual void VerticalLine(int X, int Y0, int Y1) = 0;
  virtual void FillBackground(const TRect& Rect) = 0;
  virtual void FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor,
                            TGradientDirection Direction, int Balance) = 0;
  // The rings of a radial gradient painted straight into the pixels (under
  // the clip) instead of as Colors.size() filled ellipses: ring K, centred
  // on CX, CY, spans K * D of the width and height of Rect, and a pixel
  // takes the colour of the smallest ring holding it, Outside when none.
  // False when the canvas cannot; the caller then draws the ellipses.
  virtual bool FillRadialRings(const TRect& Rect, double CX, double CY, double D, std::span<const TColor> Colors,
                               TColor Outside) {
    (void)Rect, (void)CX, (void)CY, (void)D, (void)Colors, (void)Outside;
    return false;
  }
  // The buffered picture is stale.
  virtual void Invalidate() = 0;
  virtual void DrawLine(int X0, int Y0, int X1, int Y1) = 0;
  virtual void Polyline(std::span<const TPoint> Points) = 0;
  // Closed, outlined and filled (alternate filling).
  virtual void Polygon(std::span<const TPoint> Points) = 0;
  // Angle in degrees, counter-clockwise.
  virtual void RotatedTextOut(int X, int Y, const std::string& Text, double Angle) = 0;
  // Undoes the last clip.
  virtual void RemoveClip() = 0;

  // ---- non-virtual helpers ----
  // Makes Canvas the target (null: the canvas's own detached attributes)
  // and takes its font, pen and brush as the canvas's own.
  void AttachCanvas(TCanvas* Canvas);
  // Pen black, width 1, solid; brush white, solid; font black, plain,
  // default charset, default name and size; transparency 0; no current
  // font; background white and transparent; text alignment 0.
  void ResetToDefaults();
  void ApplyPen(const TPen& Pen);
  void ApplyBrush(const TChartBrush& Brush, TColor Color);
  void ApplyBrushColor(const TChartBrush& Brush, TColor ForeColor, TColor BackColor);
  // Darkens Color by Amount; a solid brush takes it as its colour, any
  // other style as the background colour.
  void ApplyDarkBrush(TColor Color, int Amount);
  // Selects a chart font (scaled by the font zoom) and makes it the current
  // font.
  void ApplyFont(TDezFont& Font);
  int FontHeight() { return TextHeight("W"); }
  void DrawRectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void DrawEllipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void DrawRoundRect(const TRect& Rect, int CornerWidth, int CornerHeight) {
    RoundRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, CornerWidth, CornerHeight);
  }
  void LineBetween(const TPoint& P0, const TPoint& P1) { DrawLine(P0.X, P0.Y, P1.X, P1.Y); }
  // Html: HTML-subset text with its top-left at X, Y; else TextOut.
  void FormattedTextOut(int X, int Y, const std::string& Text, bool Html);
  // Reduces Points to their convex hull (the pivot, the topmost point,
  // last). False, unchanged, for fewer than 3 points.
  static bool ConvexHull(std::vector<TPoint>& Points);

  // ---- state ----
  // The class-library canvas that receives the drawing; null when detached.
  TCanvas* TargetCanvas() const { return target_; }
  TPen& Pen() const { return *pen_; }
  TBrush& Brush() const { return *brush_; }
  TFont& Font() const { return *font_; }
  bool Metafiling() const { return metafiling_; }
  void SetMetafiling(bool Value) { metafiling_ = Value; }
  // Transparency percent (0..127) of the blend begun last.
  int Transparency() const { return transparency_; }
  // The destination rectangle of the last BeginDraw.
  const TRect& Bounds() const { return bounds_; }
  // The chart font selected last with ApplyFont; never owned.
  // The chart font applied last, or none once that font has been destroyed.
  TDezFont* CurrentFont() const { return currentFontLife_.expired() ? nullptr : currentFont_; }
  // Percent applied to every font ApplyFont selects.
  double FontZoom() const { return fontZoom_; }

 protected:
  void SetBounds(const TRect& Value) { bounds_ = Value; }
  void SetFontZoom(double Value) { fontZoom_ = Value; }
  void SetTransparency(int Value) { transparency_ = Value; }

  // The current chart font's shadow size added to text extents.
  int ShadowExtraWidth() const;
  int ShadowExtraHeight() const;

  // Clip undo, kept per canvas: each clip intersects the current device
  // clip and remembers the clip it replaced, so nested clips unwind in
  // order and one RemoveClip undoes the last clip.
  void ApplyClipRegion(const platform::gdi::Region& Region);
  void RestoreCanvasClip();
  int ClipDepth() const { return static_cast<int>(savedClips_.size()); }

 private:
  // One undo level of the clip: whether the surface had a clip, and which.
  struct SavedClip {
    bool HadClip = false;
    platform::gdi::Region Region;
  };

  TCanvas* target_ = nullptr;
  TPen* pen_;
  TBrush* brush_;
  TFont* font_;
  bool metafiling_ = false;
  int transparency_ = 0;
  TRect bounds_{};
  TDezFont* currentFont_ = nullptr;
  std::weak_ptr<const void> currentFontLife_;
  double fontZoom_ = 100;

  // Attributes used while no class-library canvas is attached.
  std::unique_ptr<TPen> ownPen_;
  std::unique_ptr<TBrush> ownBrush_;
  std::unique_ptr<TFont> ownFont_;
  std::vector<SavedClip> savedClips_;
  // The polygon clip built last, with the window it was built in: every
  // series of a chart clips to the same box, so the next asks for it again.
  std::vector<TPoint> lastClipPolygon_;
  TRect lastClipWindow_{};
  platform::gdi::Region lastClipRegion_;
};

class TCanvas3D : public TDezCanvas {
 public:
  TCanvas3D() = default;

  // ---- virtual operations, continuing the slot order ----
  virtual TColor GetPixel3D(int X, int Y, int Z) const = 0;
  // True when the canvas places text in 3D itself.
  virtual bool DrawsText3D() const = 0;
  virtual void SetPixel3D(int X, int Y, int Z, TColor Color) = 0;
  // Screen position back to chart position at depth Z.
  virtual void UnprojectPoint(int& X, int& Y, int Z) const = 0;
  virtual TPoint ProjectPoint(int X, int Y, int Z) const = 0;
  // Starts one chart into Rect of Canvas; returns the rectangle to draw in.
  virtual TRect BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                          const TRect& Rect) = 0;
  // Takes over the settings (the monochrome mode) of a replaced canvas.
  virtual void AssignSettings(const TCanvas3D& Other);
  virtual void CalcProjection(int MaxDepth, const TRect& Bounds, const TRect& ChartRect) = 0;
  virtual void EndDraw(TCanvas* Destination, TCanvas* Restore, const TRect& Rect) = 0;
  // Repaints from the buffer when it still holds the current picture.
  virtual bool RepaintFromBuffer() = 0;
  virtual void DrawArrowEx(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint, int HeadWidth,
                           int HeadHeight, int Z, double BodyPercent) = 0;
  virtual void ClipToBox(const TRect& Rect, int Z0, int Z1) = 0;
  virtual void Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                    bool DarkSides, int ConePercent) = 0;
  virtual void Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides) = 0;
  virtual void Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                        bool DarkSides) = 0;
  virtual void SuspendRotation() {}
  virtual void Ellipse3D(int X0, int Y0, int X1, int Y1, int Z) = 0;
  virtual void ResumeRotation() {}
  virtual void HorizontalLine3D(int X0, int X1, int Y, int Z) = 0;
  virtual void VerticalLine3D(int X, int Y0, int Y1, int Z) = 0;
  // Line running in depth.
  virtual void DepthLine(int X, int Y, int Z0, int Z1) = 0;
  // Nested: only the outermost pair suspends and resumes the rotation.
  virtual void BeginNoRotation();
  virtual void EndNoRotation();
  virtual void Line3D(int X0, int Y0, int X1, int Y1, int Z) = 0;
  virtual void MoveTo3D(int X, int Y, int Z) = 0;
  virtual void LineTo3D(int X, int Y, int Z) = 0;
  // Pie or donut slice with thickness; angles in radians.
  virtual void Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1, double StartAngle,
                     double EndAngle, bool DarkSides, bool DrawSides, int DonutPercent,
                     const TCustomDezGradient* Gradient) = 0;
  // Face swept by P0-P1 from Z0 to Z1.
  virtual void PlaneAlongDepth(const TPoint& P0, const TPoint& P1, int Z0, int Z1) = 0;
  virtual void Plane3D(const TPoint& P0, const TPoint& P1, const TPoint& P2, const TPoint& P3, int Z) = 0;
  // The first two corners at Z0, the last two at Z1.
  virtual void PlaneTwoDepths(const TFourPoints& Points, int Z0, int Z1) = 0;
  virtual void Polygon3D(std::span<const TPoint> Points, int Z) = 0;
  virtual void Polyline3D(std::span<const TPoint> Points, int Z) = 0;
  virtual void Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                       bool DarkSides) = 0;
  virtual void TruncatedPyramid(const TRect& Rect, int StartZ, int EndZ, int TruncX, int TruncZ) = 0;
  virtual void Rectangle3D(const TRect& Rect, int Z) = 0;
  // Face in the plane of constant Y.
  virtual void RectangleAtY(int Left, int Y, int Right, int Z0, int Z1) = 0;
  // Face in the plane of constant X.
  virtual void RectangleAtX(int X, int Top, int Bottom, int Z0, int Z1) = 0;
  virtual void RotatedTextOut3D(int X, int Y, int Z, const std::string& Text, double Angle) = 0;
  virtual void Sphere(int X, int Y, int Z, double Radius) = 0;
  // Holds its place in the order; does nothing and nothing calls it.
  virtual void ReservedOperation() {}
  virtual void TextOut3D(int X, int Y, int Z, const std::string& Text) = 0;
  virtual void Triangle3D(const TTrianglePoints3D& Points, const TTriangleColors3D& Colors) = 0;
  virtual void TriangleAtDepth(const TPoint& P0, const TPoint& P1, const TPoint& P2, int Z) = 0;

  // ---- non-virtual helpers ----
  TPoint ProjectTPoint(const TPoint& P, int Z) const { return ProjectPoint(P.X, P.Y, Z); }
  // Top-left and bottom-right corners projected.
  TRect ProjectRect(const TRect& Rect, int Z) const;
  // Top-left, top-right, bottom-right, bottom-left, projected.
  TFourPoints ProjectRectCorners(const TRect& Rect, int Z) const;
  // Bounds of the four projected corners, Right and Bottom one past.
  TRect ProjectRectBounds(const TRect& Rect, int Z) const;
  void CubeRect(const TRect& Rect, int Z0, int Z1, bool DarkSides) {
    Cube(Rect.Left, Rect.Right, Rect.Top, Rect.Bottom, Z0, Z1, DarkSides);
  }
  void Rectangle3DAt(int Left, int Top, int Right, int Bottom, int Z) {
    Rectangle3D(TRect{Left, Top, Right, Bottom}, Z);
  }
  void LineBetween3D(const TPoint& P0, const TPoint& P1, int Z) { Line3D(P0.X, P0.Y, P1.X, P1.Y, Z); }
  void Plane3DPoints(const TFourPoints& Points, int Z) {
    Plane3D(Points[0], Points[1], Points[2], Points[3], Z);
  }
  void DrawArrow(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint, int HeadWidth, int HeadHeight,
                 int Z) {
    DrawArrowEx(Filled, FromPoint, ToPoint, HeadWidth, HeadHeight, Z, 50);
  }
  // The picture laid into Rect at depth Z, one projected cell per pixel.
  void DrawGraphic3D(const TRect& Rect, const TGraphic* Graphic, int Z);

  // ---- state ----
  TView3DOptions* View3DOptions() const { return view3DOptions_; }
  // Nesting count of BeginNoRotation.
  int NoRotationDepth() const { return noRotationDepth_; }
  bool IsOrthogonal() const { return orthogonal_; }
  int XCenter() const { return xCenter_; }
  int YCenter() const { return yCenter_; }
  int ZCenter() const { return zCenter_; }
  // Depth at which a full-3D canvas places a gradient fill.
  int GradientZ() const { return gradientZ_; }
  void SetGradientZ(int Value) { gradientZ_ = Value; }
  // Sides of the polygon that stands for the circle of cylinders and cones:
  // 16 unless a caller sets another count for one shape (4 draws a cube
  // turned on its edge). Kept between 3 and MaxCylinderSides.
  static constexpr int DefaultCylinderSides = 16;
  static constexpr int MaxCylinderSides = 64;
  int CylinderSides() const { return cylinderSides_; }
  void SetCylinderSides(int Value) { cylinderSides_ = std::clamp(Value, 3, MaxCylinderSides); }

 protected:
  void SetView3DOptions(TView3DOptions* Value) { view3DOptions_ = Value; }
  void SetOrthogonal(bool Value) { orthogonal_ = Value; }
  void SetProjectionCenter(int X, int Y, int Z) {
    xCenter_ = X;
    yCenter_ = Y;
    zCenter_ = Z;
  }

 private:
  TView3DOptions* view3DOptions_ = nullptr;
  int noRotationDepth_ = 0;
  bool orthogonal_ = false;
  int xCenter_ = 0;
  int yCenter_ = 0;
  int zCenter_ = 0;
  int gradientZ_ = 0;
  int cylinderSides_ = DefaultCylinderSides;
};

}  // namespace plotvane
