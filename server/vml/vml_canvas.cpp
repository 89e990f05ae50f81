/*
 * Turns drawing calls into VML markup, appended line by line to the caller's string list. The
 * constructor writes the prologue, BeginDraw opens a group in canvas coordinates and EndDraw
 * closes it; shapes drawn between the two become its children. The 3D calls project their points
 * and go on to the flat ones, which skip elements lying wholly outside the picture. Stroke style
 * and width come from a cache that a handler on the canvas pen keeps current between BeginDraw and
 * EndDraw, while colours are read from the pen and brush at the moment of writing.
 */
#include "server/vml/vml_canvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "canvas/blend.h"
#include "canvas/chart_pen.h"
#include "canvas/dez_font.h"
#include "canvas/geometry.h"
#include "canvas/shadow.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"
#include "server/vml/vml_text.h"

namespace plotvane {

namespace {

// Takes 64 bits so that differences of two int coordinates can be passed without overflow.
std::string N(std::int64_t Value) { return VmlNumber(Value); }

std::string P(const TPoint& Point) { return VmlPoint(Point.X, Point.Y); }

}  // namespace

// Only the address of Lines is kept, so the list must stay alive for as long as anything is drawn.
TVMLCanvas::TVMLCanvas(TStringList& Lines) : lines_(&Lines) {
  SetBuffered(false);
  AddLine("<xml:namespace prefix=\"v\"/>");
  AddLine("<style>v\\:* {behavior=url(#default#VML)}</style>");
}

// The handler set by HookPen captures this; left on the pen, it would call into a destroyed
// canvas.
TVMLCanvas::~TVMLCanvas() { UnhookPen(); }

void TVMLCanvas::AddLine(std::string Text) { lines_->Add(std::move(Text)); }

// ---------------------------------------------------------------- pen

void TVMLCanvas::ApplyPenColor(const TPen& Pen, TColor Color) {
  cachedPenStyle_ = Pen.Style();
  cachedPenWidth_ = Pen.Width();
  const auto* chart = dynamic_cast<const TChartPen*>(&Pen);
  // Small dots exist on chart pens only, so for a plain TPen the cast gives null and the flag
  // becomes false.
  cachedSmallDots_ = chart && chart->SmallDots();
  // The selection below changes the canvas pen; the cache keeps the
  // chart pen's own style and width.
  const bool hooked = PenHooked();
  // With the handler still in place, a change made by the base class would run PenChanged and
  // overwrite the values just cached, small dots included.
  UnhookPen();
  TScopeExit rehook([&] {
    if (hooked) HookPen();
  });
  TDezCanvas3D::ApplyPenColor(Pen, Color);
  rehook.Finish();
}

void TVMLCanvas::PenChanged() {
  const TPen& pen = Pen();
  cachedPenStyle_ = pen.Style();
  cachedPenWidth_ = pen.Width();
  // The canvas pen is a plain pen: a change ends any small dots.
  cachedSmallDots_ = false;
}

// Puts this canvas's handler in front of the pen's own, which is still called first. A second call
// must do nothing: it would save our handler as the previous one, and the handler would then call
// itself without end.
void TVMLCanvas::HookPen() {
  if (hookedPen_) return;
  TPen& pen = Pen();
  previousPenHandler_ = std::move(pen.OnChange);
  pen.OnChange = [this](TObject* Sender) {
    if (previousPenHandler_) previousPenHandler_(Sender);
    PenChanged();
  };
  // Remembers which pen was changed, so UnhookPen restores that one rather than whatever Pen()
  // answers later.
  hookedPen_ = &pen;
}

void TVMLCanvas::UnhookPen() {
  if (!hookedPen_) return;
  hookedPen_->OnChange = std::move(previousPenHandler_);
  // A move need not empty its source, so the saved handler is cleared explicitly.
  previousPenHandler_ = nullptr;
  hookedPen_ = nullptr;
}

// ---------------------------------------------------------------- text pieces

std::string TVMLCanvas::VmlStrokeTail(std::string_view Name) const {
  // Finishes the element that the caller has opened, so Name must be the same element name and
  // nothing may be appended to the tag afterwards. A dashed or dotted pen needs a v:stroke child,
  // hence the start tag is closed and "</v:line>", say, ends the element; a solid pen fits into an
  // attribute and "/>".
  if (cachedPenStyle_ != psSolid || cachedSmallDots_) {
    std::string text = "><v:stroke dashstyle=\"" + VmlDashStyle(cachedPenStyle_, cachedSmallDots_) + "\"";
    text += VmlWeightAttr("weight", cachedPenWidth_);
    text += "/></v:";
    text += Name;
    text += ">";
    return text;
  }
  return VmlWeightAttr("strokeweight", cachedPenWidth_) + "/>";
}

// Ends the element through VmlStrokeTail, so it has to be the last piece of the text.
std::string TVMLCanvas::VmlStroke(std::string_view Name) const {
  return " strokecolor=" + VmlQuotedColor(Pen().Color()) + VmlStrokeTail(Name);
}

std::string TVMLCanvas::VmlOpacity() const {
  // Transparency 0 means opaque, which needs no attribute.
  if (Transparency() == 0) return {};
  return " opacity=\"" + VmlOpacityValue(Transparency()) + "\"";
}

// Leaves the element open: the caller adds a path line and then "</v:shape>".
std::string TVMLCanvas::VmlShapeHeader() const {
  std::string text = "<v:shape style=\"position:absolute;" + VmlSizeStyle(Bounds()) + "\"";
  text += BrushClear() ? std::string(" filled=\"f\"") : " fillcolor=" + VmlQuotedColor(Brush().Color());
  text += PenClear() ? std::string(" stroked=\"f\"") : " strokecolor=" + VmlQuotedColor(Pen().Color());
  text += ">";
  return text;
}

// Reads Points[0] unchecked, so the callers turn away an empty span first. The path is left
// without its end, as a polygon closes it with "x e" and a polyline only ends it with "e".
std::string TVMLCanvas::VmlPathPoints(std::span<const TPoint> Points) const {
  std::string text = "m " + P(Points[0]) + " l ";
  for (std::size_t i = 1; i < Points.size(); ++i) text += P(Points[i]) + " ";
  return text;
}

// ---------------------------------------------------------------- what lies outside

bool TVMLCanvas::OutsidePicture(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom) const {
  const TRect& b = Bounds();
  // An empty picture gives no basis for leaving things out, so everything counts as inside.
  if (b.Right <= b.Left || b.Bottom <= b.Top) return false;
  // Elements may be given from right to left or bottom to top; the comparisons below need ordered
  // edges.
  if (Right < Left) std::swap(Left, Right);
  if (Bottom < Top) std::swap(Top, Bottom);
  // A wide pen reaches beyond the element's own box.
  const std::int64_t reach = std::max(cachedPenWidth_, Pen().Width()) + 1;
  // With a picture starting at 0 and a pen 1 wide, reach is 2: an element ending at -2 is kept,
  // one ending at -3 is dropped. The sums are 64-bit, so extreme int coordinates cannot wrap round
  // into the picture.
  return Right + reach < b.Left || Left - reach > b.Right || Bottom + reach < b.Top || Top - reach > b.Bottom;
}

bool TVMLCanvas::OutsidePicture(std::span<const TPoint> Points) const {
  // Tests the box around the points, so a shape that misses the picture is still written when its
  // box touches it.
  const TRect r = BoundsOfPoints(Points);
  return OutsidePicture(r.Left, r.Top, r.Right, r.Bottom);
}

// ---------------------------------------------------------------- elements

void TVMLCanvas::MoveTo(int X, int Y) {
  // Writes nothing; the position matters to the next LineTo.
  currentX_ = X;
  currentY_ = Y;
}

void TVMLCanvas::LineTo(int X, int Y) {
  // A clear pen draws nothing; the position moves all the same.
  if (!PenClear() && !OutsidePicture(currentX_, currentY_, X, Y)) {
    AddLine("<v:line from=\"" + VmlPoint(currentX_, currentY_) + "\" to=\"" + VmlPoint(X, Y) + "\"" +
            VmlStroke("line"));
  }
  currentX_ = X;
  currentY_ = Y;
}

void TVMLCanvas::DrawLine(int X0, int Y0, int X1, int Y1) {
  MoveTo(X0, Y0);
  LineTo(X1, Y1);
}

void TVMLCanvas::HorizontalLine(int X0, int X1, int Y) { DrawLine(X0, Y, X1, Y); }

void TVMLCanvas::VerticalLine(int X, int Y0, int Y1) { DrawLine(X, Y0, X, Y1); }

// Shared by filled and outlined boxes. Stroked is false for FillRect, which then ignores the pen
// even when it is visible.
void TVMLCanvas::VmlRectElement(std::string_view Kind, int X0, int Y0, int X1, int Y1, bool Stroked) {
  const bool outlined = Stroked && !PenClear();
  // With a clear brush and no outline the element would show nothing, so none is written.
  if ((BrushClear() && !outlined) || OutsidePicture(X0, Y0, X1, Y1)) return;
  const TRect r = NormalizeRect(TRect{X0, Y0, X1, Y1});
  std::string text = "<v:";
  text += Kind;
  // Right and bottom are exclusive: a rectangle from 10,10 to 50,30 gets width 39 and height 19.
  text += " style=\"position:absolute;left:" + N(r.Left) + ";top:" + N(r.Top) +
          ";width:" + N(std::int64_t{r.Right} - r.Left - 1) + ";height:" + N(std::int64_t{r.Bottom} - r.Top - 1) +
          "\"";
  text += BrushClear() ? std::string(" filled=\"false\"") : " fillcolor=" + VmlQuotedColor(Brush().Color());
  text += outlined ? " strokecolor=" + VmlQuotedColor(Pen().Color()) : std::string(" stroked=\"f\"");
  text += VmlOpacity();
  text += VmlStrokeTail(Kind);
  AddLine(std::move(text));
}

void TVMLCanvas::Rectangle(int X0, int Y0, int X1, int Y1) { VmlRectElement("rect", X0, Y0, X1, Y1, true); }

void TVMLCanvas::FillRect(const TRect& Rect) {
  VmlRectElement("rect", Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, false);
}

void TVMLCanvas::RoundRect(int X0, int Y0, int X1, int Y1, int CornerWidth, int CornerHeight) {
  (void)CornerWidth, (void)CornerHeight;  // VML's round rectangle has its own corners
  VmlRectElement("roundrect", X0, Y0, X1, Y1, true);
}

void TVMLCanvas::Ellipse3D(int X0, int Y0, int X1, int Y1, int Z) {
  if (BrushClear() && PenClear()) return;
  // Only two opposite corners are projected, so the oval fills the upright box between them and is
  // not tilted by the view.
  const TPoint a = ProjectPoint(X0, Y0, Z);
  const TPoint b = ProjectPoint(X1, Y1, Z);
  if (OutsidePicture(a.X, a.Y, b.X, b.Y)) return;
  std::string text = "<v:oval style=\"position:absolute;left:" + N(a.X) + ";top:" + N(a.Y) +
                     ";height:" + N(std::int64_t{b.Y} - a.Y) + ";width:" + N(std::int64_t{b.X} - a.X) + "\"";
  // An oval is filled and stroked unless told otherwise, so a clear brush
  // or pen must say so.
  text += BrushClear() ? std::string(" filled=\"f\"") : " fillcolor=" + VmlQuotedColor(Brush().Color());
  // Both branches close the element, so the fill has to be written before this.
  text += PenClear() ? std::string(" stroked=\"f\"/>") : VmlStroke("oval");
  AddLine(std::move(text));
}

void TVMLCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  // The test uses the box of the whole ellipse: an arc is kept if its ellipse touches the picture,
  // even where the arc itself does not.
  if (PenClear() || OutsidePicture(X1, Y1, X2, Y2)) return;
  AddLine(VmlShapeHeader());
  // "ar" starts a path of its own at the arc's first point, so no line leads up to it; the third
  // and fourth points give the directions in which the arc starts and ends.
  AddLine(" <v:path v=\"ar " + VmlPoint(X1, Y1) + " " + VmlPoint(X2, Y2) + " " + VmlPoint(X3, Y3) + " " +
          VmlPoint(X4, Y4) + " e\"/>");
  AddLine("</v:shape>");
}

void TVMLCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if ((BrushClear() && PenClear()) || OutsidePicture(X1, Y1, X2, Y2)) return;
  AddLine(VmlShapeHeader());
  // The path starts at the centre, 30 for edges 10 and 50. "at" joins the current point to the arc
  // by a straight line, which makes the first side of the slice, and "x" draws the other side back
  // to the centre.
  AddLine(" <v:path v=\"m " + VmlPoint((std::int64_t{X1} + X2) / 2, (std::int64_t{Y1} + Y2) / 2) + " at " +
          VmlPoint(X1, Y1) + " " + VmlPoint(X2, Y2) + " " + VmlPoint(X3, Y3) + " " + VmlPoint(X4, Y4) + " x e\"/>");
  AddLine("</v:shape>");
}

void TVMLCanvas::Polygon(std::span<const TPoint> Points) {
  // The empty test must come first, since the later steps need at least one point.
  if (Points.empty() || (BrushClear() && PenClear()) || OutsidePicture(Points)) return;
  AddLine(VmlShapeHeader());
  AddLine(" <v:path v=\"" + VmlPathPoints(Points) + " x e\"/>");
  AddLine("</v:shape>");
}

void TVMLCanvas::Polyline(std::span<const TPoint> Points) {
  if (Points.empty() || PenClear() || OutsidePicture(Points)) return;
  AddLine(VmlShapeHeader());
  AddLine(" <v:path v=\"" + VmlPathPoints(Points) + " e\"/>");
  AddLine("</v:shape>");
}

