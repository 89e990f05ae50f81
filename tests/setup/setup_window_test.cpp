// The Setup window and its about box, offscreen: their places, texts, hints
// and fonts against the tables they are built from, each click through a
// recording launcher, the message for a missing or failing script, a real
// script run, and the about box opened twice.

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/shell/launcher.h"
#include "setup/U_About.h"
#include "setup/U_Main.h"

namespace plotvane::test {
namespace {

using setup::TfrmAbout;
using setup::TfrmMain;

using platform::shell::ScriptEnd;

// Every shell action, in order, as "url <address>" or "script <path>"; a
// script's report is handed back when the test says how it ended.
class RecordingLauncher : public platform::shell::Launcher {
 public:
  bool OpenUrl(const std::string& url) override {
    calls.push_back("url " + url);
    return true;
  }
  void RunScript(const std::string& absolutePath, platform::shell::ScriptDone done) override {
    calls.push_back("script " + absolutePath);
    pending.push_back(std::move(done));
  }
  // The oldest script still running ends so.
  void End(const ScriptEnd& end) {
    ASSERT_FALSE(pending.empty());
    auto done = std::move(pending.front());
    pending.erase(pending.begin());
    done(end);
  }
  std::vector<std::string> calls;
  std::vector<platform::shell::ScriptDone> pending;
};

// The texts of the script message boxes open over the window, which are
// plain text. Closes them.
std::vector<QString> TakeMessages(QWidget& window) {
  std::vector<QString> messages;
  for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
    if (!box->isVisible()) continue;
    EXPECT_EQ(box->windowTitle(), window.windowTitle());
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    messages.push_back(box->text());
    box->close();
  }
  return messages;
}

// A temporary working folder for the test's duration.
class WorkingFolder {
 public:
  WorkingFolder() : previous_(std::filesystem::current_path()) {
    char pattern[] = "/tmp/pv-setup-test-XXXXXX";
    path_ = mkdtemp(pattern);
    std::filesystem::current_path(path_);
    // As the program sees it (the real path).
    path_ = std::filesystem::current_path().string();
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ + "/" + name) << text; }

 private:
  std::filesystem::path previous_;
  std::string path_;
};

class SetupWindow : public ::testing::Test {
 protected:
  SetupWindow() : about_(&main_) { main_.frmAbout = &about_; }

  void SetUp() override {
    main_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_));
  }

  RecordingLauncher launcher_;
  TfrmMain main_{launcher_};
  TfrmAbout about_;
};

// One row of a window's table: a child by its name, its place (relative to
// its parent panel), text, hint and font; an empty text or hint is checked
// to be empty.
struct Row {
  const char* name;
  QRect place;
  const char* text;
  const char* hint;
  int pixelSize;
  bool bold;
  QRgb colour;
};

void CheckRows(QWidget& window, const std::vector<Row>& rows, QPalette::ColorRole colourRole) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* widget = window.findChild<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), row.place);
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) text = button->text();
    EXPECT_EQ(text.toStdString(), row.text);
    EXPECT_EQ(widget->toolTip().toStdString(), row.hint);
    if (row.pixelSize == 0) continue;
    EXPECT_EQ(widget->font().family().toStdString(), "MS Sans Serif");
    EXPECT_EQ(widget->font().pixelSize(), row.pixelSize);
    EXPECT_EQ(widget->font().bold(), row.bold);
    const QPalette::ColorRole role = qobject_cast<QPushButton*>(widget) ? QPalette::ButtonText : colourRole;
    EXPECT_EQ(widget->palette().color(role).rgb() & 0xFFFFFF, row.colour);
  }
}

