/*
 * Chooses names for series and passes error texts to a replaceable handler. The handler is a
 * single value shared by all threads, which ShowErrorMessage copies and SetErrorMessageHandler
 * swaps, both under handlerMutex.
 */
#include "engine/series/series_routines.h"

#include <mutex>
#include <utility>

#include "canvas/DezConst.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/series/series_data.h"
#include "engine/panel/text_helpers.h"
#include "platform/controls/controls.h"

namespace plotvane {
namespace {

std::mutex handlerMutex;
// Built on first use, so it works during static initialisation; callers must hold handlerMutex
// while using the reference.
TErrorMessageHandler& InstalledHandler() {
  static TErrorMessageHandler handler;
  return handler;
}

}  // namespace

std::string NewSeriesName(const TComponent* Owner) {
  if (!Owner) return UniqueComponentName(nullptr, "Series");
  // The lambda answers whether a name is already taken.
  return UniqueComponentName([Owner](const std::string& name) { return Owner->FindComponent(name) != nullptr; },
                             "Series");
}

std::string SeriesTitleOrName(const TChartSeries& Series) {
  if (!Series.Title().empty()) return ReplaceCharInText(Series.Title(), LabelColumnBreak, ' ');
  if (!Series.Name().empty()) return Series.Name();
  if (const TCustomAxisPanel* chart = Series.ParentChart())
    return DezMsg(DezMessage::SeriesTitle) + IntToString(chart->IndexOfSeries(&Series) + 1);
  return {};
}

void ShowErrorMessage(const std::string& Text) {
  TErrorMessageHandler handler;
  {
    std::lock_guard lock(handlerMutex);
    // The copy keeps the handler alive if another thread replaces it meanwhile, so a replaced
    // handler may still be running after SetErrorMessageHandler returns.
    handler = InstalledHandler();
  }
  // Called outside the lock, so that a handler may report again.
  if (handler) handler(Text);
}

TErrorMessageHandler SetErrorMessageHandler(TErrorMessageHandler Handler) {
  std::lock_guard lock(handlerMutex);
  return std::exchange(InstalledHandler(), std::move(Handler));
}

}  // namespace plotvane
