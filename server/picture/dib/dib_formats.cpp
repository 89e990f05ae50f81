// The picture file formats served by TDibGraphic classes, and the unit's
// start-up and finalisation.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/strings.h"
#include "server/PvDiGrph.h"

namespace plotvane {

namespace {

// The lock guards extensions, and every access below holds it. An extension is kept once, in
// registration order, so "bmp" and "BMP" are one entry.
struct DibFormats {
  std::mutex lock;
  std::vector<std::string> extensions;  // upper case
};

// Built on the first call, so it is ready even when a static initialiser elsewhere registers a
// format.
DibFormats& Formats() {
  static DibFormats formats;
  return formats;
}

}  // namespace

// TPicture gets every call, also a repeated one; only the list here drops the duplicate.
void RegisterDibFormat(const std::string& extension, const std::string& description, TGraphicFactory factory) {
  TPicture::RegisterFileFormat(extension, description, std::move(factory));
  DibFormats& formats = Formats();
  std::lock_guard guard(formats.lock);
  const std::string upper = UpperCase(extension);
  if (std::find(formats.extensions.begin(), formats.extensions.end(), upper) == formats.extensions.end()) {
    formats.extensions.push_back(upper);
  }
}

// An extension that is not in the list returns before TPicture is asked, so formats registered
// there by other means stay.
void UnregisterDibFormat(const std::string& extension) {
  DibFormats& formats = Formats();
  std::lock_guard guard(formats.lock);
  const std::string upper = UpperCase(extension);
  auto it = std::find(formats.extensions.begin(), formats.extensions.end(), upper);
  if (it == formats.extensions.end()) return;
  formats.extensions.erase(it);
  TPicture::UnregisterFileFormat(extension);
}

std::vector<std::string> RegisteredDibExtensions() {
  DibFormats& formats = Formats();
  std::lock_guard guard(formats.lock);
  return formats.extensions;
}

void PvDiGrphInitialize() { BuildDefaultPalettes(); }

// Clearing the list makes a second call do nothing.
void PvDiGrphFinalize() {
  DibFormats& formats = Formats();
  std::lock_guard guard(formats.lock);
  for (const std::string& extension : formats.extensions) TPicture::UnregisterFileFormat(extension);
  formats.extensions.clear();
}

}  // namespace plotvane
