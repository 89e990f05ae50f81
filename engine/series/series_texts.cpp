// The texts of a series: legend items, marks and percents.

#include <cmath>
#include <string>

#include "canvas/DezConst.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/date_steps.h"
#include "engine/series/series_data.h"
#include "engine/series/series_marks.h"
#include "engine/panel/text_helpers.h"
#include "platform/base/date_time.h"
#include "platform/base/float_format.h"
#include "platform/base/strings.h"

namespace plotvane {

// A date is written only when the caller allows it and the list holds dates; otherwise the number
// goes through the series' value format.
std::string TChartSeries::ValueText(const TChartValueList& List, int ValueIndex, bool AllowDateTime) const {
  const double value = List.Value(ValueIndex);
  if (AllowDateTime && List.DateTime()) return FormatDateTime(DateTimeFormatForStep(value), value);
  return FormatFloat(valueFormat_, value);
}

// Formats through the horizontal axis, so that the text reads like the labels on that axis. A
// series without a chart or horizontal axis falls back to its value format.
std::string TChartSeries::XText(const TChartValueList& List, int ValueIndex) const {
  const double value = List.Value(ValueIndex);
  if (const TCustomAxisPanel* chart = ParentChart(); chart && horizAxisObject_)
    return horizAxisObject_->FormatLabelValue(value);
  return FormatFloat(valueFormat_, value);
}

std::string TChartSeries::GetLegendItemText(int Item, TLegendTextStyle TextStyle) const {
  // Legend items and points are numbered separately, so the item is turned into a point index
  // before any value or label is looked up.
  const int i = LegendItemToValueIndex(Item);
  const std::string label = labels_->GetLabel(i);
  // The parts are lambdas, so a style computes just the texts it shows; a plain label never needs
  // the total.
  auto valueText = [&] { return ValueText(*mainValues_, i, true); };
  auto percentText = [&] {
    // The total adds up absolute values: a value of -25 among a total of 100 gives -25 percent. A
    // total of 0 gives 100 and avoids the division.
    const double total = mainValues_->TotalAbs();
    // The share keeps the value's sign here.
    return FormatFloat(percentFormat_, total != 0 ? mainValues_->Value(i) * 100 / total : 100.0);
  };
  auto xText = [&] { return XText(*xValues_, i); };
  // The label and a text, in either order; the column break only between
  // two parts.
  auto withLabel = [&](const std::string& text, bool labelFirst) {
    // With label A and value 10, the left styles give 10, the column break, then A, and the right
    // styles the reverse. Without a label the text stands alone.
    if (label.empty()) return text;
    return labelFirst ? label + LabelColumnBreak + text : text + LabelColumnBreak + label;
  };
  switch (TextStyle) {
    case ltsPlain: return label;
    case ltsLeftValue: return withLabel(valueText(), false);
    case ltsRightValue: return withLabel(valueText(), true);
    case ltsLeftPercent: return withLabel(percentText(), false);
    case ltsRightPercent: return withLabel(percentText(), true);
    case ltsXValue: return xText();
    case ltsValue: return valueText();
    case ltsPercent: return percentText();
    case ltsXAndValue: return xText() + LabelColumnBreak + valueText();
    case ltsXAndPercent: return xText() + LabelColumnBreak + percentText();
  }
  // Reached by a style value outside the cases above, which gets the plain label.
  return label;
}

// Unlike the legend's percent, the share drops the sign: a point value of -10 with a total of 100
// gives 10. With WithTotal, the formatted percent and total are put into a message pattern chosen
// by whether the marks are multi-line.
std::string TChartSeries::PercentText(int ValueIndex, bool WithTotal) const {
  const double total = mainValues_->TotalAbs();
  const double percent = total != 0 ? std::fabs(GetPointValue(ValueIndex)) * 100 / total : 100.0;
  std::string text = FormatFloat(percentFormat_, percent);
  if (WithTotal) {
    const DezMessage pattern = marks_->MultiLine() ? DezMessage::PercentOfMultiLine : DezMessage::PercentOf;
    text = Format(DezMsg(pattern), {text, FormatFloat(valueFormat_, total)});
  }
  return text;
}

std::string TChartSeries::GetMarkText(int ValueIndex) {
  std::string text;
  // A text held by the marks for this point wins over the style. One line end at its close is cut
  // off, since it would add an empty line to the mark.
  if (marks_->ItemText(ValueIndex, text)) {
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  } else {
    const bool multiLine = marks_->MultiLine();
    const std::string separator(1, multiLine ? LabelLineBreak : ' ');
    auto valueText = [&] { return FormatFloat(valueFormat_, GetPointValue(ValueIndex)); };
    // A point without a label shows its value instead, so the label styles do not leave that part
    // blank.
    auto labelOrValue = [&] {
      std::string label = labels_->GetLabel(ValueIndex);
      return label.empty() ? valueText() : label;
    };
    switch (marks_->Style()) {
      case smsValue: text = valueText(); break;
      case smsPercent: text = PercentText(ValueIndex, false); break;
      case smsLabel: text = labelOrValue(); break;
      case smsLabelPercent: text = labelOrValue() + separator + PercentText(ValueIndex, false); break;
      case smsLabelValue: text = labelOrValue() + separator + valueText(); break;
      case smsLegend:
        if (TCustomAxisPanel* chart = ParentChart())
          text = chart->GetLegendText(*this, ValueIndex);
        // Legend text can hold column breaks, which a single-line mark shows as spaces.
        if (!multiLine) text = ReplaceCharInText(text, LabelColumnBreak, ' ');
        break;
      case smsPercentTotal: text = PercentText(ValueIndex, true); break;
      case smsLabelPercentTotal: text = labelOrValue() + separator + PercentText(ValueIndex, true); break;
      case smsXValue: text = XText(*positionValues_, ValueIndex); break;
      case smsXY: text = XText(*positionValues_, ValueIndex) + separator + valueText(); break;
    }
  }
  // The handler runs last on both paths, so it also sees texts that came from the marks.
  if (OnGetMarkText) OnGetMarkText(this, ValueIndex, text);
  return text;
}

}  // namespace plotvane
