// Chart titles on the recording canvas (8-point font: 13 pixels per line,
// 6 pixels per character): layout at the top and bottom, frame, bevel and
// shadow, the room taken from the chart rectangle, and the drawing order.

#include "engine/chart/chart_titles.h"

#include "canvas/DezHtml.h"
#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {
namespace {

// The first four recorded integers are read in TRect order: left, top, right, bottom.
TRect ArgsRect(const TRecordedCall& c) { return TRect{c.Arg(0), c.Arg(1), c.Arg(2), c.Arg(3)}; }

// All four titles share one panel, and DrawTitle shrinks that panel's chart rectangle. A title's
// place therefore depends on what was drawn before it in the same test. The titles hold the
// address of the inherited panel, which as a base-class member is built before them and destroyed
// after them.
class TitleTest : public PanelTest {
 protected:
  TitleTest() : title(&panel), subTitle(&panel), foot(&panel), subFoot(&panel) {
    // Hidden frames keep the pen width out of the sums, so positions depend on the font alone
    // unless a test turns a frame on.
    for (TChartTitle* t : std::initializer_list<TChartTitle*>{&title, &subTitle, &foot, &subFoot}) t->Frame().SetVisible(false);
    // The horizontal centre of this rectangle is (12 + 388) / 2 = 200, the point that centred
    // titles are measured from.
    SetChart(TRect{12, 10, 388, 240});
    canvas->Clear();
  }
  // Puts back the full rectangle after a DrawTitle has taken room from it. Loops call it before
  // each case, as otherwise the second one-line title would start at 28 instead of 10.
  void SetChart(const TRect& r) {
    panel.SetChartRect(r);
    panel.RecalcChartRect();
  }
  std::vector<TRecordedCall> Texts() const { return canvas->CallsNamed("TextOut"); }

  TChartTitle title, subTitle;
  TChartFootTitle foot, subFoot;
};

// Both kinds of title are built without a panel here, so the constructors and getters must cope
// with a null owner.
TEST_F(TitleTest, Defaults) {
  TChartTitle t(nullptr);
  EXPECT_TRUE(t.AtTop());
  EXPECT_TRUE(t.Transparent());
  // The "stored" tests report a difference from the title's own default. Being transparent is the
  // default for a title, so it does not count as stored, and the same holds for the blue and red
  // font colours and the foot's italic style.
  EXPECT_FALSE(t.IsTransparentStored());
  EXPECT_TRUE(t.AdjustFrame());
  EXPECT_EQ(t.Alignment(), taCenter);
  EXPECT_EQ(t.Font().Color(), clBlue);
  EXPECT_FALSE(t.Font().IsColorStored());
  EXPECT_EQ(t.Text().Count(), 0);
  EXPECT_FALSE(t.CustomPosition());
  TChartFootTitle f(nullptr);
  EXPECT_FALSE(f.AtTop());
  EXPECT_EQ(f.Font().Color(), clRed);
  EXPECT_TRUE(f.Font().Style().Contains(fsItalic));
  EXPECT_FALSE(f.Font().IsStyleStored());
}

TEST_F(TitleTest, OneLineAtTheTopTakesItsHeightAndAGap) {
  title.Text().Add("Hello");
  canvas->Clear();
  title.DrawTitle();
  // The old top 10, one line of 13 pixels and a gap of 5 give 28.
  EXPECT_EQ(panel.ChartRect().Top, 10 + 13 + 5);
  // Five characters take 30 pixels. One more character width, 6, is added as a margin of 3 on each
  // side, which makes 36. Centred on 200 that is 182 to 218, and the text starts at 182 + 3 = 185.
  EXPECT_EQ(title.ShapeRect, (TRect{182, 10, 218, 23}));
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "Hello");
  EXPECT_EQ(texts[0].Arg(0), 185);
  EXPECT_EQ(texts[0].Arg(1), 10);
  EXPECT_EQ(texts[0].Font.Color, clBlue);
  EXPECT_EQ(texts[0].BackgroundMode, cbmTransparent);
  // Transparent: no frame is drawn.
  EXPECT_EQ(canvas->Count("Rectangle"), 0);
  // The other sides of the chart rectangle stay.
  EXPECT_EQ(panel.ChartRect().Bottom, 240);
  // The height follows the new top at once: 240 - 28 = 212.
  EXPECT_EQ(panel.ChartHeight(), 240 - 28);
}

