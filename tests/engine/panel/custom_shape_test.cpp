// Framed text shapes on the recording canvas: what is drawn, in which
// order and where (shadow, fill, gradient, body, bevel, blend), rotation
// and the shape's small operations.

#include <limits>

#include "engine/panel/custom_shape.h"
#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {
namespace {

// Later arguments depend on the call, such as the transparency of a blend or the corner size of a
// round rectangle, and are read separately.
TRect ArgsRect(const TRecordedCall& c) { return TRect{c.Arg(0), c.Arg(1), c.Arg(2), c.Arg(3)}; }

// The shadow is made flat so that it is recorded as countable Rectangle calls. The setup's own
// calls and repaint mark are cleared, so a test sees only what it causes itself.
class ShapeTest : public PanelTest {
 protected:
  ShapeTest() : shape(&panel) {
    shape.ShapeRect = TRect{10, 10, 60, 40};
    shape.Shadow().SetSmooth(false);
    canvas->Clear();
    panel.ClearDirty();
  }
  TDezShape shape;
};

TEST_F(ShapeTest, Defaults) {
  TDezShape s(nullptr);
  EXPECT_EQ(s.Bevel(), bvNone);
  EXPECT_EQ(s.BevelWidth(), 2);
  EXPECT_EQ(s.Color(), clWhite);
  EXPECT_EQ(s.ShapeStyle(), fosRectangle);
  EXPECT_EQ(s.TextFormat(), ttfNormal);
  EXPECT_FALSE(s.Transparent());
  EXPECT_EQ(s.Transparency(), 0);
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.Shadow().Color(), clBlack);
  EXPECT_EQ(s.Shadow().HorizSize(), 3);
  EXPECT_EQ(s.Shadow().VertSize(), 3);
  EXPECT_FALSE(s.Shadow().IsColorStored());
  EXPECT_FALSE(s.Shadow().IsHorizSizeStored());
  // The gradient is made on demand. GradientIfAny looks without creating one, while Gradient()
  // creates it.
  EXPECT_EQ(s.GradientIfAny(), nullptr);
  // Without a panel the setters just store, and drawing does nothing.
  s.SetVisible(false);
  EXPECT_FALSE(s.Visible());
  s.PaintShape();
}

TEST_F(ShapeTest, PlainShapeDrawsShadowThenBody) {
  shape.SetColor(0x00FF00);
  shape.PaintShape();
  const auto rects = canvas->CallsNamed("Rectangle");
  // The flat shadow takes two calls, one strip below and one to the right, and the body is the
  // third.
  ASSERT_EQ(rects.size(), 3u) << canvas->Dump();
  // The flat shadow below and to the right, then the body.
  EXPECT_EQ(ArgsRect(rects[0]), (TRect{13, 40, 63, 44}));
  // With size 3 the right strip starts 3 below the body's top, at its right edge 60, and the lower
  // strip starts 3 in from the left, at its bottom edge 40. Both end at row 44.
  EXPECT_EQ(ArgsRect(rects[1]), (TRect{60, 13, 64, 44}));
  EXPECT_EQ(rects[0].Brush.Color, clBlack);
  EXPECT_EQ(ArgsRect(rects[2]), (TRect{10, 10, 60, 40}));
  EXPECT_EQ(rects[2].Brush.Color, 0x00FF00u);
  EXPECT_EQ(rects[2].Brush.Style, bsSolid);
  EXPECT_TRUE(rects[2].Pen.Visible());
  EXPECT_EQ(canvas->Count("BeginBlend"), 0);
  // A depth of 0 shows that each section without rotation opened while painting was closed again.
  EXPECT_EQ(canvas->NoRotationDepth(), 0);
}

// Transparent overrides everything else: translucency, gradient and bevel are all set, and still
// nothing may reach the canvas.
TEST_F(ShapeTest, TransparentShapeDrawsNothing) {
  shape.SetTransparent(true);
  shape.SetTransparency(50);
  shape.Gradient().SetVisible(true);
  shape.SetBevel(bvRaised);
  canvas->Clear();
  shape.PaintShape();
  EXPECT_TRUE(canvas->Calls().empty()) << canvas->Dump();
}

