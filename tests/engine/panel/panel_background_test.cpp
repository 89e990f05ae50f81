// The panel's background: fill or gradient, the panel's shadow, the back
// image in its four modes, the zoom rectangle and contrast brushes.

#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {
namespace {

// Reads four consecutive arguments, starting at first, as left, top, right and bottom.
TRect ArgsRect(const TRecordedCall& c, std::size_t first = 0) {
  return TRect{c.Arg(first), c.Arg(first + 1), c.Arg(first + 2), c.Arg(first + 3)};
}

TEST_F(PanelTest, BackgroundIsAFillInThePanelColourThenTheFrame) {
  panel.SetColor(0x00AA00);
  // Setters leave Invalidate calls in the record, so it is emptied between setting up and
  // painting, here and in the tests below.
  canvas->Clear();
  panel.PaintBackground(TRect{0, 0, 100, 50});
  const auto fills = canvas->CallsNamed("FillBackground");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(ArgsRect(fills[0]), (TRect{0, 0, 100, 50}));
  EXPECT_EQ(fills[0].Brush.Color, 0x00AA00u);
  EXPECT_EQ(fills[0].Brush.Style, bsSolid);
  EXPECT_EQ(canvas->Count("DrawFrame3D"), 1);  // the default raised bevel
  EXPECT_EQ(canvas->NoRotationDepth(), 0);
}

TEST_F(PanelTest, NoneColourFillsNothing) {
  panel.SetColor(clNone);
  canvas->Clear();
  // FillBackground is called directly, without the frame and back image that PaintBackground adds.
  // With clNone neither kind of fill may appear.
  panel.FillBackground(TRect{0, 0, 10, 10});
  EXPECT_EQ(canvas->Count("FillBackground"), 0);
  EXPECT_EQ(canvas->Count("FillGradient"), 0);
}

TEST_F(PanelTest, VisibleGradientReplacesTheFill) {
  // Reading creates the gradient; it fills only once visible.
  panel.Gradient().SetStartColor(0xF7EBDE);
  panel.Gradient().SetEndColor(0xE7AA7B);
  panel.Gradient().SetDirection(gdBottomTop);
  canvas->Clear();
  panel.FillBackground(TRect{0, 0, 10, 10});
  EXPECT_EQ(canvas->Count("FillGradient"), 0);
  EXPECT_EQ(canvas->Count("FillBackground"), 1);
  panel.Gradient().SetVisible(true);
  canvas->Clear();
  panel.FillBackground(TRect{0, 0, 10, 10});
  // Last gives a null pointer when there was no such call, hence the fatal assert before it is
  // used.
  const TRecordedCall* g = canvas->Last("FillGradient");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(ArgsRect(*g), (TRect{0, 0, 10, 10}));
  // The colours follow the four rectangle arguments and are recorded as doubles. A 24-bit colour
  // fits a double exactly, so the cast back loses nothing.
  EXPECT_EQ(static_cast<TColor>(g->ArgD(4)), 0xF7EBDEu);
  EXPECT_EQ(static_cast<TColor>(g->ArgD(5)), 0xE7AA7Bu);
  EXPECT_EQ(canvas->Count("FillBackground"), 0);
  // Assigning none frees it again.
  panel.SetGradient(nullptr);
  // GradientIfAny looks without creating. Gradient() would make a new object here and hide that
  // the old one is gone.
  EXPECT_EQ(panel.GradientIfAny(), nullptr);
}

TEST_F(PanelTest, PanelShadowFillsInTheParentColourAndShrinksTheBackground) {
  TTestPanel parent;
  parent.SetColor(0x0000EE);
  panel.SetParent(&parent);
  panel.Shadow().SetHorizSize(4);
  panel.Shadow().SetVertSize(6);
  // A hard-edged shadow is drawn as plain rectangles, which can be checked one by one.
  panel.Shadow().SetSmooth(false);
  panel.Shadow().SetColor(clBlack);
  panel.SetColor(0x00AA00);
  canvas->Clear();
  panel.PaintBackground(TRect{0, 0, 100, 50});
  const auto fills = canvas->CallsNamed("FillBackground");
  ASSERT_EQ(fills.size(), 2u);
  // The first fill takes the whole rectangle in the parent's colour, so that the corners left free
  // by the shadow match what lies around the panel.
  EXPECT_EQ(ArgsRect(fills[0]), (TRect{0, 0, 100, 50}));
  EXPECT_EQ(fills[0].Brush.Color, 0x0000EEu);
  // The shadow sizes come off the right and the bottom: 100 - 4 = 96 and 50 - 6 = 44.
  EXPECT_EQ(ArgsRect(fills[1]), (TRect{0, 0, 96, 44}));
  EXPECT_EQ(fills[1].Brush.Color, 0x00AA00u);
  // The flat shadow is drawn between the two fills, to the right and below.
  const auto rects = canvas->CallsNamed("Rectangle");
  ASSERT_GE(rects.size(), 2u);
  EXPECT_EQ(rects[0].Brush.Color, clBlack);
  // The strip below starts at the new bottom edge 44, and the strip on the right at the new right
  // edge 96.
  EXPECT_EQ(rects[0].Arg(1), 44);
  EXPECT_EQ(rects[1].Arg(0), 96);
  // The parent is a local that dies before the fixture's panel, so the panel must let go of it
  // first.
  panel.SetParent(nullptr);
}

// ---------------------------------------------------------------- back image

class BackImageTest : public PanelTest {
 protected:
  // Hands the panel a new bitmap of the given size; the back image owns it from then on.
  void Load(int w, int h) { panel.BackImage().SetGraphic(std::make_unique<TBitmap>(w, h)); }
};

TEST_F(BackImageTest, InsideReadsTrueOnlyWithAGraphic) {
  panel.SetBackImageInside(true);
  EXPECT_TRUE(panel.BackImage().Inside());
  // The image object stores the flag at once, but the panel's getter reports it only when there is
  // a picture to apply it to. After Load the same stored flag becomes visible.
  EXPECT_FALSE(panel.BackImageInside());
  EXPECT_FALSE(panel.BackImageTransp());
  panel.SetBackImageTransp(true);  // no graphic: nothing to write
  Load(4, 4);
  EXPECT_TRUE(panel.BackImageInside());
  panel.SetBackImageTransp(true);
  EXPECT_TRUE(panel.BackImageTransp());
  // Inside images are the walls' business: the panel background skips them.
  canvas->Clear();
  panel.PaintBackground(TRect{0, 0, 100, 50});
  EXPECT_EQ(canvas->Count("StretchDrawGraphic"), 0);
  EXPECT_EQ(canvas->Count("DrawGraphic"), 0);
}

TEST_F(BackImageTest, StretchFillsTheRectangle) {
  Load(10, 10);
  canvas->Clear();
  panel.PaintBackground(TRect{0, 0, 400, 250});
  // No mode was set, so this also shows that stretching is the default.
  const TRecordedCall* s = canvas->Last("StretchDrawGraphic");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ArgsRect(*s), (TRect{0, 0, 400, 250}));
  // A stretched picture ends exactly at the rectangle and needs no clip, unlike the tiled and
  // placed modes.
  EXPECT_EQ(canvas->Count("ClipToRect"), 0);
  // Drawn over the fill and under the frame.
  const auto names = canvas->Names();
  // Gives the position of the first call of that name, so comparing two results compares the
  // drawing order.
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("FillBackground"), at("StretchDrawGraphic"));
  EXPECT_LT(at("StretchDrawGraphic"), at("DrawFrame3D"));
}

