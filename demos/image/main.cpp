// PlotvaneImage: the image demo's window. With --pv-screenshot=<file.png>
// it builds the chart first and pictures the window; with
// --pv-picture=<file> it also copies the chart's JPEG there. Either takes
// its file after "=" or as the next argument.

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>
#include <optional>

#include "demos/common/window_options.h"
#include "demos/image/U_Main.h"
#include "platform/ui/options.h"
#include "platform/ui/screenshot.h"

namespace {

// Without a user to answer them, a run for a screenshot or a picture says
// what went wrong on the standard error instead of waiting on a dialog.
class ConsolePrompts : public plotvane::demo::ImageDemoPrompts {
 public:
  void ShowError(const QString& text) override { Say(text); }
  void ShowMessage(const QString& text) override { Say(text); }
  std::optional<QString> AskSaveName(const QString&, const QString&) override { return std::nullopt; }
  bool AskOverwrite(const QString&) override { return false; }
  bool said = false;

 private:
  void Say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    said = true;
  }
};

// The window's whole run; its private folder is gone when this returns.
int Run(const plotvane::platform::ui::ProgramOptions& options) {
  const QString picture = options.Value(plotvane::demo::kPictureOption);
  const bool unattended = options.Has(plotvane::platform::ui::kScreenshotOption) || !picture.isEmpty();
  auto console = std::make_unique<ConsolePrompts>();
  ConsolePrompts* report = console.get();
  plotvane::demo::TfrmMain window(unattended ? std::move(console) : nullptr);
  if (unattended) {
    window.btnBuildClick();
    if (report->said) return 1;
    if (!picture.isEmpty()) {
      QFile out(picture);
      if (window.PictureBytes().isEmpty() || !out.open(QIODevice::WriteOnly) ||
          out.write(window.PictureBytes()) != window.PictureBytes().size()) {
        return 1;
      }
    }
  }
  plotvane::platform::ui::ArrangeScreenshot(&window, options);
  window.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Plotvane 统计图表演示"));
  return plotvane::demo::RunDemo(Run);
}
