#pragma once
// The about box `frmAbout`: the product, its version, the maker's lines and
// a close button. Its texts are set once, when it is made; it is shown
// modally any number of times.

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "setup/panels.h"

namespace plotvane::setup {

class TfrmAbout : public QDialog {
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  QLabel* Image1;
  TextPanel* pnlTitle;
  TextPanel* pnlVersion;
  // Our copyright line, in the row between the version and the programmer.
  TextPanel* pnlCopyright;
  TextPanel* pnlProgramer;
  TextPanel* pnlCity;
  TextPanel* pnlWebsiteUrl;
  TextPanel* pnlAuthorEMail;
  QPushButton* B_Close;

  // Sets the texts of the box (once, at creation).
  void FormCreate();
  void B_CloseClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace plotvane::setup
