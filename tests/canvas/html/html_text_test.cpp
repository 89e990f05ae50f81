// HTML-subset text on the recording canvas (8 points: 6 pixels a character,
// 13 pixels a line): the runs each markup writes, with their place and
// font, the extents, the errors, the alignment, and that a call leaves the
// canvas as it found it.

#include "canvas/DezHtml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "canvas/DezCanvas.h"
#include "canvas/canvas_unit.h"
#include "canvas/html_markup.h"
#include "platform/base/streams.h"
#include "platform/gdi/picture.h"
#include "tests/support/recording_canvas.h"

namespace plotvane {
namespace {

using testing::TRecordingCanvas;

// One expected TextOut call. The defaults match the font that ResetCanvas sets, so a case names
// only what its markup changes.
struct TRun {
  std::string Text;
  int X;
  int Y;
  int Size = 8;
  TFontStyles Style = {};
  TColor Color = clBlack;
  std::string Name = "Arial";
};

// Extent is the width of the widest line and the sum of the line heights, as measured from the
// origin.
struct TMarkupCase {
  std::string Markup;
  std::vector<TRun> Runs;
  TSize Extent;
};

// Gives the font the same starting values as the defaults in TRun; the two must be changed
// together.
void ResetCanvas(TRecordingCanvas& Canvas) {
  Canvas.Font().SetName("Arial");
  Canvas.Font().SetSize(8);
  Canvas.Font().SetStyle({});
  Canvas.Font().SetColor(clBlack);
}

// Each row gives a markup text, the runs it must draw and its extent. Unknown tags come out as
// text, such as the closing H1, which takes five characters of 32 pixels. An empty closing tag
// undoes the latest opening one and is ignored when none is open. A WEIGHT replaces the current
// style, so italic inside B is no longer bold. Font names are turned to capitals, but only their
// ASCII letters.
std::vector<TMarkupCase> MarkupCases() {
  const TFontStyles b{fsBold}, i{fsItalic}, bi{fsBold, fsItalic};
  // Positions follow from the font's pixel height: a character takes (height + 1) / 2 pixels and a
  // line height + 2. At 8 points that is 6 and 13, at 10 points 7 and 15, at 20 points 14 and 29.
  // A run smaller than its line starts lower by the difference in line height, so 8-point text
  // beside 20-point text starts at 29 - 13 = 16.
  return {
      {"abc", {{"abc", 0, 0}}, {18, 13}},
      {"a<B>b</B>c", {{"a", 0, 0}, {"b", 6, 0, 8, b}, {"c", 12, 0}}, {18, 13}},
      {"<b>x</b>", {{"x", 0, 0, 8, b}}, {6, 13}},
      {"<STRONG>x</STRONG><I>y</I><U>z</U><STRIKE>w",
       {{"x", 0, 0, 8, b}, {"y", 6, 0, 8, i}, {"z", 12, 0, 8, {fsUnderline}}, {"w", 18, 0, 8, {fsStrikeOut}}},
       {24, 13}},
      // Entities in one pass, one run.
      {"&lt;&gt;&amp;&quot;&amp;lt;&x", {{"<>&\"&lt;&x", 0, 0}}, {60, 13}},
      // Breaks move down once; the height is the sum of the lines.
      {"a<BR>b", {{"a", 0, 0}, {"b", 0, 13}}, {6, 26}},
      {"a<p>b", {{"a", 0, 0}, {"b", 0, 13}}, {6, 26}},
      {"a\r\nb", {{"a", 0, 0}, {"b", 0, 13}}, {6, 26}},
      {"a\rb\nc", {{"a", 0, 0}, {"b", 0, 13}, {"c", 0, 26}}, {6, 39}},
      {"a<BR><BR>bb", {{"a", 0, 0}, {"bb", 0, 26}}, {12, 39}},
      {"a<BR>", {{"a", 0, 0}}, {6, 13}},
      {"", {}, {0, 0}},
      // A smaller run sits on the line's baseline; later runs do not move.
      {"<BIG>a</>b", {{"a", 0, 0, 10}, {"b", 7, 2}}, {13, 15}},
      {"<SMALL>a</>b<BR>c", {{"a", 0, 3, 6}, {"b", 4, 0}, {"c", 0, 13}}, {10, 26}},
      {"<H1>x</H1>", {{"x", 0, 0, 48}, {"</H1>", 32, 0, 48}}, {192, 66}},
      {"<h6>x", {{"x", 0, 0, 8}}, {6, 13}},
      // SUB and SUPER move their own runs only.
      {"a<SUB>b</SUB>c", {{"a", 0, 0}, {"b", 6, 13, 4}, {"c", 9, 0}}, {15, 20}},
      {"a<SUPER>b</SUPER>c", {{"a", 0, 0}, {"b", 6, 3, 4}, {"c", 9, 0}}, {15, 13}},
      {"<FONT NAME=\"Courier New\" SIZE=+2 COLOR=#FF0000>x</FONT>y",
       {{"x", 0, 0, 10, {}, 0x0000FF, "COURIER NEW"}, {"y", 7, 2}},
       {13, 15}},
      {"<FONT COLOR=lime>x", {{"x", 0, 0, 8, {}, 0x00FF00}}, {6, 13}},
      {"<FONT COLOR=clBlue>x<FONT COLOR=255>y", {{"x", 0, 0, 8, {}, 0xFF0000}, {"y", 6, 0, 8, {}, 255}}, {12, 13}},
      {"<B><FONT WEIGHT=italic>x", {{"x", 0, 0, 8, i}}, {6, 13}},
      {"<FONT SIZE=20>x</>y", {{"x", 0, 0, 20}, {"y", 14, 16}}, {20, 29}},
      {"<B><I><FONT SIZE=+2>x</FONT>y", {{"x", 0, 0, 10, bi}, {"y", 7, 2, 8, bi}}, {13, 15}},
      {"<B>x</>y", {{"x", 0, 0, 8, b}, {"y", 6, 0}}, {12, 13}},
      {"</>a", {{"a", 0, 0}}, {6, 13}},
      {"<FOO>a", {{"<FOO>", 0, 0}, {"a", 30, 0}}, {36, 13}},
      {"<PRE>x</PRE>y", {{"x", 0, 0, 8, {}, clBlack, "COURIER NEW"}, {"y", 6, 0}}, {12, 13}},
      // Sizes and names held in bounds; ASCII-only capitals.
      {"<FONT SIZE=100000>x", {{"x", 0, 0, 1000}}, {667, 1335}},
      {"<FONT SIZE=0>x<FONT SIZE=-50>y", {{"x", 0, 0, 1}, {"y", 1, 0, 1}}, {2, 3}},
      {"<FONT NAME=宋体>x", {{"x", 0, 0, 8, {}, clBlack, "宋体"}}, {6, 13}},
      {"<FONT NAME=\">x", {{"x", 0, 0, 8, {}, clBlack, ""}}, {6, 13}},
      {"<FONT NAME=" + std::string(300, 'a') + ">x", {{"x", 0, 0, 8, {}, clBlack, std::string(255, 'A')}}, {6, 13}},
      {"<FONT NAME=Times New Roman SIZE=12>x", {{"x", 0, 0, 12, {}, clBlack, "TIMES NEW ROMAN"}}, {8, 18}},
  };
}

TEST(HtmlText, MarkupCasesDrawTheirRunsAndMeasureTheirExtent) {
  for (const TMarkupCase& c : MarkupCases()) {
    SCOPED_TRACE(c.Markup);
    TRecordingCanvas canvas;
    ResetCanvas(canvas);
    // Starts from an impossible size, so a call that never writes its result is noticed even where
    // the extent is zero.
    TSize size{-1, -1};
    MeasureHtmlText(canvas, c.Markup, size);
    // Measuring walks the same markup but must not draw anything.
    EXPECT_TRUE(canvas.Calls().empty()) << canvas.Dump();
    EXPECT_EQ(size.cx, c.Extent.cx);
    EXPECT_EQ(size.cy, c.Extent.cy);

    // Drawing at the origin lets run positions be compared directly with the measured extent.
    DrawHtmlText(canvas, 0, 0, c.Markup);
    const auto texts = canvas.CallsNamed("TextOut");
    // Stops here on a wrong number of runs, since the loop below indexes both lists together.
    ASSERT_EQ(texts.size(), c.Runs.size()) << canvas.Dump();
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const TRun& want = c.Runs[k];
      const auto& got = texts[k];
      SCOPED_TRACE(got.ToString());
      EXPECT_EQ(got.Text, want.Text);
      EXPECT_EQ(got.Arg(0), want.X);
      EXPECT_EQ(got.Arg(1), want.Y);
      EXPECT_EQ(got.Font.Size, want.Size);
      EXPECT_EQ(got.Font.Style, want.Style);
      EXPECT_EQ(got.Font.Color, want.Color);
      EXPECT_EQ(got.Font.Name, want.Name);
      // Every run lies inside the measured extent.
      const int charWidth = std::max(1, (std::abs(got.Font.Height) + 1) / 2);
      // Width counts characters, not bytes, so text beyond ASCII is not taken for wider than it
      // is.
      EXPECT_LE(got.Arg(0) + TRecordingCanvas::Utf8Length(got.Text) * charWidth, size.cx);
      // The deepest case is the SUB run: it starts at 13, its 4-point line is 7 high, and the sum
      // is exactly the measured 20.
      EXPECT_LE(got.Arg(1) + std::abs(got.Font.Height) + 2, size.cy);
    }
  }
}

TEST(HtmlText, ErrorsRaiseTheirClassAndMessage) {
  struct Case {
    std::string Markup;
    std::string Message;  // empty: a conversion error of any text
    // Parser is a tag without its end, Convert a value that is no number or colour, and Base an
    // unknown field or weight, raised as the general Exception.
    enum { Parser, Base, Convert } Kind;
  };
  // The parser message quotes the text after the opening bracket, without control characters or
  // stray bytes, and cut to 40 characters. The limit counts characters: of fifty two-byte letters,
  // forty remain, which is 80 bytes.
  const std::vector<Case> cases = {
      {"a<b", "Missing > at b", Case::Parser},
      {"<" + std::string(50, 'x'), "Missing > at " + std::string(40, 'x'), Case::Parser},
      {"<a\x01\x1b\nb\xff c\x7f", "Missing > at ab c", Case::Parser},
      {"<" + [] { std::string s; for (int k = 0; k < 50; ++k) s += "\xC3\xA9"; return s; }(),
       "Missing > at " + [] { std::string s; for (int k = 0; k < 40; ++k) s += "\xC3\xA9"; return s; }(), Case::Parser},
      {"<FONT STYLE=1>x", "Unknown field in FONT: STYLE", Case::Base},
      {"<FONT WEIGHT=heavy>x", "Unknown field in FONT WEIGHT=HEAVY", Case::Base},
      {"<FONT COLOR=#FF00>x", "", Case::Convert},
      {"<FONT COLOR=#GG0000>x", "", Case::Convert},
      {"<FONT COLOR=#FF00001>x", "", Case::Convert},
      {"<FONT COLOR=navyish>x", "", Case::Convert},
      {"<FONT SIZE=big>x", "", Case::Convert},
      {"<IMG SRC=a.png WIDTH=wide>", "", Case::Convert},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    // Measuring must report the same errors as drawing, so that a bad text does not pass one and
    // fail in the other.
    for (bool drawing : {false, true}) {
      TRecordingCanvas canvas;
      TSize size;
      try {
        ProcessHtmlText(canvas, 0, 0, c.Markup, drawing, size);
        // Reached only when the text was accepted; without it such a case would pass unnoticed.
        ADD_FAILURE() << "no error";
      } catch (const HtmlParserException& e) {
        EXPECT_EQ(c.Kind, Case::Parser);
        EXPECT_EQ(e.Message(), c.Message);
      } catch (const EConvertError&) {
        EXPECT_EQ(c.Kind, Case::Convert);
      } catch (const Exception& e) {
        // Only errors that neither clause above has caught arrive here, so this also checks that
        // the error is not of a more specific class.
        EXPECT_EQ(c.Kind, Case::Base);
        EXPECT_EQ(e.Message(), c.Message);
      }
    }
  }
}

TEST(HtmlText, CallerAlignmentPlacesEachLine) {
  TRecordingCanvas canvas;
  ResetCanvas(canvas);
  canvas.SetTextAlign(ta_Right);
  DrawHtmlText(canvas, 100, 5, "ab<B>c</B><BR>d");
  auto texts = canvas.CallsNamed("TextOut");
  ASSERT_EQ(texts.size(), 3u);
  // Three characters of 6 pixels put the line's start at 100 - 18 = 82, and the bold c follows at
  // 82 + 12 = 94.
  EXPECT_EQ(texts[0].Arg(0), 82);  // the line "abc" ends at 100
  EXPECT_EQ(texts[1].Arg(0), 94);
  EXPECT_EQ(texts[2].Arg(0), 94);  // "d" ends at 100
  // One line of 13 pixels below the starting height of 5.
  EXPECT_EQ(texts[2].Arg(1), 18);
  // Alignment is worked out for a whole line, after which each run is written from its own left
  // edge; writing with the caller's alignment would shift every run a second time.
  for (const auto& t : texts) EXPECT_EQ(t.TextAlign, ta_Left);
  EXPECT_EQ(canvas.GetTextAlign(), ta_Right);

  canvas.Clear();
  canvas.SetTextAlign(ta_Center | ta_Top);
  DrawHtmlText(canvas, 100, 0, "ab<I>cd");
  texts = canvas.CallsNamed("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  // The whole line is 24 wide and centred on 100, so it starts at 88 and its italic part at 88 +
  // 12 = 100.
  EXPECT_EQ(texts[0].Arg(0), 88);
  EXPECT_EQ(texts[1].Arg(0), 100);
  EXPECT_EQ(canvas.GetTextAlign(), ta_Center | ta_Top);
}

TEST(HtmlText, CenterCentresWholeLinesOnTheBounds) {
  TRecordingCanvas canvas;
  ResetCanvas(canvas);
  // Supplies the bounds that CENTER works with; their middle is 100, whatever X the text is given.
  canvas.BeginDraw(nullptr, nullptr, clWhite, false, TRect{0, 0, 200, 100});
  // Drops anything recorded by BeginDraw, so only the text's own calls are examined.
  canvas.Clear();
  DrawHtmlText(canvas, 10, 0, "<CENTER>ab<B>cd</B></CENTER><BR>e");
  const auto texts = canvas.CallsNamed("TextOut");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].Arg(0), 88);  // "abcd" is 24 wide around 100
  EXPECT_EQ(texts[1].Arg(0), 100);
  EXPECT_EQ(texts[2].Arg(0), 10);  // after CENTER closes, lines start at X
  TSize size;
  MeasureHtmlText(canvas, "<CENTER>ab<B>cd</B></CENTER><BR>e", size);
  // The extent holds the line's own width, not the place to which centring moved it.
  EXPECT_EQ(size.cx, 24);
  EXPECT_EQ(size.cy, 26);
}