TEST_F(TitleTest, OpaqueTitleAddsItsShadowAndDrawsItsFrame) {
  title.Text().Add("Hello");
  title.SetTransparent(false);
  // The flat shadow is used so that its size enters the layout in whole pixels and nothing depends
  // on smoothing.
  title.Shadow().SetSmooth(false);
  canvas->Clear();
  title.DrawTitle();
  // The transparent title left the top at 28; the opaque one adds 3 for its shadow.
  EXPECT_EQ(panel.ChartRect().Top, 31);
  // The last Rectangle is the body, because a flat shadow is also made of Rectangle calls and
  // these come before it.
  const TRecordedCall* body = canvas->Last("Rectangle");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(ArgsRect(*body), title.ShapeRect);
  // The frame is drawn before the text.
  const auto names = canvas->Names();
  EXPECT_LT(std::find(names.begin(), names.end(), "Rectangle"), std::find(names.begin(), names.end(), "TextOut"));
}

TEST_F(TitleTest, FootWritesUpwardsFromTheBottom) {
  foot.Text().Add("first");
  foot.Text().Add("second");
  canvas->Clear();
  foot.DrawTitle();
  // Two lines of 13 pixels take 26, so the box starts at 240 - 26 = 214.
  EXPECT_EQ(foot.ShapeRect.Top, 214);
  EXPECT_EQ(foot.ShapeRect.Bottom, 240);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "first");
  // The first line added lies lowest, at 240 - 13 = 227, and the second goes above it at 214. The
  // calls still come in list order.
  EXPECT_EQ(texts[0].Arg(1), 227);
  EXPECT_EQ(texts[1].Arg(1), 214);
  EXPECT_EQ(texts[0].Font.Color, clRed);
  // The foot takes its room from the bottom only: 240 - 5 - 26 = 209, with the top left at 10.
  EXPECT_EQ(panel.ChartRect().Bottom, 240 - 5 - 26);
  EXPECT_EQ(panel.ChartRect().Top, 10);
}

TEST_F(TitleTest, AdjustedFrameIsCentredOnTheChart) {
  // 19-pixel font: 10 pixels per character, 21 per line.
  title.Font().SetHeight(-19);
  // The margin grows with the font: 100 pixels of text plus one 10-pixel character give 110, so
  // the frame reaches 55 to each side of 200.
  title.Text().Add("0123456789");  // 100 pixels
  canvas->Clear();
  title.DrawTitle();
  EXPECT_EQ(title.ShapeRect.Left, 145);
  EXPECT_EQ(title.ShapeRect.Right, 255);
  EXPECT_EQ(panel.ChartRect().Top, 10 + 21 + 5);
}

// With AdjustFrame on, the frame shrinks to the text and the alignment moves the frame. With it
// off, the frame spans the whole chart width and the alignment moves just the text inside it.
TEST_F(TitleTest, AlignmentPlacesFrameAndText) {
  struct Case {
    TAlignment alignment;
    bool adjust;
    TRect shape;
    int textX;
  };
  // "Hi": 12 pixels; W: 6 pixels; A = 18.
  const Case cases[] = {{taLeftJustify, true, {12, 10, 30, 23}, 15},
                        {taRightJustify, true, {370, 10, 388, 23}, 373},
                        {taCenter, true, {191, 10, 209, 23}, 194},
                        {taLeftJustify, false, {12, 10, 388, 23}, 15},
                        {taRightJustify, false, {12, 10, 388, 23}, 373}};
  title.Text().Add("Hi");
  for (const Case& c : cases) {
    // The draw of the previous case moved the chart's top down by 18, so each case starts from the
    // full rectangle.
    SetChart(TRect{12, 10, 388, 240});
    title.SetAlignment(c.alignment);
    title.SetAdjustFrame(c.adjust);
    canvas->Clear();
    title.DrawTitle();
    EXPECT_EQ(title.ShapeRect, c.shape) << c.alignment << " " << c.adjust;
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].Arg(0), c.textX) << c.alignment << " " << c.adjust;
  }
}

