/*
 * Keeps the state of one page and hands out the fixed product strings. OnStartPage takes the
 * scripting context and puts the page values back to their defaults; OnEndPage lets the context go
 * and leaves the values as they are.
 */
#include "server/U_Chart.h"

#include "platform/com/call_error.h"

namespace plotvane {

using platform::asp::IID_IScriptingContext;

void TPlotvaneObject::PerPageReset() {
  FHue = 0;
  FSaturation = 0;
  FBrightness = 0;
  FSeriesColor = "000080";
  FTextOut.clear();
  FGray = false;
  FValueColorEach = false;
  FSeriesColorEach = false;
}

void TPlotvaneObject::OnStartPage(com::IUnknown* PlotvaneScriptingContent) {
  // Queried into a local, so a failed start raises before the former context or any page value is
  // touched.
  com::InterfacePtr<platform::asp::IScriptingContext> context;
  if (!PlotvaneScriptingContent ||
      com::FAILED(PlotvaneScriptingContent->QueryInterface(IID_IScriptingContext, context.PutVoid())) || !context)
    throw com::EInterfaceMissing("Interface not supported");
  FScriptingContext = std::move(context);
  PerPageReset();
}

void TPlotvaneObject::OnEndPage() { FScriptingContext.Reset(); }

std::string TPlotvaneObject::Author() { return kPlotvaneAuthor; }

std::string TPlotvaneObject::Software() { return kPlotvaneSoftware; }

std::string TPlotvaneObject::Website() { return kPlotvaneWebsite; }

std::string TPlotvaneObject::Version() { return kPlotvaneVersion; }

}  // namespace plotvane