TEST(HtmlText, RuleIsFixedGreyAndAddsNothingToTheExtent) {
  TRecordingCanvas canvas;
  ResetCanvas(canvas);
  // Blue and a width of 3 differ from the rule's own pen, so both a rule that uses the caller's
  // pen and a pen that is not restored would show.
  canvas.Pen().SetColor(clBlue);
  canvas.Pen().SetWidth(3);
  TSize size;
  MeasureHtmlText(canvas, "<HR>", size);
  EXPECT_TRUE(canvas.Calls().empty());
  // A rule alone leaves no run to measure, so even the line height stays out of the extent.
  EXPECT_EQ(size, (TSize{0, 0}));

  DrawHtmlText(canvas, 4, 2, "a<HR>b");
  const auto* rule = canvas.Last("HorizontalLine");
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Arg(0), 4);
  // The rule is 100 pixels long from the starting X: 4 + 100 = 104.
  EXPECT_EQ(rule->Arg(1), 104);
  EXPECT_EQ(rule->Arg(2), 15);  // the top of the line after "a"
  EXPECT_EQ(rule->Pen.Color, 0x808080u);
  EXPECT_EQ(rule->Pen.Width, 1);
  EXPECT_EQ(rule->Pen.Style, psSolid);
  // The rule ends the line of a and the next text shares its height, 2 + 13 = 15.
  EXPECT_EQ(canvas.CallsNamed("TextOut")[1].Arg(1), 15);
  MeasureHtmlText(canvas, "a<HR>b", size);
  // Two lines of 13 make 26, and the width stays that of one character although the rule is far
  // longer.
  EXPECT_EQ(size, (TSize{6, 26}));
  EXPECT_EQ(canvas.Pen().Color(), clBlue);
  EXPECT_EQ(canvas.Pen().Width(), 3);
}

