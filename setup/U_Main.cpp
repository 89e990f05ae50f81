#include "setup/U_Main.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QShowEvent>
#include <QPalette>
#include <QPixmap>
#include <QToolTip>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/ui/window_place.h"
#include "setup/U_About.h"
#include "setup/U_Constant.h"
#include "setup/icon.h"

namespace plotvane::setup {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

void UseHintColours() {
  QPalette colours = QToolTip::palette();
  colours.setColor(QPalette::ToolTipBase, QColor::fromRgb(0xF8FCD6));
  colours.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(colours);
}

TfrmMain::TfrmMain(platform::shell::Launcher& launcher, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      launcher_(launcher) {
  UseFontSubstitutes();
  UseHintColours();
  setObjectName(QStringLiteral("frmMain"));
  setFixedSize(600, 380);
  setFont(PixelFont("MS Sans Serif", 11));

  imgIcon = new QLabel(this);
  imgIcon->setObjectName(QStringLiteral("imgIcon"));
  imgIcon->setGeometry(10, 14, 36, 35);
  imgIcon->setAlignment(Qt::AlignCenter);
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
  imgPicture->setGeometry(pnlPicture->contentsRect());
  imgPicture->setAlignment(Qt::AlignCenter);
  imgPicture->setPixmap(QPixmap(QStringLiteral(":/setup/picture.gif")));

  pnlButton = MakeBevelPanel(this, "pnlButton", QRect(420, 70, 170, 300));
  const QFont buttonFont = PixelFont("MS Sans Serif", 13);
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
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  btnInstall = button("btnInstall", &TfrmMain::btnInstallClick);
  btnUnInstall = button("btnUnInstall", &TfrmMain::btnUnInstallClick);
  btnUpgrade = button("btnUpgrade", &TfrmMain::btnUpgradeClick);
  btnAbout = button("btnAbout", &TfrmMain::btnAboutClick);
  btnHelp = button("btnHelp", &TfrmMain::btnHelpClick);
  btnExit = button("btnExit", &TfrmMain::btnExitClick);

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

void TfrmMain::RunScriptOfWorkingFolder(const char* name) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) return;
  // By its absolute path: a bare name would be looked for on PATH.
  const std::filesystem::path script = folder / name;
  if (!std::filesystem::is_regular_file(script, ec)) return;
  launcher_.RunScript(script.string());
}

void TfrmMain::btnInstallClick() { RunScriptOfWorkingFolder(kInstallScript); }

void TfrmMain::btnUnInstallClick() { RunScriptOfWorkingFolder(kUninstallScript); }

void TfrmMain::btnUpgradeClick() { launcher_.OpenUrl(kWebAddress); }

void TfrmMain::btnAboutClick() {
  if (frmAbout) frmAbout->exec();
}

void TfrmMain::btnHelpClick() { btnUpgradeClick(); }

void TfrmMain::btnExitClick() { close(); }

void TfrmMain::pnlWebsiteClick() { btnUpgradeClick(); }

void TfrmMain::pnlAuthorClick() { launcher_.OpenUrl(std::string("mailto:") + kMailAddress); }

void TfrmMain::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::ui::CentreOnScreen(this);
  QWidget::showEvent(event);
}

}  // namespace plotvane::setup