TEST_F(ShapeTest, ClearBrushDrawsNoShadow) {
  shape.Brush().SetStyle(bsClear);
  shape.SetTransparency(50);
  canvas->Clear();
  shape.PaintShape();
  const auto rects = canvas->CallsNamed("Rectangle");
  // The edge strips and the moved body of a translucent shape would also be Rectangle calls, so a
  // count of one rules out both kinds of shadow.
  ASSERT_EQ(rects.size(), 1u) << canvas->Dump();
  EXPECT_EQ(ArgsRect(rects[0]), shape.ShapeRect);
  EXPECT_EQ(rects[0].Brush.Style, bsClear);
}

TEST_F(ShapeTest, TranslucentShapeGetsAnOffsetShadowInsideItsBlend) {
  shape.SetTransparency(50);
  // The pen width is fixed because it is part of the shadow's offset.
  shape.Pen().SetWidth(1);
  canvas->Clear();
  shape.PaintShape();
  const auto names = canvas->Names();
  ASSERT_FALSE(names.empty());
  // The blend opens before the shadow and closes after the body, so both are mixed with the
  // background at the same 50 percent.
  EXPECT_EQ(names.front(), "BeginBlend");
  EXPECT_EQ(names.back(), "EndBlend");
  const TRecordedCall& blend = canvas->Calls().front();
  EXPECT_EQ(ArgsRect(blend), shape.ShapeRect);
  EXPECT_EQ(blend.Arg(4), 50);
  const auto rects = canvas->CallsNamed("Rectangle");
  ASSERT_EQ(rects.size(), 4u) << canvas->Dump();
  // Edge shadow (two rectangles), the whole body moved by size 3 plus the
  // pen width 1, then the shape itself.
  EXPECT_EQ(ArgsRect(rects[2]), (TRect{14, 14, 64, 44}));
  EXPECT_FALSE(rects[2].Pen.Visible());
  EXPECT_EQ(rects[2].Brush.Color, clBlack);
  EXPECT_EQ(ArgsRect(rects[3]), shape.ShapeRect);
}

TEST_F(ShapeTest, RotatedShapeIsAPolygonAboutItsCentre) {
  // The centre is (50, 10). A quarter turn sends an offset (dx, dy) to (dy, -dx), so the corner
  // (0, 0), at (-50, -10), moves to (-10, 50), which is the point (40, 60). The corners keep their
  // order from the top left, and the turn is anticlockwise on the screen.
  const TFourPoints corners = RotatedRectCorners(TRect{0, 0, 100, 20}, 90);
  EXPECT_EQ(corners[0], (TPoint{40, 60}));
  EXPECT_EQ(corners[1], (TPoint{40, -40}));
  EXPECT_EQ(corners[2], (TPoint{60, -40}));
  EXPECT_EQ(corners[3], (TPoint{60, 60}));
  EXPECT_EQ(RotatedRectCorners(TRect{0, 0, 100, 20}, 0)[2], (TPoint{100, 20}));

  shape.SetBevel(bvRaised);
  shape.SetTransparency(20);
  canvas->Clear();
  shape.PaintRotated(TRect{0, 0, 100, 20}, 90, 0);
  const TRecordedCall* blend = canvas->Last("BeginBlend");
  ASSERT_NE(blend, nullptr);
  // The largest coordinates are 60, and the rectangle ends at 61 because its right and bottom
  // edges lie outside the area.
  EXPECT_EQ(ArgsRect(*blend), (TRect{40, -40, 61, 61}));  // bounds of the turned corners
  const auto polys = canvas->CallsNamed("Polygon");
  ASSERT_EQ(polys.size(), 2u) << canvas->Dump();  // offset shadow and body
  EXPECT_EQ(polys[1].Points, std::vector<TPoint>(corners.begin(), corners.end()));
  // The first corner (40, 60) is moved by shadow size 3 plus pen width 1.
  EXPECT_EQ(polys[0].Points[0], (TPoint{44, 64}));
  EXPECT_EQ(canvas->Count("DrawFrame3D"), 0);  // no bevel when turned
  EXPECT_EQ(canvas->Count("Rectangle"), 0);    // no edge shadow when turned
}