void TVMLCanvas::DrawQuadBuffer() { Polygon(QuadBuffer()); }

void TVMLCanvas::ReleaseBuffer() {
  // As in ApplyPenColor: the pen is watched again even when drawing fails.
  const bool hooked = PenHooked();
  UnhookPen();
  TScopeExit rehook([&] {
    if (hooked) HookPen();
  });
  TDezCanvas3D::ReleaseBuffer();
  rehook.Finish();
}

// Draws the rectangle as a shape without outline, because the blend is described by a v:fill
// child.
void TVMLCanvas::FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                              int Balance) {
  (void)Balance;  // VML's sigma blend has no balance
  if (OutsidePicture(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom)) return;
  AddLine("<v:shape style=\"position:absolute;" + VmlSizeStyle(Bounds()) + ";\" stroked=\"f\">");
  AddLine(" <v:path v=\"M " + VmlPoint(Rect.Left, Rect.Top) + " L " + VmlPoint(Rect.Right, Rect.Top) + " " +
          VmlPoint(Rect.Right, Rect.Bottom) + " " + VmlPoint(Rect.Left, Rect.Bottom) + " X E\"/>");
  // This v:fill tag is left unfinished and spreads over two or three list lines: the opacity is
  // optional and the method line closes the tag. Nothing else may be added between them.
  AddLine(" <v:fill type=\"gradient\" color=" + VmlQuotedColor(StartColor) + " color2=" + VmlQuotedColor(EndColor));
  if (Transparency() != 0) AddLine(" opacity=\"" + VmlOpacityValue(Transparency()) + "\"");
  AddLine(" method=\"sigma\" angle=\"" + N(VmlGradientAngle(Direction)) + "\" focus=\"100%\"/>");
  AddLine("</v:shape>");
}