TEST_F(BackImageTest, TileCoversTheRectangleWithinAClip) {
  Load(64, 64);
  panel.BackImage().SetMode(pbmTile);
  canvas->Clear();
  panel.DrawBackImage(TRect{0, 0, 200, 100}, 0);
  const auto tiles = canvas->CallsNamed("DrawGraphic");
  // Columns start at 0, 64, 128 and 192, rows at 0 and 64, and the tiles come row by row. The last
  // column would reach to 256, which is why the clip to 200 is needed.
  ASSERT_EQ(tiles.size(), 8u);  // 4 columns x 2 rows
  EXPECT_EQ(tiles[0].Arg(0), 0);
  EXPECT_EQ(tiles[3].Arg(0), 192);
  EXPECT_EQ(tiles[4].Arg(1), 64);
  EXPECT_EQ(tiles[7].ClipBox, (TRect{0, 0, 200, 100}));
  EXPECT_EQ(canvas->Count("ClipToRect"), 1);
  EXPECT_EQ(canvas->Count("RemoveClip"), 1);
}

TEST_F(BackImageTest, ManySmallTilesAreDrawnInFewCalls) {
  Load(2, 2);
  panel.BackImage().SetMode(pbmTile);
  canvas->Clear();
  panel.DrawBackImage(TRect{0, 0, 400, 250}, 0);
  // Drawn singly, the 2 x 2 picture would take 200 * 125 = 25000 calls. Two wide tiles starting at
  // 0 and 256 cover the 400 pixels.
  EXPECT_EQ(canvas->Count("DrawGraphic"), 2);  // two combined tiles of 256 x 250
}

