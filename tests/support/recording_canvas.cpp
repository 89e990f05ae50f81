/*
 * Turns calls on a 3D canvas into a list of records that tests can search, count and print.
 * Drawing overrides pass their arguments to Record, which adds a snapshot of the drawing state and
 * appends the result to calls_. Overrides that also change state update the clip stack, the pen
 * position, the pixel map or the projection beside that, and whether they do so before or after
 * Record decides what the snapshot shows. BeginDraw and then CalcProjection set up the projection
 * that the 3D pixel, pen position and box clip code relies on.
 */
#include "tests/support/recording_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/base/rounding.h"
#include "platform/gdi/canvas.h"

namespace plotvane::testing {

namespace {

// A stream's default format keeps six significant digits: 3.0 prints as 3, but 1234567 as
// 1.23457e+06. Large colour values are therefore rounded in messages, while Args holds them
// exactly.
std::string FormatNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// The snapshot of pen, brush, font and clips is left out. After MoveTo(2, 3), the call LineTo(5,
// 7) reads as LineTo(5, 7) [2,3 5,7].
std::string TRecordedCall::ToString() const {
  std::string s = Name + "(";
  for (std::size_t i = 0; i < Args.size(); ++i) {
    if (i) s += ", ";
    s += FormatNumber(Args[i]);
  }
  s += ")";
  if (!Points.empty()) {
    s += " [";
    for (std::size_t i = 0; i < Points.size(); ++i) {
      if (i) s += " ";
      s += std::to_string(Points[i].X) + "," + std::to_string(Points[i].Y);
    }
    s += "]";
  }
  if (!Text.empty()) s += " \"" + Text + "\"";
  return s;
}

TRecordingCanvas::TRecordingCanvas() = default;

// Without a target canvas there is no device context, so callers must expect null.
platform::gdi::DeviceContext* TRecordingCanvas::GetHandle() const {
  return TargetCanvas() ? &TargetCanvas()->Handle() : nullptr;
}

// Returns copies, so the result stays valid after further calls are recorded or the list is
// cleared.
std::vector<TRecordedCall> TRecordingCanvas::CallsNamed(std::string_view Name) const {
  std::vector<TRecordedCall> out;
  for (const auto& c : calls_)
    if (c.Name == Name) out.push_back(c);
  return out;
}

int TRecordingCanvas::Count(std::string_view Name) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const auto& c) { return c.Name == Name; }));
}

// Searches from the newest call backwards; an empty name matches the first one met. The pointer
// leads into calls_, so the next recorded call may move the storage and leave it dangling, as
// Clear does.
const TRecordedCall* TRecordingCanvas::Last(std::string_view Name) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (Name.empty() || it->Name == Name) return &*it;
  return nullptr;
}

std::vector<std::string> TRecordingCanvas::Names() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& c : calls_) out.push_back(c.Name);
  return out;
}

std::string TRecordingCanvas::Dump() const {
  std::string s;
  for (const auto& c : calls_) s += c.ToString() + "\n";
  return s;
}

// Font heights may be negative, so the magnitude counts. Widening before llabs keeps the smallest
// int from overflowing. Height -11 gives (11 + 1) / 2 = 6; height 0 would give 0 and is raised to
// 1.
int TRecordingCanvas::CharWidth(const TFont& Font) {
  const long long h = std::llabs(static_cast<long long>(Font.Height()));
  return static_cast<int>(std::max<long long>(1, (h + 1) / 2));
}

