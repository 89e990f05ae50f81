// PlotvaneSample: the late-bound demo's window. With
// --pv-screenshot=<file.png> it builds the chart first and pictures the
// window; with --pv-picture=<file> it also copies the chart's BMP there.

#include <QApplication>
#include <QFile>

#include <cstdio>

#include "demos/common/window_options.h"
#include "demos/sample/form1.h"
#include "platform/ui/screenshot.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  const QString picture = plotvane::demo::PictureCopyPath(arguments);
  const bool screenshot = !plotvane::platform::ui::ScreenshotPath(arguments).isEmpty();
  const bool unattended = screenshot || !picture.isEmpty();
  // Without a user to answer a dialog, an unattended run says what went
  // wrong on the standard error instead.
  bool failed = false;
  plotvane::demo::Form1 window(unattended ? plotvane::demo::Form1::Report([&failed](const QString& text, bool) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    failed = true;
  })
                                          : nullptr);
  if (unattended) {
    window.Command1Click();
    if (failed) return 1;
    if (!picture.isEmpty()) {
      QFile::remove(picture);
      if (!QFile::copy(QString::fromStdString(window.PicturePath()), picture)) return 1;
    }
  }
  plotvane::platform::ui::ArrangeScreenshot(&window);
  window.show();
  return application.exec();
}
