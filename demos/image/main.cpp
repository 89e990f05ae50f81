// PlotvaneImage: the image demo's window. With --pv-screenshot=<file.png>
// it builds the chart first and pictures the window; with
// --pv-picture=<file> it also copies the chart's JPEG there.

#include <QApplication>
#include <QFile>

#include "demos/common/window_options.h"
#include "demos/image/U_Main.h"
#include "platform/ui/screenshot.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Plotvane 统计图表演示"));
  plotvane::demo::TfrmMain window;
  const QStringList arguments = QApplication::arguments();
  const QString picture = plotvane::demo::PictureCopyPath(arguments);
  const bool screenshot = !plotvane::platform::ui::ScreenshotPath(arguments).isEmpty();
  if (screenshot || !picture.isEmpty()) {
    window.btnBuildClick();
    if (!picture.isEmpty()) {
      QFile out(picture);
      if (window.PictureBytes().isEmpty() || !out.open(QIODevice::WriteOnly) ||
          out.write(window.PictureBytes()) != window.PictureBytes().size()) {
        return 1;
      }
    }
  }
  plotvane::platform::ui::ArrangeScreenshot(&window);
  window.show();
  return application.exec();
}