// Height -11 gives 13. The cap of 1 << 30 keeps the result within an int for extreme heights.
int TRecordingCanvas::LineHeight(const TFont& Font) {
  return static_cast<int>(std::min<long long>(1 << 30, std::llabs(static_cast<long long>(Font.Height())) + 2));
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), which gives one per
// code point in well-formed text. A euro sign followed by 5 takes four bytes and counts as 2. A
// combining mark counts as a character of its own.
int TRecordingCanvas::Utf8Length(std::string_view Text) {
  int n = 0;
  for (unsigned char c : Text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Clip state plays no part here: SetPixel stores a pixel even where the clips in force would
// exclude it.
TColor TRecordingCanvas::StoredPixel(int X, int Y) const {
  auto it = pixels_.find({X, Y});
  return it == pixels_.end() ? clWhite : it->second;
}

// Copies the state as it is at this moment, so an override that calls Record first shows the state
// before its own effect, and one that calls it last shows the state after. The returned reference
// holds only until the next call is recorded, as calls_ may then reallocate.
TRecordedCall& TRecordingCanvas::Record(std::string Name, std::vector<double> Args, std::vector<TPoint> Points,
                                        std::string Text) {
  TRecordedCall c;
  c.Name = std::move(Name);
  c.Args = std::move(Args);
  c.Points = std::move(Points);
  c.Text = std::move(Text);
  const TPen& pen = Pen();
  c.Pen = TPenState{pen.Color(), pen.Width(), pen.Style(), pen.Mode(), pen.Handle()};
  const TBrush& brush = Brush();
  c.Brush = TBrushState{brush.Color(), brush.Style(), brush.Bitmap() != nullptr};
  const TFont& font = Font();
  c.Font = TFontState{font.Name(), font.Size(), font.Height(), font.Color(), font.Style(),
                      CurrentFont() ? CurrentFont()->InterCharSize() : 0};
  c.ClipDepth = static_cast<int>(clips_.size());
  // The box is the intersection of the stacked bounds: 0,0,100,100 with 50,20,200,80 gives
  // 50,20,100,80. Clips that do not overlap give an inverted box, for example Left 20 and Right
  // 10, so a test for an empty clip has to compare the edges. Round, elliptic and polygonal clips
  // count by their bounding rectangle only.
  if (!clips_.empty()) {
    TRect box = clips_.front();
    for (const TRect& r : clips_) {
      box.Left = std::max(box.Left, r.Left);
      box.Top = std::max(box.Top, r.Top);
      box.Right = std::min(box.Right, r.Right);
      box.Bottom = std::min(box.Bottom, r.Bottom);
    }
    c.ClipBox = box;
  }
  c.BackgroundColor = backgroundColor_;
  c.BackgroundMode = backgroundMode_;
  c.TextAlign = textAlign_;
  c.Transparency = Transparency();
  calls_.push_back(std::move(c));
  return calls_.back();
}

// Normalised because the intersection in Record takes Left and Top as the smaller edges.
void TRecordingCanvas::PushClip(const TRect& Bounds) { clips_.push_back(NormalizeRect(Bounds)); }

// ---------------------------------------------------------------- 2D

void TRecordingCanvas::SetPixel(int X, int Y, TColor Color) {
  // The pixel map is separate from the call list: clearing the calls keeps the pixels.
  Record("SetPixel", {double(X), double(Y), double(Color)});
  pixels_[{X, Y}] = Color;
}

// The base runs first so that the snapshot holds the pen as the base left it, including a device
// pen. The first recorded number is the pen's colour read after that step.
void TRecordingCanvas::ApplyPenColor(const TPen& Pen, TColor Color) {
  TCanvas3D::ApplyPenColor(Pen, Color);
  Record("ApplyPenColor", {double(Pen.Color()), double(Color)});
}

// Recording after the base call makes the snapshot show the state with the blend already begun.
std::unique_ptr<TDezBlend> TRecordingCanvas::BeginBlend(const TRect& Rect, int Transparency) {
  auto blend = TCanvas3D::BeginBlend(Rect, Transparency);
  Record("BeginBlend", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom),
                        double(Transparency)});
  return blend;
}

// Must be recorded before the move, since a moved-from unique_ptr is null and the argument would
// then read 0 for every blend.
void TRecordingCanvas::EndBlend(std::unique_ptr<TDezBlend> Blend) {
  Record("EndBlend", {Blend ? 1.0 : 0.0});
  TCanvas3D::EndBlend(std::move(Blend));
}

void TRecordingCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Record("Arc", {double(X1), double(Y1), double(X2), double(Y2), double(X3), double(Y3), double(X4), double(Y4)});
}