// An empty picture of a fixed size that records what it read.
class TFakeGraphic : public TGraphic {
 public:
  // The fixed 30 by 20 size decides where text next to the image goes; the setters ignore their
  // argument so that it cannot change.
  int Width() const override { return 30; }
  int Height() const override { return 20; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  bool Empty() const override { return false; }
  void Draw(TCanvas&, const TRect&) const override {}
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TFakeGraphic>(); }
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override {
    // Plays the part of a damaged file: data starting with x is refused with the graphic's own
    // exception.
    if (size > 0 && data[0] == 'x') throw EInvalidGraphic("bad");
  }
  std::vector<std::uint8_t> SaveToBytes() const override { return {}; }
};

// Installs the hooks for one test and takes them away again.
class ImageHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lookup is asked for the extension in capitals with its dot, although the sources below
    // are written in lower case; a null result means that there is no decoder.
    SetImageDecoderLookup([](const std::string& Extension) -> std::unique_ptr<TGraphic> {
      if (Extension == ".FAKE") return std::make_unique<TFakeGraphic>();
      return nullptr;
    });
  }
  void TearDown() override {
    // Both hooks are shared by the whole process. The loader set in the test below also refers to
    // one of that test's local variables, so it must not outlive the test.
    SetImageDecoderLookup({});
    SetImageSourceLoader({});
  }
};

