// The image demo's window: its controls as laid out, the chart it builds
// through the component (the same bytes the component writes for the same
// calls), and saving the shown picture under a chosen name.

#include <sys/stat.h>

#include <QPixmap>
#include <QScreen>
#include <QtTest/QTest>

#include <deque>
#include <filesystem>
#include <optional>

#include "demos/common/sample_chart.h"
#include "demos/image/U_Main.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "server/plotvane_interface.h"
#include "tests/demos/demo_test_support.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;
using demo::ImageDemoPrompts;
using demo::TfrmMain;

// Answers the window's questions from a script and records what it said.
struct ScriptedPrompts : ImageDemoPrompts {
  // The window takes ownership of its prompts, so the script and the record live in this separate
  // struct, which the test keeps and can read or refill between clicks. It has to outlive the
  // window, which is why the tests declare the log before the window.
  struct Log {
    std::vector<QString> errors, messages, overwriteAsked;
    std::deque<std::optional<QString>> names;
    bool overwrite = false;
    QString dialogTitle, dialogFilter;
  };
  explicit ScriptedPrompts(Log* log) : log(log) {}
  void ShowError(const QString& text) override { log->errors.push_back(text); }
  void ShowMessage(const QString& text) override { log->messages.push_back(text); }
  std::optional<QString> AskSaveName(const QString& title, const QString& filter) override {
    log->dialogTitle = title;
    log->dialogFilter = filter;
    // An empty queue answers like a cancelled dialog, the same as a queued nullopt, so a save
    // without a scripted name gets no path.
    if (log->names.empty()) return std::nullopt;
    auto name = log->names.front();
    log->names.pop_front();
    return name;
  }
  bool AskOverwrite(const QString& path) override {
    log->overwriteAsked.push_back(path);
    return log->overwrite;
  }
  Log* log;
};

// The component's own JPEG of the sample chart, made by the test.
std::string ComponentJpeg(const std::string& path) {
  InterfacePtr<IPlotvaneObject> object;
  // The EXPECT form is needed here: the ASSERT macros return without a value, which a function
  // returning a string cannot do.
  EXPECT_EQ(CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IPlotvaneObject, object.PutVoid()), S_OK);
  demo::BuildSampleChart(object.Get());
  Variant saved;
  EXPECT_EQ(object->get_SaveJpgToFile(BStr(path).Get(), 100, saved.Get()), S_OK);
  object->Close();
  return FileBytes(path);
}

class ImageDemo : public RegisteredComponent {
 protected:
  std::unique_ptr<TfrmMain> MakeWindow() {
    // Windows made here all write to the fixture's one log, so counts of errors and messages add
    // up over a whole test.
    return std::make_unique<TfrmMain>(std::make_unique<ScriptedPrompts>(&log_));
  }
  std::string Temp(const std::string& name) { return registry_.Dir() + "/" + name; }
  ScriptedPrompts::Log log_;
};

