// PlotvaneSample: the late-bound demo's window. With
// --pv-screenshot=<file.png> it builds the chart first and pictures the
// window; with --pv-picture=<file> it also copies the chart's BMP there.

#include <QApplication>
#include <QFile>

#include "demos/common/window_options.h"
#include "demos/sample/form1.h"
#include "platform/ui/screenshot.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  plotvane::demo::Form1 window;
  const QStringList arguments = QApplication::arguments();
  const QString picture = plotvane::demo::PictureCopyPath(arguments);
  const bool screenshot = !plotvane::platform::ui::ScreenshotPath(arguments).isEmpty();
  if (screenshot || !picture.isEmpty()) {
    window.Command1Click();
    if (!picture.isEmpty()) {
      QFile::remove(picture);
      if (!QFile::copy(QString::fromStdString(window.PicturePath()), picture)) return 1;
    }
  }
  plotvane::platform::ui::ArrangeScreenshot(&window);
  window.show();
  return application.exec();
}
