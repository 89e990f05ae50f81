/*
 * Fills TPicture's table of file extensions, pairing each with a description and a factory that
 * makes an empty graphic; one group is registered once per process, the other can be added and
 * withdrawn.
 */
#include "platform/picture/picture_formats.h"

#include <memory>
#include <mutex>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/picture/icon.h"
#include "platform/picture/jpeg_image.h"
#include "platform/picture/metafile.h"
#include "platform/picture/pcx_image.h"
#include "platform/picture/tiff_image.h"

namespace plotvane {

// Later or concurrent calls register nothing more; if a registration throws, the flag stays unset
// and the next call starts again from "bmp".
void RegisterPictureFormats() {
  static std::once_flag once;
  std::call_once(once, [] {
    TPicture::RegisterFileFormat("bmp", "Bitmaps", [] { return std::make_unique<TBitmap>(); });
    TPicture::RegisterFileFormat("ico", "Icons", [] { return std::make_unique<TIcon>(); });
    // Both metafile extensions create the same class, so the extension does not tell the object
    // which form to expect.
    TPicture::RegisterFileFormat("emf", "Enhanced Metafiles", [] { return std::make_unique<TMetafile>(); });
    TPicture::RegisterFileFormat("wmf", "Metafiles", [] { return std::make_unique<TMetafile>(); });
    TPicture::RegisterFileFormat("jpg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
    TPicture::RegisterFileFormat("jpeg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
  });
}

// No once flag here, so that the formats can be registered again after
// UnregisterTiffAndPcxFormats.
void RegisterTiffAndPcxFormats() {
  TPicture::RegisterFileFormat("tif", "TIFF Image", [] { return std::make_unique<TTIFFImage>(); });
  TPicture::RegisterFileFormat("tiff", "TIFF Image", [] { return std::make_unique<TTIFFImage>(); });
  TPicture::RegisterFileFormat("pcx", "PCX Image", [] { return std::make_unique<TPCXImage>(); });
}

void UnregisterTiffAndPcxFormats() {
  TPicture::UnregisterFileFormat("tif");
  TPicture::UnregisterFileFormat("tiff");
  TPicture::UnregisterFileFormat("pcx");
}

}  // namespace plotvane
