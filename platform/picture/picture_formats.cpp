#include "platform/picture/picture_formats.h"

#include <memory>
#include <mutex>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/picture/jpeg_image.h"

namespace plotvane {

void RegisterPictureFormats() {
  static std::once_flag once;
  std::call_once(once, [] {
    TPicture::RegisterFileFormat("bmp", "Bitmaps", [] { return std::make_unique<TBitmap>(); });
    TPicture::RegisterFileFormat("jpg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
    TPicture::RegisterFileFormat("jpeg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
  });
}

}  // namespace plotvane
