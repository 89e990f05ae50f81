/*
 * Checks chart pens and brushes on their own, without a canvas: their defaults, which values count
 * as stored, when they notify, and how they copy. A counting handler is passed to the constructor,
 * and the tests compare its count with the changes they made, so calls that must stay silent come
 * before those that must notify. Brushes create their picture only when Image() is read, which is
 * why the queries that must not create one are made first.
 */
#include "canvas/chart_pen.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"

namespace plotvane {
namespace {

// Counts calls of a change handler and remembers the last sender.
struct ChangeCounter {
  int count = 0;
  TObject* sender = nullptr;
  TNotifyEvent Handler() {
    // The handler captures this counter by pointer, so the counter must outlive the pen or brush
    // that holds it. The tests declare it first, which makes it the last to be destroyed.
    return [this](TObject* s) {
      ++count;
      sender = s;
    };
  }
};

TEST(ChartPen, DefaultsOfTheVariants) {
  const TChartPen pen;
  EXPECT_TRUE(pen.Visible());
  EXPECT_TRUE(pen.DefaultVisible());
  EXPECT_EQ(pen.EndStyle(), esRound);
  EXPECT_EQ(pen.DefaultEndStyle(), esRound);
  EXPECT_FALSE(pen.SmallDots());
  EXPECT_EQ(pen.SmallSpace(), 0);
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Width(), 1);
  EXPECT_EQ(pen.Style(), psSolid);
  EXPECT_EQ(pen.Mode(), pmCopy);

  const TChartHiddenPen hidden;
  EXPECT_FALSE(hidden.Visible());
  EXPECT_FALSE(hidden.DefaultVisible());
  // Being invisible is the default of this class, so it counts as unchanged and is not stored.
  EXPECT_FALSE(hidden.IsVisibleStored());

  const TDottedGrayPen dotted;
  EXPECT_EQ(dotted.Color(), clGray);
  EXPECT_EQ(dotted.Style(), psDot);
  EXPECT_TRUE(dotted.Visible());