TEST(HtmlImage, NothingLoadsImagesByDefault) {
  // Relies on every other test removing its loader again, as the ImageHooks fixture does.
  EXPECT_FALSE(ImageSourceLoader());
  TRecordingCanvas canvas;
  ResetCanvas(canvas);
  canvas.Pen().SetColor(clBlue);
  canvas.Brush().SetStyle(bsClear);
  DrawHtmlText(canvas, 3, 4, "<IMG SRC=\"pic.fake\">b");
  const auto* box = canvas.Last("Rectangle");
  ASSERT_NE(box, nullptr);
  // Without a WIDTH or HEIGHT the placeholder is 40 by 40: from 3, 4 to 43, 44.
  EXPECT_EQ(box->Args, (std::vector<double>{3, 4, 43, 44}));
  EXPECT_EQ(box->Pen.Color, clRed);
  EXPECT_EQ(box->Brush.Color, clWhite);
  EXPECT_EQ(box->Brush.Style, bsSolid);
  const auto lines = canvas.CallsNamed("DrawLine");
  ASSERT_EQ(lines.size(), 2u);
  // The diagonals stop at the last pixel inside the box, one less than its right and bottom sides.
  EXPECT_EQ(lines[0].Args, (std::vector<double>{3, 4, 42, 43}));
  EXPECT_EQ(lines[1].Args, (std::vector<double>{3, 43, 42, 4}));
  EXPECT_EQ(canvas.Last("TextOut")->Arg(0), 3);  // the placeholder takes no room
  EXPECT_EQ(canvas.Pen().Color(), clBlue);
  EXPECT_EQ(canvas.Brush().Style(), bsClear);
}

