/*
 * Checks how a font takes its defaults, creates its outline, shadow and gradient parts, reports
 * changes and copies itself from another font. The default size and name are process-wide state
 * set through InitDefaultFont, so a test that compares against them sets them first, and the last
 * test puts 8 and Arial back for whatever runs after it. Change handlers count the notifications,
 * which shows both when one is due and which object sends it.
 */
#include "canvas/dez_font.h"

#include <gtest/gtest.h>

#include "canvas/default_font.h"

namespace plotvane {
namespace {

TEST(DezFont, DefaultsComeFromTheCanvasUnit) {
  // As the canvas unit's start-up sets them from the message table: other
  // tests in this process start and shut the unit down.
  InitDefaultFont("8", "Arial", 0x09);
  // Being const, the font can be examined without any of its parts coming into being.
  const TDezFont font;
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clBlack);
  EXPECT_EQ(font.Charset(), 1);
  EXPECT_EQ(font.InterCharSize(), 0);
  EXPECT_EQ(font.OutLineIfAny(), nullptr);
  EXPECT_EQ(font.ShadowIfAny(), nullptr);
  EXPECT_EQ(font.GradientIfAny(), nullptr);
  // The stored flags are false while each value still equals its default; the Assign test below
  // sees all four turn true.
  EXPECT_FALSE(font.IsSizeStored());
  EXPECT_FALSE(font.IsNameStored());
  EXPECT_FALSE(font.IsStyleStored());
  EXPECT_FALSE(font.IsColorStored());
}

TEST(DezFont, PartsAreCreatedOnFirstReadAndReportToTheFont) {
  int changes = 0;
  TObject* sender = nullptr;
  TDezFont font([&](TObject* s) {
    ++changes;
    sender = s;
  });
  EXPECT_FALSE(font.OutLine().Visible());
  EXPECT_FALSE(font.Gradient().Visible());
  EXPECT_EQ(font.Shadow().GetSize(), 0);
  // Creating the three parts by reading them is silent; only a changed value notifies.
  EXPECT_EQ(changes, 0);
  font.OutLine().Show();
  EXPECT_EQ(changes, 1);
  // A change inside a part names that part as the sender, while a change to the font's own
  // property, as with the spacing below, names the font.
  EXPECT_EQ(sender, font.OutLineIfAny());
  font.Shadow().SetHorizSize(2);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(sender, font.ShadowIfAny());
  font.Gradient().SetOutline(true);
  EXPECT_EQ(changes, 3);
  font.SetInterCharSize(2);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(sender, &font);
}

TEST(DezFont, AssigningNoneFreesAPart) {
  int changes = 0;
  TDezFont font([&](TObject*) { ++changes; });
  font.SetShadow(nullptr);
  // There was no shadow to remove, so nothing changed and nothing is reported.
  EXPECT_EQ(changes, 0);
  font.Shadow().SetSize(3);
  font.SetShadow(nullptr);
  EXPECT_EQ(font.ShadowIfAny(), nullptr);
  font.Gradient();
  font.SetGradient(nullptr);
  EXPECT_EQ(font.GradientIfAny(), nullptr);
  font.OutLine();
  font.SetOutLine(nullptr);
  EXPECT_EQ(font.OutLineIfAny(), nullptr);

  TDezShadow shadow;
  shadow.SetVertSize(5);
  font.SetShadow(&shadow);
  // The shadow was removed above, so a non-null pointer here means that assigning a part creates a
  // missing one.
  ASSERT_NE(font.ShadowIfAny(), nullptr);
  EXPECT_EQ(font.ShadowIfAny()->VertSize(), 5);
  TChartPen pen;
  pen.SetColor(clRed);
  font.SetOutLine(&pen);
  EXPECT_EQ(font.OutLine().Color(), clRed);
}

TEST(DezFont, AssignMatchesThePartsThenTheFont) {
  TDezFont source;
  source.SetName("Courier New");
  source.SetSize(12);
  source.SetStyle({fsItalic});
  source.SetColor(clNavy);
  source.SetInterCharSize(3);
  source.Shadow().SetSize(2);
  source.OutLine().Show();
  source.OutLine().SetColor(clRed);

  int changes = 0;
  TDezFont target([&](TObject*) { ++changes; });
  target.Gradient().SetVisible(true);  // the source has none: freed
  // Showing the gradient has already notified, so the count restarts to isolate what Assign
  // reports.
  changes = 0;
  target.Assign(source);
  // Five properties and three parts change, yet the listener hears of it once.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target.Name(), "Courier New");
  EXPECT_EQ(target.Size(), 12);
  EXPECT_EQ(target.Style(), TFontStyles{fsItalic});
  EXPECT_EQ(target.Color(), clNavy);
  EXPECT_EQ(target.InterCharSize(), 3);
  ASSERT_NE(target.ShadowIfAny(), nullptr);
  // The copy must be a separate object, or the two fonts would share one shadow.
  EXPECT_NE(target.ShadowIfAny(), source.ShadowIfAny());
  EXPECT_EQ(target.ShadowIfAny()->HorizSize(), 2);
  ASSERT_NE(target.OutLineIfAny(), nullptr);
  EXPECT_TRUE(target.OutLineIfAny()->Visible());
  EXPECT_EQ(target.OutLineIfAny()->Color(), clRed);
  EXPECT_EQ(target.GradientIfAny(), nullptr);
  EXPECT_TRUE(target.IsSizeStored());
  EXPECT_TRUE(target.IsNameStored());
  EXPECT_TRUE(target.IsStyleStored());
  EXPECT_TRUE(target.IsColorStored());

  // A copied part keeps reporting to its own font.
  changes = 0;
  // Had the part taken over the source's handler, which is unset, the count would stay at 0.
  target.ShadowIfAny()->SetVertSize(9);
  EXPECT_EQ(changes, 1);

  // From a plain font only the font's own properties come over.
  TFont plain;
  plain.SetName("Tahoma");
  target.Assign(plain);
  EXPECT_EQ(target.Name(), "Tahoma");
  EXPECT_NE(target.ShadowIfAny(), nullptr);
}

TEST(DefaultFont, InitFromTheMessageTableTexts) {
  // Under LANG_JAPANESE the text 8 gives way to the size a plain TFont has, while 9 is kept as it
  // is.
  struct Case {
    const char* size;
    const char* name;
    int language;
    int expectedSize;
    const char* expectedName;
  } cases[] = {
      {"8", "Arial", 0x09, 8, "Arial"},
      {"10", "Tahoma", 0x09, 10, "Tahoma"},
      {"x8", "Arial", 0x09, 8, "Arial"},  // not a number: the default size
      {"", "Arial", 0x09, 8, "Arial"},
      {"8", "Arial", LANG_JAPANESE, TFont().Size(), "Arial"},
      {"9", "Verdana", LANG_JAPANESE, 9, "Verdana"},
  };
  for (const auto& c : cases) {
    InitDefaultFont(c.size, c.name, c.language);
    EXPECT_EQ(DefaultFontSize(), c.expectedSize) << c.size;
    EXPECT_EQ(DefaultFontName(), c.expectedName) << c.name;
  }
  InitDefaultFont("10", "Tahoma", 0x09);
  // New fonts pick up whatever defaults are set when they are constructed.
  EXPECT_EQ(TDezFont().Size(), 10);
  EXPECT_EQ(TDezFont().Name(), "Tahoma");
  ClearDefaultFont();
  EXPECT_EQ(DefaultFontName(), "");
  // Without this, later tests in the same process would find an empty default name.
  InitDefaultFont("8", "Arial", 0x09);
}

}  // namespace
}  // namespace plotvane
