/*
 * Each button click drives one chart through a late-bound object and shows the resulting BMP in a
 * label. The click removes the old picture, applies fixed settings, adds five series of eight
 * random values, has the object save into this run's private folder and loads that file back.
 * Failing calls arrive as LateBoundError, and every failure the handler detects goes through Tell,
 * to the caller's report or to a dialog. The generator is seeded once, in the constructor, while
 * the list of values starts afresh with each click.
 */
#include "demos/sample/form1.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>

#include <filesystem>
#include <string>
#include <system_error>

#include "demos/common/sample_chart.h"
#include "demos/sample/late_bound.h"
#include "platform/com/variant.h"

namespace plotvane::demo {

using platform::com::Variant;

namespace {

// Narrows to 16 bits, so arguments must stay within -32768..32767. The largest here is 50 * 100 =
// 5000, given random draws below 1.
Variant I(int value) { return Variant::I2(static_cast<platform::com::SHORT>(value)); }
Variant B(bool value) { return Variant::Bool(value); }
Variant S(const std::string& text) { return Variant::String(text); }

// The chart's settings, called by name in the script's order.
void SetUpChart(LateBoundObject& o) {
  o.Call("CreateObject");
  o.Call("SetSkin", {I(2)});
  o.Call("Clear");
  o.Put("Title", S("Plotvane统计图表 v5.0"));
  o.Put("Foot", S("欢迎您使用Plotvane组件!"));
  o.Put("SubTitle", S("作者：Orrel Tamsk"));
  o.Put("SubFoot", S(std::string("网站:") + kMakerHost));
  for (const char* align : {"TitleAlign", "FootAlign", "SubTitleAlign", "SubFootAlign"}) o.Put(align, I(2));
  o.Put("Width", I(400));
  o.Put("Height", I(300));
  o.Put("ViewAxis", B(true));
  o.Put("HText", S(" "));
  o.Put("VText", S(""));
  o.Call("SetHAxisLabelFormat", {S("###0.###")});
  o.Call("SetVAxisLabelFormat", {S("###0.###")});
  o.Call("SetGradientColor", {I(1), S("D7DCF0"), S("8493D0")});
  o.Put("View3D", B(false));
  o.Put("Percent3D", I(30));
  o.Call("SetHWallColor", {S("D5E2F2")});
  o.Call("SetVWallColor", {S("D5E2F2")});
  o.Call("SetHAxisStyle", {I(1), S("2449A2")});
  o.Call("SetVAxisStyle", {I(1), S("2449A2")});
  o.Call("SetHGridStyle", {I(1), S("717171")});
  o.Call("SetVGridStyle", {I(1), S("717171")});
  o.Call("SetHLabelStyle", {I(3), B(true)});
  o.Call("SetVLabelStyle", {I(3), B(true)});
  o.Call("SetTitleFont", {I(12), S("宋体"), I(1), S("000066")});
  for (const char* font : {"SetFootFont", "SetSubTitleFont", "SetSubFootFont"}) {
    o.Call(font, {I(10), S("宋体"), I(0), S("000066")});
  }
  for (const char* font : {"SetHLabelFont", "SetVLabelFont", "SetHTextFont", "SetVTextFont"}) {
    o.Call(font, {I(9), S("宋体"), I(0), S("000066")});
  }
  o.Call("SetHAxisLabelAngle", {I(1)});
  o.Call("SetVAxisLabelAngle", {I(1)});
  o.Call("SetHAxisIncrement", {I(0)});
  o.Call("SetVAxisIncrement", {I(0)});
  o.Put("ViewLegend", B(true));
  o.Put("LegendAlign", I(1));
  o.Put("LegendStyle", I(1));
  o.Call("SetLegendFont", {I(9), S("宋体"), I(0), S("000066")});
  o.Call("SetLegendColor", {S("FFFFFF")});
  o.Call("SetLegendShadow", {I(0), S("FFFFFF")});
  o.Call("SetFrameStyle", {I(0), S("2449A2")});
  o.Call("SetSeriesColorEach", {B(false)});
  o.Call("SetValueColorEach", {B(false)});
}

// Indexed by i - 1 in the series loop, so there must be at least as many colours as series.
const char* const kSeriesColors[] = {"812312", "2C672D", "123D70", "591171", "FF0606"};

}  // namespace

Form1::Form1(Report report) : report_(std::move(report)), folder_("plotvane-sample") {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  // At 15 twips to a pixel this gives 438 x 411. The children have absolute places and no layout,
  // so they would not follow another window size.
  setFixedSize(TwipsToPixels(6570), TwipsToPixels(6165));
  Command1 = new QPushButton(QStringLiteral("生成图表"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(TwipsToPixels(2160), TwipsToPixels(240), TwipsToPixels(2175), TwipsToPixels(495));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setGeometry(TwipsToPixels(240), TwipsToPixels(1200), TwipsToPixels(6015), TwipsToPixels(4695));
  // Once per run: seeding before every value from a clock that has not
  // moved on gives nearly all values equal.
  random_.Randomize();
  // With the window as context object, Qt drops the connection when the window is destroyed, so
  // the lambda cannot run on a dead pointer.
  connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
}

// An injected report replaces both the dialog and the exit; the fatal flag is only handed on to
// it.
void Form1::Tell(const QString& text, bool fatal) {
  if (report_) {
    report_(text, fatal);
    return;
  }
  if (!fatal) {
    QMessageBox::warning(this, windowTitle(), text);
    return;
  }
  QMessageBox::critical(this, windowTitle(), text);
  // This only asks the event loop to end with code 1 and then returns, so callers must leave their
  // own work after a fatal Tell.
  QApplication::exit(1);
}

void Form1::Command1Click() {
  const std::string path = PicturePath();
  if (path.empty()) {
    Tell(QStringLiteral("no private temporary folder could be made"), true);
    return;
  }
  // A failed save must not leave the last click's picture to be shown.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  values_.clear();
  bool saved = false;
  try {
    // Creation stands outside the inner try: if it throws, there is no object to close and the
    // outer handler reports the error.
    LateBoundObject o("Plotvane.PlotvaneObject");
    try {
      SetUpChart(o);
      for (int i = 1; i <= 5; ++i) {
        const char* color = kSeriesColors[i - 1];
        o.Call("AddSeries", {I(3), S(std::to_string(i) + "号产品"), S(color)});
        // None of the calls down to AddValue passes a series number, so keep them inside this
        // pass, after its AddSeries.
        o.Put("ViewMarks", B(false));
        o.Put("ViewClipped", B(false));
        o.Call("SetBorderStyle", {I(1), I(1), S("000066")});
        o.Put("LineWidth", I(1));
        o.Call("SetBarStyle", {I(5), I(1), S("2C672D")});
        o.Call("SetMarksLineStyle", {I(1), I(20), S("000066")});
        o.Call("SetMarksBorderStyle", {I(1), S("000066")});
        o.Call("SetMarksFont", {I(10), S("宋体"), I(0), S("000066"), S("FFFFFF")});
        o.Call("SetMarksStyle", {I(2), B(false)});
        for (int k = 0; k < 8; ++k) {
          // The cast cuts off the fraction: a draw of 0.5 gives 26, sent as 2600. Draws from 0 up
          // to but excluding 1 give 1..50.
          const int y = static_cast<int>(50 * random_.NextDouble() + 1);
          values_.push_back(y * 100);
          // The value and its label both as the same 16-bit integer: the
          // component turns the label into its decimal text.
          o.Call("AddValue", {I(y * 100), I(y * 100), S(color)});
        }
      }
      Variant result = o.Call("SaveBmpToFile", {S(path)});
      // Converts the result to a Boolean in place. A result that cannot be converted counts as a
      // failed save.
      saved = platform::com::VariantChangeType(result.Get(), result.Get(), 0, platform::com::VT_BOOL) ==
                  platform::com::S_OK &&
              result->boolVal != platform::com::VARIANT_FALSE;
    } catch (...) {
      // Close before the object goes, on this way out too.
      try {
        // An error from Close is dropped here so that it cannot replace the one already under way.
        o.Call("Close");
      } catch (const LateBoundError&) {
      }
      throw;
    }
    // Outside the inner try, so a Close that fails here is reported but not tried a second time.
    o.Call("Close");
    o.Release();
  } catch (const LateBoundError& error) {
    Tell(QString::fromStdString(error.text), true);
    return;
  }
  if (!saved) {
    // Clears the previous click's picture, which would otherwise pass for the new chart. The
    // report is not fatal, so the user can click again.
    Image1->clear();
    Tell(QStringLiteral("统计图表图像保存失败! (%1)").arg(QString::fromStdString(path)), false);
    return;
  }
  QImage image;
  if (!image.load(QString::fromStdString(path), "BMP")) {
    Image1->clear();
    Tell(QStringLiteral("%1: 图像无法读取").arg(QString::fromStdString(path)), true);
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(image));
}

}  // namespace plotvane::demo
