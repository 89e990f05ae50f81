/*
 * Builds the fixed-size window in code and turns its clicks into calls of the shell launcher. The
 * constructor creates and places the widgets, then FormCreate fills in their texts, so it has to
 * run last. A click on install or uninstall goes to RunSetupScript, which hands the first matching
 * script to the launcher together with a callback. When the script ends, that callback leads to
 * ReportScriptEnd, which stays silent on success and otherwise puts its message up through
 * ShowProblem. The web and mail actions go straight to the launcher and get no report here.
 */
#include "setup/U_Main.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>
#include <QPalette>
#include <QPixmap>
#include <QToolTip>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ui/window_place.h"
#include "setup/U_About.h"
#include "setup/U_Constant.h"
#include "setup/icon.h"

namespace plotvane::setup {

namespace {

// The captions are stored as UTF-8 and hold Chinese text, which fromLatin1 would garble. Object
// names are plain ASCII, so those go through fromLatin1 instead.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The last lines of a failed script's words that its message shows.
constexpr qsizetype kScriptLinesShown = 20;

}  // namespace

// Starts from the current tooltip palette so that only the two tooltip roles change. The palette
// belongs to QToolTip as a whole, so the colours reach hints outside this window too.
void UseHintColours() {
  QPalette colours = QToolTip::palette();
  colours.setColor(QPalette::ToolTipBase, QColor::fromRgb(0xF8FCD6));
  colours.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(colours);
}

// Needs a running QApplication, since applicationDirPath and qGuiApp are used here.
// CustomizeWindowHint drops the default title bar controls, so just those listed appear: title,
// system menu and close, with no minimise or maximise button.
TfrmMain::TfrmMain(platform::shell::Launcher& launcher, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      launcher_(launcher),
      programFolder_(QCoreApplication::applicationDirPath().toStdString()) {
  // Registered before the first PixelFont call, so the family name asked for below already has its
  // substitutes.
  UseFontSubstitutes();
  UseHintColours();
  setObjectName(QStringLiteral("frmMain"));
  setFixedSize(600, 380);
  setFont(PixelFont("MS Sans Serif", 11));

  imgIcon = new QLabel(this);
  imgIcon->setObjectName(QStringLiteral("imgIcon"));
  imgIcon->setGeometry(10, 14, 36, 35);
  imgIcon->setAlignment(Qt::AlignCenter);
  // Drawn for the screen's pixel ratio: at ratio 2 the pixmap holds 64 x 64 device pixels but
  // still takes 32 x 32 in the layout.
  imgIcon->setPixmap(DrawProgramIcon(32, 32, qGuiApp->devicePixelRatio()));

  pnlTitle = new TextPanel(this, "pnlTitle", QRect(50, 13, 403, 30), Qt::AlignLeft);
  pnlTitle->setFont(PixelFont("MS Sans Serif", 21, true));
  pnlTitle->SetTextColor(kNavy);

  bvlTop = new QFrame(this);
  bvlTop->setObjectName(QStringLiteral("bvlTop"));
  bvlTop->setGeometry(10, 55, 580, 2);
  bvlTop->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bvlTop->setLineWidth(1);

  pnlPicture = MakeBevelPanel(this, "pnlPicture", QRect(10, 70, 400, 300));
  imgPicture = new QLabel(pnlPicture);
  imgPicture->setObjectName(QStringLiteral("imgPicture"));
  // contentsRect leaves out the bevel, two pixels on each side, so the picture gets 396 x 296 of
  // the panel's 400 x 300 and does not cover the frame. Set the panel's frame before reading it.
  imgPicture->setGeometry(pnlPicture->contentsRect());
  imgPicture->setAlignment(Qt::AlignCenter);
  imgPicture->setPixmap(QPixmap(QStringLiteral(":/setup/picture.gif")));

  pnlButton = MakeBevelPanel(this, "pnlButton", QRect(420, 70, 170, 300));
  const QFont buttonFont = PixelFont("MS Sans Serif", 13);
  // Advanced by 40 with each button made, giving tops of 18, 58, 98, 138, 178 and 218. The order
  // of the calls below is therefore the order on screen, and also the default tab order.
  int top = 18;
  const auto button = [&](const char* name, void (TfrmMain::*handler)()) {
    auto* b = new QPushButton(pnlButton);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(35, top, 100, 25);
    top += 40;
    b->setFont(buttonFont);
    QPalette colours = b->palette();
    colours.setColor(QPalette::ButtonText, Qt::black);
    b->setPalette(colours);
    // The handler is captured by value because the connection outlives this helper's parameters.
    // With the window as context object, the connection goes when the window does.
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  btnInstall = button("btnInstall", &TfrmMain::btnInstallClick);
  btnUnInstall = button("btnUnInstall", &TfrmMain::btnUnInstallClick);
  btnUpgrade = button("btnUpgrade", &TfrmMain::btnUpgradeClick);
  btnAbout = button("btnAbout", &TfrmMain::btnAboutClick);
  btnHelp = button("btnHelp", &TfrmMain::btnHelpClick);
  btnExit = button("btnExit", &TfrmMain::btnExitClick);

  // The tops passed below, 11 and 29, lie exactly one 18-pixel height apart, so the two links
  // stack without a gap or overlap.
  const auto link = [&](const char* name, int linkTop, void (TfrmMain::*handler)()) {
    auto* l = new LinkPanel(this, name, QRect(470, linkTop, 120, 18), Qt::AlignHCenter);
    l->SetTextColor(kNavy);
    l->setCursor(Qt::PointingHandCursor);
    l->OnClick = [this, handler] { (this->*handler)(); };
    return l;
  };
  pnlWebsite = link("pnlWebsite", 11, &TfrmMain::pnlWebsiteClick);
  pnlAuthor = link("pnlAuthor", 29, &TfrmMain::pnlAuthorClick);

  FormCreate();
}

// Reads every button and both links, so they must exist before it is called. The same caption
// becomes the application name, replacing the one main set at start.
void TfrmMain::FormCreate() {
  const QString caption = Utf8(kProductTitle) + Utf8(kCaptionSuffix);
  QCoreApplication::setApplicationName(caption);
  setWindowTitle(caption);
  pnlTitle->setText(Utf8(kProductTitle));
  pnlWebsite->setText(Utf8(kMakerName));
  pnlWebsite->setToolTip(Utf8("访问Kestrova软件"));
  pnlAuthor->setText(Utf8("作者: Orrel Tamsk"));
  pnlAuthor->setToolTip(Utf8("联系开发商"));
  const struct {
    QPushButton* button;
    const char* caption;
    const char* hint;
  } buttons[] = {{btnInstall, "安装", "安装本软件"}, {btnUnInstall, "卸载", "卸载本软件"},
                 {btnUpgrade, "升级", "升级本软件"}, {btnAbout, "关于", "关于本软件"},
                 {btnHelp, "帮助", "帮助"},          {btnExit, "退出", "退出程序"}};
  for (const auto& b : buttons) {
    b.button->setText(Utf8(b.caption));
    b.button->setToolTip(Utf8(b.hint));
  }
}

// Tries the folders in order and starts at most one script. The result comes later through the
// callback, so returning from here does not mean that the script has succeeded.
void TfrmMain::RunSetupScript(const char* name) {
  std::error_code ec;
  std::vector<std::filesystem::path> folders;
  // The working folder may have been deleted or be unreadable; it is then left out of the search
  // instead of an exception being thrown.
  if (const std::filesystem::path working = std::filesystem::current_path(ec); !ec) folders.push_back(working);
  // Started from a menu or another folder, the program still finds the
  // scripts installed beside it.
  if (!programFolder_.empty() && (folders.empty() || !std::filesystem::equivalent(folders[0], programFolder_, ec))) {
    // Added also when the comparison itself fails, because equivalent then returns false. At worst
    // the same folder is searched twice.
    folders.push_back(programFolder_);
  }
  for (const std::filesystem::path& folder : folders) {
    // By its absolute path: a bare name would be looked for on PATH.
    const std::filesystem::path script = std::filesystem::absolute(folder / name, ec);
    // A folder or a missing file of that name does not count, and an error moves the search on to
    // the next folder.
    if (ec || !std::filesystem::is_regular_file(script, ec)) continue;
    // The report can arrive after the window has been destroyed. QPointer turns null then, and the
    // callback does nothing.
    QPointer<TfrmMain> window(this);
    launcher_.RunScript(script.string(), [window, script = script.string()](const platform::shell::ScriptEnd& end) {
      if (window) window->ReportScriptEnd(script, end);
    });
    return;
  }
  // Reached only when no folder held the script; the message lists the folders that were tried.
  QStringList looked;
  for (const std::filesystem::path& folder : folders) looked << QString::fromStdString(folder.string());
  ShowProblem(Utf8("找不到脚本 %1。").arg(QString::fromLatin1(name)),
              Utf8("已查找的文件夹：\n%1").arg(looked.join(QLatin1Char('\n'))));
}

void TfrmMain::ReportScriptEnd(const std::string& script, const platform::shell::ScriptEnd& end) {
  using Way = platform::shell::ScriptEnd::Way;
  // Success needs no message, so the cases below deal with failures only.
  if (end.Succeeded()) return;
  const QString path = QString::fromStdString(script);
  QString text;
  // Each text fills both places with one arg call. Chained calls would search the inserted path
  // again and replace a %2 that happened to be in it.
  switch (end.way) {
    case Way::NotStarted:
      text = Utf8("脚本 %1 无法运行：%2").arg(path, QString::fromStdString(end.detail));
      break;
    case Way::Exited:
      text = Utf8("脚本 %1 运行失败（退出状态 %2）。").arg(path, QString::number(end.code));
      break;
    case Way::Killed:
      text = Utf8("脚本 %1 被信号 %2 终止。").arg(path, QString::number(end.code));
      break;
  }
  // What went wrong stands at the end of what the script wrote.
  QStringList lines = QString::fromStdString(end.output).trimmed().split(QLatin1Char('\n'));
  // Keeps the tail: of 25 lines, mid(5) leaves the last 20. Empty output splits into one empty
  // line, which joins back to an empty string, so ShowProblem shows the text alone.
  if (lines.size() > kScriptLinesShown) lines = lines.mid(lines.size() - kScriptLinesShown);
  ShowProblem(text, lines.join(QLatin1Char('\n')));
}

void TfrmMain::ShowProblem(const QString& text, const QString& details) {
  const QString message = details.isEmpty() ? text : text + QStringLiteral("\n\n") + details;
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("scriptProblem"));
  // A path or a script's words are never markup.
  box->setTextFormat(Qt::PlainText);
  // The box deletes itself when closed; if the window goes first, it deletes the box as its child.
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Window-modal and returning at once: no event loop of its own inside
  // a click or a script's report.
  box->open();
}

void TfrmMain::btnInstallClick() { RunSetupScript(kInstallScript); }

void TfrmMain::btnUnInstallClick() { RunSetupScript(kUninstallScript); }

// Help and the web site link come here as well, so a change of address or action affects all
// three.
void TfrmMain::btnUpgradeClick() { launcher_.OpenUrl(kWebAddress); }

void TfrmMain::btnAboutClick() {
  // Does nothing until frmAbout has been set. exec returns only when the box is closed.
  if (frmAbout) frmAbout->exec();
}

void TfrmMain::btnHelpClick() { btnUpgradeClick(); }

// By Qt's default the application quits once its last visible window has closed, so no explicit
// quit is needed.
void TfrmMain::btnExitClick() { close(); }

void TfrmMain::pnlWebsiteClick() { btnUpgradeClick(); }

void TfrmMain::pnlAuthorClick() { launcher_.OpenUrl(std::string("mailto:") + kMailAddress); }

void TfrmMain::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window. Centring then would undo a move made by the user.
  if (!event->spontaneous()) platform::ui::CentreOnScreen(this);
  QWidget::showEvent(event);
}

}  // namespace plotvane::setup
