// A series' stored "Data" property read from arbitrary bytes: it is either
// refused with EReadError, leaving the series as it was, or read whole; an
// accepted series writes data that reads back to the same points.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "canvas/DezConst.h"
#include "engine/DezEngine.h"
#include "platform/base/streams.h"

namespace {

using namespace plotvane;

class TFuzzSeries : public TChartSeries {
 public:
  // An extra list, so that the extra values are read too.
  TFuzzSeries() { AddValueList(std::make_unique<TChartValueList>(this, "Pie")); }
};

bool SameDouble(double a, double b) { return a == b || (a != a && b != b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (DezConstInitialize(), true);
  (void)started;
  TMemoryStream stream;
  if (size > 0) stream.WriteBuffer(data, size);
  stream.SetPosition(0);
  TFuzzSeries series;
  series.Add(1, "before");
  try {
    series.ReadValuesFromStream(stream);
  } catch (const EReadError&) {
    if (series.Count() != 1 || series.Labels().GetLabel(0) != "before") std::abort();
    return 0;
  }
  TMemoryStream again;
  series.SaveValuesToStream(again);
  again.SetPosition(0);
  TFuzzSeries copy;
  copy.ReadValuesFromStream(again);
  if (copy.Count() != series.Count()) std::abort();
  for (int i = 0; i < series.Count(); ++i) {
    if (!SameDouble(copy.XValueAt(i), series.XValueAt(i)) || !SameDouble(copy.YValueAt(i), series.YValueAt(i)))
      std::abort();
    if (copy.Labels().GetLabel(i) != series.Labels().GetLabel(i)) std::abort();
  }
  return 0;
}