bool TVMLCanvas::FillRadialRings(const TRect& Rect, double CX, double CY, double D, std::span<const TColor> Colors,
                                 TColor Outside) {
  (void)Rect, (void)CX, (void)CY, (void)D, (void)Colors, (void)Outside;
  // Draws nothing and says so with false.
  return false;
}

void TVMLCanvas::SetPixel(int X, int Y, TColor Color) {
  // Comes before SetColor, so with a clear pen the colour stays as it was. Otherwise the pen keeps
  // the pixel's colour afterwards.
  if (PenClear()) return;
  Pen().SetColor(Color);
  // A pixel is a line of no length, so it takes the pen's width and style and also moves the
  // current position.
  DrawLine(X, Y, X, Y);
}

void TVMLCanvas::SetPixel3D(int X, int Y, int Z, TColor Color) {
  const TPoint p = ProjectPoint(X, Y, Z);
  SetPixel(p.X, p.Y, Color);
}

// ---------------------------------------------------------------- text

std::string TVMLCanvas::TrimToPicture(std::int64_t& X, const std::string& Text, std::int64_t Width) {
  // Cuts away text far outside the picture, leaving one picture width of margin on either side.
  // For a picture from 0 to 320 the limits are -320 and 640: a text at 100 that is 2000 wide keeps
  // the longest prefix of at most 540.
  const TRect& b = Bounds();
  const std::int64_t side = std::int64_t{b.Right} - b.Left;
  const std::int64_t keepFrom = b.Left - side;
  const std::int64_t keepTo = b.Right + side;
  if (side <= 0 || (X >= keepFrom && X + Width <= keepTo)) return Text;
  // The cuts between whole characters, and the largest one whose prefix
  // is no wider than Limit (prefix widths grow with the prefix).
  std::vector<std::size_t> cuts;
  // In UTF-8 the bytes 10xxxxxx continue a character, so a cut is allowed only before bytes of
  // another form.
  for (std::size_t i = 0; i < Text.size(); ++i)
    if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80) cuts.push_back(i);
  cuts.push_back(Text.size());
  const auto lastCutWithin = [&](std::int64_t Limit) {
    std::size_t lo = 0, hi = cuts.size() - 1;
    while (lo < hi) {
      // Rounds up, so that lo = mid makes progress: with lo 3 and hi 4, rounding down would try 3
      // for ever. Cut 0, the empty prefix, is the answer when nothing longer fits.
      const std::size_t mid = lo + (hi - lo + 1) / 2;
      if (TextWidth(Text.substr(0, cuts[mid])) <= Limit)
        lo = mid;
      else
        hi = mid - 1;
    }
    return cuts[lo];
  };
  std::size_t begin = 0;
  std::size_t end = Text.size();
  // Must be worked out before X moves below, as the limit is measured from the start of the full
  // text.
  if (X + Width > keepTo) end = lastCutWithin(keepTo - X);
  if (X < keepFrom) {
    // Held at end so that the length passed to substr cannot go below zero and wrap.
    begin = std::min(lastCutWithin(keepFrom - X), end);
    // X moves by the width removed, which keeps the remaining characters where they were.
    X += TextWidth(Text.substr(0, begin));
  }
  return Text.substr(begin, end - begin);
}

