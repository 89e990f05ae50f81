/*
 * Builds a modal about box of fixed size: an icon, a column of text lines and a close button. The
 * constructor creates and places the widgets, then calls FormCreate to fill in their texts. The
 * widgets are children of the dialog, so Qt deletes them with it. Showing the dialog centres it on
 * the screen.
 */
#include "setup/U_About.h"

#include <QGuiApplication>
#include <QShowEvent>

#include "platform/ui/window_place.h"
#include "setup/U_Constant.h"
#include "setup/icon.h"

namespace plotvane::setup {

namespace {

constexpr QRgb kPanelText = 0x0E0F29;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// CustomizeWindowHint switches off the default title bar buttons, so only the hints listed here
// apply, and there is no maximise button.
TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  UseFontSubstitutes();
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);
  setFixedSize(460, 240);
  setFont(PixelFont("MS Sans Serif", 11));
  setWindowTitle(Utf8("关于"));

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(12, 18, 35, 37);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(DrawProgramIcon(32, 32, qGuiApp->devicePixelRatio()));

  const auto panel = [this](const char* name, int top) {
    auto* p = new TextPanel(this, name, QRect(60, top, 370, 18), Qt::AlignLeft);
    p->setFont(PixelFont("MS Sans Serif", 13));
    p->SetTextColor(kPanelText);
    return p;
  };
  pnlTitle = panel("pnlTitle", 20);
  pnlVersion = panel("pnlVersion", 40);
  pnlCopyright = panel("pnlCopyright", 60);
  pnlProgramer = panel("pnlProgramer", 80);
  pnlCity = panel("pnlCity", 100);
  pnlWebsiteUrl = panel("pnlWebsiteUrl", 120);
  pnlAuthorEMail = panel("pnlAuthorEMail", 140);
  // Look like links, but do nothing when clicked.
  for (TextPanel* link : {pnlWebsiteUrl, pnlAuthorEMail}) {
    link->SetTextColor(kNavy);
    link->setCursor(Qt::PointingHandCursor);
  }

  B_Close = new QPushButton(this);
  B_Close->setObjectName(QStringLiteral("B_Close"));
  B_Close->setGeometry(196, 179, 75, 23);
  // Push buttons in a QDialog are auto-default unless told otherwise; with this off, Enter does
  // not press the button just because the dialog is open.
  B_Close->setAutoDefault(false);
  connect(B_Close, &QPushButton::clicked, this, [this] { B_CloseClick(); });

  // Must stay last, since FormCreate uses the label and button pointers set above.
  FormCreate();
}

void TfrmAbout::FormCreate() {
  pnlTitle->setText(Utf8("软件:  Plotvane统计图表组件"));
  pnlVersion->setText(Utf8("版本: v5.0 ( Build 20080824 )"));
  pnlCopyright->setText(Utf8("版权: Copyright (C) 2008 ") + Utf8(kMakerName));
  pnlProgramer->setText(Utf8("程序: Orrel Tamsk"));
  pnlCity->setText(Utf8("地区: 中国"));
  pnlWebsiteUrl->setText(Utf8("网站: ") + Utf8(kWebHost));
  pnlWebsiteUrl->setToolTip(Utf8("访问Kestrova软件"));
  pnlAuthorEMail->setText(Utf8("邮件: ") + Utf8(kMailAddress));
  pnlAuthorEMail->setToolTip(Utf8("联系开发商"));
  B_Close->setText(Utf8("关闭"));
}

void TfrmAbout::B_CloseClick() { close(); }

void TfrmAbout::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window; skipping them keeps the place the user moved the dialog to.
  if (!event->spontaneous()) platform::ui::CentreOnScreen(this);
  QDialog::showEvent(event);
}

}  // namespace plotvane::setup
