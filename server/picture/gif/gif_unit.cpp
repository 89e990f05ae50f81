/*
 * Adds the GIF image class to the picture formats under "gif" and removes it again.
 */
#include "server/PvGIF.h"

#include "platform/gdi/picture.h"

namespace plotvane {

void RegisterGifFormat() {
  TPicture::RegisterFileFormat("gif", "CompuServe GIF Image", [] { return std::make_unique<TGIFImage>(); });
}

void UnregisterGifFormat() { TPicture::UnregisterFileFormat("gif"); }

}  // namespace plotvane