TEST(ImageDemoWindow, ControlsAsLaidOut) {
  ScriptedPrompts::Log log;
  TfrmMain w(std::make_unique<ScriptedPrompts>(&log));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Plotvane 统计图表演示"));
  EXPECT_EQ(w.size(), QSize(392, 341));
  // Equal minimum and maximum sizes mean the user cannot resize the window, so the fixed positions
  // below hold.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  struct Place {
    QWidget* widget;
    QRect rect;
  };
  // Positions are relative to the parent widget. The top panel's 41 rows and the image panel's 300
  // fill the window's 341, and the second button starts at 245 + 68 = 313, right where the first
  // ends.
  for (const Place& p : {Place{w.pnlTop, {0, 0, 392, 41}}, Place{w.btnBuild, {245, 6, 68, 25}},
                         Place{w.btnSave, {313, 6, 68, 25}}, Place{w.pnlImage, {0, 41, 392, 300}},
                         Place{w.imgPic, {-4, -4, 392, 300}}}) {
    EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
  }
  EXPECT_EQ(w.btnBuild->parentWidget(), w.pnlTop);
  EXPECT_EQ(w.imgPic->parentWidget(), w.pnlImage);
  EXPECT_EQ(w.btnBuild->text(), QStringLiteral("生成图像"));
  EXPECT_EQ(w.btnSave->text(), QStringLiteral("保存图像"));
  auto* caption = w.pnlTop->findChild<QLabel*>(QStringLiteral("pnlTopCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QStringLiteral("  Plotvane 统计图表演示"));
  // The folder for this run's picture is the run's own.
  ASSERT_TRUE(w.WorkFolder().Ok());
  struct stat info {};
  ASSERT_EQ(stat(w.WorkFolder().Path().c_str(), &info), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions: 0700 gives the
  // owner full access and everyone else none.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ImageDemo, BuildShowsTheComponentsOwnPictureEachTime) {
  auto w = MakeWindow();
  const std::string expected = ComponentJpeg(Temp("expected.jpg"));
  // FileBytes returns an empty string for a file it cannot open, so without this check two missing
  // pictures would compare as equal.
  ASSERT_FALSE(expected.empty());
  // The second round shows that a build over an existing picture gives the same bytes and no
  // message.
  for (int click = 0; click < 2; ++click) {
    QTest::mouseClick(w->btnBuild, Qt::LeftButton);
    EXPECT_TRUE(log_.errors.empty() && log_.messages.empty());
    EXPECT_EQ(w->PictureBytes().toStdString(), expected);
    ASSERT_FALSE(w->imgPic->pixmap().isNull());
    // The chart is 400 pixels wide and its label 392, so this size also shows that the pixmap is
    // not scaled to the label.
    EXPECT_EQ(w->imgPic->pixmap().size(), QSize(400, 300));
  }
}

TEST_F(ImageDemo, SaveKeepsOrAddsTheJpegNameAndWritesTheComponentsBytes) {
  auto w = MakeWindow();
  // No picture yet: the dialog is answered, nothing is written.
  log_.names = {QString::fromStdString(Temp("early.jpg"))};
  QTest::mouseClick(w->btnSave, Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(Temp("early.jpg")));
  EXPECT_EQ(log_.dialogTitle, QStringLiteral("请选择统计图表图像保存位置"));
  EXPECT_EQ(log_.dialogFilter, QStringLiteral("Jpeg Image ( *.jpg ) (*.jpg)"));

  w->btnBuildClick();
  const std::string bytes = w->PictureBytes().toStdString();
  ASSERT_FALSE(bytes.empty());
  // Three answers for the three clicks below: a JPEG extension is recognised in capitals and kept,
  // another extension gets .jpg added behind it rather than being replaced, and nullopt cancels.
  log_.names = {QString::fromStdString(Temp("kept.JPG")), QString::fromStdString(Temp("chart.png")), std::nullopt};
  w->btnSaveClick();
  w->btnSaveClick();
  w->btnSaveClick();  // cancelled
  EXPECT_EQ(FileBytes(Temp("kept.JPG")), bytes);
  EXPECT_EQ(FileBytes(Temp("chart.png.jpg")), bytes);
  EXPECT_FALSE(std::filesystem::exists(Temp("chart.png")));
  EXPECT_TRUE(log_.overwriteAsked.empty());
  EXPECT_TRUE(log_.errors.empty());
}

TEST_F(ImageDemo, AnAddedExtensionAsksBeforeReplacingAFile) {
  auto w = MakeWindow();
  w->btnBuildClick();
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the click looks for it.
  std::ofstream(Temp("old.png.jpg")) << "keep me";
  log_.names = {QString::fromStdString(Temp("old.png")), QString::fromStdString(Temp("old.png"))};
  // The same name is saved twice, first with the replacement refused and then with it allowed. The
  // count of 2 at the end shows that the earlier refusal is not remembered.
  log_.overwrite = false;
  w->btnSaveClick();
  EXPECT_EQ(FileBytes(Temp("old.png.jpg")), "keep me");
  log_.overwrite = true;
  w->btnSaveClick();
  EXPECT_EQ(FileBytes(Temp("old.png.jpg")), w->PictureBytes().toStdString());
  EXPECT_EQ(log_.overwriteAsked.size(), 2u);
}

TEST_F(ImageDemo, AFailedSaveIsReported) {
  auto w = MakeWindow();
  w->btnBuildClick();
  // A path under a regular file cannot be written, even by root.
  std::ofstream(Temp("plain")) << "x";
  // The error has to carry the path that was chosen, so the user can tell which file was not
  // written.
  log_.names = {QString::fromStdString(Temp("plain/chart.jpg"))};
  w->btnSaveClick();
  ASSERT_EQ(log_.errors.size(), 1u);
  EXPECT_TRUE(log_.errors[0].contains(QStringLiteral("plain/chart.jpg")));
}

TEST_F(ImageDemo, AChartThatCouldNotBeSavedIsNotShown) {
  auto w = MakeWindow();
  w->btnBuildClick();
  ASSERT_FALSE(w->PictureBytes().isEmpty());
  // The picture's place taken by a folder that cannot be removed: the
  // component's save fails.
  const auto blocked = w->WorkFolder().Path() / "tmp.jpg";
  // The first build left a file at this path, and a folder cannot be created until it is gone. The
  // inner folder keeps the new one from being empty, so a plain remove fails on it.
  std::filesystem::remove(blocked);
  std::filesystem::create_directories(blocked / "inside");
  w->btnBuildClick();
  // A failed save arrives as a message, while a component that cannot be created arrives as an
  // error. Either way the picture from the earlier build must be cleared, not left on show.
  ASSERT_EQ(log_.messages.size(), 1u);
  EXPECT_EQ(log_.messages[0], QStringLiteral("统计图表图像保存失败!"));
  EXPECT_TRUE(w->PictureBytes().isEmpty());
  EXPECT_TRUE(w->imgPic->pixmap().isNull());
}

TEST(ImageDemoWindow, StandsInTheMiddleOfTheScreen) {
  ScriptedPrompts::Log log;
  TfrmMain w(std::make_unique<ScriptedPrompts>(&log));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_NE(w.screen(), nullptr);
  const QRect screen = w.screen()->availableGeometry();
  // Far enough from the corner for a misplaced window to show.
  ASSERT_GT(screen.width(), 2 * w.width());
  // The frame's rectangle includes the title bar and borders, so the window as the user sees it is
  // what gets centred. Centres are whole pixels, and the limit of 2 in the horizontal and vertical
  // distance together leaves room for rounding.
  const QPoint offset = w.frameGeometry().center() - screen.center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(ImageDemo, AFailedCreationLeavesNoPictureToShowOrSave) {
  auto w = MakeWindow();
  w->btnBuildClick();
  ASSERT_FALSE(w->PictureBytes().isEmpty());
  ASSERT_FALSE(w->imgPic->pixmap().isNull());
  // The component unregistered, as a user would between two clicks.
  ASSERT_EQ(RunProgram({PV_REGSVR, "-u", "-s", PV_PLOTVANE_LIBRARY}), 0);
  QTest::mouseClick(w->btnBuild, Qt::LeftButton);
  ASSERT_EQ(log_.errors.size(), 1u);
  EXPECT_TRUE(log_.errors[0].contains(QStringLiteral("Plotvane.PlotvaneObject"))) << log_.errors[0].toStdString();
  EXPECT_TRUE(w->PictureBytes().isEmpty());
  EXPECT_TRUE(w->imgPic->pixmap().isNull());
  // The dialog gets a usable name, so a missing file afterwards means there was no picture to
  // write, not that the save was cancelled.
  log_.names = {QString::fromStdString(Temp("after-failure.jpg"))};
  QTest::mouseClick(w->btnSave, Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(Temp("after-failure.jpg")));
}

TEST(ImageDemoUnregistered, CreationFailureIsReportedWithoutAPicture) {
  // This test does without the fixture that registers the component, so looking up its name in
  // this private registry has to fail.
  TempRegistry empty;
  ScriptedPrompts::Log log;
  TfrmMain w(std::make_unique<ScriptedPrompts>(&log));
  w.btnBuildClick();
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_TRUE(log.errors[0].contains(QStringLiteral("Plotvane.PlotvaneObject"))) << log.errors[0].toStdString();
  EXPECT_TRUE(w.PictureBytes().isEmpty());
  // A failed creation must not leave a picture file in the window's folder either.
  EXPECT_FALSE(std::filesystem::exists(w.WorkFolder().Path() / "tmp.jpg"));
}

}  // namespace
}  // namespace plotvane::test