TEST_F(ImageHooks, LoadedImagesDrawAndUnloadableOnesShowThePlaceholder) {
  int loads = 0;
  // Returning true says that the source could not be loaded; returning false hands the stream on
  // to the decoder. The four names cover a refusal, data that the decoder rejects, an empty stream
  // and a good image.
  SetImageSourceLoader([&](const std::string& Source, TMemoryStream& Stream) {
    ++loads;
    if (Source == "missing.fake") return true;
    // The byte x makes TFakeGraphic throw, while y is accepted.
    const std::uint8_t byte = Source == "broken.fake" ? 'x' : 'y';
    if (Source != "empty.fake") Stream.WriteBuffer(&byte, 1);
    return false;
  });
  TRecordingCanvas canvas;
  ResetCanvas(canvas);
  TSize size;
  MeasureHtmlText(canvas, "<IMG SRC=pic.fake>", size);
  EXPECT_EQ(loads, 0);  // measuring never loads
  EXPECT_EQ(size, (TSize{0, 0}));

  DrawHtmlText(canvas, 0, 0, "<IMG SRC=pic.fake>b");
  ASSERT_EQ(canvas.Count("DrawGraphic"), 1);
  // Unlike the placeholder, a loaded image takes up room, so the text starts after its 30 pixels.
  EXPECT_EQ(canvas.Last("TextOut")->Arg(0), 30);
  EXPECT_EQ(canvas.Last("TextOut")->Arg(1), 7);  // on the image's baseline

  canvas.Clear();
  DrawHtmlText(canvas, 0, 0, "<img src=pic.fake width=60 height=10>");
  // Given sizes lead to a stretched drawing instead of a plain one, and lower-case tag and
  // attribute names work as well.
  EXPECT_EQ(canvas.Count("StretchDrawGraphic"), 1);

  // In turn: the loader refuses, the decoder throws, the stream is empty, and the extension has no
  // decoder. None of these may raise an error out of the text.
  for (const char* text : {"<IMG SRC=missing.fake WIDTH=5>", "<IMG SRC=broken.fake WIDTH=5>",
                           "<IMG SRC=empty.fake WIDTH=5>", "<IMG SRC=pic.other WIDTH=5>"}) {
    SCOPED_TRACE(text);
    canvas.Clear();
    DrawHtmlText(canvas, 0, 0, text);
    EXPECT_EQ(canvas.Count("DrawGraphic") + canvas.Count("StretchDrawGraphic"), 0);
    ASSERT_NE(canvas.Last("Rectangle"), nullptr);
    // A given WIDTH also applies to the placeholder, which is then 5 wide instead of 40.
    EXPECT_EQ(canvas.Last("Rectangle")->Arg(2), 5);
  }
  canvas.Clear();
  // Without a source there is nothing to stand in for, so not even the box is drawn.
  DrawHtmlText(canvas, 0, 0, "<IMG WIDTH=5>");
  EXPECT_TRUE(canvas.Calls().empty());
}

