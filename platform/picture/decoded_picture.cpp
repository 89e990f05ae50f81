/*
 * Keeps a decoded bitmap and the encoded bytes it came from in step for the picture classes built
 * on it. Loading wraps the input in a TPictureBytes, lets the subclass's Decode make the bitmap,
 * and replaces both members only once everything that can fail has succeeded. Drawing then uses
 * the bitmap alone, while saving returns the stored bytes. Loading and assigning call Changed()
 * last, when both members already agree.
 */
#include "platform/picture/decoded_picture.h"

#include <algorithm>
#include <typeinfo>

#include "platform/base/exception.h"
#include "platform/gdi/canvas.h"

namespace plotvane {

TDecodedPicture::TDecodedPicture(const char* kind) : kind_(kind), bitmap_(std::make_unique<TBitmap>()) {}

TDecodedPicture::TDecodedPicture(const TDecodedPicture& other)
    : TGraphic(), kind_(other.kind_), bitmap_(std::make_unique<TBitmap>(*other.bitmap_)), data_(other.data_) {}

void TDecodedPicture::SetWidth(int) {
  throw EInvalidGraphicOperation(std::string("Cannot change the size of a ") + kind_ + " image");
}

void TDecodedPicture::SetHeight(int) {
  throw EInvalidGraphicOperation(std::string("Cannot change the size of a ") + kind_ + " image");
}

void TDecodedPicture::Draw(TCanvas& canvas, const TRect& rect) const {
  if (bitmap_->Empty()) return;
  canvas.StretchDraw(rect, *bitmap_);
}

void TDecodedPicture::Assign(const TPersistent& Source) {
  auto* other = dynamic_cast<const TDecodedPicture*>(&Source);
  // The exact class must match: a sibling class also passes the cast, but its bytes are in another
  // format and would later be saved under this one.
  if (other && typeid(*other) == typeid(*this)) {
    if (other == this) return;
    auto bitmap = std::make_unique<TBitmap>(*other->bitmap_);
    data_ = other->data_;
    bitmap_ = std::move(bitmap);
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TDecodedPicture::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
  TPictureBytes source(data, size);
  std::uint64_t used = 0;
  std::unique_ptr<TBitmap> decoded = Decode(source, used);
  std::vector<std::uint8_t> bytes(data, data + size);
  bitmap_ = std::move(decoded);
  data_ = std::move(bytes);
  Changed();
}

// A file holding far more than its picture costs no more memory than the
// picture: what follows is neither read nor kept.
void TDecodedPicture::LoadFromFileReader(TGraphicFileReader& file, std::uint64_t) {
  TPictureBytes source(file);
  std::uint64_t used = 0;
  std::unique_ptr<TBitmap> decoded = Decode(source, used);
  // Decode may report an end beyond the file, so the smaller value counts: 500 used of a 300-byte
  // file keeps 300.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(used, source.Length())));
  if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size()) {
    throw EReadError(std::string("Cannot read the ") + kind_ + " file");
  }
  bitmap_ = std::move(decoded);
  data_ = std::move(bytes);
  Changed();
}

std::vector<std::uint8_t> TDecodedPicture::SaveToBytes() const {
  if (data_.empty()) throw EInvalidGraphicOperation(std::string("Cannot save an empty ") + kind_ + " image");
  return data_;
}

}  // namespace plotvane
