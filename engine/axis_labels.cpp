// The labels of an axis: texts of values and the automatic label style.

#include "engine/axis.h"
#include "engine/date_steps.h"
#include "engine/text_helpers.h"
#include "platform/base/date_time.h"
#include "platform/base/float_format.h"

namespace plotvane {

std::string TChartAxis::FormatLabelValue(double Value) {
  std::string text;
  if (!dateTimeNow_) {
    // A negative date-time value gets no text of its own; the label stays empty unless the hook
    // below supplies one.
    text = FormatFloat(axisValuesFormat_, Value);
  } else if (Value >= 0) {
    text = dateTimeFormat_.empty() ? FormatDateTime(DateTimeFormatForStep(curRange_), Value)
                                   : FormatDateTime(dateTimeFormat_, Value);
  }
  if (hooks_->HasGetAxisLabel()) hooks_->GetAxisLabel(*this, nullptr, -1, text);
  // The breaks go in after the hook has had the text, so spaces in a label it supplies are split
  // too.
  if (labelsMultiLine_) text = ReplaceCharInText(text, ' ', LabelLineBreak);
  return text;
}

TAxisLabelStyle TChartAxis::ResolveAutoLabelStyle() const { return hooks_->AutoLabelStyle(*this); }

TAxisLabelStyle TChartDepthAxis::ResolveAutoLabelStyle() const {
  // Value labels need series that span the depth; otherwise the depth axis shows texts.
  return Hooks().SeriesSpanDepth() ? talValue : talText;
}

}  // namespace plotvane
