// TGIFImage: the picture's model operations (reset, assignment, frames,
// size and drawing). Writing and reading are in gif_writer.cpp and
// gif_reader.cpp.

#include <algorithm>

#include "platform/gdi/canvas.h"
#include "server/picture/gif/gif_image.h"

namespace plotvane {

const char* const kGifVersionText[3] = {"", "87a", "89a"};

TGIFImage::TGIFImage() {
  ResetImage();
  // Transparency is on by default. ResetImage does not touch this flag, so it outlives later
  // resets and assignments.
  SetTransparent(true);
}

TGIFImage::TGIFImage(const TGIFImage& other) : TGIFImage() {
  // Assign does not carry the Transparent flag over, so the copy takes it here, replacing the
  // default set by the delegated constructor.
  SetTransparent(other.Transparent());
  Assign(&other);
}

TGIFImage::~TGIFImage() {
  // The handler is detached first so that nothing during destruction can call back into it.
  OnChange = nullptr;
  FreeFrames();
}

void TGIFImage::FreeFrames() { frames_.clear(); }

void TGIFImage::ResetImage() {
  // Other images may share the old data, so it is released rather than cleared. MaxFramePixels is
  // left alone, so a limit set by the caller survives.
  data_ = std::make_shared<TGIFData>();
  FreeFrames();
  Corrupted = false;
  FrameIndex = -1;
  BackgroundColor = clNone;
  RepeatCount = 1;
  Looping = false;
  Version = 0;
}

void TGIFImage::Assign(const TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    ResetImage();
    Changed();
    return;
  }
  if (auto* image = dynamic_cast<const TGIFImage*>(Source)) {
    // Sharing the data object is what makes Equals true between an image and its copy.
    data_ = image->data_;
    Version = image->Version;
    BackgroundColor = image->BackgroundColor;
    RepeatCount = image->RepeatCount;
    Looping = image->Looping;
    Corrupted = image->Corrupted;
    FreeFrames();
    for (const auto& source : image->frames_) {
      // A frame's owner is fixed at construction, so each frame is built anew for this image
      // instead of being shared.
      auto frame = std::make_unique<TGIFFrame>(this);
      frames_.push_back(std::move(frame));
      TGIFFrame& added = *frames_.back();
      added.Assign(source.get());
      // The frame's own Assign has set this flag to true because the owners differ. Here the
      // global table came along with the shared data, so the source's value is put back.
      added.LocalColorTable = source->LocalColorTable;
    }
    // Each frame assignment above recomputed the screen size, so the source's values can only be
    // set after the loop.
    ScreenWidth = image->ScreenWidth;
    ScreenHeight = image->ScreenHeight;
    FrameIndex = image->FrameIndex;
    Changed();
    return;
  }
  if (auto* source = dynamic_cast<const TGIFFrame*>(Source)) {
    // The new frame is made before the reset, which may free the source.
    auto frame = std::make_unique<TGIFFrame>(this);
    frame->Assign(source);
    const TGIFImage* owner = source->Owner();
    // The owner may be this very image, whose data and frames the reset drops. The settings are
    // therefore copied to a local first and put into the fresh data afterwards.
    TGIFData fileData;
    if (owner) {
      fileData.AspectRatio = owner->Data().AspectRatio;
      fileData.BitsPerPixel = owner->Data().BitsPerPixel;
      fileData.ColorResBits = owner->Data().ColorResBits;
      fileData.ColorMap = owner->Data().ColorMap;
    }
    ResetImage();
    data_->AspectRatio = fileData.AspectRatio;
    data_->BitsPerPixel = fileData.BitsPerPixel;
    data_->ColorResBits = fileData.ColorResBits;
    data_->ColorMap = fileData.ColorMap;
    frames_.push_back(std::move(frame));
    FrameIndex = 0;
    if (Version == 0) Version = 1;
    // The size computed during frame->Assign did not include the new frame, which was not yet in
    // the list.
    RecalcScreenSize();
    Changed();
    return;
  }
  if (auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
    ResetImage();
    AppendFrame(*bitmap);
    Changed();
    return;
  }
  TPersistent::Assign(*Source);
}

void TGIFImage::AssignBitmap(std::unique_ptr<TBitmap> bitmap) {
  ResetImage();
  // The frame joins the list before it takes the bitmap, so the screen size that TakeBitmap
  // recomputes counts it. A null or empty bitmap leaves one frame without a picture.
  frames_.push_back(std::make_unique<TGIFFrame>(this));
  FrameIndex = 0;
  Version = 1;
  frames_.back()->TakeBitmap(std::move(bitmap));
  Changed();
}

void TGIFImage::AssignTo(TPersistent& dest) const {
  if (auto* image = dynamic_cast<TGIFImage*>(&dest)) {
    image->Assign(this);
    return;
  }
  auto* graphic = dynamic_cast<TGraphic*>(&dest);
  if (!graphic) throw EConvertError("Cannot assign a TGIFImage");
  auto& self = const_cast<TGIFImage&>(*this);
  // An empty image clears the destination by giving it an empty bitmap.
  if (Empty()) {
    TBitmap empty;
    graphic->Assign(empty);
    return;
  }
  // Without a current frame the destination gets frame 0's bitmap alone. Otherwise the frame
  // assigns itself, which also passes on its transparency, and an index past the end means the
  // last frame.
  if (FrameIndex < 0) {
    graphic->Assign(self.ImageBitmap());
  } else {
    frames_[static_cast<std::size_t>(std::min(FrameIndex, FrameCount() - 1))]->AssignTo(dest);
  }
}

