/*
 * Saves a picture of a window as a PNG file, then ends the event loop with 0 if it was written and
 * 1 if not. A window not yet visible gets a ShowWatcher as event filter, which waits for the show
 * event. Either way the rendering runs from a zero timer, not inside the caller.
 */
#include "platform/ui/screenshot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace plotvane::platform::ui {

namespace {

void RenderAndQuit(QWidget* window, const QString& path) {
  const QPixmap picture = window->grab();
  const bool saved = !picture.isNull() && picture.save(path, "PNG");
  if (!saved) std::fprintf(stderr, "could not write the screenshot %s\n", path.toLocal8Bit().constData());
  QCoreApplication::exit(saved ? 0 : 1);
}

// Waits for the window's show event; the picture is taken from the event
// loop afterwards, when the window has been laid out and polished.
class ShowWatcher : public QObject {
 public:
  ShowWatcher(QWidget* window, QString path) : QObject(window), window_(window), path_(std::move(path)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      window_->removeEventFilter(this);
      Schedule(window_, path_);
      // Deferred because this object's own eventFilter is still running; if no show event comes,
      // the window deletes it as its parent.
      deleteLater();
    }
    return false;
  }

  static void Schedule(QWidget* window, const QString& path) {
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, window, [guarded, path] {
      if (guarded) RenderAndQuit(guarded, path);
    });
  }

 private:
  QWidget* window_;
  QString path_;
};

}  // namespace

void ScreenshotWhenShown(QWidget* window, const QString& path) {
  // A window already on screen may send no further show event, so a filter could wait for ever.
  if (window->isVisible()) {
    ShowWatcher::Schedule(window, path);
    return;
  }
  window->installEventFilter(new ShowWatcher(window, path));
}

bool ArrangeScreenshot(QWidget* window, const ProgramOptions& options) {
  const QString path = options.Value(kScreenshotOption);
  // Parse refuses an empty value, so empty means the option was not given.
  if (path.isEmpty()) return false;
  ScreenshotWhenShown(window, path);
  return true;
}

}  // namespace plotvane::platform::ui
