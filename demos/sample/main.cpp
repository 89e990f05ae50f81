// PlotvaneSample: the late-bound demo's window. With
// --pv-screenshot=<file.png> it builds the chart first and pictures the
// window; with --pv-picture=<file> it also copies the chart's BMP there.
// Either takes its file after "=" or as the next argument.

#include <QApplication>
#include <QFile>

#include <cstdio>

#include "demos/common/window_options.h"
#include "demos/sample/form1.h"
#include "platform/ui/options.h"
#include "platform/ui/screenshot.h"

namespace {

// The window's whole run; its private folder is gone when this returns.
int Run(const plotvane::platform::ui::ProgramOptions& options) {
  const QString picture = options.Value(plotvane::demo::kPictureOption);
  const bool unattended = options.Has(plotvane::platform::ui::kScreenshotOption) || !picture.isEmpty();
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
  plotvane::platform::ui::ArrangeScreenshot(&window, options);
  window.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return plotvane::demo::RunDemo(Run);
}
