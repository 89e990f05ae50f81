#pragma once
// The Setup program's window `frmMain`: a title, a picture of a chart, six
// buttons (install, uninstall, upgrade, about, help, exit) and two links
// (the maker's web site and a mail to the maker). Every action is one call
// of the shell launcher or one window operation; the window keeps no state.
// A script that is missing or fails is reported in a message box.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <filesystem>
#include <string>

#include "platform/shell/launcher.h"
#include "setup/panels.h"

namespace plotvane::setup {

class TfrmAbout;

class TfrmMain : public QWidget {
 public:
  // Shell actions go through launcher, which must outlive the window.
  explicit TfrmMain(platform::shell::Launcher& launcher, QWidget* parent = nullptr);

  // Where the scripts are looked for after the working folder: the
  // program's own folder (tests name another).
  void SetProgramFolder(const std::filesystem::path& folder) { programFolder_ = folder; }

  // The about box that btnAbout shows; made after this window.
  TfrmAbout* frmAbout = nullptr;

  QLabel* imgIcon;
  TextPanel* pnlTitle;
  QFrame* bvlTop;
  QFrame* pnlPicture;
  QLabel* imgPicture;
  QFrame* pnlButton;
  QPushButton* btnInstall;
  QPushButton* btnUnInstall;
  QPushButton* btnUpgrade;
  QPushButton* btnAbout;
  QPushButton* btnHelp;
  QPushButton* btnExit;
  LinkPanel* pnlWebsite;
  LinkPanel* pnlAuthor;

  // Sets the application title, the caption and the texts and hints.
  void FormCreate();
  void btnInstallClick();
  void btnUnInstallClick();
  void btnUpgradeClick();
  void btnAboutClick();
  void btnHelpClick();
  void btnExitClick();
  void pnlWebsiteClick();
  void pnlAuthorClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Runs the script of that name from the working folder, else from the
  // program's folder; says so when there is none there either, or when it
  // fails.
  void RunSetupScript(const char* name);
  void ReportScriptEnd(const std::string& script, const platform::shell::ScriptEnd& end);
  // A message box over the window that does not hold up its caller: text,
  // and below it details when there are any.
  void ShowProblem(const QString& text, const QString& details);

  platform::shell::Launcher& launcher_;
  std::filesystem::path programFolder_;
};

// The hint window's colours (for every hint of the application).
void UseHintColours();

}  // namespace plotvane::setup