// Angles and the hole percentage keep their fractions in Args; read them with ArgD, as Arg cuts
// them to whole numbers.
void TRecordingCanvas::DonutSlice(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle,
                                  double EndAngle, double HolePercent) {
  Record("DonutSlice",
         {double(XCenter), double(YCenter), double(XRadius), double(YRadius), StartAngle, EndAngle, HolePercent});
}

// Only whether a graphic was given is kept, not the pointer, so a record does not depend on the
// graphic's lifetime.
void TRecordingCanvas::DrawGraphic(int X, int Y, const TGraphic* Graphic) {
  Record("DrawGraphic", {double(X), double(Y), Graphic ? 1.0 : 0.0});
}

void TRecordingCanvas::Ellipse(int X0, int Y0, int X1, int Y1) {
  Record("Ellipse", {double(X0), double(Y0), double(X1), double(Y1)});
}

void TRecordingCanvas::FillRect(const TRect& Rect) {
  Record("FillRect", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom)});
}

// Rect is passed by reference and the base may change it, so the call is recorded first to keep
// the rectangle as it came in.
void TRecordingCanvas::DrawFrame3D(TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Record("DrawFrame3D", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom),
                         double(TopColor), double(BottomColor), double(Width)});
  TCanvas3D::DrawFrame3D(Rect, TopColor, BottomColor, Width);
}

// Points holds the whole segment, start and end, so the start has to be taken from penPos_ before
// it moves on.
void TRecordingCanvas::LineTo(int X, int Y) {
  Record("LineTo", {double(X), double(Y)}, {penPos_, TPoint{X, Y}});
  penPos_ = TPoint{X, Y};
}

void TRecordingCanvas::MoveTo(int X, int Y) {
  Record("MoveTo", {double(X), double(Y)});
  penPos_ = TPoint{X, Y};
}

void TRecordingCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Record("Pie", {double(X1), double(Y1), double(X2), double(Y2), double(X3), double(Y3), double(X4), double(Y4)});
}

void TRecordingCanvas::Rectangle(int X0, int Y0, int X1, int Y1) {
  Record("Rectangle", {double(X0), double(Y0), double(X1), double(Y1)});
}

void TRecordingCanvas::RoundRect(int X0, int Y0, int X1, int Y1, int CornerWidth, int CornerHeight) {
  Record("RoundRect", {double(X0), double(Y0), double(X1), double(Y1), double(CornerWidth), double(CornerHeight)});
}

void TRecordingCanvas::StretchDrawGraphic(const TRect& Rect, const TGraphic* Graphic) {
  Record("StretchDrawGraphic",
         {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom), Graphic ? 1.0 : 0.0});
}

void TRecordingCanvas::TextOut(int X, int Y, const std::string& Text) {
  Record("TextOut", {double(X), double(Y)}, {}, Text);
}

// Multiplied in 64 bits and then capped, so a very long text cannot overflow the int result. Four
// characters at height -11 measure 4 * 6 = 24 pixels plus the shadow's extra width.
int TRecordingCanvas::TextWidth(const std::string& Text) {
  const long long w = static_cast<long long>(Utf8Length(Text)) * CharWidth(Font()) + ShadowExtraWidth();
  return static_cast<int>(std::min<long long>(w, 1 << 30));
}

// The text itself is ignored: line breaks in it add no height.
int TRecordingCanvas::TextHeight(const std::string&) {
  return static_cast<int>(std::min<long long>(static_cast<long long>(LineHeight(Font())) + ShadowExtraHeight(),
                                              1 << 30));
}

// Recorded before the push, so this call's own ClipDepth and ClipBox do not yet include the new
// clip; the next recorded call is the first to show it. The other clip operations keep the same
// order.
void TRecordingCanvas::ClipToRect(const TRect& Rect) {
  Record("ClipToRect", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom)});
  PushClip(Rect);
}

void TRecordingCanvas::ClipToRoundRect(const TRect& Rect, int CornerSize) {
  Record("ClipToRoundRect",
         {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom), double(CornerSize)});
  PushClip(Rect);
}

