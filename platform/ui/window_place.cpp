/*
 * Centres a window by its outer frame, title bar included, in the screen area that panels leave
 * free; without a screen nothing moves.
 */
#include "platform/ui/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace plotvane::platform::ui {

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace plotvane::platform::ui
