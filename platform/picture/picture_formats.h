#pragma once
// The picture formats this library reads by file extension: the class
// library's own ("bmp" through TBitmap, "ico" through TIcon, "wmf"/"emf"
// through TMetafile, "jpg"/"jpeg" through TJPEGImage) and the image units'
// TIFF ("tif"/"tiff") and PCX ("pcx"). PNG and GIF register themselves with
// TPicture::RegisterFileFormat when their units start.

namespace plotvane {

// Registers the class library's formats above with TPicture's registry.
// Safe to call any number of times from any thread; the first call
// registers.
void RegisterPictureFormats();

// Start-up and shutdown of the TIFF and PCX image units: register and
// withdraw their extensions.
void RegisterTiffAndPcxFormats();
void UnregisterTiffAndPcxFormats();

}  // namespace plotvane