// The canvas as a text sees it.
struct TCanvasState {
  // Holds the font, pen, brush and alignment values that markup may change while it is processed.
  std::string FontName;
  int FontHeight;
  TFontStyles FontStyle;
  TColor FontColor;
  TColor PenColor;
  int PenWidth;
  TPenStyle PenStyle;
  TColor BrushColor;
  TBrushStyle BrushStyle;
  int Align;
  // The defaulted comparison covers every member, so a field added later is compared without
  // further work.
  bool operator==(const TCanvasState&) const = default;
};

TCanvasState StateOf(TRecordingCanvas& C) {
  // The values are matched to the members by position, so this order has to follow the struct.
  return {C.Font().Name(),  C.Font().Height(), C.Font().Style(),   C.Font().Color(), C.Pen().Color(),
          C.Pen().Width(), C.Pen().Style(),   C.Brush().Color(), C.Brush().Style(), C.GetTextAlign()};
}

TEST(HtmlText, EveryCallLeavesTheCanvasAsItFoundIt) {
  // Two of the texts fail on purpose, one on an unknown FONT field and one on a tag without its
  // end, both after a style or size has already changed. The rest leave tags open.
  const std::vector<std::string> texts = {
      "<B><I><U>unclosed", "<FONT NAME=Courier SIZE=30 COLOR=red>big", "<H1><SUB><SUPER>x", "<HR><IMG SRC=a.b>",
      "<CENTER>c",         "<B>x<FONT STYLE=1>",                      "<FONT SIZE=40>a<b",  "<PRE>x"};
  TRecordingCanvas canvas;
  // None of the values set from here on is one that the texts would produce, so a reset to
  // defaults does not pass for a restore.
  canvas.Font().SetName("Verdana");
  canvas.Font().SetSize(11);
  canvas.Font().SetStyle({fsUnderline});
  canvas.Font().SetColor(0x123456);
  canvas.Pen().SetColor(clGreen);
  canvas.Pen().SetWidth(2);
  canvas.Pen().SetStyle(psDash);
  canvas.Brush().SetStyle(bsClear);
  canvas.SetTextAlign(ta_Right | ta_Bottom);
  const TCanvasState before = StateOf(canvas);
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    for (bool drawing : {false, true}) {
      TSize size;
      try {
        // An exception is a valid outcome here; what counts is that the state compares equal
        // afterwards, whether the call finished or failed.
        ProcessHtmlText(canvas, 50, 50, t, drawing, size);
      } catch (const Exception&) {
      }
      EXPECT_EQ(StateOf(canvas), before);
    }
  }
}

