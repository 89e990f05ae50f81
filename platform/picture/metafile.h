#pragma once
// TMetafile: the class library's metafile, as far as a chart can draw into
// one. The platform has no vector metafile, so the stand-in records what is
// drawn on its canvas as pixels, at its own size; it keeps the Enhanced
// flag and the physical size for callers that set them. It has no file
// form: loading and saving raise EInvalidGraphicOperation.

#include <memory>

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
  void SetWidth(int value) override { surface_->SetWidth(value); Changed(); }
  void SetHeight(int value) override { surface_->SetHeight(value); Changed(); }
  bool Empty() const override { return surface_->Empty(); }

  bool Enhanced() const { return enhanced_; }
  void SetEnhanced(bool value) { enhanced_ = value; }
  // Physical size in hundredths of a millimetre (0: from the pixel size).
  int MMWidth() const { return mmWidth_; }
  void SetMMWidth(int value) { mmWidth_ = value; }
  int MMHeight() const { return mmHeight_; }
  void SetMMHeight(int value) { mmHeight_ = value; }

  // The canvas that records into the metafile.
  TCanvas& Canvas() { return surface_->Canvas(); }
  const TBitmap& Recorded() const { return *surface_; }

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  void Assign(const TPersistent& Source) override;
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override;
  std::vector<std::uint8_t> SaveToBytes() const override;

 private:
  std::unique_ptr<TBitmap> surface_;  // never null
  bool enhanced_ = true;
  int mmWidth_ = 0;
  int mmHeight_ = 0;
};

}  // namespace plotvane