TEST_F(SetupWindow, WindowAndAboutBoxMatchTheirTables) {
  // The main window: fixed, with no minimise or maximise button.
  EXPECT_EQ(main_.size(), QSize(600, 380));
  EXPECT_EQ(main_.minimumSize(), main_.maximumSize());
  EXPECT_EQ(main_.windowTitle().toStdString(), " Plotvane统计图表组件v5.0 - 安装程序");
  EXPECT_EQ(QCoreApplication::applicationName(), main_.windowTitle());
  EXPECT_FALSE(main_.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(main_.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(main_.font().family().toStdString(), "MS Sans Serif");
  EXPECT_EQ(main_.font().pixelSize(), 11);

  const QRgb navy = 0x000080, black = 0x000000;
  CheckRows(main_,
            {
                {"imgIcon", {10, 14, 36, 35}, "", "", 0, false, 0},
                {"pnlTitle", {50, 13, 403, 30}, " Plotvane统计图表组件v5.0", "", 21, true, navy},
                {"bvlTop", {10, 55, 580, 2}, "", "", 0, false, 0},
                {"pnlPicture", {10, 70, 400, 300}, "", "", 0, false, 0},
                {"pnlButton", {420, 70, 170, 300}, "", "", 0, false, 0},
                {"btnInstall", {35, 18, 100, 25}, "安装", "安装本软件", 13, false, black},
                {"btnUnInstall", {35, 58, 100, 25}, "卸载", "卸载本软件", 13, false, black},
                {"btnUpgrade", {35, 98, 100, 25}, "升级", "升级本软件", 13, false, black},
                {"btnAbout", {35, 138, 100, 25}, "关于", "关于本软件", 13, false, black},
                {"btnHelp", {35, 178, 100, 25}, "帮助", "帮助", 13, false, black},
                {"btnExit", {35, 218, 100, 25}, "退出", "退出程序", 13, false, black},
                {"pnlWebsite", {470, 11, 120, 18}, "Kestrova软件", "访问Kestrova软件", 11, false, navy},
                {"pnlAuthor", {470, 29, 120, 18}, "作者: Orrel Tamsk", "联系开发商", 11, false, navy},
            },
            QPalette::WindowText);
  for (QPushButton* b : {main_.btnInstall, main_.btnUnInstall, main_.btnUpgrade, main_.btnAbout, main_.btnHelp,
                         main_.btnExit}) {
    EXPECT_EQ(b->parentWidget(), main_.pnlButton);
  }
  EXPECT_EQ(main_.pnlTitle->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  for (QWidget* link : {static_cast<QWidget*>(main_.pnlWebsite), static_cast<QWidget*>(main_.pnlAuthor)}) {
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  }
  // Two one-pixel bevels around each panel; the picture fills the inside
  // of its panel and the chart fits there.
  EXPECT_EQ(main_.pnlPicture->frameWidth(), 2);
  EXPECT_EQ(main_.pnlButton->frameWidth(), 2);
  EXPECT_EQ(main_.imgPicture->parentWidget(), main_.pnlPicture);
  EXPECT_EQ(main_.imgPicture->geometry(), QRect(2, 2, 396, 296));
  const QPixmap picture = main_.imgPicture->pixmap();
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(picture.width(), 396);
  EXPECT_LE(picture.height(), 296);
  EXPECT_EQ(main_.imgPicture->alignment(), Qt::AlignCenter);
  EXPECT_FALSE(main_.imgIcon->pixmap().isNull());
  // The hint window's background.
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase).rgb() & 0xFFFFFF, 0xF8FCD6u);

  // The about box: fixed, modal, with a minimise button.
  EXPECT_EQ(about_.size(), QSize(460, 240));
  EXPECT_EQ(about_.minimumSize(), about_.maximumSize());
  EXPECT_TRUE(about_.isModal());
  EXPECT_FALSE(about_.isVisible());
  EXPECT_EQ(about_.windowTitle().toStdString(), "关于");
  EXPECT_TRUE(about_.windowFlags() & Qt::WindowMinimizeButtonHint);
  const QRgb text = 0x0E0F29;
  CheckRows(about_,
            {
                {"Image1", {12, 18, 35, 37}, "", "", 0, false, 0},
                {"pnlTitle", {60, 20, 370, 18}, "软件:  Plotvane统计图表组件", "", 13, false, text},
                {"pnlVersion", {60, 40, 370, 18}, "版本: v5.0 ( Build 20080824 )", "", 13, false, text},
                {"pnlCopyright", {60, 60, 370, 18}, "版权: Copyright (C) 2008 Kestrova软件", "", 13, false, text},
                {"pnlProgramer", {60, 80, 370, 18}, "程序: Orrel Tamsk", "", 13, false, text},
                {"pnlCity", {60, 100, 370, 18}, "地区: 中国", "", 13, false, text},
                {"pnlWebsiteUrl", {60, 120, 370, 18}, "网站: www.plotvane.example", "访问Kestrova软件", 13, false, navy},
                {"pnlAuthorEMail", {60, 140, 370, 18}, "邮件: orrel.tamsk@plotvane.example", "联系开发商", 13, false,
                 navy},
                {"B_Close", {196, 179, 75, 23}, "关闭", "", 11, false, black},
            },
            QPalette::WindowText);
  for (QLabel* link : {static_cast<QLabel*>(about_.pnlWebsiteUrl), static_cast<QLabel*>(about_.pnlAuthorEMail)}) {
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  }
}

TEST_F(SetupWindow, HoveringShowsTheHint) {
  for (QWidget* w : std::initializer_list<QWidget*>{main_.btnInstall, main_.btnUnInstall, main_.btnUpgrade,
                                                    main_.btnAbout, main_.btnHelp, main_.btnExit, main_.pnlWebsite,
                                                    main_.pnlAuthor}) {
    SCOPED_TRACE(w->objectName().toStdString());
    QHelpEvent hover(QEvent::ToolTip, w->rect().center(), w->mapToGlobal(w->rect().center()));
    QApplication::sendEvent(w, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), w->toolTip());
    QToolTip::hideText();
  }
}

