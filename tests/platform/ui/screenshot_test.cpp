// The window programs' options (both forms, and what is refused), and a
// shown window rendered into a PNG that an independent decoder reads back.

#include "platform/ui/screenshot.h"

#include <stdlib.h>

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace plotvane::test {
namespace {

using platform::ui::kScreenshotOption;
using platform::ui::Option;
using platform::ui::ProgramOptions;
using platform::ui::ScreenshotWhenShown;

constexpr Option kSwitch{"--pv-about", nullptr};

TEST(ProgramOptions, TakeTheirValueAfterAnEqualsSignOrAsTheNextArgument) {
  struct Case {
    QStringList arguments;
    QString screenshot;  // the file named
    bool about;
  };
  const Case cases[] = {
      {{"prog"}, "", false},
      {{"prog", "--pv-screenshot=/tmp/a.png"}, "/tmp/a.png", false},
      {{"prog", "--pv-screenshot", "/tmp/a.png"}, "/tmp/a.png", false},
      {{"prog", "--pv-screenshot", "a=b.png", "--pv-about"}, "a=b.png", true},
      {{"prog", "--pv-about", "--pv-screenshot=x.png"}, "x.png", true},
      {{"prog", "--pv-screenshot=a.png", "--pv-screenshot", "b.png"}, "b.png", false},  // the last one wins
      {{"prog", "--pv-screenshot", "-"}, "-", false},
      {{"--pv-screenshot=program-name.png"}, "", false},  // the program's own name is no option
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QString error;
    const auto options = ProgramOptions::Parse(c.arguments, {kScreenshotOption, kSwitch}, &error);
    ASSERT_TRUE(options.has_value()) << error.toStdString();
    EXPECT_EQ(options->Value(kScreenshotOption), c.screenshot);
    EXPECT_EQ(options->Has(kScreenshotOption), !c.screenshot.isEmpty());
    EXPECT_EQ(options->Has(kSwitch), c.about);
  }
}

TEST(ProgramOptions, IncompleteOrUnknownOnesAreRefusedWithTheReason) {
  struct Case {
    QStringList arguments;
    QString error;
  };
  const Case cases[] = {
      {{"prog", "--pv-screenshot"}, "--pv-screenshot needs <file.png>"},
      {{"prog", "--pv-screenshot="}, "--pv-screenshot needs <file.png>"},
      {{"prog", "--pv-screenshot", "--pv-about"}, "--pv-screenshot needs <file.png>"},
      {{"prog", "--pv-about=yes"}, "--pv-about takes no value"},
      {{"prog", "--pv-screenshoot=a.png"}, "unknown argument --pv-screenshoot=a.png"},
      {{"prog", "shot.png"}, "unknown argument shot.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QString error;
    EXPECT_FALSE(ProgramOptions::Parse(c.arguments, {kScreenshotOption, kSwitch}, &error).has_value());
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(platform::ui::UsageLine("pv-setup", {kScreenshotOption, kSwitch}),
            "usage: pv-setup [--pv-screenshot=<file.png>] [--pv-about]");
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pv-ui-test-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the application's event loop until the screenshot ends it; a
  // minute is far more than showing and grabbing a small window takes on a
  // loaded machine, and only a broken screenshot reaches it.
  static int RunUntilScreenshot() {
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(60000);
    return QApplication::exec();
  }

  // The PNG's size and its pixel at (x, y) as 0xRRGGBB; false when it does
  // not decode.
  static bool Decode(const std::string& path, int* width, int* height, int x, int y, unsigned* rgb) {
    int n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), width, height, &n, 3);
    if (!pixels) return false;
    const unsigned char* p = pixels + (y * *width + x) * 3;
    *rgb = (p[0] << 16) | (p[1] << 8) | p[2];
    stbi_image_free(pixels);
    return true;
  }

  std::string dir_;
};

TEST_F(Screenshot, RendersTheWindowOnceShownAndEndsTheLoop) {
  QWidget window;
  window.setFixedSize(120, 80);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x12, 0x9A, 0x56));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  const std::string path = dir_ + "/window.png";
  ScreenshotWhenShown(&window, QString::fromStdString(path));
  window.show();
  ASSERT_EQ(RunUntilScreenshot(), 0);
  int width = 0, height = 0;
  unsigned rgb = 0;
  ASSERT_TRUE(Decode(path, &width, &height, 60, 40, &rgb)) << stbi_failure_reason();
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 80);
  EXPECT_EQ(rgb, 0x129A56u);
}

TEST_F(Screenshot, WorksForAModalDialogOpenedLater) {
  QDialog dialog;
  dialog.setFixedSize(90, 60);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0xC0, 0x30, 0x20));
  dialog.setPalette(palette);
  const std::string path = dir_ + "/dialog.png";
  ScreenshotWhenShown(&dialog, QString::fromStdString(path));
  // Opened from the running loop, as a button would open it.
  QTimer::singleShot(0, &dialog, [&] { dialog.exec(); });
  ASSERT_EQ(RunUntilScreenshot(), 0);
  int width = 0, height = 0;
  unsigned rgb = 0;
  ASSERT_TRUE(Decode(path, &width, &height, 45, 30, &rgb)) << stbi_failure_reason();
  EXPECT_EQ(width, 90);
  EXPECT_EQ(height, 60);
  EXPECT_EQ(rgb, 0xC03020u);
}

TEST_F(Screenshot, AFileThatCannotBeWrittenEndsWithStatusOne) {
  QWidget window;
  window.setFixedSize(20, 20);
  ScreenshotWhenShown(&window, QString::fromStdString(dir_ + "/no-such-folder/shot.png"));
  window.show();
  EXPECT_EQ(RunUntilScreenshot(), 1);
}

}  // namespace
}  // namespace plotvane::test