TEST(HtmlText, UnbalancedTagsDoNotReachTheNextCall) {
  TRecordingCanvas used;
  ResetCanvas(used);
  // Neither this call nor the next closes its tags; anything they left pending would be undone by
  // the surplus closing tags of the second text.
  DrawHtmlText(used, 0, 0, "<B><I><FONT SIZE=20>a");
  DrawHtmlText(used, 0, 0, "<U>b");
  used.Clear();
  const std::string second = "x</>y</>z</B>w";
  DrawHtmlText(used, 0, 0, second);

  TRecordingCanvas fresh;
  ResetCanvas(fresh);
  DrawHtmlText(fresh, 0, 0, second);
  // Comparing whole recordings also catches differences in position or alignment, not only in the
  // font.
  EXPECT_EQ(used.Dump(), fresh.Dump());
  for (const auto& t : fresh.CallsNamed("TextOut")) {
    EXPECT_TRUE(t.Font.Style.Empty()) << t.ToString();
    EXPECT_EQ(t.Font.Size, 8);
  }
}

TEST(HtmlText, DeepNestingIsBoundedAndBalanced) {
  // Past the depth limit pushes and their pops are ignored, so the pops
  // that count still match the pushes that counted.
  std::string text;
  // Each tag adds one point, so 8 + 1000 would be 1008; the size is held at 1000, as for
  // SIZE=100000 in the markup table.
  for (int k = 0; k < 1000; ++k) text += "<FONT SIZE=+1>";
  text += "a";
  for (int k = 0; k < 1000; ++k) text += "</FONT>";
  text += "b";
  for (int k = 0; k < 1000; ++k) text += "<B>";
  for (int k = 0; k < 1000; ++k) text += "</>";
  text += "c";
  TRecordingCanvas canvas;
  ResetCanvas(canvas);
  DrawHtmlText(canvas, 0, 0, text);
  const auto runs = canvas.CallsNamed("TextOut");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].Font.Size, 1000);
  // Equal numbers of opening and closing tags must lead back to 8 points; if a closing tag counted
  // where its opening one did not, or the reverse, the size would be off.
  EXPECT_EQ(runs[1].Font.Size, 8);
  EXPECT_TRUE(runs[2].Font.Style.Empty());
}

