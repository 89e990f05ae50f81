// Series marks' stored "Items" property read from arbitrary bytes: either
// refused with EReadError, leaving the items as they were, or read whole;
// accepted items write bytes that read back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "canvas/DezConst.h"
#include "engine/DezEngine.h"
#include "platform/base/exception.h"
#include "platform/base/streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plotvane;
  static const bool started = (DezConstInitialize(), true);
  (void)started;
  TMemoryStream stream;
  if (size > 0) stream.WriteBuffer(data, size);
  stream.SetPosition(0);
  TChartSeries series;
  TSeriesMarks& marks = series.Marks();
  marks.Items().Item(1).SetColor(clRed);
  try {
    marks.ReadItems(stream);
  } catch (const EReadError&) {
    if (marks.Items().Count() != 2 || marks.Items().Get(0) || marks.Items().Get(1)->Color() != clRed) std::abort();
    return 0;
  }
  TMemoryStream first;
  marks.WriteItems(first);
  first.SetPosition(0);
  TChartSeries again;
  again.Marks().ReadItems(first);
  TMemoryStream second;
  again.Marks().WriteItems(second);
  if (first.Bytes() != second.Bytes()) std::abort();
  return 0;
}