int TGIFImage::AppendFrame(const TGraphic& graphic) {
  frames_.push_back(std::make_unique<TGIFFrame>(this));
  FrameIndex = FrameCount() - 1;
  frames_.back()->Assign(&graphic);
  // Two appends to a reset image give version 1 and then 2, with FrameIndex 0 and then 1. Changed
  // is not called here; Assign does that after appending.
  if (Version == 0) Version = 1;
  if (FrameCount() > 1) Version = 2;
  return FrameIndex;
}

namespace {

// The frame that size and emptiness refer to: the current one, or frame 0.
int CurrentOrFirst(int index, int count) { return index >= 0 && index < count ? index : 0; }

}  // namespace

bool TGIFImage::Empty() const {
  if (frames_.empty()) return true;
  const TGIFFrame& frame = *frames_[static_cast<std::size_t>(CurrentOrFirst(FrameIndex, FrameCount()))];
  // Only what the frame already holds is looked at; nothing is decoded to answer this.
  if (frame.Bitmap()) return false;
  return !(frame.Item().ImageData && frame.Item().ImageData->Size() > 0);
}

int TGIFImage::Width() const {
  // Unlike Empty and Palette, the size does not fall back to frame 0: with FrameIndex at -1 it is
  // 0 even when there are frames.
  if (Empty() || FrameIndex < 0 || FrameIndex >= FrameCount()) return 0;
  return frames_[static_cast<std::size_t>(FrameIndex)]->FrameWidth();
}

int TGIFImage::Height() const {
  if (Empty() || FrameIndex < 0 || FrameIndex >= FrameCount()) return 0;
  return frames_[static_cast<std::size_t>(FrameIndex)]->FrameHeight();
}

void TGIFImage::SetWidth(int) { RaiseGifError(kGifCannotResize); }
void TGIFImage::SetHeight(int) { RaiseGifError(kGifCannotResize); }

void TGIFImage::Draw(TCanvas& canvas, const TRect& rect) const {
  // With no current frame nothing is drawn, and that is not an error.
  if (FrameIndex < 0 || FrameIndex >= FrameCount()) return;
  frames_[static_cast<std::size_t>(FrameIndex)]->DrawFrame(canvas, rect, GetTransparent());
}

std::unique_ptr<TGraphic> TGIFImage::Clone() const { return std::make_unique<TGIFImage>(*this); }

bool TGIFImage::Equals(const TGraphic& graphic) const {
  auto* image = dynamic_cast<const TGIFImage*>(&graphic);
  // This compares identity, not content: two images loaded separately from the same file are not
  // equal.
  return image && image->data_ == data_;
}

bool TGIFImage::GetTransparent() const {
  if (!Transparent()) return false;
  // One frame with a transparent colour is enough, whichever is current. DrawFrame then checks the
  // colour of the frame it draws.
  return std::any_of(frames_.begin(), frames_.end(),
                     [](const auto& frame) { return frame->TransparentColor != clNone; });
}

TGifColorTable TGIFImage::Palette() const {
  if (frames_.empty()) return TGifColorTable{};
  return frames_[static_cast<std::size_t>(CurrentOrFirst(FrameIndex, FrameCount()))]->Item().ColorTable;
}

const TBitmap& TGIFImage::ImageBitmap() {
  if (frames_.empty()) {
    FrameIndex = 0;
    TBitmap empty;
    Assign(&empty);
    if (frames_.empty()) AppendFrame(empty);
  }
  return frames_[static_cast<std::size_t>(CurrentOrFirst(FrameIndex, FrameCount()))]->FrameBitmap();
}

void TGIFImage::RecalcScreenSize() {
  std::int64_t width = 0;
  std::int64_t height = 0;
  for (const auto& frame : frames_) {
    // The screen must reach the far edge of every frame: one 100 wide at Left 20 needs 120.
    // Starting from 0 keeps negative offsets from giving a negative size, and the sum is 64-bit
    // because Left can be any 32-bit value.
    width = std::max(width, std::int64_t{frame->FrameWidth()} + frame->Left);
    height = std::max(height, std::int64_t{frame->FrameHeight()} + frame->Top);
  }
  // Kept in 16 bits; the writer refuses what does not fit.
  ScreenWidth = static_cast<std::uint16_t>(width);
  ScreenHeight = static_cast<std::uint16_t>(height);
}

void TGIFImage::SaveToStream(TStream& stream) { WriteGifStream(stream, false); }
void TGIFImage::WriteData(TStream& stream) { WriteGifStream(stream, true); }

std::vector<std::uint8_t> TGIFImage::SaveToBytes() const {
  TMemoryStream stream;
  // Saving encodes the frames once and keeps their data for later saves.
  const_cast<TGIFImage*>(this)->SaveToStream(stream);
  return stream.Bytes();
}

void TGIFImage::LoadFromStream(TStream& stream) { ReadGifStream(stream.Size() - stream.Position(), stream, true); }

void TGIFImage::ReadData(TStream& stream) {
  std::int32_t size = 0;
  // A stream too short to hold the size raises the read error before the value is used.
  if (stream.Read(&size, sizeof size) != sizeof size) RaiseGifError(kGifReadError);
  ReadGifStream(size, stream, true);
}

void TGIFImage::LoadFromBytes(const std::uint8_t* data, std::size_t size) { ReadGifBytes(data, size, true); }

}  // namespace plotvane
