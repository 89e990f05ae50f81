// The VML canvas: the exact text of every element on a table of calls, the
// pen cache and its change handler, what VML leaves out, and text that
// would otherwise break out of the markup.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas/DezCanvas.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "server/DezVMLCanvas.h"
#include "server/com/library_startup.h"

namespace plotvane {
namespace {

using Lines = std::vector<std::string>;

// Compares the markup that the VML canvas writes into a string list, line by line, and watches the
// pen state it caches on the side. The fixture starts a chart on a small bitmap and throws away
// the opening lines, so a test sees what its own calls add. Drawing calls go through the current
// pen, brush, font, alignment and blend, which carry over from one call to the next and have to be
// reset between table cases. The last two tests set up their own canvas, because they need control
// over what happens before BeginDraw and after EndDraw.
const std::string kShapeStyle = "<v:shape style=\"position:absolute;width:400;height:250\"";

class VmlCanvasTest : public ::testing::Test {
 protected:
  // The library is started once for the whole suite. Fixture objects are built and destroyed per
  // test, so they live entirely between these two calls.
  static void SetUpTestSuite() { LibraryStartup(); }
  static void TearDownTestSuite() { LibraryShutdown(); }

  // A 400 x 250 chart started, the set-up lines dropped; black solid pen of
  // width 1, white solid brush.
  VmlCanvasTest() {
    // The picture bounds come from this rectangle and not from the 4 x 4 bitmap, which just
    // supplies a canvas and a pen.
    canvas.BeginDraw(&target.Canvas(), nullptr, clWhite, false, TRect{0, 0, 400, 250});
    canvas.ResetToDefaults();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(10);
    canvas.Font().SetColor(clBlack);
    // BeginDraw has already written the namespace, style and group lines; without this they would
    // lead the output of each test.
    lines.Clear();
  }

  Lines Written() const { return lines.Lines(); }

