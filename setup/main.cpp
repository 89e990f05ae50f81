// pv-setup: the Setup program of the Plotvane component. Its Install and
// Uninstall buttons run install.sh and uninstall.sh of the working folder,
// or of the program's own folder when the working folder has none.
//
//   pv-setup [--pv-screenshot=<file.png>] [--pv-about]
//
// --pv-screenshot (its file also as the next argument) writes a picture of
// the window once it is shown and ends the program; with --pv-about the
// about box is opened at start, and that is what the picture shows.

#include <QApplication>
#include <QTimer>

#include "platform/shell/launcher.h"
#include "platform/ui/options.h"
#include "platform/ui/screenshot.h"
#include "setup/U_About.h"
#include "setup/U_Constant.h"
#include "setup/U_Main.h"
#include "setup/icon.h"

int main(int argc, char** argv) {
  using namespace plotvane;
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(setup::kApplicationTitle));
  constexpr platform::ui::Option kAbout{"--pv-about", nullptr};
  const auto options = platform::ui::ReadProgramOptions({platform::ui::kScreenshotOption, kAbout});
  if (!options) return platform::ui::kUsageStatus;
  QApplication::setWindowIcon(setup::ProgramIcon());

  platform::shell::DesktopLauncher launcher;
  setup::TfrmMain frmMain(launcher);
  setup::TfrmAbout frmAbout(&frmMain);
  frmMain.frmAbout = &frmAbout;

  const bool showAbout = options->Has(kAbout);
  platform::ui::ArrangeScreenshot(showAbout ? static_cast<QWidget*>(&frmAbout) : &frmMain, *options);
  frmMain.show();
  // As the About button opens it: from the running event loop.
  if (showAbout) QTimer::singleShot(0, &frmMain, [&frmMain] { frmMain.btnAboutClick(); });
  return QApplication::exec();
}