TEST_F(ShapeTest, RoundedGradientShapeClipsItsGradient) {
  shape.SetShapeStyle(fosRoundRectangle);
  shape.Gradient().SetVisible(true);
  canvas->Clear();
  shape.PaintShape();
  const auto names = canvas->Names();
  // Gives the position of the first call with this name, or the length of the list if there is
  // none.
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  const TRecordedCall* clip = canvas->Last("ClipToRoundRect");
  ASSERT_NE(clip, nullptr) << canvas->Dump();
  // Clip and outline use the same corner size, 16, so the gradient fills exactly up to the rounded
  // edge.
  EXPECT_EQ(clip->Arg(4), 16);
  EXPECT_LT(at("ClipToRoundRect"), at("FillGradient"));
  EXPECT_LT(at("FillGradient"), at("RemoveClip"));
  const TRecordedCall* body = canvas->Last("RoundRect");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Arg(4), 16);
  EXPECT_EQ(body->Brush.Style, bsClear);  // only the outline over the gradient
  // The clip has to be gone before the outline is drawn, as it would cut off the part of the pen
  // outside it.
  EXPECT_EQ(body->ClipDepth, 0);
}

// The gradient fills an upright rectangle, so a turned shape needs both: the fill covers the
// bounds of the corners and the polygon clip cuts it to shape. The clear brush does not prevent
// the gradient.
TEST_F(ShapeTest, RotatedGradientFillsTheTurnedCorners) {
  shape.Gradient().SetVisible(true);
  shape.Brush().SetStyle(bsClear);
  canvas->Clear();
  shape.PaintRotated(TRect{0, 0, 100, 20}, 90, 0);
  const TRecordedCall* clip = canvas->Last("ClipToPolygon");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Points[0], (TPoint{40, 60}));
  const TRecordedCall* fill = canvas->Last("FillGradient");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(ArgsRect(*fill), (TRect{40, -40, 61, 61}));
  EXPECT_EQ(canvas->Count("RemoveClip"), 1);
}

TEST_F(ShapeTest, BevelInsideTheBody) {
  shape.SetBevel(bvLowered);
  shape.SetBevelWidth(3);
  shape.PaintShape();
  const TRecordedCall* frame = canvas->Last("DrawFrame3D");
  ASSERT_NE(frame, nullptr);
  // The bevel gets the full shape rectangle and is drawn over the body; drawn earlier, the body's
  // fill would hide it.
  EXPECT_EQ(ArgsRect(*frame), shape.ShapeRect);
  EXPECT_EQ(frame->Arg(6), 3);
  // For a lowered bevel the shadow colour comes first of the two.
  EXPECT_EQ(static_cast<TColor>(frame->ArgD(4)), clBtnShadow);
  const auto names = canvas->Names();
  const auto body = std::find(names.begin(), names.end(), "Rectangle") - names.begin();
  const auto bevel = std::find(names.begin(), names.end(), "DrawFrame3D") - names.begin();
  EXPECT_LT(body, bevel);
}

