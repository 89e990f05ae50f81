#pragma once
// TMetafile: the class library's metafile, as far as a chart can draw into
// one and read one. The platform has no vector metafile, so the stand-in
// records what is drawn on its canvas as pixels, at its own size; it keeps
// the Enhanced flag and the physical size for callers that set them.
//
// Reading a .wmf or .emf file plays its drawing records (lines, shapes,
// polygons, text, fills, bitmaps, with the file's mapping, clipping and
// saved states) through our device context onto a picture of the file's
// size at screen resolution (at most 4096 pixels a side); records that
// cannot be played are left out. Drawing a metafile read from a file plays
// its records again into the destination rectangle, so the canvas shows
// wherever the file draws nothing. A file read is saved back unchanged; a
// metafile that was drawn on cannot be saved.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"

namespace plotvane {

class TMetafile : public TGraphic {
 public:
  TMetafile();
  TMetafile(const TMetafile& other);
  ~TMetafile() override;

  int Width() const override { return surface_->Width(); }
  int Height() const override { return surface_->Height(); }
  // Negative sizes count as 0; limits as for TBitmap.
  void SetWidth(int value) override { surface_->SetWidth(value); data_.clear(); Changed(); }
  void SetHeight(int value) override { surface_->SetHeight(value); data_.clear(); Changed(); }
  bool Empty() const override { return surface_->Empty(); }

  bool Enhanced() const { return enhanced_; }
  void SetEnhanced(bool value) { enhanced_ = value; }
  // Physical size in hundredths of a millimetre (0: from the pixel size).
  int MMWidth() const { return mmWidth_; }
  void SetMMWidth(int value) { mmWidth_ = value; }
  int MMHeight() const { return mmHeight_; }
  void SetMMHeight(int value) { mmHeight_ = value; }

  // The canvas that records into the metafile (the file read is dropped).
  TCanvas& Canvas() {
    data_.clear();
    return surface_->Canvas();
  }
  const TBitmap& Recorded() const { return *surface_; }

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  void Assign(const TPersistent& Source) override;
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override;
  std::vector<std::uint8_t> SaveToBytes() const override;
  // Either kind of metafile, by its header.
  std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const override;
  // Reads the file up to its end record only.
  void LoadFromFileReader(TGraphicFileReader& file, std::uint64_t usable) override;

 private:
  friend std::unique_ptr<TMetafile> DecodeMetafile(const std::uint8_t* data, std::size_t size,
                                                   std::int64_t maxPixels);

  // Takes over what DecodeMetafile read from bytes.
  void TakeRead(TMetafile& read, std::vector<std::uint8_t> bytes);

  std::unique_ptr<TBitmap> surface_;  // never null
  std::vector<std::uint8_t> data_;    // the file read, until drawn on
  bool enhanced_ = true;
  int mmWidth_ = 0;
  int mmHeight_ = 0;
};

// Reads a windows metafile (with or without the placeable header) or an
// enhanced metafile into a new metafile picture. Throws EInvalidGraphic
// ("Metafile: ...") when the file is neither or its header is damaged.
// maxPixels caps the rendered picture (it is scaled down to fit).
std::unique_ptr<TMetafile> DecodeMetafile(const std::uint8_t* data, std::size_t size,
                                          std::int64_t maxPixels = TBitmap::MaxPixels);

}  // namespace plotvane