TEST_F(BackImageTest, EmptyGraphicDrawsNothing) {
  // A tile of size 0 would never advance across the rectangle, so the drawing has to stop before
  // any tiling.
  Load(0, 0);
  panel.BackImage().SetMode(pbmTile);
  canvas->Clear();
  panel.DrawBackImage(TRect{0, 0, 200, 100}, 0);
  EXPECT_EQ(canvas->Count("DrawGraphic"), 0);
  // Whether a clip is opened at all is left free; what matters is that an opened one is closed.
  EXPECT_EQ(canvas->Count("RemoveClip"), canvas->Count("ClipToRect"));
}

TEST_F(BackImageTest, CenterAndCustomFillThenPlace) {
  struct Case {
    TDezBackImageMode mode;
    int left, top;
    TPoint expected;
  };
  // Centred, the 100 x 50 picture starts at (400 - 100) / 2 = 150 and (250 - 50) / 2 = 100. Custom
  // takes Left and Top as they are, and a negative Left lets the picture start outside and be cut
  // by the clip.
  const Case cases[] = {{pbmCenter, 0, 0, {150, 100}}, {pbmCustom, 7, 9, {7, 9}}, {pbmCustom, -20, 30, {-20, 30}}};
  Load(100, 50);
  for (const Case& c : cases) {
    panel.BackImage().SetMode(c.mode);
    panel.BackImage().SetLeft(c.left);
    panel.BackImage().SetTop(c.top);
    canvas->Clear();
    panel.DrawBackImage(TRect{0, 0, 400, 250}, 0);
    const TRecordedCall* g = canvas->Last("DrawGraphic");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ((TPoint{g->Arg(0), g->Arg(1)}), c.expected) << "mode " << c.mode;
    // The picture covers just a part, so the whole rectangle is filled too.
    const TRecordedCall* fill = canvas->Last("FillBackground");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(ArgsRect(*fill), (TRect{0, 0, 400, 250}));
    EXPECT_EQ(canvas->Count("RemoveClip"), 1);
  }
}

TEST_F(BackImageTest, InsideTheWallsItIsProjectedAtTheWallDepth) {
  Load(100, 50);
  panel.SetTotalDepth3D(30);
  // Orthogonal 3D: the rectangle is projected at Z; the clip is the box.
  canvas->BeginDraw(nullptr, &panel.View3DOptions(), clWhite, true, TRect{0, 0, 400, 250});
  canvas->CalcProjection(30, TRect{0, 0, 400, 250}, TRect{20, 20, 380, 230});
  // The expected rectangle is taken from the canvas, which keeps the test independent of the
  // projection formula.
  const TRect projected = canvas->ProjectRect(TRect{20, 20, 380, 230}, 30);
  canvas->Clear();
  panel.DrawBackImage(TRect{20, 20, 380, 230}, 30);
  const TRecordedCall* s = canvas->Last("StretchDrawGraphic");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ArgsRect(*s), projected);

  panel.BackImage().SetMode(pbmCustom);
  canvas->Clear();
  panel.DrawBackImage(TRect{20, 20, 380, 230}, 30);
  // At a wall depth the clip is a box in space, where a drawing at depth 0 uses a plain rectangle.
  const TRecordedCall* box = canvas->Last("ClipToBox");
  ASSERT_NE(box, nullptr);
  const TRecordedCall* g = canvas->Last("DrawGraphic");
  ASSERT_NE(g, nullptr);
  // Left and Top were not set and are 0, so the picture sits at the projected corner.
  EXPECT_EQ((TPoint{g->Arg(0), g->Arg(1)}), (TPoint{projected.Left, projected.Top}));
  EXPECT_EQ(canvas->Count("RemoveClip"), 1);
}

TEST_F(BackImageTest, ChangesRepaintAndAssignCopiesPlacement) {
  // Called for its effect: the image object exists before the dirty flag is cleared, so the flag
  // afterwards answers to SetMode alone.
  panel.BackImage();
  panel.ClearDirty();
  panel.BackImage().SetMode(pbmTile);
  EXPECT_TRUE(panel.Dirty());
  panel.ClearDirty();
  // The same mode again is no change and must not cause a repaint.
  panel.BackImage().SetMode(pbmTile);
  EXPECT_FALSE(panel.Dirty());

  Load(3, 3);
  TBackImage copy;
  copy.Assign(panel.BackImage());
  EXPECT_EQ(copy.Mode(), pbmTile);
  ASSERT_NE(copy.Graphic(), nullptr);
  EXPECT_EQ(copy.Width(), 3);
  panel.SetBackImage(nullptr);
  EXPECT_EQ(panel.BackImageIfAny(), nullptr);
}