TEST_F(SetupWindow, EachClickGoesToTheLauncher) {
  WorkingFolder folder;
  folder.Write("install.sh", "exit 0\n");
  folder.Write("uninstall.sh", "exit 0\n");
  const std::string web = "url https://www.plotvane.example/";
  const struct {
    QWidget* target;
    std::string call;
  } cases[] = {
      {main_.btnInstall, "script " + folder.Path() + "/install.sh"},
      {main_.btnUnInstall, "script " + folder.Path() + "/uninstall.sh"},
      {main_.btnUpgrade, web},
      {main_.btnHelp, web},
      {main_.pnlWebsite, web},
      {main_.pnlAuthor, "url mailto:orrel.tamsk@plotvane.example"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target->objectName().toStdString());
    launcher_.calls.clear();
    QTest::mouseClick(c.target, Qt::LeftButton, Qt::NoModifier, c.target->rect().center());
    EXPECT_EQ(launcher_.calls, std::vector<std::string>{c.call});
  }
  // A press that ends outside a link is no click.
  launcher_.calls.clear();
  QTest::mousePress(main_.pnlWebsite, Qt::LeftButton, Qt::NoModifier, {5, 5});
  QTest::mouseRelease(main_.pnlWebsite, Qt::LeftButton, Qt::NoModifier, {-20, 5});
  EXPECT_TRUE(launcher_.calls.empty());
}

TEST_F(SetupWindow, AMissingScriptIsReportedWithTheFoldersLookedIn) {
  WorkingFolder folder;
  const std::string programFolder = folder.Path() + "/program";
  std::filesystem::create_directory(programFolder);
  main_.SetProgramFolder(programFolder);
  // A folder of the script's name is no script either.
  std::filesystem::create_directory(folder.Path() + "/uninstall.sh");
  const auto windowsBefore = QApplication::topLevelWidgets();
  for (QPushButton* button : {main_.btnInstall, main_.btnUnInstall}) {
    SCOPED_TRACE(button->objectName().toStdString());
    const QString script = button == main_.btnInstall ? "install.sh" : "uninstall.sh";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(launcher_.calls.empty());
    const auto messages = TakeMessages(main_);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("找不到脚本 %1。\n\n已查找的文件夹：\n%2\n%3")
                               .arg(script, QString::fromStdString(folder.Path()),
                                    QString::fromStdString(programFolder)));
  }
  // The boxes belong to the window: no other window came or stayed.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::topLevelWidgets(), windowsBefore);
  EXPECT_FALSE(about_.isVisible());
}