// The flag is the fifth number, Arg(4). A test that counts clips must check it, because only the
// non-exclusive form raises ClipDepth.
void TRecordingCanvas::ClipToEllipse(const TRect& Rect, bool Exclusive) {
  Record("ClipToEllipse",
         {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom), Exclusive ? 1.0 : 0.0});
  // An exclusive ellipse cuts a hole and is not undone by RemoveClip.
  if (!Exclusive) PushClip(Rect);
}

void TRecordingCanvas::ClipToPolygon(std::span<const TPoint> Points, int NumPoints) {
  // Clamps the count to the points really there: a negative count gives 0, and 5 with three points
  // gives 3. Args keeps the count as it was passed, while Points holds only the points used.
  const std::size_t n =
      NumPoints <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(NumPoints), Points.size());
  std::vector<TPoint> pts(Points.begin(), Points.begin() + static_cast<std::ptrdiff_t>(n));
  Record("ClipToPolygon", {double(NumPoints)}, pts);
  // Pushed even when no points are left, so that a matching RemoveClip takes off this entry and
  // not an outer clip.
  PushClip(BoundsOfPoints(pts));
}

void TRecordingCanvas::HorizontalLine(int X0, int X1, int Y) {
  Record("HorizontalLine", {double(X0), double(X1), double(Y)});
}

void TRecordingCanvas::VerticalLine(int X, int Y0, int Y1) {
  Record("VerticalLine", {double(X), double(Y0), double(Y1)});
}

void TRecordingCanvas::FillBackground(const TRect& Rect) {
  Record("FillBackground", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom)});
}

// Direction is stored as the number of its enumerator, at index 6, after the rectangle and the two
// colours.
void TRecordingCanvas::FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor,
                                    TGradientDirection Direction, int Balance) {
  Record("FillGradient", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom),
                          double(StartColor), double(EndColor), double(Direction), double(Balance)});
}

void TRecordingCanvas::Invalidate() { Record("Invalidate"); }

// Moves the pen position to the end point, so a LineTo after it continues from there. The ends are
// in Args only; Points stays empty.
void TRecordingCanvas::DrawLine(int X0, int Y0, int X1, int Y1) {
  Record("DrawLine", {double(X0), double(Y0), double(X1), double(Y1)});
  penPos_ = TPoint{X1, Y1};
}

// The span does not own its points, so they are copied into the record. The pen position stays
// where it was, unlike after DrawLine.
void TRecordingCanvas::Polyline(std::span<const TPoint> Points) {
  Record("Polyline", {double(Points.size())}, std::vector<TPoint>(Points.begin(), Points.end()));
}

void TRecordingCanvas::Polygon(std::span<const TPoint> Points) {
  Record("Polygon", {double(Points.size())}, std::vector<TPoint>(Points.begin(), Points.end()));
}

void TRecordingCanvas::RotatedTextOut(int X, int Y, const std::string& Text, double Angle) {
  Record("RotatedTextOut", {double(X), double(Y), Angle}, {}, Text);
}

// Recorded before the pop, so its ClipDepth still counts the clip being removed. With no clip in
// force the call is recorded and changes nothing.
void TRecordingCanvas::RemoveClip() {
  Record("RemoveClip");
  if (!clips_.empty()) clips_.pop_back();
}

// ---------------------------------------------------------------- projection

TRect TRecordingCanvas::BeginDraw(TCanvas*, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                                  const TRect& Rect) {
  // The snapshot is taken before the options and font zoom below are applied. Calls, clips and
  // pixels of an earlier drawing are not reset here, so a test that draws twice sees both runs
  // unless it clears the calls between them.
  Record("BeginDraw", {double(PanelColor), Is3D ? 1.0 : 0.0, double(Rect.Left), double(Rect.Top),
                       double(Rect.Right), double(Rect.Bottom)});
  SetBounds(Rect);
  SetView3DOptions(Options);
  // Without options the font zoom keeps its previous value.
  if (Options) SetFontZoom(Options->FontZoom());
  projection_.Begin(Options, Is3D);
  // Read back only after Begin, which has taken in the options and the 3D flag, so that the base
  // canvas and the projection agree.
  SetOrthogonal(projection_.Orthogonal());
  return Rect;
}