TEST_F(ShapeTest, SizesAndSmallOperations) {
  shape.ShapeRect = TRect{10, 10, 20, 30};
  // Width and height count both end pixels: 20 - 10 + 1 = 11 and 30 - 10 + 1 = 21.
  EXPECT_EQ(shape.ShapeWidth(), 11);
  EXPECT_EQ(shape.ShapeHeight(), 21);
  shape.SetShapeHeight(5);
  // The setter inverts the same rule: 10 + 5 - 1 = 14.
  EXPECT_EQ(shape.ShapeRect.Bottom, 14);
  // A rectangle placed at the ends of the range saturates instead of wrapping.
  const int big = std::numeric_limits<int>::max();
  const int small = std::numeric_limits<int>::min();
  // The true width is about twice the largest int, so a plain subtraction would overflow.
  shape.ShapeRect = TRect{small, small, big, big};
  EXPECT_EQ(shape.ShapeWidth(), big);
  EXPECT_EQ(shape.ShapeHeight(), big);
  shape.ShapeRect = TRect{0, big, 0, big};
  // The top is already at the largest int, so adding the height cannot move the bottom any
  // further.
  shape.SetShapeHeight(big);
  EXPECT_EQ(shape.ShapeRect.Bottom, big);

  shape.SetShadowColor(clRed);
  shape.SetShadowSize(6);
  EXPECT_EQ(shape.Shadow().Color(), clRed);
  EXPECT_EQ(shape.Shadow().VertSize(), 6);
  // ShadowColor and ShadowSize are read by name and passed on to the Shadow object. A colour may
  // come as a name or as a number, 255 being clRed, and true means that the property was
  // recognised.
  EXPECT_TRUE(shape.ReadStoredProperty("ShadowColor", std::string("clBlue")));
  EXPECT_EQ(shape.ShadowColor(), clBlue);
  EXPECT_TRUE(shape.ReadStoredProperty("ShadowColor", 255));
  EXPECT_EQ(shape.ShadowColor(), clRed);
  EXPECT_TRUE(shape.ReadStoredProperty("ShadowSize", 2));
  EXPECT_EQ(shape.ShadowSize(), 2);

  shape.SetBevelWidth(-4);
  // The bevel width is raised to at least 1, and below the transparency is cut to at most 100.
  EXPECT_EQ(shape.BevelWidth(), 1);
  shape.SetTransparency(250);
  EXPECT_EQ(shape.Transparency(), 100);

  // The call is made for its side effect of creating the gradient, which SetGradient(nullptr) then
  // removes.
  shape.Gradient();
  EXPECT_NE(shape.GradientIfAny(), nullptr);
  shape.SetGradient(nullptr);
  EXPECT_EQ(shape.GradientIfAny(), nullptr);
  shape.HideShape();
  EXPECT_FALSE(shape.Visible());
}

TEST_F(ShapeTest, ChangesRepaintThePanel) {
  // The changes pile up on one shape, so each sets a value that differs from the current one.
  // Those after SetTransparent(true) must still repaint although the shape is already transparent.
  // Changes to the font, brush, pen, shadow and gradient have to find their way through the shape
  // to the panel.
  const std::function<void()> changes[] = {
      [&] { shape.SetColor(clRed); },          [&] { shape.SetBevel(bvRaised); },
      [&] { shape.SetTransparent(true); },     [&] { shape.Font().SetSize(20); },
      [&] { shape.Brush().SetColor(clBlue); }, [&] { shape.Pen().SetWidth(4); },
      [&] { shape.Shadow().SetSize(7); },      [&] { shape.SetShapeStyle(fosRoundRectangle); },
      [&] { shape.SetTextFormat(ttfHtml); },   [&] { shape.Gradient().SetVisible(true); },
  };
  for (const auto& change : changes) {
    panel.ClearDirty();
    change();
    EXPECT_TRUE(panel.Dirty());
  }
}

TEST_F(ShapeTest, AssignCopiesEverything) {
  // The source has no panel, so Assign must not depend on one there. Its values differ from the
  // defaults, so a property left out of the copy shows up below.
  TDezShape other(nullptr);
  other.SetBevel(bvRaised);
  other.SetBevelWidth(5);
  other.SetColor(clRed);
  other.Font().SetSize(14);
  other.Gradient().SetVisible(true);
  other.SetShapeStyle(fosRoundRectangle);
  other.Shadow().SetSize(9);
  other.SetTextFormat(ttfHtml);
  other.SetTransparent(true);
  other.SetTransparency(30);
  other.Brush().SetStyle(bsCross);
  other.Pen().SetColor(clLime);
  other.SetVisible(false);
  shape.Assign(other);
  EXPECT_EQ(shape.Bevel(), bvRaised);
  EXPECT_EQ(shape.BevelWidth(), 5);
  EXPECT_EQ(shape.Color(), clRed);
  EXPECT_EQ(shape.Font().Size(), 14);
  // The target had no gradient before, so Assign has to create one.
  ASSERT_NE(shape.GradientIfAny(), nullptr);
  EXPECT_EQ(shape.ShapeStyle(), fosRoundRectangle);
  EXPECT_EQ(shape.Shadow().GetSize(), 9);
  EXPECT_EQ(shape.TextFormat(), ttfHtml);
  EXPECT_TRUE(shape.Transparent());
  EXPECT_EQ(shape.Transparency(), 30);
  EXPECT_EQ(shape.Brush().Style(), bsCross);
  EXPECT_EQ(shape.Pen().Color(), clLime);
  EXPECT_FALSE(shape.Visible());
}

}  // namespace
}  // namespace plotvane::testing
