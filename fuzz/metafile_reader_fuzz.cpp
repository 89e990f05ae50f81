// The metafile reader on arbitrary bytes (windows and enhanced metafiles):
// never crashes, hangs or allocates beyond its caps; a damaged header is
// EInvalidGraphic, damaged records only end the playback. Pictures are
// rendered small here so that the fuzzer explores the records instead of
// filling pixels. A file is read up to where its records end, found by
// walking their headers through a small window: the bytes up to there
// play to the same picture as the whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/region.h"
#include "platform/picture/metafile.h"
#include "platform/picture/metafile_player.h"
#include "memory_file.h"
#include "usable_bytes_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto metafile = plotvane::DecodeMetafile(data, size, std::int64_t{1} << 14);
    if (metafile->Width() <= 0 || metafile->Height() <= 0 ||
        static_cast<std::int64_t>(metafile->Width()) * metafile->Height() > (std::int64_t{1} << 14)) {
      std::abort();
    }
  } catch (const plotvane::EInvalidGraphic&) {
    return 0;
  }
  CheckNotTurnedAway(plotvane::TMetafile(), data, size, true);
  {
    using namespace plotvane::platform::picture;
    MemoryFile file(data, size);
    plotvane::TPictureBytes bytes(file, kSmallWindow);
    const std::uint64_t extent = IsEnhancedMetafile(data, size) ? EnhancedMetafileExtent(bytes) : WindowsMetafileExtent(bytes);
    if (extent > size) std::abort();
    const auto whole = plotvane::DecodeMetafile(data, size, std::int64_t{1} << 14);
    std::unique_ptr<plotvane::TMetafile> cut;
    try {
      cut = plotvane::DecodeMetafile(data, static_cast<std::size_t>(extent), std::int64_t{1} << 14);
    } catch (const plotvane::EInvalidGraphic&) {
      std::abort();  // the whole file read
    }
    const plotvane::TBitmap& a = whole->Recorded();
    const plotvane::TBitmap& b = cut->Recorded();
    if (a.Width() != b.Width() || a.Height() != b.Height()) std::abort();
    for (int y = 0; y < a.Height(); ++y) {
      if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<std::size_t>(a.Width()) * 4) != 0) std::abort();
    }
  }
  // Played again into a mirrored rectangle under a clip, as drawing does.
  using namespace plotvane::platform;
  plotvane::TBitmap target(40, 30);
  const gdi::Region clip = gdi::Region::FromRect(plotvane::TRect{5, 0, 40, 25});
  picture::MetafileTarget into{&target, plotvane::TRect{35, 2, 3, 28}, &clip};
  try {
    if (picture::IsEnhancedMetafile(data, size)) {
      picture::PlayEnhancedMetafile(data, size, std::int64_t{1} << 14, &into);
    } else {
      picture::PlayWindowsMetafile(data, size, std::int64_t{1} << 14, &into);
    }
  } catch (const plotvane::EInvalidGraphic&) {
    std::abort();  // the header read once already
  }
  return 0;
}