// Uses the options stored by BeginDraw, which therefore has to come first. Bounds is only
// recorded; the projection is calculated from ChartRect and the depth.
void TRecordingCanvas::CalcProjection(int MaxDepth, const TRect& Bounds, const TRect& ChartRect) {
  Record("CalcProjection", {double(MaxDepth), double(Bounds.Left), double(Bounds.Top), double(Bounds.Right),
                            double(Bounds.Bottom), double(ChartRect.Left), double(ChartRect.Top),
                            double(ChartRect.Right), double(ChartRect.Bottom)});
  projection_.Calculate(View3DOptions(), MaxDepth, ChartRect);
  // The base canvas holds its own copy of the centre, so it must be passed on after every
  // calculation.
  SetProjectionCenter(projection_.XCenter(), projection_.YCenter(), projection_.ZCenter());
}

// The answer depends on the last BeginDraw and CalcProjection and on any suspended rotation;
// asking is not recorded.
TPoint TRecordingCanvas::ProjectPoint(int X, int Y, int Z) const { return projection_.Project(X, Y, Z); }

// X and Y are both input and output: they are replaced in place for the given depth.
void TRecordingCanvas::UnprojectPoint(int& X, int& Y, int Z) const { projection_.Unproject(X, Y, Z); }

// Neither the projection nor the clip stack is reset, so a test can still project points or find a
// clip left in force after the drawing ends.
void TRecordingCanvas::EndDraw(TCanvas*, TCanvas*, const TRect& Rect) {
  Record("EndDraw", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom)});
}

// The answer is false whatever SetBuffered was given: no picture is kept to repaint from, so a
// caller has to draw again.
bool TRecordingCanvas::RepaintFromBuffer() {
  Record("RepaintFromBuffer");
  return false;
}

// Acts on the projection directly, so points projected from here until ResumeRotation are
// affected. BeginNoRotation instead leaves its effect to the base canvas.
void TRecordingCanvas::SuspendRotation() {
  Record("SuspendRotation");
  projection_.Suspend();
}

void TRecordingCanvas::ResumeRotation() {
  Record("ResumeRotation");
  projection_.Resume();
}

void TRecordingCanvas::BeginNoRotation() {
  Record("BeginNoRotation");
  TCanvas3D::BeginNoRotation();
}

void TRecordingCanvas::EndNoRotation() {
  Record("EndNoRotation");
  TCanvas3D::EndNoRotation();
}

// ---------------------------------------------------------------- 3D

TColor TRecordingCanvas::GetPixel3D(int X, int Y, int Z) const {
  // Reads the same map as the 2D pixels, so a pixel stored by SetPixel at the projected place is
  // found here too.
  const TPoint p = ProjectPoint(X, Y, Z);
  return StoredPixel(p.X, p.Y);
}

// Points holds the projected place, whereas the other 3D operations that fill Points store them as
// passed. Depth is not compared: when two 3D points project to the same place, the later colour
// stays.
void TRecordingCanvas::SetPixel3D(int X, int Y, int Z, TColor Color) {
  const TPoint p = ProjectPoint(X, Y, Z);
  Record("SetPixel3D", {double(X), double(Y), double(Z), double(Color)}, {p});
  pixels_[{p.X, p.Y}] = Color;
}

void TRecordingCanvas::DrawArrowEx(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint, int HeadWidth,
                                   int HeadHeight, int Z, double BodyPercent) {
  Record("DrawArrowEx", {Filled ? 1.0 : 0.0, double(HeadWidth), double(HeadHeight), double(Z), BodyPercent},
         {FromPoint, ToPoint});
}

void TRecordingCanvas::ClipToBox(const TRect& Rect, int Z0, int Z1) {
  Record("ClipToBox",
         {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom), double(Z0), double(Z1)});
  // The clip is the bounding rectangle of the box's eight projected corners, four at each depth.
  // If the face at Z0 spans 0 to 100 across and the one at Z1 spans 20 to 120, the clip runs from
  // 0 to 120.
  std::vector<TPoint> corners;
  for (int z : {Z0, Z1}) {
    const TFourPoints c = ProjectRectCorners(Rect, z);
    corners.insert(corners.end(), c.begin(), c.end());
  }
  PushClip(BoundsOfPoints(corners));
}

