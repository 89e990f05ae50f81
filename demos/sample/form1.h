#pragma once
// The late-bound demo's window: one button, 生成图表, that drives the chart
// component the way a page script does (every member by name, with 16-bit
// integers, Booleans and strings), builds five line series of eight random
// values each, has the component save the chart as BMP and shows it.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "demos/common/private_folder.h"
#include "platform/base/random.h"

namespace plotvane::demo {

class Form1 : public QWidget {
 public:
  // How the window reports: a fatal report (a failing call) shows the error
  // and ends the program, as a script without an error trap does; another
  // one only shows its message. Tests record them instead.
  using Report = std::function<void(const QString& text, bool fatal)>;
  explicit Form1(Report report = nullptr);

  void Command1Click();

  // The generator the values come from, seeded once when the window is
  // made; tests seed it again to know the values.
  RandomGenerator& Random() { return random_; }
  // The forty values of the last click, series by series.
  const std::vector<int>& LastValues() const { return values_; }
  // The BMP file of this run.
  std::string PicturePath() const { return folder_.File("PlotvaneBmp.bmp"); }

  QPushButton* Command1;
  QLabel* Image1;

 private:
  void Tell(const QString& text, bool fatal);

  Report report_;
  RandomGenerator random_;
  PrivateFolder folder_;
  std::vector<int> values_;
};

// The window's sizes and places, given in twips: 15 twips to a pixel.
constexpr int TwipsToPixels(int twips) { return twips / 15; }

}  // namespace plotvane::demo