TEST_F(SetupWindow, AScriptIsTakenFromTheProgramsFolderWhenTheWorkingFolderHasNone) {
  WorkingFolder folder;
  const std::string programFolder = folder.Path() + "/program";
  std::filesystem::create_directory(programFolder);
  std::ofstream(programFolder + "/install.sh") << "exit 0\n";
  std::ofstream(programFolder + "/uninstall.sh") << "exit 0\n";
  folder.Write("uninstall.sh", "exit 0\n");
  main_.SetProgramFolder(programFolder);
  QTest::mouseClick(main_.btnInstall, Qt::LeftButton);
  QTest::mouseClick(main_.btnUnInstall, Qt::LeftButton);
  // The working folder's script first, when it has one.
  EXPECT_EQ(launcher_.calls, (std::vector<std::string>{"script " + programFolder + "/install.sh",
                                                       "script " + folder.Path() + "/uninstall.sh"}));
  launcher_.End({ScriptEnd::Way::Exited, 0, "Plotvane is installed.\n", ""});
  launcher_.End({ScriptEnd::Way::Exited, 0, "Plotvane is uninstalled.\n", ""});
  // A script that did its work says nothing.
  EXPECT_TRUE(TakeMessages(main_).empty());
}

TEST_F(SetupWindow, AScriptThatFailsIsReportedWithWhatItSaid) {
  WorkingFolder folder;
  folder.Write("install.sh", "exit 0\n");
  const QString script = QString::fromStdString(folder.Path() + "/install.sh");
  std::string manyLines, lastTwenty;
  for (int i = 1; i <= 30; ++i) manyLines += "line " + std::to_string(i) + "\n";
  for (int i = 11; i <= 30; ++i) lastTwenty += "\nline " + std::to_string(i);
  const struct {
    ScriptEnd end;
    QString text;
  } cases[] = {
      {{ScriptEnd::Way::Exited, 4, "Plotvane is not installed: <registering> failed.\n", ""},
       QStringLiteral("脚本 %1 运行失败（退出状态 4）。\n\nPlotvane is not installed: <registering> failed.").arg(script)},
      {{ScriptEnd::Way::Killed, 9, "", ""}, QStringLiteral("脚本 %1 被信号 9 终止。").arg(script)},
      {{ScriptEnd::Way::NotStarted, 0, "", "No such file or directory"},
       QStringLiteral("脚本 %1 无法运行：No such file or directory").arg(script)},
      // What went wrong is at the end of what a script wrote.
      {{ScriptEnd::Way::Exited, 1, manyLines, ""},
       QStringLiteral("脚本 %1 运行失败（退出状态 1）。\n").arg(script) + QString::fromStdString(lastTwenty)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QTest::mouseClick(main_.btnInstall, Qt::LeftButton);
    // Nothing is said while the script runs.
    EXPECT_TRUE(TakeMessages(main_).empty());
    launcher_.End(c.end);
    const auto messages = TakeMessages(main_);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.text);
  }
}

TEST(SetupWindowGone, AScriptEndingAfterTheWindowClosedIsNotReported) {
  RecordingLauncher launcher;
  WorkingFolder folder;
  folder.Write("install.sh", "exit 1\n");
  {
    TfrmMain window(launcher);
    window.btnInstallClick();
  }
  launcher.End({ScriptEnd::Way::Exited, 1, "failed\n", ""});
  EXPECT_EQ(launcher.calls.size(), 1u);
}