// The last number, Arg(9), is no argument of the call but the canvas's cylinder side count at that
// time.
void TRecordingCanvas::Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides,
                            int ConePercent) {
  Record("Cone", {Vertical ? 1.0 : 0.0, double(Left), double(Top), double(Right), double(Bottom), double(Z0),
                  double(Z1), DarkSides ? 1.0 : 0.0, double(ConePercent), double(CylinderSides())});
}

// The edges come as Left, Right, Top, Bottom here, while Cone, Cylinder and Pyramid record Left,
// Top, Right, Bottom. Mixing them up swaps Arg(1) and Arg(2) in a test.
void TRecordingCanvas::Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides) {
  Record("Cube", {double(Left), double(Right), double(Top), double(Bottom), double(Z0), double(Z1),
                  DarkSides ? 1.0 : 0.0});
}

// The side count of the canvas follows the arguments as Arg(8); there is no cone percentage before
// it.
void TRecordingCanvas::Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                                bool DarkSides) {
  Record("Cylinder", {Vertical ? 1.0 : 0.0, double(Left), double(Top), double(Right), double(Bottom), double(Z0),
                      double(Z1), DarkSides ? 1.0 : 0.0, double(CylinderSides())});
}

void TRecordingCanvas::Ellipse3D(int X0, int Y0, int X1, int Y1, int Z) {
  Record("Ellipse3D", {double(X0), double(Y0), double(X1), double(Y1), double(Z)});
}

void TRecordingCanvas::HorizontalLine3D(int X0, int X1, int Y, int Z) {
  Record("HorizontalLine3D", {double(X0), double(X1), double(Y), double(Z)});
}

void TRecordingCanvas::VerticalLine3D(int X, int Y0, int Y1, int Z) {
  Record("VerticalLine3D", {double(X), double(Y0), double(Y1), double(Z)});
}

void TRecordingCanvas::DepthLine(int X, int Y, int Z0, int Z1) {
  Record("DepthLine", {double(X), double(Y), double(Z0), double(Z1)});
}

// Leaves the pen position alone, unlike DrawLine.
void TRecordingCanvas::Line3D(int X0, int Y0, int X1, int Y1, int Z) {
  Record("Line3D", {double(X0), double(Y0), double(X1), double(Y1), double(Z)});
}

// Args keeps the 3D position, but penPos_ gets the projected one, so a 2D LineTo that follows
// starts at the right place on the screen.
void TRecordingCanvas::MoveTo3D(int X, int Y, int Z) {
  Record("MoveTo3D", {double(X), double(Y), double(Z)});
  penPos_ = ProjectPoint(X, Y, Z);
}

// The start is not recorded, unlike in LineTo; a test has to take it from the call before.
void TRecordingCanvas::LineTo3D(int X, int Y, int Z) {
  Record("LineTo3D", {double(X), double(Y), double(Z)});
  penPos_ = ProjectPoint(X, Y, Z);
}

void TRecordingCanvas::Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1, double StartAngle,
                             double EndAngle, bool DarkSides, bool DrawSides, int DonutPercent,
                             const TCustomDezGradient* Gradient) {
  // The gradient is reduced to given or not given, as Arg(11).
  Record("Pie3D", {double(XCenter), double(YCenter), double(XRadius), double(YRadius), double(Z0), double(Z1),
                   StartAngle, EndAngle, DarkSides ? 1.0 : 0.0, DrawSides ? 1.0 : 0.0, double(DonutPercent),
                   Gradient ? 1.0 : 0.0});
}

// Each of the two points stands for an edge running from Z0 to Z1, so Points has two entries and
// not four corners.
void TRecordingCanvas::PlaneAlongDepth(const TPoint& P0, const TPoint& P1, int Z0, int Z1) {
  Record("PlaneAlongDepth", {double(Z0), double(Z1)}, {P0, P1});
}