TEST_F(TitleTest, FrameAndBevelWidenTheTitle) {
  struct Case {
    const char* name;
    bool pen;
    int penWidth;
    TColor penColor;
    TBevelCut bevel;
    int bevelWidth;
    // Pixels that the pen or the bevel adds on each side of the text box.
    int F;
  };
  // A visible pen counts with its width unless its colour is clDefault. A bevel replaces the pen
  // instead of adding to it: pen 2 with bevel 4 gives 4, not 6. The bevel width is ignored while
  // the bevel is bvNone.
  const Case cases[] = {{"no frame", false, 1, clBlack, bvNone, 2, 0},
                        {"pen", true, 2, clBlack, bvNone, 2, 2},
                        {"default-colour pen", true, 2, clDefault, bvNone, 2, 0},
                        {"bevel", true, 2, clBlack, bvRaised, 4, 4}};
  title.Text().Add("Hi");
  for (const Case& c : cases) {
    SetChart(TRect{12, 10, 388, 240});
    title.Frame().SetVisible(c.pen);
    title.Frame().SetWidth(c.penWidth);
    title.Frame().SetColor(c.penColor);
    title.SetBevel(c.bevel);
    title.SetBevelWidth(c.bevelWidth);
    canvas->Clear();
    title.DrawTitle();
    // Top moved down by F, then the box grows by F on every side.
    EXPECT_EQ(title.ShapeRect.Top, 10) << c.name;
    // For the bevel case the text is drawn at 14 and the box ends at 10 + 4 + 13 + 4 = 31.
    EXPECT_EQ(title.ShapeRect.Bottom, 10 + c.F + 13 + c.F) << c.name;
    EXPECT_EQ(Texts()[0].Arg(1), 10 + c.F) << c.name;
    // F is counted once more below the gap, so the bevel case leaves the chart's top at 31 + 5 + 4
    // = 40.
    EXPECT_EQ(panel.ChartRect().Top, title.ShapeRect.Bottom + 5 + c.F) << c.name;
  }
  // An opaque foot with a bevel draws the bevel inside its frame.
  foot.Text().Add("x");
  foot.SetTransparent(false);
  foot.SetBevel(bvLowered);
  // The loop above left a reduced rectangle, so it is reset before the foot is measured.
  SetChart(TRect{12, 10, 388, 240});
  canvas->Clear();
  foot.DrawTitle();
  const TRecordedCall* frame = canvas->Last("DrawFrame3D");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(ArgsRect(*frame), foot.ShapeRect);
  // The foot's box reaches 2 pixels, the bevel width, below the chart's old bottom, whereas a
  // title at the top keeps its outer edge at 10.
  EXPECT_EQ(foot.ShapeRect.Bottom, 240 + 2);
}

TEST_F(TitleTest, CustomPositionKeepsItsPlaceAndTakesNoRoom) {
  title.Text().Add("Hi");
  // Setting a coordinate is what switches the title to a custom position; no separate call is
  // needed.
  title.SetLeft(50);
  title.SetTop(60);
  EXPECT_TRUE(title.CustomPosition());
  canvas->Clear();
  title.DrawTitle();
  // Only the corner is fixed. The size still comes from the text: 50 + 18 = 68 and 60 + 13 = 73.
  EXPECT_EQ(title.ShapeRect, (TRect{50, 60, 68, 73}));
  EXPECT_EQ(panel.ChartRect(), (TRect{12, 10, 388, 240}));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Arg(1), 60);
}

// The drawing order decides the nesting, since each call measures from the rectangle the previous
// one left. The title at 10 leaves 28 for the subtitle, which leaves 46. The foot at 227 leaves a
// bottom of 222, so the second foot is written at 222 - 13 = 209 and leaves 204.
TEST_F(TitleTest, DrawnInOrderEachTitleSitsOutsideTheNext) {
  title.Text().Add("T");
  subTitle.Text().Add("S");
  foot.Text().Add("F");
  subFoot.Text().Add("G");
  for (TChartTitle* t : std::initializer_list<TChartTitle*>{&title, &subTitle, &foot, &subFoot}) t->DrawTitle();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].Text, "T");
  EXPECT_EQ(texts[0].Arg(1), 10);
  EXPECT_EQ(texts[1].Text, "S");
  EXPECT_EQ(texts[1].Arg(1), 28);
  EXPECT_EQ(texts[2].Text, "F");
  EXPECT_EQ(texts[2].Arg(1), 227);
  EXPECT_EQ(texts[3].Text, "G");
  EXPECT_EQ(texts[3].Arg(1), 209);
  EXPECT_EQ(panel.ChartRect(), (TRect{12, 46, 388, 204}));
}

