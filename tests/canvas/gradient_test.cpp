// Gradients drawn through the recording canvas.

#include "canvas/gradient.h"

#include <gtest/gtest.h>

#include "canvas/DezCanvas.h"
#include "tests/support/recording_canvas.h"

namespace plotvane {
namespace {

using testing::TRecordingCanvas;

TEST(Gradient, Defaults) {
  const TDezGradient g;
  EXPECT_EQ(g.Balance(), 50);
  EXPECT_EQ(g.Direction(), gdTopBottom);
  EXPECT_EQ(g.StartColor(), clWhite);
  EXPECT_EQ(g.EndColor(), clYellow);
  // The value clNone stands for no middle colour, so a new gradient runs straight from start to
  // end.
  EXPECT_EQ(g.MidColor(), clNone);
  EXPECT_EQ(g.RadialX(), 0);
  EXPECT_EQ(g.RadialY(), 0);
  EXPECT_FALSE(g.Visible());
  EXPECT_FALSE(TDezFontGradient().Outline());
}

TEST(Gradient, MidColourIsKeptWhileDisabled) {
  int changes = 0;
  TDezGradient g([&](TObject*) { ++changes; });
  g.SetMidColor(clRed);
  EXPECT_EQ(g.MidColor(), clRed);
  EXPECT_EQ(changes, 1);
  // Setting clNone only switches the middle colour off, and that counts as a change the first
  // time; repeating it does not.
  g.SetMidColor(clNone);
  EXPECT_EQ(g.MidColor(), clNone);
  EXPECT_FALSE(g.UseMidColor());
  EXPECT_EQ(changes, 2);
  g.SetMidColor(clNone);
  EXPECT_EQ(changes, 2);
  // The gradient is still switched off here, so setting red must notify and switch it on again
  // even if red is the colour it remembers.
  g.SetMidColor(clRed);
  EXPECT_EQ(g.MidColor(), clRed);
  EXPECT_EQ(changes, 3);
  g.SetMidColor(clRed);
  EXPECT_EQ(changes, 3);
}

TEST(Gradient, AssignCopiesEverything) {
  TDezFontGradient source;
  source.SetBalance(70);
  source.SetDirection(gdRadial);
  source.SetStartColor(clRed);
  source.SetEndColor(clBlue);
  source.SetMidColor(clGreen);
  // Leaves the source with a middle colour that was set and then switched off, so that Assign has
  // to carry the off state as well.
  source.SetMidColor(clNone);
  source.SetRadialX(3);
  source.SetRadialY(-4);
  source.SetVisible(true);
  source.SetOutline(true);
  TDezFontGradient target;
  target.Assign(source);
  EXPECT_EQ(target.Balance(), 70);
  EXPECT_EQ(target.Direction(), gdRadial);
  EXPECT_EQ(target.StartColor(), clRed);
  EXPECT_EQ(target.EndColor(), clBlue);
  EXPECT_EQ(target.MidColor(), clNone);
  target.SetMidColor(clGreen);  // the stored colour came along
  EXPECT_EQ(target.RadialX(), 3);
  EXPECT_EQ(target.RadialY(), -4);
  EXPECT_TRUE(target.Visible());
  EXPECT_TRUE(target.Outline());
}

TEST(Gradient, DrawFillsWithTheCanvasGradient) {
  TRecordingCanvas canvas;
  TDezGradient g;
  g.SetDirection(gdLeftRight);
  g.SetBalance(30);
  g.Draw(canvas, TRect{0, 0, 100, 10});
  ASSERT_EQ(canvas.Calls().size(), 1u);
  // The recorded arguments are the four sides, the start colour, the end colour, the direction and
  // the balance; the tests below pick colours as Arg(4) and Arg(5) and the balance as Arg(7).
  EXPECT_EQ(canvas.Last()->Args,
            (std::vector<double>{0, 0, 100, 10, double(clWhite), double(clYellow), double(gdLeftRight), 30}));
}

TEST(Gradient, MidColourSplitsIntoHalves) {
  struct Case {
    TGradientDirection dir;
    std::vector<std::vector<double>> fills;  // rect, start, end
  };
  const double S = clWhite, M = clRed, E = clBlue;
  // The rectangle is 100 by 11, so the split falls at 50 across or at 11 / 2 = 5 down, which gives
  // the lower part the odd row. The part listed first is the upper or left one: for gdTopBottom it
  // runs from middle to end and the other from start to middle, and gdBottomTop swaps these pairs.
  // The centre and corner directions ignore the middle colour and fill once from start to end.
  const Case cases[] = {
      {gdTopBottom, {{0, 0, 100, 5, M, E}, {0, 5, 100, 11, S, M}}},
      {gdBottomTop, {{0, 0, 100, 5, S, M}, {0, 5, 100, 11, M, E}}},
      {gdLeftRight, {{0, 0, 50, 11, M, E}, {50, 0, 100, 11, S, M}}},
      {gdRightLeft, {{0, 0, 50, 11, S, M}, {50, 0, 100, 11, M, E}}},
      {gdFromCenter, {{0, 0, 100, 11, S, E}}},
      {gdFromTopLeft, {{0, 0, 100, 11, S, E}}},
      {gdFromBottomLeft, {{0, 0, 100, 11, S, E}}},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    TDezGradient g;
    g.SetStartColor(clWhite);
    g.SetEndColor(clBlue);
    g.SetMidColor(clRed);
    g.SetBalance(80);  // halves are always linear
    g.SetDirection(c.dir);
    g.Draw(canvas, TRect{0, 0, 100, 11});
    const auto fills = canvas.CallsNamed("FillGradient");
    ASSERT_EQ(fills.size(), c.fills.size()) << c.dir;
    for (std::size_t i = 0; i < fills.size(); ++i) {
      std::vector<double> expected = c.fills[i];
      expected.push_back(double(c.dir));
      // Although the gradient has a balance of 80, each of these fills is passed 50, including the
      // single fills of the centre and corner directions.
      expected.push_back(50);
      EXPECT_EQ(fills[i].Args, expected) << c.dir << " part " << i;
    }
  }
}

TEST(Gradient, DiagonalsIgnoreTheMidColour) {
  TRecordingCanvas canvas;
  TDezGradient g;
  g.SetMidColor(clRed);
  g.SetBalance(70);
  g.SetDirection(gdDiagonalUp);
  g.Draw(canvas, TRect{0, 0, 10, 10});
  ASSERT_EQ(canvas.Count("FillGradient"), 1);
  // The one fill ends in yellow, the default end colour, and not in the red middle colour; the
  // balance of 70 is passed on unchanged.
  EXPECT_EQ(canvas.Last()->Arg(5), static_cast<int>(clYellow));
  EXPECT_EQ(canvas.Last()->Arg(7), 70);
}

TEST(Gradient, MonochromeGreysTheColours) {
  TRecordingCanvas canvas;
  canvas.SetMonochrome(true);
  TDezGradient g;
  g.SetStartColor(RGBColor(30, 60, 90));
  g.SetEndColor(clYellow);
  g.Draw(canvas, TRect{0, 0, 10, 10});
  // Each channel becomes the mean of the three: (30 + 60 + 90) / 3 = 60, and for yellow (255 + 255
  // + 0) / 3 = 170.
  EXPECT_EQ(canvas.Last()->Arg(4), static_cast<int>(RGBColor(60, 60, 60)));
  EXPECT_EQ(canvas.Last()->Arg(5), static_cast<int>(RGBColor(170, 170, 170)));
}

TEST(Gradient, RoundSizeClipsToARoundedRectangle) {
  TRecordingCanvas canvas;
  TDezGradient g;
  g.Draw(canvas, TRect{0, 0, 40, 20}, 16);
  EXPECT_EQ(canvas.Names(), (std::vector<std::string>{"ClipToRoundRect", "FillGradient", "RemoveClip"}));
  EXPECT_EQ(canvas.Calls()[0].Arg(4), 16);
  // A depth of 1 shows that the fill happened inside the rounded clip, which is then removed.
  EXPECT_EQ(canvas.Calls()[1].ClipDepth, 1);
}

TEST(Gradient, QuadClipsToThePolygonAndFillsItsBounds) {
  TRecordingCanvas canvas;
  TDezGradient g;
  g.DrawQuad(canvas, TFourPoints{TPoint{10, 0}, TPoint{20, 10}, TPoint{10, 20}, TPoint{0, 10}});
  EXPECT_EQ(canvas.Names(), (std::vector<std::string>{"ClipToPolygon", "FillGradient", "RemoveClip"}));
  EXPECT_EQ(canvas.Calls()[0].Points.size(), 4u);
  EXPECT_EQ(canvas.Calls()[1].Args[0], 0);
  // The bounds end one past the largest corner, so a rightmost point at 20 gives 21.
  EXPECT_EQ(canvas.Calls()[1].Args[2], 21);

  // In 3D the corners are projected first.
  TRecordingCanvas projected;
  TView3DOptions options;
  // Sets up the 3D drawing that the projection works from; DrawQuad3D then maps each corner before
  // it clips.
  projected.BeginDraw(nullptr, &options, clWhite, true, TRect{0, 0, 100, 100});
  projected.CalcProjection(0, TRect{0, 0, 100, 100}, TRect{0, 0, 100, 100});
  g.DrawQuad3D(projected, TFourPoints{TPoint{10, 10}, TPoint{20, 10}, TPoint{20, 20}, TPoint{10, 20}}, 5);
  // The corner 10, 10 at depth 5 lands five pixels to the right and five up, at 15, 5.
  EXPECT_EQ(projected.Last("ClipToPolygon")->Points[0], (TPoint{15, 5}));
}

TEST(Gradient, RadialRingCounts) {
  struct Case {
    TRect rect;
    int rings;
  } cases[] = {
      {{0, 0, 10, 7}, 10},    // N = 10, one less for the odd height, plus K = 0
      {{0, 0, 10, 8}, 11},
      {{0, 0, 600, 400}, 256},
      {{0, 0, 1, 1}, 1},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    TDezGradient g;
    g.SetDirection(gdRadial);
    g.Draw(canvas, c.rect);
    // Rings run from K = N down to 0, so a 10 by 8 rectangle draws 11. The large rectangle stops
    // at 256, and the single pixel gets 1 + 1 - 1 = 1 because its height is odd.
    EXPECT_EQ(canvas.Count("Ellipse"), c.rings) << c.rect.Right;
    // Background, clip and clip removal happen once each, however many rings follow.
    EXPECT_EQ(canvas.Count("FillRect"), 1);
    EXPECT_EQ(canvas.Count("ClipToRect"), 1);
    EXPECT_EQ(canvas.Count("RemoveClip"), 1);
  }
}

TEST(Gradient, RadialColoursRunFromEndOutsideToStartInside) {
  TRecordingCanvas canvas;
  canvas.Pen().SetStyle(psDash);
  canvas.Brush().SetColor(clLime);
  TDezGradient g;
  g.SetStartColor(clBlack);
  g.SetEndColor(clWhite);
  g.DrawRadial(canvas, TRect{0, 0, 20, 20});
  // The background takes the end colour, the same as the outermost ring, so the corners that no
  // ellipse reaches blend in; the clear pen keeps it free of a border.
  EXPECT_EQ(canvas.Last("FillRect")->Brush.Color, clWhite);
  EXPECT_EQ(canvas.Last("FillRect")->Pen.Style, psClear);
  const auto rings = canvas.CallsNamed("Ellipse");
  // A side of 20 gives N = 20 and so 21 rings, counting both ends.
  ASSERT_EQ(rings.size(), 21u);
  EXPECT_EQ(rings.front().Brush.Color, clWhite);  // K = N
  EXPECT_EQ(rings.back().Brush.Color, clBlack);   // K = 0
  EXPECT_EQ(rings[10].Brush.Color, RGBColor(128, 128, 128));  // 127.5 rounds to even
  // Centre offset by one pixel and the radial offsets.
  EXPECT_EQ(rings.front().Args, (std::vector<double>{1, 1, 21, 21}));
  // The centre of the square is 10 and moves to 11. The outermost ring reaches 10 pixels each way,
  // from 1 to 21, and the innermost shrinks to that single point.
  EXPECT_EQ(rings.back().Args, (std::vector<double>{11, 11, 11, 11}));
  // Pen and brush are restored.
  EXPECT_EQ(canvas.Pen().Style(), psDash);
  EXPECT_EQ(canvas.Brush().Color(), clLime);

  canvas.Clear();
  g.SetRadialX(5);
  g.SetRadialY(-2);
  g.DrawRadial(canvas, TRect{20, 20, 0, 0});  // reversed: normalised
  // Once normalised, the rectangle is 0, 0, 20, 20 again; the offsets 5 and -2 move the innermost
  // ring from 11, 11 to 16, 9.
  EXPECT_EQ(canvas.CallsNamed("Ellipse").back().Args, (std::vector<double>{16, 9, 16, 9}));
}

TEST(Gradient, RadialOfAnEmptyRectangleDrawsNothing) {
  TRecordingCanvas canvas;
  TDezGradient g;
  g.DrawRadial(canvas, TRect{5, 5, 5, 50});
  g.DrawRadial(canvas, TRect{5, 5, 50, 5});
  // With no width or no height not even a clip or a background is recorded.
  EXPECT_TRUE(canvas.Calls().empty()) << canvas.Dump();
}

// The arguments are the start colour, end colour, step index, last index and balance. Away from
// balance 50 the expected values fit a curve over (index + 1) / (steps + 1): step 4 of 9 gives 5 /
// 10, squared 0.25, and 255 * 0.25 rounds to 64; step 0 of 3 gives 1 / 4, whose root 0.5 leads to
// 128.
TEST(Gradient, StepColours) {
  // Balance 50: linear with integer steps.
  EXPECT_EQ(GradientStepColor(clWhite, clBlack, 0, 9, 50), clWhite);
  EXPECT_EQ(GradientStepColor(clWhite, clBlack, 9, 9, 50), clBlack);
  // 255 * 4 / 9 is 113.3, cut to 113.
  EXPECT_EQ(GradientStepColor(clBlack, clWhite, 4, 9, 50), RGBColor(113, 113, 113));
  // Balance 100 at the middle step has moved a quarter of the way.
  EXPECT_EQ(GradientStepColor(clBlack, clWhite, 4, 9, 100), RGBColor(64, 64, 64));
  // Balance 0: square root.
  EXPECT_EQ(GradientStepColor(clBlack, clWhite, 0, 3, 0), RGBColor(128, 128, 128));
  // Out-of-range balances stay within the channel range.
  EXPECT_EQ(GradientStepColor(clBlack, clWhite, 0, 3, -500), clWhite);
}

// The step index of a huge rectangle's rings times a full channel range
// runs far past 32 bits.
TEST(GradientStepColor, HugeStepCountsDoNotOverflow) {
  // Results are cut toward zero: half of 255 gives 127 and a quarter gives 63. The last row moves
  // by -199.99, which becomes -199 and leaves 56; rounding down would leave 55.
  struct Case {
    std::int64_t index, steps;
    int start, delta, expected;
  } cases[] = {{20'000'000, 40'000'000, 0, 255, 127},
               {2'000'000'000, 2'000'000'000, 255, -255, 0},
               {1'000'000'000, 4'000'000'000, 0, 255, 63},
               {3'999'999'999, 4'000'000'000, 255, -200, 56}};
  for (const Case& c : cases) {
    EXPECT_EQ(GradientChannel(c.start, c.delta, c.index, c.steps, 50), c.expected) << c.index;
  }
  // Both the index and the step count lie near or beyond the range of a 32-bit int, so the
  // parameters themselves must be 64 bits wide.
  EXPECT_EQ(GradientStepColor(clBlack, clWhite, 1'500'000'000, 3'000'000'000, 50), RGBColor(127, 127, 127));
}

}  // namespace
}  // namespace plotvane