  // The order of these members matters. The canvas writes to the list by reference, and members
  // are destroyed in reverse order, so both the list and the target outlive the canvas.
  TBitmap target{4, 4};
  TStringList lines;
  TVMLCanvas canvas{lines};
};

TEST_F(VmlCanvasTest, ElementTexts) {
  // Expected holds the full output of the calls, one string per list line. An empty list means
  // that nothing at all may be written.
  struct Case {
    const char* Name;
    std::function<void(TVMLCanvas&)> Draw;
    Lines Expected;
  };
  // Rectangles are written one pixel smaller than the difference of their edges: 0 to 400 gives
  // width 399, and corners 30,40 and 10,20 are first sorted to left 10, top 20, width 19. Ovals
  // keep the full difference, so 10 to 50 gives width 40.
  const std::vector<Case> cases = {
      {"white rectangle, black pen", [](TVMLCanvas& c) { c.Rectangle(0, 0, 400, 250); },
       {"<v:rect style=\"position:absolute;left:0;top:0;width:399;height:249\" fillcolor=\"white\" "
        "strokecolor=\"black\"/>"}},
      {"rectangle corners in any order", [](TVMLCanvas& c) { c.Rectangle(30, 40, 10, 20); },
       {"<v:rect style=\"position:absolute;left:10;top:20;width:19;height:19\" fillcolor=\"white\" "
        "strokecolor=\"black\"/>"}},
      {"fill rectangle, red brush",
       [](TVMLCanvas& c) {
         c.Brush().SetColor(clRed);
         c.FillRect(TRect{0, 0, 400, 250});
       },
       {"<v:rect style=\"position:absolute;left:0;top:0;width:399;height:249\" fillcolor=\"red\" stroked=\"f\"/>"}},
      {"fill rectangle, clear brush",
       [](TVMLCanvas& c) {
         // A fill has no outline, so with a clear brush there is nothing left to write.
         c.Brush().SetStyle(bsClear);
         c.FillRect(TRect{0, 0, 10, 10});
       },
       {}},
      {"outline only",
       [](TVMLCanvas& c) {
         c.Brush().SetStyle(bsClear);
         c.Rectangle(1, 2, 11, 12);
       },
       {"<v:rect style=\"position:absolute;left:1;top:2;width:9;height:9\" filled=\"false\" "
        "strokecolor=\"black\"/>"}},
      {"clear brush and clear pen",
       [](TVMLCanvas& c) {
         c.Brush().SetStyle(bsClear);
         c.Pen().SetStyle(psClear);
         c.Rectangle(1, 2, 11, 12);
       },
       {}},
      {"round rectangle, corners not written", [](TVMLCanvas& c) { c.RoundRect(5, 6, 25, 16, 4, 4); },
       {"<v:roundrect style=\"position:absolute;left:5;top:6;width:19;height:9\" fillcolor=\"white\" "
        "strokecolor=\"black\"/>"}},
      {"translucent rectangle",
       [](TVMLCanvas& c) {
         // No bitmap is handed back for blending. The canvas remembers the transparency instead
         // and adds it to the elements that follow: 30 percent transparent gives opacity 0.7.
         auto blend = c.BeginBlend(TRect{0, 0, 10, 10}, 30);
         EXPECT_EQ(blend, nullptr);
         c.Rectangle(0, 0, 400, 250);
         // Ending the blend matters even though the pointer is null: it is what makes the next
         // rectangle come out without an opacity attribute.
         c.EndBlend(std::move(blend));
         c.Rectangle(0, 0, 2, 2);
       },
       {"<v:rect style=\"position:absolute;left:0;top:0;width:399;height:249\" fillcolor=\"white\" "
        "strokecolor=\"black\" opacity=\"0.7\"/>",
        "<v:rect style=\"position:absolute;left:0;top:0;width:1;height:1\" fillcolor=\"white\" "
        "strokecolor=\"black\"/>"}},
      {"dashed pen of width 3",
       [](TVMLCanvas& c) {
         TChartPen pen;
         pen.SetStyle(psDash);
         pen.SetWidth(3);
         // The colour is passed apart from the chart pen. A dashed style moves the width into a
         // nested stroke element, while a solid pen keeps it as a strokeweight attribute on the
         // line itself.
         c.ApplyPenColor(pen, clBlack);
         c.MoveTo(10, 20);
         c.LineTo(30, 40);
       },
       {"<v:line from=\"10,20\" to=\"30,40\" strokecolor=\"black\"><v:stroke dashstyle=\"dash\" weight=\"3\" "
        "/></v:line>"}},
      {"solid pen of width 2",
       [](TVMLCanvas& c) {
         c.Pen().SetWidth(2);
         c.DrawLine(-1, 2, 3, -4);
       },
       {"<v:line from=\"-1,2\" to=\"3,-4\" strokecolor=\"black\" strokeweight=\"2\" />"}},
      {"small dots",
       [](TVMLCanvas& c) {
         TChartPen pen;
         // Small dots decide the dash style by themselves; the pen's own style is not set here,
         // and the width of 4 still reaches the stroke element.
         pen.SetSmallDots(true);
         pen.SetWidth(4);
         c.ApplyPenColor(pen, clNavy);
         c.HorizontalLine(0, 9, 5);
       },
       {"<v:line from=\"0,5\" to=\"9,5\" strokecolor=\"navy\"><v:stroke dashstyle=\"dot\" weight=\"4\" /></v:line>"}},
      {"clear pen draws no line but moves",
       [](TVMLCanvas& c) {
         c.Pen().SetStyle(psClear);
         c.MoveTo(1, 1);
         // The position has to move even when no line is written, or the next LineTo would start
         // from the wrong point.
         c.LineTo(8, 9);
         EXPECT_EQ(c.CurrentPosition(), (TPoint{8, 9}));
       },
       {}},
      {"invisible chart pen draws no line",
       [](TVMLCanvas& c) {
         TChartPen pen;
         pen.SetVisible(false);
         c.ApplyPen(pen);
         c.VerticalLine(3, 0, 9);
       },
       {}},
      {"ellipse",
       [](TVMLCanvas& c) {
         c.Brush().SetColor(clBlue);
         c.Pen().SetColor(clRed);
         c.Ellipse(10, 20, 50, 40);
       },
       {"<v:oval style=\"position:absolute;left:10;top:20;height:20;width:40\" fillcolor=\"blue\" "
        "strokecolor=\"red\"/>"}},
      {"ellipse, clear brush",
       [](TVMLCanvas& c) {
         c.Brush().SetStyle(bsClear);
         c.Ellipse(10, 20, 50, 40);
       },
       {"<v:oval style=\"position:absolute;left:10;top:20;height:20;width:40\" filled=\"f\" strokecolor=\"black\"/>"}},
      {"ellipse, clear pen",
       [](TVMLCanvas& c) {
         c.Pen().SetStyle(psClear);
         c.Ellipse(10, 20, 50, 40);
       },
       {"<v:oval style=\"position:absolute;left:10;top:20;height:20;width:40\" fillcolor=\"white\" stroked=\"f\"/>"}},
      {"ellipse, clear brush and pen",
       [](TVMLCanvas& c) {
         c.Brush().SetStyle(bsClear);
         c.Pen().SetStyle(psClear);
         c.Ellipse(10, 20, 50, 40);
       },
       {}},
      {"dotted ellipse of width 2",
       [](TVMLCanvas& c) {
         c.Pen().SetStyle(psDot);
         // With a pattern to write, the oval can no longer close itself: it gets a nested stroke
         // element and a closing tag.
         c.Pen().SetWidth(2);
         c.Ellipse(0, 0, 4, 4);
       },
       {"<v:oval style=\"position:absolute;left:0;top:0;height:4;width:4\" fillcolor=\"white\" "
        "strokecolor=\"black\"><v:stroke dashstyle=\"dot\" weight=\"2\" /></v:oval>"}},
      {"polygon, clear brush",
       [](TVMLCanvas& c) {
         c.Brush().SetStyle(bsClear);
         const TPoint p[] = {{0, 0}, {10, 0}, {10, 10}};
         // The first point follows "m" and the others follow "l". The "x" before the final "e"
         // closes the outline; the polyline further down has no "x" and stays open.
         c.Polygon(p);
       },
       {kShapeStyle + " filled=\"f\" strokecolor=\"black\">", " <v:path v=\"m 0,0 l 10,0 10,10  x e\"/>",
        "</v:shape>"}},
      {"polygon, clear pen",
       [](TVMLCanvas& c) {
         c.Brush().SetColor(clLime);
         c.Pen().SetStyle(psClear);
         const TPoint p[] = {{1, 2}, {3, 4}};
         c.Polygon(p);
       },
       {kShapeStyle + " fillcolor=\"lime\" stroked=\"f\">", " <v:path v=\"m 1,2 l 3,4  x e\"/>", "</v:shape>"}},
      {"empty polygon", [](TVMLCanvas& c) { c.Polygon({}); }, {}},
      {"polyline",
       [](TVMLCanvas& c) {
         const TPoint p[] = {{5, 5}, {6, 7}, {8, 9}};
         c.Polyline(p);
       },
       {kShapeStyle + " fillcolor=\"white\" strokecolor=\"black\">", " <v:path v=\"m 5,5 l 6,7 8,9  e\"/>",
        "</v:shape>"}},
      {"arc",
       [](TVMLCanvas& c) { c.Arc(0, 0, 100, 100, 100, 50, 0, 50); },
       {kShapeStyle + " fillcolor=\"white\" strokecolor=\"black\">", " <v:path v=\"ar 0,0 100,100 100,50 0,50 e\"/>",
        "</v:shape>"}},
      {"arc, clear pen",
       [](TVMLCanvas& c) {
         c.Pen().SetStyle(psClear);
         // An arc depends on its pen alone. The brush is still solid here, and still nothing is
         // written.
         c.Arc(0, 0, 100, 100, 100, 50, 0, 50);
       },
       {}},
      {"pie, centre truncated toward zero",
       [](TVMLCanvas& c) {
         c.Brush().SetColor(clTeal);
         // The centre is the middle of the box: (-11 + 0) / 2 gives -5 and (-3 + 0) / 2 gives -1.
         // Rounding down would give -6 and -2. The path starts at that centre, runs along the arc
         // and closes back to it.
         c.Pie(-11, -3, 0, 0, 5, 6, 7, 8);
       },
       {kShapeStyle + " fillcolor=\"teal\" strokecolor=\"black\">",
        " <v:path v=\"m -5,-1 at -11,-3 0,0 5,6 7,8 x e\"/>", "</v:shape>"}},
      {"gradient",
       [](TVMLCanvas& c) { c.FillGradient(TRect{0, 0, 100, 50}, clRed, clBlue, gdLeftRight, 80); },
       {"<v:shape style=\"position:absolute;width:400;height:250;\" stroked=\"f\">",
        " <v:path v=\"M 0,0 L 100,0 100,50 0,50 X E\"/>", " <v:fill type=\"gradient\" color=\"red\" color2=\"blue\"",
        " method=\"sigma\" angle=\"270\" focus=\"100%\"/>", "</v:shape>"}},
      {"translucent gradient",
       [](TVMLCanvas& c) {
         // The rectangle is empty and the opacity is written all the same, so the blend is not
         // limited to an area. The blend is left open here and closed by the loop after the case.
         auto blend = c.BeginBlend(TRect{}, 30);
         c.FillGradient(TRect{1, 2, 3, 4}, 0xFFFF00, clWhite, gdFromTopLeft, 50);
       },
       {"<v:shape style=\"position:absolute;width:400;height:250;\" stroked=\"f\">",
        " <v:path v=\"M 1,2 L 3,2 3,4 1,4 X E\"/>", " <v:fill type=\"gradient\" color=\"#00FFFF\" color2=\"white\"",
        " opacity=\"0.7\"", " method=\"sigma\" angle=\"315\" focus=\"100%\"/>", "</v:shape>"}},
      {"text, 10-point Arial",
       [](TVMLCanvas& c) { c.TextOut(100, 50, "Sales"); },
       {"<v:textbox style=\"position:absolute; left:101; top:51; color:black; text-align:left;  font-family:Arial; "
        "font-size:14; \">",
        "Sales", "</v:textbox>"}},
      {"text with styles and colour, rotated text unrotated",
       [](TVMLCanvas& c) {
         c.Font().SetName("Times New Roman");
         c.Font().SetSize(12);
         c.Font().SetColor(0xFFFF00);
         c.Font().SetStyle({fsBold, fsItalic});
         // The angle of 90 leaves no trace in the output. The text box starts one pixel right of
         // and below the given point, so -5,7 becomes -4,8, and size 12 is written as 17.
         c.RotatedTextOut(-5, 7, "Q4", 90);
       },
       {"<v:textbox style=\"position:absolute; left:-4; top:8; color:#00FFFF; text-align:left;  font-family:Times New "
        "Roman; font-size:17;  font-weight:bold; font-style:italic;\">",
        "Q4", "</v:textbox>"}},
      {"pixel",
       [](TVMLCanvas& c) {
         // A pixel becomes a line with equal ends, drawn with the canvas pen. The call therefore
         // changes the pen colour, and the new colour stays behind.
         c.SetPixel(5, 6, clRed);
         EXPECT_EQ(c.Pen().Color(), clRed);
       },
       {"<v:line from=\"5,6\" to=\"5,6\" strokecolor=\"red\"/>"}},
      {"pixel, clear pen",
       [](TVMLCanvas& c) {
         c.Pen().SetStyle(psClear);
         c.SetPixel3D(5, 6, 0, clRed);
       },
       {}},
      {"pictures, clips and donut slices write nothing",
       [](TVMLCanvas& c) {
         TBitmap picture(3, 3);
         c.DrawGraphic(0, 0, &picture);
         c.StretchDrawGraphic(TRect{0, 0, 9, 9}, &picture);
         c.ClipToRect(TRect{0, 0, 5, 5});
         c.ClipToEllipse(TRect{0, 0, 5, 5}, false);
         c.ClipToRoundRect(TRect{0, 0, 5, 5}, 2);
         const TPoint p[] = {{0, 0}, {4, 0}, {4, 4}};
         c.ClipToPolygon(p, 3);
         c.ClipToBox(TRect{0, 0, 5, 5}, 0, 10);
         c.RemoveClip();
         // None of these calls has a counterpart in the output, and they must not leave half an
         // element in the list either.
         c.DonutSlice(50, 50, 20, 20, 0, 1, 50);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cases change pen, brush and font freely, so each one starts from the same state. The font is
    // set again because the expected texts depend on its name, size and colour.
    canvas.ResetToDefaults();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(10);
    canvas.Font().SetColor(clBlack);
    lines.Clear();
    c.Draw(canvas);
    EXPECT_EQ(Written(), c.Expected);
    // Closes a blend that a case left open; otherwise its opacity would turn up in the next case.
    canvas.EndBlend(nullptr);
  }
}

// Elements wholly outside the 400 x 250 picture are not written, whatever
// draws them; one that reaches into it by a pixel, or by its pen or its
// alignment, is.
TEST_F(VmlCanvasTest, ElementsWhollyOutsideThePictureAreNotWritten) {
  struct Case {
    const char* Name;
    std::function<void(TVMLCanvas&)> Draw;
    // The number of list lines expected: a rectangle, plain line or oval takes one, while a shape
    // or a text box takes three.
    std::size_t Lines;
  };
  const TPoint farRight[] = {{500, 10}, {600, 20}, {550, 90}};
  // Just the last point, 100,3, lies inside the picture. The other two are above it, so a test of
  // the first point alone would wrongly drop the polygon.
  const TPoint acrossTheTop[] = {{-50, -30}, {600, -20}, {100, 3}};
  const std::vector<Case> cases = {
      {"rectangle right of the picture", [](TVMLCanvas& c) { c.Rectangle(410, 10, 450, 40); }, 0},
      {"rectangle touching the right edge", [](TVMLCanvas& c) { c.Rectangle(400, 10, 450, 40); }, 1},
      {"fill above the picture", [](TVMLCanvas& c) { c.FillRect(TRect{0, -90, 400, -10}); }, 0},
      {"line below the picture", [](TVMLCanvas& c) { c.DrawLine(0, 300, 400, 260); }, 0},
      {"line crossing the picture", [](TVMLCanvas& c) { c.DrawLine(-100, -100, 500, 400); }, 1},
      {"wide pen reaching in",
       [](TVMLCanvas& c) {
         // The line at x -15 must be kept with a pen of 20, so the margin allowed for the pen has
         // to be at least 15 pixels, more than half its width.
         c.Pen().SetWidth(20);
         c.DrawLine(-15, 0, -15, 200);
       },
       1},
      {"oval left of the picture", [](TVMLCanvas& c) { c.Ellipse(-80, 10, -20, 40); }, 0},
      {"polygon right of the picture", [&](TVMLCanvas& c) { c.Polygon(farRight); }, 0},
      {"polygon across the top", [&](TVMLCanvas& c) { c.Polygon(acrossTheTop); }, 3},
      {"polyline right of the picture", [&](TVMLCanvas& c) { c.Polyline(farRight); }, 0},
      {"arc and pie below the picture",
       [](TVMLCanvas& c) {
         c.Arc(0, 300, 50, 350, 0, 300, 50, 350);
         c.Pie(0, 300, 50, 350, 0, 300, 50, 350);
       },
       0},
      {"gradient above the picture",
       [](TVMLCanvas& c) { c.FillGradient(TRect{0, -50, 100, -20}, clRed, clBlue, gdTopBottom, 50); }, 0},
      {"text below the picture", [](TVMLCanvas& c) { c.TextOut(10, 4900000, "far down"); }, 0},
      {"text right of the picture", [](TVMLCanvas& c) { c.TextOut(420, 10, "aside"); }, 0},
      {"text right-aligned into the picture",
       [](TVMLCanvas& c) {
         // The anchor at x 420 is outside, but right-aligned text extends to the left of it. The
         // bounds check must therefore use the position after alignment.
         c.SetTextAlign(ta_Right);
         c.TextOut(420, 10, "a wide enough text");
         // Puts the alignment back so that the next case is placed from its left edge again.
         c.SetTextAlign(ta_Left);
       },
       3},
      {"text just above the top edge", [](TVMLCanvas& c) { c.TextOut(10, -5, "high"); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    canvas.ResetToDefaults();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(10);
    lines.Clear();
    c.Draw(canvas);
    EXPECT_EQ(Written().size(), c.Lines);
  }
  // HTML text of many lines writes the lines inside the picture only.
  lines.Clear();
  std::string flood;
  // Far more lines than fit. A text line takes three list lines, and the picture is 250 pixels
  // high, so even lines one pixel high would stay within 3 * 250.
  for (int i = 0; i < 20000; ++i) flood += "line<BR>";
  canvas.FormattedTextOut(10, 10, flood, true);
  EXPECT_GT(Written().size(), 3u);
  EXPECT_LT(Written().size(), 3u * 250);
  // A line far wider than the picture, across it, keeps only what lies
  // within a picture's width of it, its box moved past what is cut.
  lines.Clear();
  const std::string wide(100000, 'w');
  const int width = canvas.TextWidth(wide);
  // Starts half the text's width to the left, so that the text runs across the picture and has to
  // be cut at both ends.
  canvas.TextOut(-width / 2, 10, wide);
  ASSERT_EQ(Written().size(), 3u);
  const std::string shown = Written()[1];
  // The part kept spans from -400 to 800, which is 1200 pixels. The 2 allows for characters cut by
  // either limit.
  EXPECT_LT(shown.size(), 1200 / canvas.TextWidth("w") + 2);
  EXPECT_EQ(shown.find_first_not_of('w'), std::string::npos);
  const std::size_t left = Written()[0].find("left:");
  ASSERT_NE(left, std::string::npos);
  // The number directly follows "left:", and stoi stops at the semicolon after it.
  const int x = std::stoi(Written()[0].substr(left + 5));
  EXPECT_LE(x, -400 + 1);
  // Whole characters are cut, so the box may start up to one character before -400. The 1 is the
  // usual shift of a text box by one pixel.
  EXPECT_GE(x, -400 - canvas.TextWidth("w") + 1);
}

TEST_F(VmlCanvasTest, AlignedTextMovesLeftByItsWidth) {
  // Measured and not written as a number, since the width depends on the installed font. The check
  // below it makes sure the shift is large enough to notice.
  const int width = canvas.TextWidth("Wide text");
  ASSERT_GT(width, 10);
  canvas.SetTextAlign(ta_Right);
  canvas.TextOut(200, 10, "Wide text");
  // Bottom alignment is stored and reported back but does not move the text: the top is 11 in both
  // outputs.
  canvas.SetTextAlign(ta_Center | ta_Bottom);
  EXPECT_EQ(canvas.GetTextAlign(), ta_Center | ta_Bottom);
  canvas.TextOut(200, 10, "Wide text");
  const Lines out = Written();
  ASSERT_EQ(out.size(), 6u);
  EXPECT_NE(out[0].find("left:" + std::to_string(200 - width + 1) + "; top:11;"), std::string::npos) << out[0];
  // Each text takes three lines, so the second one opens at index 3. Centring moves it left by
  // half its width, plus the one-pixel shift.
  EXPECT_NE(out[3].find("left:" + std::to_string(200 - width / 2 + 1) + "; top:11;"), std::string::npos) << out[3];
}

TEST_F(VmlCanvasTest, ChartFontShadowComesFirstInItsColour) {
  TDezFont font;
  font.SetName("Arial");
  font.SetSize(10);
  font.SetColor(clMaroon);
  font.Shadow().SetColor(clGray);
  font.Shadow().SetHorizSize(2);
  // A negative vertical size pushes the text down and leaves the shadow at the given height. With
  // the text at 10,20 the shadow goes to left 10 + 2 + 1 = 13 and top 21, and the text to left 11
  // and top 20 + 3 + 1 = 24.
  font.Shadow().SetVertSize(-3);
  canvas.ApplyFont(font);
  canvas.TextOut(10, 20, "T");
  const Lines out = Written();
  ASSERT_EQ(out.size(), 6u);
  // Shadow 2 to the right at the text's height; the text 3 down from its
  // place, so the shadow stands above it.
  EXPECT_EQ(out[0].substr(0, 64), "<v:textbox style=\"position:absolute; left:13; top:21; color:gray");
  EXPECT_EQ(out[3].substr(0, 66), "<v:textbox style=\"position:absolute; left:11; top:24; color:maroon");
  EXPECT_EQ(out[1], "T");
  EXPECT_EQ(out[4], "T");
}

TEST_F(VmlCanvasTest, HostileTextAndFontNamesStayInsideTheMarkup) {
  // Font names are filtered, not escaped: the semicolons, colons and brackets vanish and the
  // remaining letters run together into one harmless family name. Text is escaped instead, so that
  // its characters still show.
  canvas.Font().SetName("Arial;behavior:url(x.htc);x:expression(alert(1))");
  canvas.TextOut(0, 0, "</v:textbox><script>alert('x')</script>&\"");
  const Lines out = Written();
  ASSERT_EQ(out.size(), 3u);
  // The font size follows directly after the name, which shows that the name did not add a
  // declaration of its own.
  EXPECT_NE(out[0].find("font-family:Arialbehaviorurlx.htcxexpressionalert1; font-size:14;"), std::string::npos)
      << out[0];
  EXPECT_EQ(out[1], "&lt;/v:textbox&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;");
}

TEST_F(VmlCanvasTest, PenCacheFollowsTheCanvasPenWhileDrawing) {
  // BeginDraw in the fixture has put a change handler on the canvas pen. Through it, the style and
  // width set below reach the cache without any drawing call.
  EXPECT_TRUE(canvas.PenHooked());
  canvas.Pen().SetStyle(psDashDot);
  canvas.Pen().SetWidth(5);
  EXPECT_EQ(canvas.CachedPenStyle(), psDashDot);
  EXPECT_EQ(canvas.CachedPenWidth(), 5);
  // A chart pen's own style and width are kept, though the canvas pen
  // becomes a plain solid one for small dots.
  TChartPen dots;
  dots.SetSmallDots(true);
  dots.SetStyle(psDashDotDot);
  dots.SetWidth(7);
  // Applying the pen changes the canvas pen as well and so fires the handler. The cache must end
  // up with the chart pen's values, not with those the handler saw.
  canvas.ApplyPen(dots);
  EXPECT_EQ(canvas.CachedPenStyle(), psDashDotDot);
  EXPECT_EQ(canvas.CachedPenWidth(), 7);
  EXPECT_TRUE(canvas.PenHooked());

  // The chart ends: the group closes and the canvas pen is left alone.
  TPen& pen = canvas.Pen();
  canvas.EndDraw(&target.Canvas(), &target.Canvas(), TRect{0, 0, 400, 250});
  EXPECT_EQ(Written().back(), "</v:group>");
  EXPECT_FALSE(canvas.PenHooked());
  EXPECT_FALSE(pen.OnChange);
  pen.SetWidth(9);
  // Still 7, although the pen is now 9 wide: with the handler gone, the cache no longer follows.
  EXPECT_EQ(canvas.CachedPenWidth(), 7);
}

TEST(VmlCanvas, BufferFreedWhileDrawingLeavesNoHookBehind) {
  LibraryStartup();
  {
    TBitmap target(4, 4);
    TStringList lines;
    TVMLCanvas canvas(lines);
    // Has to come before BeginDraw, which then creates the buffer bitmap that the test frees
    // halfway through.
    canvas.SetBuffered(true);
    canvas.BeginDraw(&target.Canvas(), nullptr, clWhite, false, TRect{0, 0, 40, 30});
    ASSERT_NE(canvas.Bitmap(), nullptr);
    canvas.SetBuffered(false);  // frees the buffer whose pen was hooked
    EXPECT_TRUE(canvas.PenHooked());
    // This is a different pen from the one hooked at the start. The width reaching the cache shows
    // that the hook moved over to it when the buffer went away.
    canvas.Pen().SetWidth(6);
    EXPECT_EQ(canvas.CachedPenWidth(), 6);
    canvas.EndDraw(&target.Canvas(), &target.Canvas(), TRect{0, 0, 40, 30});
    EXPECT_FALSE(canvas.PenHooked());
  }
  LibraryShutdown();
}

TEST(VmlCanvas, CreationAndGroupLines) {
  LibraryStartup();
  {
    TBitmap target(4, 4);
    TStringList lines;
    bool handlerRan = false;
    // A handler the pen had before drawing still runs, and is back after.
    target.Canvas().Pen().OnChange = [&](TObject*) { handlerRan = true; };
    {
      TVMLCanvas canvas(lines);
      EXPECT_FALSE(canvas.GetBuffered());
      EXPECT_FALSE(canvas.GetMonochrome());
      // The setter has no effect on this canvas, which goes on reporting false.
      canvas.SetMonochrome(true);
      EXPECT_FALSE(canvas.GetMonochrome());
      canvas.SetBackgroundColor(clRed);
      canvas.SetBackgroundMode(cbmOpaque);
      EXPECT_EQ(canvas.GetBackgroundColor(), clRed);
      EXPECT_EQ(canvas.GetBackgroundMode(), cbmOpaque);
      // The rectangle starts at -10,5 and is 400 wide and 250 high. The group takes the size for
      // both style and coordsize, and the corner as coordorigin, so drawing calls can keep their
      // own coordinates.
      const TRect r = canvas.BeginDraw(&target.Canvas(), nullptr, clWhite, false, TRect{-10, 5, 390, 255});
      EXPECT_EQ(r, (TRect{-10, 5, 390, 255}));
      canvas.Pen().SetWidth(4);
      EXPECT_TRUE(handlerRan);
      EXPECT_EQ(canvas.CachedPenWidth(), 4);
      canvas.EndDraw(&target.Canvas(), &target.Canvas(), r);
    }
    EXPECT_EQ(lines.Lines(), (Lines{"<xml:namespace prefix=\"v\"/>", "<style>v\\:* {behavior=url(#default#VML)}</style>",
                                    "<v:group style=\"width:400;height:250\" coordsize=\"400,250\" "
                                    "coordorigin=\"-10,5\">",
                                    "</v:group>"}));
    // Cleared because the first width change already set it. Without this, the last check would
    // pass even if the old handler had not been put back.
    handlerRan = false;
    target.Canvas().Pen().SetWidth(2);
    EXPECT_TRUE(handlerRan);
  }
  LibraryShutdown();
}

}  // namespace
}  // namespace plotvane
