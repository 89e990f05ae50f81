/*
 * Keeps a metafile as a bitmap and, when it came from a file, the file's bytes, and chooses
 * between the two on use. Loading decodes into a separate TMetafile and TakeRead then moves the
 * outcome in, so a file that fails to decode leaves this picture as it was. Empty data_ is the
 * switch: Draw then stretches the bitmap and SaveToBytes refuses; otherwise Draw plays the records
 * again and SaveToBytes returns the bytes. enhanced_ has to match data_, since Draw picks the
 * player by it.
 */
#include "platform/picture/metafile.h"

#include "platform/base/exception.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/picture/metafile_player.h"
#include "platform/picture/picture_reading.h"

namespace plotvane {

TMetafile::TMetafile() : surface_(std::make_unique<TBitmap>()) {}

TMetafile::TMetafile(const TMetafile& other)
    : TGraphic(),
      surface_(std::make_unique<TBitmap>(*other.surface_)),
      data_(other.data_),
      enhanced_(other.enhanced_),
      mmWidth_(other.mmWidth_),
      mmHeight_(other.mmHeight_) {}

TMetafile::~TMetafile() = default;

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) const {
  // Only a rectangle of no width or height is dropped; one with its edges reversed goes on.
  if (surface_->Empty() || rect.Left == rect.Right || rect.Top == rect.Bottom) return;
  if (data_.empty()) {
    canvas.StretchDraw(rect, *surface_);
    return;
  }
  // A file read plays its records again into rect: only what they draw
  // covers the canvas, at the canvas' own resolution.
  using namespace platform::picture;
  platform::gdi::Region clip;
  MetafileTarget target;
  target.Bitmap = &canvas.Bitmap();
  target.Rect = rect;
  // target.Clip points at the local region, which therefore has to outlive the play calls below.
  // Without a clip on the canvas the pointer is left as MetafileTarget sets it up.
  if (canvas.Handle().GetClipRgn(clip)) target.Clip = &clip;
  try {
    if (enhanced_) PlayEnhancedMetafile(data_.data(), data_.size(), TBitmap::MaxPixels, &target);
    else PlayWindowsMetafile(data_.data(), data_.size(), TBitmap::MaxPixels, &target);
  } catch (const EInvalidGraphic&) {
    surface_->Draw(canvas, rect);  // cannot happen for a file that loaded
  }
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(*this); }

void TMetafile::Assign(const TPersistent& Source) {
  if (auto* m = dynamic_cast<const TMetafile*>(&Source)) {
    if (m == this) return;
    surface_ = std::make_unique<TBitmap>(*m->surface_);
    data_ = m->data_;
    enhanced_ = m->enhanced_;
    mmWidth_ = m->mmWidth_;
    mmHeight_ = m->mmHeight_;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TMetafile::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
  // Decoding comes first because it may throw; nothing of this object has been touched by then.
  std::unique_ptr<TMetafile> read = DecodeMetafile(data, size);
  TakeRead(*read, std::vector<std::uint8_t>(data, data + size));
}

// The records are walked first, reading their headers only, to find where
// the picture ends; only its bytes are read, decoded and kept.
void TMetafile::LoadFromFileReader(TGraphicFileReader& file, std::uint64_t) {
  std::vector<std::uint8_t> bytes;
  {
    TPictureBytes walk(file);
    // 44 bytes are what the enhanced check looks at. A null head, from a file too short for them,
    // takes the other branch.
    const std::uint8_t* head = walk.At(0, 44);
    bytes.resize(static_cast<std::size_t>(head && platform::picture::IsEnhancedMetafile(head, 44)
                                              ? platform::picture::EnhancedMetafileExtent(walk)
                                              : platform::picture::WindowsMetafileExtent(walk)));
  }
  if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size()) throw EReadError("Cannot read the metafile");
  std::unique_ptr<TMetafile> read = DecodeMetafile(bytes.data(), bytes.size());
  TakeRead(*read, std::move(bytes));
}

// Moves the surface out of read, which is left without one, so the caller has to discard it.
// Changed comes last, when surface, flags and bytes agree again.
void TMetafile::TakeRead(TMetafile& read, std::vector<std::uint8_t> bytes) {
  surface_ = std::move(read.surface_);
  enhanced_ = read.enhanced_;
  mmWidth_ = read.mmWidth_;
  mmHeight_ = read.mmHeight_;
  data_ = std::move(bytes);
  Changed();
}

std::uint64_t TMetafile::UsableFileBytes(const std::uint8_t* head, std::size_t size) const {
  using namespace platform::picture;
  return IsEnhancedMetafile(head, size) || IsWindowsMetafile(head, size) ? MaxFileBytes : 0;
}

std::vector<std::uint8_t> TMetafile::SaveToBytes() const {
  if (data_.empty()) throw EInvalidGraphicOperation("Metafile files cannot be written on this platform");
  return data_;
}

std::unique_ptr<TMetafile> DecodeMetafile(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels) {
  using namespace platform::picture;
  // This reader serves only to raise the two errors below; the players get the raw bytes.
  ByteReader in(data, size, "Metafile");
  RenderedMetafile rendered;
  if (IsEnhancedMetafile(data, size)) {
    rendered = PlayEnhancedMetafile(data, size, maxPixels);
  } else if (IsWindowsMetafile(data, size)) {
    rendered = PlayWindowsMetafile(data, size, maxPixels);
  } else if (size < 44) {
    in.Truncated();
  } else {
    in.Fail("not a metafile");
  }
  // data_ is left empty here. Used by itself, the result draws as a stretched bitmap; the loaders
  // add the bytes through TakeRead.
  auto metafile = std::make_unique<TMetafile>();
  metafile->surface_ = std::move(rendered.Surface);
  metafile->enhanced_ = rendered.Enhanced;
  metafile->mmWidth_ = rendered.MMWidth;
  metafile->mmHeight_ = rendered.MMHeight;
  return metafile;
}

}  // namespace plotvane
