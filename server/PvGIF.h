#pragma once
// The GIF picture: TGIFImage and its frames, the LZW code stream, writing
// and reading, and the unit's registration with the picture loader.

#include "server/picture/gif/gif_image.h"
#include "server/picture/gif/gif_lzw.h"
#include "server/picture/gif/gif_model.h"

namespace plotvane {

// Unit start-up: the picture loader learns the extension "gif"
// ("CompuServe GIF Image", TGIFImage). Finalisation withdraws it.
void RegisterGifFormat();
void UnregisterGifFormat();

}  // namespace plotvane
