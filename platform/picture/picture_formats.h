#pragma once
// The picture formats this library reads by file extension: "bmp" through
// TBitmap and "jpg"/"jpeg" through TJPEGImage. Further formats (PNG, GIF,
// TIFF, PCX) register themselves with TPicture::RegisterFileFormat when
// their units start.

namespace plotvane {

// Registers the formats above with TPicture's registry. Safe to call any
// number of times from any thread; the first call registers.
void RegisterPictureFormats();

}  // namespace plotvane