void TVMLCanvas::VmlTextBox(std::int64_t X, std::int64_t Y, TColor Color, const std::string& Text) {
  // Above or below the picture first (only the rows, placed at the
  // picture's left edge): that test needs no text width.
  const std::int64_t height = TextHeight(Text);
  if (OutsidePicture(Bounds().Left, Y, Bounds().Left, Y + height)) return;
  const std::int64_t width = TextWidth(Text);
  // In GDI's alignment flags the centre value contains the bit of the right value, so centre is
  // tested first; the other way round, centred text would be set to the right. At X 100 and width
  // 40 the text starts at 80 when centred and at 60 when right-aligned.
  if ((textAlign_ & ta_Center) == ta_Center) {
    X -= width / 2;
  } else if ((textAlign_ & ta_Right) == ta_Right) {
    X -= width;
  }
  if (OutsidePicture(X, Y, X + width, Y + height)) return;
  // X is the left edge only after the alignment above, and TrimToPicture relies on that.
  std::string shown = TrimToPicture(X, Text, width);
  const TFont& font = Font();
  // The font size is scaled by 1.4 and rounded, so size 10 is written as 14.
  AddLine("<v:textbox style=\"position:absolute; left:" + N(X + 1) + "; top:" + N(Y + 1) +
          "; color:" + VmlColorText(Color) + "; text-align:left; " + " font-family:" + VmlFontFamily(font.Name()) +
          "; font-size:" + N(Round(font.Size() * 1.4)) + "; " + VmlFontStyles(font.Style()) + "\">");
  // Escaping comes after trimming: widths are measured on the visible characters, and a cut cannot
  // split an entity.
  AddLine(EscapeMarkup(shown));
  AddLine("</v:textbox>");
}

void TVMLCanvas::TextOut3D(int X, int Y, int Z, const std::string& Text) {
  const TPoint p = ProjectPoint(X, Y, Z);
  std::int64_t x = p.X, y = p.Y;
  const TDezFont* chartFont = CurrentFont();
  if (const TDezShadow* shadow = chartFont ? chartFont->ShadowIfAny() : nullptr;
      shadow && (shadow->HorizSize() != 0 || shadow->VertSize() != 0)) {
    // The shadow lies to the right of and below the text: a negative size
    // moves the text instead.
    std::int64_t sx = x, sy = y;
    // Size 3 puts the shadow at x + 3; size -3 leaves the shadow at x and moves the text to x + 3.
    if (shadow->HorizSize() > 0) sx += shadow->HorizSize(); else x -= shadow->HorizSize();
    if (shadow->VertSize() > 0) sy += shadow->VertSize(); else y -= shadow->VertSize();
    // Written before the text, so the text lies on top where the two overlap.
    VmlTextBox(sx, sy, shadow->Color(), Text);
  }
  VmlTextBox(x, y, chartFont ? chartFont->Color() : Font().Color(), Text);
}

// The angle is ignored: the text is written level at the projected point.
void TVMLCanvas::RotatedTextOut3D(int X, int Y, int Z, const std::string& Text, double Angle) {
  (void)Angle;
  const TPoint p = ProjectPoint(X, Y, Z);
  TextOut(p.X, p.Y, Text);
}