TEST_F(TitleTest, HiddenOrEmptyTitleDrawsNothing) {
  title.DrawTitle();
  title.Text().Add("x");
  title.SetVisible(false);
  canvas->Clear();
  title.DrawTitle();
  EXPECT_TRUE(canvas->Calls().empty());
  // This is checked after both draws, so neither the empty title nor the hidden one may have taken
  // its 18 pixels from the top.
  EXPECT_EQ(panel.ChartRect(), (TRect{12, 10, 388, 240}));
  // The corner would count as inside for a visible title, because edges are included, so the
  // answer here comes from the title being hidden.
  EXPECT_FALSE(title.ContainsPoint(title.ShapeRect.Left, title.ShapeRect.Top));
}

TEST_F(TitleTest, HtmlTextIsWrittenWhole) {
  title.Text().Add("<b>a</b>");
  title.Text().Add("b");
  title.SetTextFormat(ttfHtml);
  title.SetAlignment(taLeftJustify);
  // The drawer is a global setting, so the current one is remembered before the test swaps it.
  const THtmlTextDrawer before = HtmlTextDrawer();
  SetHtmlTextDrawer(nullptr);
  canvas->Clear();
  title.DrawTitle();
  // Without an HTML drawer installed the text is written plainly, in one go.
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  // The lines are joined by CR LF with no break after the last one, and the tags stay in the text
  // as they are.
  EXPECT_EQ(texts[0].Text, "<b>a</b>\r\nb");
  EXPECT_EQ(texts[0].Arg(0), title.ShapeRect.Left + 3);

  // With the drawer the lines are drawn with their tags, from the same place.
  SetHtmlTextDrawer(&DrawHtmlText);
  canvas->Clear();
  // The first draw has already lowered the chart's top, so this title sits further down. For that
  // reason the checks below compare with the new ShapeRect and between the two lines, not with
  // fixed rows.
  title.DrawTitle();
  SetHtmlTextDrawer(before);
  texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "a");
  EXPECT_TRUE(texts[0].Font.Style.Contains(fsBold));
  EXPECT_EQ(texts[0].Arg(0), title.ShapeRect.Left + 3);
  EXPECT_EQ(texts[1].Text, "b");
  EXPECT_FALSE(texts[1].Font.Style.Contains(fsBold));
  EXPECT_EQ(texts[1].Arg(0), title.ShapeRect.Left + 3);
  EXPECT_EQ(texts[1].Arg(1) - texts[0].Arg(1), 13);
}

// The box is {191, 10, 209, 23}. The point (209, 23) is a hit and 210 is not, unlike the usual
// rectangle test that leaves out the right and bottom edges.
TEST_F(TitleTest, ContainsPointIncludesTheEdges) {
  title.Text().Add("Hi");
  title.DrawTitle();
  const TRect r = title.ShapeRect;
  EXPECT_TRUE(title.ContainsPoint(r.Left, r.Top));
  EXPECT_TRUE(title.ContainsPoint(r.Right, r.Bottom));
  EXPECT_FALSE(title.ContainsPoint(r.Right + 1, r.Bottom));
  EXPECT_FALSE(title.ContainsPoint(r.Left, r.Top - 1));
}

TEST_F(TitleTest, ChangesRepaintAndAssignCopies) {
  // The flag is cleared before each change, so every setter has to mark the panel by itself and
  // cannot pass on the mark of an earlier one.
  panel.ClearDirty();
  title.Text().Add("a");
  EXPECT_TRUE(panel.Dirty());
  panel.ClearDirty();
  title.SetAlignment(taRightJustify);
  EXPECT_TRUE(panel.Dirty());
  panel.ClearDirty();
  title.SetAdjustFrame(false);
  EXPECT_TRUE(panel.Dirty());
  TStringList lines;
  lines.Add("x");
  lines.Add("y");
  panel.ClearDirty();
  title.SetText(lines);
  EXPECT_TRUE(panel.Dirty());
  // SetText replaces the list: the earlier "a" is gone, otherwise there would be three lines.
  EXPECT_EQ(title.Text().Count(), 2);

  // Setting just the left side is enough for a custom position, and Assign must carry that state
  // along with the number.
  title.SetLeft(7);
  title.Font().SetColor(clGreen);
  subTitle.Assign(title);
  EXPECT_EQ(subTitle.Text().Count(), 2);
  EXPECT_EQ(subTitle.Alignment(), taRightJustify);
  EXPECT_FALSE(subTitle.AdjustFrame());
  EXPECT_TRUE(subTitle.CustomPosition());
  EXPECT_EQ(subTitle.Left(), 7);
  EXPECT_EQ(subTitle.Font().Color(), clGreen);
}

}  // namespace
}  // namespace plotvane::testing
