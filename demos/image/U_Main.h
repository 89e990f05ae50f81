#pragma once
// The image demo's window: a top panel with its caption and two buttons,
// and the picture below. "生成图像" has the component build the sample bar
// chart and save it as JPEG, then shows that picture; "保存图像" saves the
// shown picture under a name the user picks.

#include <QByteArray>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "demos/common/private_folder.h"

namespace plotvane::demo {

// What the window asks of the user or tells him: Qt's dialogs in the
// program, recorded answers in the tests.
class ImageDemoPrompts {
 public:
  virtual ~ImageDemoPrompts() = default;
  // An error that ended a click, as the platform reports it.
  virtual void ShowError(const QString& text) = 0;
  // A message of the demo's own.
  virtual void ShowMessage(const QString& text) = 0;
  // The save dialog: the chosen name, or nothing when cancelled.
  virtual std::optional<QString> AskSaveName(const QString& title, const QString& filter) = 0;
  // Whether an existing file may be replaced.
  virtual bool AskOverwrite(const QString& path) = 0;
};

// The prompts of the running program: message boxes and the file dialog.
std::unique_ptr<ImageDemoPrompts> MakeDialogPrompts(QWidget* parent);

class TfrmMain : public QWidget {
 public:
  // prompts null: the program's own dialogs.
  explicit TfrmMain(std::unique_ptr<ImageDemoPrompts> prompts = nullptr);
  ~TfrmMain() override;

  void btnBuildClick();
  void btnSaveClick();

  // The JPEG bytes of the picture shown, exactly as the component wrote
  // them; empty while no picture is shown.
  const QByteArray& PictureBytes() const { return pictureBytes_; }
  // Where this run's pictures go (a private folder of its own).
  const PrivateFolder& WorkFolder() const { return folder_; }

  QFrame* pnlTop;
  QPushButton* btnBuild;
  QPushButton* btnSave;
  QFrame* pnlImage;
  QLabel* imgPic;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPicture(const QString& path);
  void ClearPicture();

  std::unique_ptr<ImageDemoPrompts> prompts_;
  PrivateFolder folder_;
  QByteArray pictureBytes_;
};

// The name a picture is saved under: the chosen one when it ends in ".jpg"
// (in any case), else with ".jpg" added.
QString JpegFileName(const QString& chosen);

}  // namespace plotvane::demo
