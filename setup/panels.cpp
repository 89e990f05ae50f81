/*
 * Implements the shared fonts, text panels and bevel frame. LinkPanel joins a press and a release
 * into one click by keeping pressed_ between the two events, then calls OnClick.
 */
#include "setup/panels.h"

#include <QMouseEvent>
#include <QPalette>

namespace plotvane::setup {

QFont PixelFont(const char* family, int pixelSize, bool bold) {
  QFont font(QString::fromUtf8(family));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void UseFontSubstitutes() {
  // The same faces the component's own font aliases pick.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

TextPanel::TextPanel(QWidget* parent, const char* name, const QRect& place, Qt::Alignment alignment)
    : QLabel(parent) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(place);
  // Callers give the horizontal alignment only; vertical centring is added here.
  setAlignment(alignment | Qt::AlignVCenter);
  setFrameShape(QFrame::NoFrame);
}

void TextPanel::SetTextColor(QRgb rgb) {
  QPalette colours = palette();
  // QLabel draws its text in the WindowText role. fromRgb ignores alpha, so 0x000080 comes out
  // opaque.
  colours.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
  setPalette(colours);
}

void LinkPanel::mousePressEvent(QMouseEvent* event) {
  // Pressing another button clears the mark, so the click is dropped.
  pressed_ = event->button() == Qt::LeftButton;
  TextPanel::mousePressEvent(event);
}

void LinkPanel::mouseReleaseEvent(QMouseEvent* event) {
  // Dragging off the panel before letting go cancels the click.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  TextPanel::mouseReleaseEvent(event);
  // Runs last, after the mark is reset, since the handler may open a dialog.
  if (click && OnClick) OnClick();
}

QFrame* MakeBevelPanel(QWidget* parent, const char* name, const QRect& place) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setGeometry(place);
  // A sunken box of one-pixel lines is drawn as a lowered outer and a
  // raised inner bevel.
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  frame->setLineWidth(1);
  frame->setMidLineWidth(0);
  return frame;
}

}  // namespace plotvane::setup