  EXPECT_EQ(TDarkGrayPen().Color(), clGray);
  EXPECT_EQ(TWhitePen().Color(), clWhite);
}

TEST(ChartPen, ValuesAreStoredOnlyWhenTheyDifferFromTheClassDefaults) {
  const TChartPen plain;
  const TChartHiddenPen hidden;
  const TDottedGrayPen dotted;
  const TDarkGrayPen dark;
  const TWhitePen white;
  struct Case {
    const char* name;
    // A reference, so that the queries run on the variant objects themselves and not on copies cut
    // down to the base class.
    const TChartPen& pen;
    bool color, style, visible, endStyle;
  } cases[] = {
      {"plain", plain, false, false, false, false},
      {"hidden", hidden, false, false, false, false},
      // Gray and dotted are the dotted pen's published defaults.
      {"dotted", dotted, false, false, false, false},
      // The other variants keep black as their published default colour.
      {"dark gray", dark, true, false, false, false},
      {"white", white, true, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.pen.IsColorStored(), c.color) << c.name;
    EXPECT_EQ(c.pen.IsStyleStored(), c.style) << c.name;
    EXPECT_EQ(c.pen.IsVisibleStored(), c.visible) << c.name;
    EXPECT_EQ(c.pen.IsEndStyleStored(), c.endStyle) << c.name;
  }

  TDottedGrayPen changed;
  // Black and solid are the defaults of a plain pen, yet they count as stored here, because each
  // value is compared with the defaults of the dotted pen's own class.
  changed.SetColor(clBlack);
  changed.SetStyle(psSolid);
  changed.Hide();
  changed.SetEndStyle(esFlat);
  EXPECT_TRUE(changed.IsColorStored());
  EXPECT_TRUE(changed.IsStyleStored());
  EXPECT_TRUE(changed.IsVisibleStored());
  EXPECT_TRUE(changed.IsEndStyleStored());
}

TEST(ChartPen, VariantsDoNotCallTheHandlerWhileBeingBuilt) {
  ChangeCounter counter;
  // The variants set their own colour, style or visibility during construction. That must not
  // reach the handler, which could otherwise be called with a half-built pen.
  TDottedGrayPen dotted(counter.Handler());
  TChartHiddenPen hidden(counter.Handler());
  TWhitePen white(counter.Handler());
  EXPECT_EQ(counter.count, 0);
  white.SetWidth(2);
  EXPECT_EQ(counter.count, 1);
}

TEST(ChartPen, SettersNotifyOnlyOnChange) {
  ChangeCounter counter;
  TChartPen pen(counter.Handler());
  // These five calls repeat the current values and must stay silent; the five after the check each
  // change one value and notify once.
  pen.SetEndStyle(esRound);
  pen.SetSmallDots(false);
  pen.SetSmallSpace(0);
  pen.SetVisible(true);
  pen.Show();
  EXPECT_EQ(counter.count, 0);
  pen.SetEndStyle(esFlat);
  pen.SetSmallDots(true);
  pen.SetSmallSpace(2);
  pen.Hide();
  pen.SetColor(clRed);
  EXPECT_EQ(counter.count, 5);
  EXPECT_EQ(counter.sender, &pen);
  EXPECT_TRUE(pen.IsEndStyleStored());
  EXPECT_TRUE(pen.IsVisibleStored());
}

TEST(ChartPen, AssignCopiesTheExtrasSilentlyThenThePlatformPen) {
  TChartPen source;
  source.SetEndStyle(esSquare);
  source.SetSmallDots(true);
  source.SetSmallSpace(3);
  source.Hide();
  source.SetColor(clRed);
  source.SetWidth(4);
  source.SetStyle(psDash);
  source.SetMode(pmXor);

  ChangeCounter counter;
  TChartPen target(counter.Handler());
  // Eight values differ between the two pens, four chart extras and four platform values, yet the
  // handler must run only once.
  target.Assign(source);
  EXPECT_EQ(counter.count, 1);  // the platform pen's assignment only
  EXPECT_EQ(target.EndStyle(), esSquare);
  EXPECT_TRUE(target.SmallDots());
  EXPECT_EQ(target.SmallSpace(), 3);
  EXPECT_FALSE(target.Visible());
  EXPECT_EQ(target.Color(), clRed);
  EXPECT_EQ(target.Width(), 4);
  EXPECT_EQ(target.Style(), psDash);
  EXPECT_EQ(target.Mode(), pmXor);

  // From a plain pen only the platform values come over.
  TPen plain;
  plain.SetColor(clBlue);
  // The pen's kind decides what is copied: a TPen has no end style, so the values taken from the
  // first source stay.
  target.Assign(plain);
  EXPECT_EQ(target.Color(), clBlue);
  EXPECT_FALSE(target.Visible());
  EXPECT_EQ(target.EndStyle(), esSquare);
}

TEST(ChartBrush, DefaultsAndImageOnFirstRead) {
  ChangeCounter counter;
  TChartBrush brush(counter.Handler());
  EXPECT_EQ(brush.Color(), clDefault);
  EXPECT_EQ(brush.Style(), bsSolid);
  // These three queries must leave the brush without a picture; the read of Image() below is the
  // first to create one, and does so without notifying.
  EXPECT_EQ(brush.ImageIfAny(), nullptr);
  EXPECT_FALSE(brush.HasImageGraphic());
  EXPECT_EQ(brush.ImageBitmap(), nullptr);
  TPicture& image = brush.Image();
  EXPECT_EQ(brush.ImageIfAny(), &image);
  EXPECT_EQ(counter.count, 0);
  // The picture's changes reach the brush's handler.
  image.SetGraphic(std::make_unique<TBitmap>(2, 2));
  // Only a lower bound is checked, so the picture may report one replacement more than once.
  EXPECT_GE(counter.count, 1);
  EXPECT_TRUE(brush.HasImageGraphic());
}

TEST(ChartBrush, SetImageCopiesOrFreesAndNotifies) {
  ChangeCounter counter;
  TChartBrush brush(counter.Handler());
  TPicture picture;
  picture.SetGraphic(std::make_unique<TBitmap>(3, 2));
  brush.SetImage(&picture);
  EXPECT_EQ(counter.count, 1);
  ASSERT_NE(brush.ImageIfAny(), nullptr);
  // The brush keeps a copy of its own, so later changes to the caller's picture do not affect it.
  EXPECT_NE(brush.ImageIfAny(), &picture);
  EXPECT_EQ(brush.ImageIfAny()->Width(), 3);
  auto bitmap = brush.ImageBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 3);
  EXPECT_EQ(brush.ImageBitmap(), bitmap);  // kept until the picture changes

  // Null is a valid argument: it removes the picture, together with the bitmap kept from it, and
  // notifies once.
  brush.SetImage(nullptr);
  EXPECT_EQ(counter.count, 2);
  EXPECT_EQ(brush.ImageIfAny(), nullptr);
  EXPECT_EQ(brush.ImageBitmap(), nullptr);
}

TEST(ChartBrush, AssignFromABrushWithoutImageFreesTheImage) {
  TChartBrush target;
  target.Image().SetGraphic(std::make_unique<TBitmap>(2, 2));
  ASSERT_TRUE(target.HasImageGraphic());
  TChartBrush source;
  source.SetColor(clRed);
  source.SetStyle(bsCross);
  // The source never had its picture created. Assigning must carry over that absence too, or the
  // target would keep filling with its old image.
  target.Assign(source);
  EXPECT_EQ(target.ImageIfAny(), nullptr);
  EXPECT_EQ(target.Color(), clRed);
  EXPECT_EQ(target.Style(), bsCross);

  // And from one with an image, the image is copied.
  source.Image().SetGraphic(std::make_unique<TBitmap>(5, 1));
  target.Assign(source);
  ASSERT_NE(target.ImageIfAny(), nullptr);
  EXPECT_NE(target.ImageIfAny(), source.ImageIfAny());
  EXPECT_EQ(target.ImageIfAny()->Width(), 5);
}

}  // namespace
}  // namespace plotvane
