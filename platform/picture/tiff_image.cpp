// TIFF reading over libtiff, from memory or from a file as libtiff asks
// for its parts. libtiff reports through handlers
// installed per open file, which only keep the first message; libtiff
// itself returns failure, and the message becomes our exception once the
// call is back in C++.

#include "platform/picture/tiff_image.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <tiffio.h>

#include "platform/base/rounding.h"
#include "platform/picture/picture_reading.h"

namespace plotvane {

namespace {

using platform::picture::CheckPictureSize;

constexpr const char* kWhat = "TIFF image";

// The file as libtiff sees it: its own position over the picture's bytes,
// which may lie anywhere; reads go through the bytes, so that only what
// libtiff asks for is read.
struct TiffSource {
  TPictureBytes* bytes;
  std::uint64_t pos = 0;
  std::string error;  // libtiff's first error
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count) {
  auto* f = static_cast<TiffSource*>(handle);
  if (count <= 0 || f->pos >= f->bytes->Length()) return 0;
  try {
    f->bytes->SetPosition(static_cast<std::int64_t>(f->pos));
    const std::size_t n = f->bytes->Read(buffer, static_cast<std::size_t>(count));
    f->pos += n;
    return static_cast<tmsize_t>(n);
  } catch (...) {  // nothing is thrown through libtiff's C frames
    if (f->error.empty()) f->error = "the file could not be read";
    return -1;
  }
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<TiffSource*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->pos;
  else if (whence == SEEK_END) base = f->bytes->Length();
  else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
  if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
  f->pos = base + offset;  // past the end reads nothing
  return f->pos;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<TiffSource*>(handle)->bytes->Length(); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* f = static_cast<TiffSource*>(user);
  if (f->error.empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    f->error = text;
    (void)module;
  }
  return 1;  // handled: nothing goes to the process-wide handler
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// libtiff's process-wide handlers print to the console; errors that come
// before a file handle exists would still reach them.
void SilenceGlobalHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};
struct TiffDeleter {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

[[noreturn]] void Fail(const TiffSource& file, const char* fallback) {
  throw EInvalidGraphic(std::string(kWhat) + ": " + (file.error.empty() ? fallback : file.error));
}

}  // namespace

std::unique_ptr<TBitmap> DecodeTiff(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels) {
  TPictureBytes bytes(data, size);
  return DecodeTiff(bytes, maxPixels);
}

std::unique_ptr<TBitmap> DecodeTiff(TPictureBytes& bytes, std::int64_t maxPixels) {
  if (bytes.Length() < 8) throw EInvalidGraphic(std::string(kWhat) + ": the file is truncated");
  SilenceGlobalHandlers();
  TiffSource file{&bytes, 0, {}};

  std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) throw EInvalidGraphic(std::string(kWhat) + ": out of memory");
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(TTIFFImage::MaxDecoderAllocation));
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &file);
  // "m": no memory mapping; reads go through ReadProc.
  std::unique_ptr<TIFF, TiffDeleter> tif(TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc,
                                                           CloseProc, SizeProc, MapProc, UnmapProc,
                                                           options.get()));
  if (!tif) Fail(file, "not a TIFF file");

  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height)) {
    Fail(file, "the picture has no size");
  }
  CheckPictureSize(width, height, maxPixels, kWhat);

  // The image data must lie in the file; a tiny file that claims a huge
  // picture is refused before the picture is allocated.
  {
    const bool tiled = TIFFIsTiled(tif.get()) != 0;
    std::uint64_t* counts = nullptr;
    if (!TIFFGetField(tif.get(), tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) || !counts) {
      Fail(file, "the picture has no data");
    }
    const std::uint32_t blocks = tiled ? TIFFNumberOfTiles(tif.get()) : TIFFNumberOfStrips(tif.get());
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < blocks; ++i) {
      if (counts[i] > bytes.Length() - total) Fail(file, "the image data lies beyond the end of the file");
      total += counts[i];
    }
  }

  char message[1024] = "";
  if (!TIFFRGBAImageOK(tif.get(), message)) {
    throw EInvalidGraphic(std::string(kWhat) + ": " + (message[0] ? message : "unsupported picture layout"));
  }
  // Complaints while reading the directory that libtiff got past do not
  // count; an error while reading the picture does.
  file.error.clear();
  std::vector<std::uint32_t> raster;
  raster.resize(static_cast<std::size_t>(width) * height);
  if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    Fail(file, "the picture could not be read");
  }
  // A strip or tile that failed to decode reports an error but may still
  // let the call succeed: a damaged picture is refused.
  if (!file.error.empty()) Fail(file, "the picture could not be read");

  auto bitmap = std::make_unique<TBitmap>(static_cast<int>(width), static_cast<int>(height));
  const std::uint32_t* src = raster.data();
  for (std::uint32_t y = 0; y < height; ++y) {
    TBitmapPixel* row = bitmap->ScanLine(static_cast<int>(y));
    for (std::uint32_t x = 0; x < width; ++x, ++src) {
      // Colours come premultiplied by alpha: over white, as the page shows them.
      const std::uint32_t v = *src;
      const unsigned a = TIFFGetA(v), white = 255 - a;
      row[x] = TBitmapPixel{static_cast<std::uint8_t>(std::min(255u, TIFFGetB(v) + white)),
                            static_cast<std::uint8_t>(std::min(255u, TIFFGetG(v) + white)),
                            static_cast<std::uint8_t>(std::min(255u, TIFFGetR(v) + white)), 0};
    }
  }
  float xres = 0, yres = 0;
  std::uint16_t unit = RESUNIT_INCH;
  if (TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif.get(), TIFFTAG_YRESOLUTION, &yres)) {
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    const double scale = unit == RESUNIT_CENTIMETER ? 2.54 : unit == RESUNIT_INCH ? 1.0 : 0.0;
    const double dx = xres * scale, dy = yres * scale;
    if (dx >= 1 && dy >= 1 && dx <= 100000 && dy <= 100000) {
      bitmap->SetDpi(Round(dx), Round(dy));
    }
  }
  return bitmap;
}

std::uint64_t TTIFFImage::UsableFileBytes(const std::uint8_t* head, std::size_t size) const {
  if (size < 4) return 0;
  const bool little = head[0] == 'I' && head[1] == 'I' && head[3] == 0 && (head[2] == 42 || head[2] == 43);
  const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
  return little || big ? MaxFileBytes : 0;
}

// What libtiff read is what the picture uses: its header, first directory
// with the values it points to, and the image data.
std::unique_ptr<TBitmap> TTIFFImage::Decode(TPictureBytes& bytes, std::uint64_t& used) const {
  std::unique_ptr<TBitmap> bitmap = DecodeTiff(bytes);
  used = bytes.Reached();
  return bitmap;
}

}  // namespace plotvane