TEST_F(BackImageTest, UnreadableFileLeavesTheImageAndSaysWhy) {
  Load(5, 5);
  // Comparing the pointer at the end shows that the very same picture is still held, not a
  // reloaded or empty one.
  const TGraphic* before = panel.BackImage().Graphic();
  // A try block is used because the text of the error matters: it must name the file, or for an
  // unsupported type the extension.
  try {
    panel.BackImage().LoadFromFile("/nonexistent/folder/picture.jpg");
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("picture.jpg"), std::string::npos) << e.what();
  }
  try {
    panel.BackImage().LoadFromFile("picture.unknownformat");
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("unknownformat"), std::string::npos) << e.what();
  }
  EXPECT_EQ(panel.BackImage().Graphic(), before);
}

// ---------------------------------------------------------------- zoom and contrast

TEST_F(PanelTest, ContrastBrushKeepsPatternsVisible) {
  TChartBrush brush;
  struct Case {
    TBrushStyle style;
    TColor color, back, expected;
  };
  // A pattern in the colour of its background would vanish, so it turns black, or white when the
  // background is black itself. Differing colours stay, and so does a solid brush, which has no
  // pattern to lose.
  const Case cases[] = {{bsCross, 0x123456, 0x123456, clBlack},
                        {bsCross, clBlack, clBlack, clWhite},
                        {bsCross, 0x123456, 0x654321, 0x123456},
                        {bsSolid, 0x123456, 0x123456, 0x123456}};
  for (const Case& c : cases) {
    brush.SetStyle(c.style);
    panel.ApplyContrastBrush(c.color, brush, c.back);
    EXPECT_EQ(canvas->Brush().Color(), c.expected) << c.style;
  }
}

TEST_F(PanelTest, ZoomRectangleXorsAgainstTheBackground) {
  panel.SetColor(clWhite);
  panel.Zoom().Activate(10, 20);
  // Activate puts both corners at the same point; moving X1 and Y1 spans the rectangle as a mouse
  // drag would.
  panel.Zoom().X1 = 50;
  panel.Zoom().Y1 = 60;
  canvas->Clear();
  panel.DrawZoomRectangle();
  const TRecordedCall* pen = canvas->Last("ApplyPenColor");
  ASSERT_NE(pen, nullptr);
  // White pen over a white background: XOR with 0 leaves white.
  EXPECT_EQ(static_cast<TColor>(pen->ArgD(1)), clWhite);
  const TRecordedCall* r = canvas->Last("Rectangle");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ArgsRect(*r), (TRect{10, 20, 50, 60}));
  // In this pen mode a second drawing of the same rectangle restores the pixels, so it can be
  // erased without a repaint. The clear brush keeps the inside untouched.
  EXPECT_EQ(r->Pen.Mode, pmNotXor);
  EXPECT_EQ(r->Brush.Style, bsClear);
  EXPECT_EQ(r->BackgroundMode, cbmTransparent);
}

TEST(ZoomPanning, ActivateAndNormalize) {
  TZoomPanning z;
  z.Activate(5, 6);
  EXPECT_TRUE(z.Active);
  EXPECT_EQ(z.X1, 5);
  z.X0 = 9;
  z.Y1 = 1;
  // The axes are ordered independently: X 9 and 5 are swapped to 5 and 9, Y 6 and 1 to 1 and 6.
  z.Normalize();
  EXPECT_EQ(z.X0, 5);
  EXPECT_EQ(z.X1, 9);
  EXPECT_EQ(z.Y0, 1);
  EXPECT_EQ(z.Y1, 6);
}

TEST(ZoomPanning, ZoomDefaultsAndAssign) {
  TDezZoom a;
  EXPECT_TRUE(a.Allow());
  EXPECT_EQ(a.AnimatedSteps(), 8);
  EXPECT_EQ(a.MinimumPixels(), 16);
  EXPECT_EQ(a.Direction(), tzdBoth);
  // This has to come before the next line, because Brush() creates the brush.
  EXPECT_EQ(a.BrushIfAny(), nullptr);
  EXPECT_EQ(a.Brush().Color(), clWhite);
  EXPECT_EQ(a.Brush().Style(), bsClear);
  EXPECT_EQ(a.Pen().Color(), clWhite);
  TDezZoom b;
  b.SetAnimated(true);
  b.SetMinimumPixels(3);
  b.SetUpLeftZooms(true);
  b.SetDirection(tzdVertical);
  a.Assign(b);
  EXPECT_TRUE(a.Animated());
  EXPECT_EQ(a.Direction(), tzdVertical);
  EXPECT_EQ(a.MinimumPixels(), 16);  // not copied
  EXPECT_FALSE(a.UpLeftZooms());     // not copied
  // The brush created above by reading is dropped again, so a missing brush is copied as missing.
  EXPECT_EQ(a.BrushIfAny(), nullptr);  // b has none
}

}  // namespace
}  // namespace plotvane::testing