TEST(HtmlText, ThreadsDrawingAtOnceSeeOnlyTheirOwnTags) {
  // Each thread draws its own unbalanced texts; each must see what a lone
  // canvas sees.
  const std::vector<std::string> texts = {"<B>a</>b", "<FONT SIZE=+4>c</>d<I>", "<SUB>e</SUB><U>f"};
  std::vector<std::string> expected;
  // The reference recordings are made one at a time before any thread starts.
  for (const std::string& t : texts) {
    TRecordingCanvas c;
    ResetCanvas(c);
    DrawHtmlText(c, 0, 0, t);
    expected.push_back(c.Dump());
  }
  // One int for each thread lets every thread write its own element without a lock; the elements
  // of a vector of bool could share a byte.
  std::vector<int> mismatches(texts.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    // The index is captured by value because the loop goes on changing it; the vectors captured by
    // reference outlive the threads, which are joined below.
    threads.emplace_back([&, k] {
      for (int round = 0; round < 200; ++round) {
        TRecordingCanvas c;
        ResetCanvas(c);
        DrawHtmlText(c, 0, 0, texts[k]);
        if (c.Dump() != expected[k]) ++mismatches[k];
      }
    });
  }
  // All threads must have finished before the counts are read and checked on the main thread.
  for (auto& t : threads) t.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

TEST(HtmlText, CanvasUnitInstallsTheDrawer) {
  // The other tests call the HTML functions directly; this one goes through the canvas, which
  // reaches the drawer only after the unit's start-up has installed it.
  DezCanvasInitialize();
  TRecordingCanvas canvas;
  ResetCanvas(canvas);
  canvas.FormattedTextOut(0, 0, "a<B>b", true);
  // Two runs mean that the tag was understood; plain output would have written the text in one
  // piece.
  EXPECT_EQ(canvas.Count("TextOut"), 2);
}

TEST(HtmlAttributes, OneScannerReadsNamesAndQuotedOrBareValues) {
  // A bare value runs up to the next name with an equals sign, so it may contain spaces, and
  // blanks around the sign are dropped. A closing quote may touch the next name, and a quote left
  // open takes the rest of the text.
  const auto pairs = ReadHtmlAttributes(" NAME=Times New Roman  SIZE = 3 COLOR=\"a b\"x=\"open");
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[0].Name, "NAME");
  EXPECT_EQ(pairs[0].Value, "Times New Roman");
  EXPECT_EQ(pairs[1].Name, "SIZE");
  EXPECT_EQ(pairs[1].Value, "3");
  EXPECT_EQ(pairs[2].Name, "COLOR");
  EXPECT_EQ(pairs[2].Value, "a b");
  EXPECT_EQ(pairs[3].Name, "x");
  EXPECT_EQ(pairs[3].Value, "open");
  // Words without an equals sign are not attributes and are skipped.
  EXPECT_TRUE(ReadHtmlAttributes("no pairs").empty());

  std::string many;
  for (int k = 0; k < 1000; ++k) many += "a=1 ";
  // Pairs beyond the limit are dropped without an error, which bounds the work a long tag can
  // cause.
  EXPECT_EQ(ReadHtmlAttributes(many).size(), static_cast<std::size_t>(html_limits::MaxAttributes));
}

TEST(HtmlAttributes, ColoursByNameHexAndNumber) {
  EXPECT_EQ(HtmlColorToColor(" red "), 0x0000FFu);
  EXPECT_EQ(HtmlColorToColor("#FF0000"), 0x0000FFu);
  // The text is in red, green, blue order while TColor keeps red in the lowest byte, so 0a 0B 0c
  // turns into 0C0B0A.
  EXPECT_EQ(HtmlColorToColor("#0a0B0c"), 0x0C0B0Au);
  EXPECT_EQ(HtmlColorToColor("Green"), 0x008000u);
  EXPECT_EQ(HtmlColorToColor("clYellow"), clYellow);
  // A dollar sign marks a hexadecimal colour value that is taken as it stands, without swapping
  // its bytes.
  EXPECT_EQ(HtmlColorToColor("$FF"), 0xFFu);
  EXPECT_THROW(HtmlColorToColor("#"), EConvertError);
  EXPECT_THROW(HtmlColorToColor(""), EConvertError);
}

TEST(HtmlAttributes, FontNamesAreCutOnCharacterBoundaries) {
  std::string name;
  // A hundred of these take 300 bytes; the limit of 255 keeps exactly 85 of them.
  for (int k = 0; k < 100; ++k) name += "宋";  // three bytes each
  const std::string_view cut = CutUtf8(name, html_limits::MaxFontNameBytes);
  EXPECT_EQ(cut.size(), 255u);
  // The fourth byte would begin the second character, so the cut falls back to three bytes rather
  // than leave a broken one.
  EXPECT_EQ(CutUtf8("宋体", 4), "宋");
}

}  // namespace
}  // namespace plotvane