TEST_F(SetupWindow, TheAboutBoxOpensAnyNumberOfTimesWithItsTexts) {
  const auto texts = [this] {
    std::vector<QString> all;
    for (QLabel* l : about_.findChildren<QLabel*>()) all.push_back(l->text());
    return all;
  };
  const std::vector<QString> atCreation = texts();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    bool seen = false;
    // Runs inside the about box's modal loop: looks, then closes it.
    QTimer::singleShot(0, &about_, [&] {
      seen = about_.isVisible() && QApplication::activeModalWidget() == &about_;
      EXPECT_EQ(texts(), atCreation);
      QTest::mouseClick(about_.B_Close, Qt::LeftButton);
    });
    // Should the close button fail, a minute on ends the modal loop so that
    // the test fails instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &about_, [this] { about_.done(QDialog::Rejected); });
    giveUp.start(60000);
    QTest::mouseClick(main_.btnAbout, Qt::LeftButton);
    EXPECT_TRUE(giveUp.isActive()) << "the close button did not close the about box";
    EXPECT_TRUE(seen);
    EXPECT_FALSE(about_.isVisible());
  }
  EXPECT_TRUE(launcher_.calls.empty());
}

TEST_F(SetupWindow, ExitClosesTheWindow) {
  QTest::mouseClick(main_.btnExit, Qt::LeftButton);
  EXPECT_FALSE(main_.isVisible());
  EXPECT_TRUE(launcher_.calls.empty());
}

// The desktop launcher, noting when a script it ran has ended, so that a
// test can let the script's process object go before the program ends.
class WatchedDesktopLauncher : public platform::shell::DesktopLauncher {
 public:
  void RunScript(const std::string& absolutePath, platform::shell::ScriptDone done) override {
    DesktopLauncher::RunScript(absolutePath, [this, done](const platform::shell::ScriptEnd& end) {
      ended = true;
      done(end);
    });
  }
  bool ended = false;
};

// The launcher the program uses, once for real: the Install button starts
// install.sh of the working folder, with no input.
TEST(SetupWindowWithTheDesktopLauncher, InstallRunsTheScriptOfTheWorkingFolder) {
  WorkingFolder folder;
  folder.Write("install.sh",
               "cd \"$(dirname \"$0\")\"\n"
               "{ echo \"ran $0\"; if read line; then echo 'had input'; else echo 'no input'; fi; } > marker.tmp\n"
               "mv marker.tmp marker\n");
  WatchedDesktopLauncher launcher;
  TfrmMain window(launcher);
  window.show();
  QTest::mouseClick(window.btnInstall, Qt::LeftButton);
  // Waits, through the event loop, for the script to end; the process
  // object then deletes itself. A minute is far beyond starting a shell on
  // a loaded two-core machine; only a script that never ran reaches it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return launcher.ended; }, 60000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::ifstream in(folder.Path() + "/marker");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "ran " + folder.Path() + "/install.sh\nno input\n");
}

// And a script that fails, for real: what it wrote to its standard error
// comes up in the window.
TEST(SetupWindowWithTheDesktopLauncher, AFailingScriptIsReportedInTheWindow) {
  WorkingFolder folder;
  folder.Write("install.sh", "echo 'registering failed' >&2\nexit 5\n");
  platform::shell::DesktopLauncher launcher;
  TfrmMain window(launcher);
  window.show();
  QTest::mouseClick(window.btnInstall, Qt::LeftButton);
  // A minute is far beyond running a two-line script on a loaded machine.
  QMessageBox* box = nullptr;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        box = window.findChild<QMessageBox*>();
        return box != nullptr && box->isVisible();
      },
      60000));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("脚本 %1/install.sh 运行失败（退出状态 5）。\n\nregistering failed")
                            .arg(QString::fromStdString(folder.Path())));
}

}  // namespace
}  // namespace plotvane::test
