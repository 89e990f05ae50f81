// The metafile reader on arbitrary bytes (windows and enhanced metafiles):
// never crashes, hangs or allocates beyond its caps; a damaged header is
// EInvalidGraphic, damaged records only end the playback. Pictures are
// rendered small here so that the fuzzer explores the records instead of
// filling pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/base/exception.h"
#include "platform/picture/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto metafile = plotvane::DecodeMetafile(data, size, std::int64_t{1} << 14);
    if (metafile->Width() <= 0 || metafile->Height() <= 0 ||
        static_cast<std::int64_t>(metafile->Width()) * metafile->Height() > (std::int64_t{1} << 14)) {
      std::abort();
    }
  } catch (const plotvane::EInvalidGraphic&) {
  }
  return 0;
}