// ---------------------------------------------------------------- 3D lines

void TVMLCanvas::MoveTo3D(int X, int Y, int Z) {
  const TPoint p = ProjectPoint(X, Y, Z);
  MoveTo(p.X, p.Y);
}

void TVMLCanvas::LineTo3D(int X, int Y, int Z) {
  const TPoint p = ProjectPoint(X, Y, Z);
  LineTo(p.X, p.Y);
}

void TVMLCanvas::Line3D(int X0, int Y0, int X1, int Y1, int Z) {
  MoveTo3D(X0, Y0, Z);
  LineTo3D(X1, Y1, Z);
}

void TVMLCanvas::HorizontalLine3D(int X0, int X1, int Y, int Z) { Line3D(X0, Y, X1, Y, Z); }

void TVMLCanvas::VerticalLine3D(int X, int Y0, int Y1, int Z) { Line3D(X, Y0, X, Y1, Z); }

// Both ends share X and Y, so the line's direction comes from the projection of the two depths
// alone.
void TVMLCanvas::DepthLine(int X, int Y, int Z0, int Z1) {
  MoveTo3D(X, Y, Z0);
  LineTo3D(X, Y, Z1);
}

// ---------------------------------------------------------------- start and end

TRect TVMLCanvas::BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                            const TRect& Rect) {
  // The pen is released before the base class prepares the canvas, and HookPen below takes
  // whichever pen is current afterwards.
  UnhookPen();
  const TRect result = TDezCanvas3D::BeginDraw(Canvas, Options, PanelColor, Is3D, Rect);
  const TRect& b = Bounds();
  // Size and origin equal the picture's bounds, so elements inside the group can use canvas
  // coordinates unchanged. Bounds of 0,0 to 320,240 give a size of 320 by 240 and an origin of
  // 0,0.
  AddLine("<v:group style=\"" + VmlSizeStyle(b) + "\" coordsize=\"" +
          VmlPoint(std::int64_t{b.Right} - b.Left, std::int64_t{b.Bottom} - b.Top) + "\"" + " coordorigin=\"" +
          VmlPoint(b.Left, b.Top) + "\">");
  HookPen();
  return result;
}

void TVMLCanvas::EndDraw(TCanvas* Destination, TCanvas* Restore, const TRect& Rect) {
  (void)Destination, (void)Restore, (void)Rect;
  // Puts the pen's own handler back, so changes made between pictures no longer reach the cache.
  UnhookPen();
  AddLine("</v:group>");
}

// ---------------------------------------------------------------- what VML leaves out

std::unique_ptr<TDezBlend> TVMLCanvas::BeginBlend(const TRect& Rect, int Transparency) {
  (void)Rect;
  // Keeps the low seven bits, so 50 stays 50. There is no blend object: rectangles and gradients
  // written from now on carry the opacity themselves.
  SetTransparency(Transparency & 0x7F);
  return nullptr;
}

void TVMLCanvas::EndBlend(std::unique_ptr<TDezBlend> Blend) {
  (void)Blend;
  // Returns to opaque, not to an earlier value, so blends do not nest.
  SetTransparency(0);
}

// Writes nothing, like the graphic and clipping calls below; drawing that follows a clip call is
// therefore written whole.
void TVMLCanvas::DonutSlice(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle,
                            double EndAngle, double HolePercent) {
  (void)XCenter, (void)YCenter, (void)XRadius, (void)YRadius, (void)StartAngle, (void)EndAngle, (void)HolePercent;
}

void TVMLCanvas::DrawGraphic(int X, int Y, const TGraphic* Graphic) { (void)X, (void)Y, (void)Graphic; }

void TVMLCanvas::StretchDrawGraphic(const TRect& Rect, const TGraphic* Graphic) { (void)Rect, (void)Graphic; }

void TVMLCanvas::ClipToRect(const TRect& Rect) { (void)Rect; }

void TVMLCanvas::ClipToRoundRect(const TRect& Rect, int CornerSize) { (void)Rect, (void)CornerSize; }

void TVMLCanvas::ClipToEllipse(const TRect& Rect, bool Exclusive) { (void)Rect, (void)Exclusive; }

void TVMLCanvas::ClipToPolygon(std::span<const TPoint> Points, int NumPoints) { (void)Points, (void)NumPoints; }

void TVMLCanvas::ClipToBox(const TRect& Rect, int Z0, int Z1) { (void)Rect, (void)Z0, (void)Z1; }

}  // namespace plotvane
