#include "demos/image/U_Main.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QSaveFile>
#include <QShowEvent>

#include <filesystem>
#include <system_error>

#include "demos/common/member_check.h"
#include "demos/common/sample_chart.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/variant.h"
#include "platform/ui/window_place.h"
#include "server/plotvane_interface.h"

namespace plotvane::demo {

using namespace plotvane::platform::com;

namespace {

const QString kTitle = QStringLiteral("Plotvane 统计图表演示");
const QString kSaveFailed = QStringLiteral("统计图表图像保存失败!");
const QString kSaveTitle = QStringLiteral("请选择统计图表图像保存位置");
// The save dialog's filter, "Jpeg Image ( *.jpg )|*.jpg", in Qt's form.
const QString kSaveFilter = QStringLiteral("Jpeg Image ( *.jpg ) (*.jpg)");

// The platform's message for a failed call: the error information the
// failing side left, else the result code.
QString CallErrorText(const char* member, HRESULT hr) {
  ErrorRecord record;
  QString text;
  if (TakeErrorRecord(&record) && !record.description.empty()) {
    text = QString::fromStdString(record.description);
  } else {
    text = QStringLiteral("%1 failed: 0x%2").arg(QString::fromUtf8(member)).arg(static_cast<unsigned>(hr), 8, 16,
                                                                             QLatin1Char('0'));
  }
  return text;
}

class DialogPrompts : public ImageDemoPrompts {
 public:
  explicit DialogPrompts(QWidget* parent) : parent_(parent) {}
  void ShowError(const QString& text) override { QMessageBox::critical(parent_, kTitle, text); }
  void ShowMessage(const QString& text) override { QMessageBox::information(parent_, kTitle, text); }
  std::optional<QString> AskSaveName(const QString& title, const QString& filter) override {
    const QString name = QFileDialog::getSaveFileName(parent_, title, QString(), filter);
    if (name.isEmpty()) return std::nullopt;
    return name;
  }
  bool AskOverwrite(const QString& path) override {
    return QMessageBox::question(parent_, kTitle, QStringLiteral("%1 已存在。要替换它吗?").arg(path)) ==
           QMessageBox::Yes;
  }

 private:
  QWidget* parent_;
};

}  // namespace

std::unique_ptr<ImageDemoPrompts> MakeDialogPrompts(QWidget* parent) { return std::make_unique<DialogPrompts>(parent); }

QString JpegFileName(const QString& chosen) {
  if (QFileInfo(chosen).suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0 &&
      chosen.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) {
    return chosen;
  }
  return chosen + QStringLiteral(".jpg");
}

TfrmMain::TfrmMain(std::unique_ptr<ImageDemoPrompts> prompts)
    : prompts_(std::move(prompts)), folder_("plotvane-image") {
  if (!prompts_) prompts_ = MakeDialogPrompts(this);
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(kTitle);
  // A single fixed border with system menu and minimise: no maximise, and
  // the client area keeps its size.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(392, 341);

  pnlTop = new QFrame(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  pnlTop->setFrameStyle(QFrame::Box | QFrame::Plain);
  pnlTop->setGeometry(0, 0, 392, 41);
  auto* caption = new QLabel(QStringLiteral("  Plotvane 统计图表演示"), pnlTop);
  caption->setObjectName(QStringLiteral("pnlTopCaption"));
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  caption->setGeometry(1, 1, 244, 39);

  btnBuild = new QPushButton(QStringLiteral("生成图像"), pnlTop);
  btnBuild->setObjectName(QStringLiteral("btnBuild"));
  btnBuild->setGeometry(245, 6, 68, 25);
  btnSave = new QPushButton(QStringLiteral("保存图像"), pnlTop);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnSave->setGeometry(313, 6, 68, 25);

  pnlImage = new QFrame(this);
  pnlImage->setObjectName(QStringLiteral("pnlImage"));
  pnlImage->setFrameStyle(QFrame::Box | QFrame::Plain);
  pnlImage->setGeometry(0, 41, 392, 300);
  imgPic = new QLabel(pnlImage);
  imgPic->setObjectName(QStringLiteral("imgPic"));
  // The picture's top-left corner at the image's, not scaled: the image
  // sits 4 pixels up and left of the panel, so the chart's edge is cropped.
  imgPic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imgPic->setGeometry(-4, -4, 392, 300);
  imgPic->lower();

  connect(btnBuild, &QPushButton::clicked, this, [this] { btnBuildClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::showEvent(QShowEvent* event) {
  // Centred when the program shows it, not when the desktop restores it.
  if (!event->spontaneous()) platform::ui::CentreOnScreen(this);
  QWidget::showEvent(event);
}

void TfrmMain::ClearPicture() {
  pictureBytes_.clear();
  imgPic->clear();
}

void TfrmMain::ShowPicture(const QString& path) {
  QFile file(path);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes, "JPEG")) {
    // An old chart must not pass for the new one.
    ClearPicture();
    prompts_->ShowError(QStringLiteral("%1: %2").arg(path, QStringLiteral("图像无法读取")));
    return;
  }
  pictureBytes_ = bytes;
  imgPic->setPixmap(QPixmap::fromImage(image));
}

void TfrmMain::btnBuildClick() {
  if (!folder_.Ok()) {
    prompts_->ShowError(QStringLiteral("no private temporary folder could be made"));
    return;
  }
  const std::string path = folder_.File("tmp.jpg");
  std::error_code ignored;
  std::filesystem::remove(path, ignored);

  InterfacePtr<IPlotvaneObject> object;
  HRESULT hr = CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IPlotvaneObject, object.PutVoid());
  if (FAILED(hr)) {
    // As after any other failure: the last chart is neither shown nor saved.
    ClearPicture();
    prompts_->ShowError(CallErrorText("CreateObject", hr));
    return;
  }
  bool saved = false;
  try {
    BuildSampleChart(object.Get());
    Variant result;
    Check("SaveJpgToFile", object->get_SaveJpgToFile(BStr(path).Get(), 100, result.Get()));
    saved = VariantChangeType(result.Get(), result.Get(), 0, VT_BOOL) == S_OK && result->boolVal != VARIANT_FALSE;
  } catch (const Failed& failed) {
    const QString text = CallErrorText(failed.member, failed.hr);
    object->Close();
    object.Reset();
    ClearPicture();
    prompts_->ShowError(text);
    return;
  }
  // Every way out releases the object after Close.
  object->Close();
  object.Reset();
  if (!saved) {
    ClearPicture();
    prompts_->ShowMessage(kSaveFailed);
    return;
  }
  ShowPicture(QString::fromStdString(path));
}

void TfrmMain::btnSaveClick() {
  const std::optional<QString> chosen = prompts_->AskSaveName(kSaveTitle, kSaveFilter);
  if (!chosen) return;
  // A picture that was never built saves nothing.
  if (pictureBytes_.isEmpty()) return;
  const QString name = JpegFileName(*chosen);
  // The dialog asked about the name as typed; one that gained ".jpg" may
  // name another file that exists.
  if (name != *chosen && QFileInfo::exists(name) && !prompts_->AskOverwrite(name)) return;
  // The component's JPEG bytes as they are: no second, lossy encoding.
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly) || file.write(pictureBytes_) != pictureBytes_.size() || !file.commit()) {
    prompts_->ShowError(QStringLiteral("%1: %2").arg(name, file.errorString()));
  }
}

}  // namespace plotvane::demo
