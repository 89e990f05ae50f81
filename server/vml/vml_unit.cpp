#include "server/DezVMLCanvas.h"

#include <memory>
#include <string>

#include "canvas/DezHtml.h"
#include "platform/gdi/picture.h"

namespace plotvane {

namespace {

// Images in HTML texts are read by the formats the picture loader knows.
// Nothing here loads a source: without a loader they show their placeholder.
std::unique_ptr<TGraphic> DecoderForExtension(const std::string& Extension) {
  if (Extension.size() < 2 || Extension[0] != '.') return nullptr;
  return TPicture::CreateForExtension(Extension.substr(1));
}

}  // namespace

void DezVMLCanvasInitialize() {
  RegisterDezExportFormat(&TVMLExportFormat::CreateFormat);
  SetImageDecoderLookup(&DecoderForExtension);
}

void DezVMLCanvasFinalize() {
  SetImageDecoderLookup({});
  UnRegisterDezExportFormat(&TVMLExportFormat::CreateFormat);
}

}  // namespace plotvane