void TRecordingCanvas::Plane3D(const TPoint& P0, const TPoint& P1, const TPoint& P2, const TPoint& P3, int Z) {
  Record("Plane3D", {double(Z)}, {P0, P1, P2, P3});
}

void TRecordingCanvas::PlaneTwoDepths(const TFourPoints& Points, int Z0, int Z1) {
  Record("PlaneTwoDepths", {double(Z0), double(Z1)}, std::vector<TPoint>(Points.begin(), Points.end()));
}

// The point count comes first and the depth second, so Z is Arg(1) here but Arg(0) in Plane3D.
void TRecordingCanvas::Polygon3D(std::span<const TPoint> Points, int Z) {
  Record("Polygon3D", {double(Points.size()), double(Z)}, std::vector<TPoint>(Points.begin(), Points.end()));
}

void TRecordingCanvas::Polyline3D(std::span<const TPoint> Points, int Z) {
  Record("Polyline3D", {double(Points.size()), double(Z)}, std::vector<TPoint>(Points.begin(), Points.end()));
}

void TRecordingCanvas::Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                               bool DarkSides) {
  Record("Pyramid", {Vertical ? 1.0 : 0.0, double(Left), double(Top), double(Right), double(Bottom), double(Z0),
                     double(Z1), DarkSides ? 1.0 : 0.0});
}

void TRecordingCanvas::TruncatedPyramid(const TRect& Rect, int StartZ, int EndZ, int TruncX, int TruncZ) {
  Record("TruncatedPyramid", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom),
                              double(StartZ), double(EndZ), double(TruncX), double(TruncZ)});
}

void TRecordingCanvas::Rectangle3D(const TRect& Rect, int Z) {
  Record("Rectangle3D", {double(Rect.Left), double(Rect.Top), double(Rect.Right), double(Rect.Bottom), double(Z)});
}

void TRecordingCanvas::RectangleAtY(int Left, int Y, int Right, int Z0, int Z1) {
  Record("RectangleAtY", {double(Left), double(Y), double(Right), double(Z0), double(Z1)});
}

void TRecordingCanvas::RectangleAtX(int X, int Top, int Bottom, int Z0, int Z1) {
  Record("RectangleAtX", {double(X), double(Top), double(Bottom), double(Z0), double(Z1)});
}

void TRecordingCanvas::RotatedTextOut3D(int X, int Y, int Z, const std::string& Text, double Angle) {
  Record("RotatedTextOut3D", {double(X), double(Y), double(Z), Angle}, {}, Text);
}

// Radius may have a fraction: 2.5 reads as 2 through Arg and as 2.5 through ArgD.
void TRecordingCanvas::Sphere(int X, int Y, int Z, double Radius) {
  Record("Sphere", {double(X), double(Y), double(Z), Radius});
}

void TRecordingCanvas::ReservedOperation() { Record("ReservedOperation"); }

void TRecordingCanvas::TextOut3D(int X, int Y, int Z, const std::string& Text) {
  Record("TextOut3D", {double(X), double(Y), double(Z)}, {}, Text);
}

void TRecordingCanvas::Triangle3D(const TTrianglePoints3D& Points, const TTriangleColors3D& Colors) {
  // Points can hold only X and Y, so the corners go into Args as X, Y, Z in turn, followed by the
  // colours. The second corner's Y is Arg(4), and with three corners the colours start at Arg(9).
  std::vector<double> args;
  for (const TPoint3D& p : Points) args.insert(args.end(), {double(p.X), double(p.Y), double(p.Z)});
  for (TColor c : Colors) args.push_back(double(c));
  Record("Triangle3D", std::move(args));
}

// All corners share one depth, so they fit into Points, and Z is the only number in Args.
void TRecordingCanvas::TriangleAtDepth(const TPoint& P0, const TPoint& P1, const TPoint& P2, int Z) {
  Record("TriangleAtDepth", {double(Z)}, {P0, P1, P2});
}

}  // namespace plotvane::testing
