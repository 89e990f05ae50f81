// TGIFFrame: one image of a GIF picture; its assignment, its bitmap decoded
// from the encoded data, and drawing.

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/base/color_text.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/device_context.h"
#include "server/picture/gif/gif_image.h"
#include "server/picture/gif/gif_lzw.h"

namespace plotvane {

namespace {

// The frame's pixels as palette indices, top row first. Refuses a size
// beyond the bitmap limits before allocating.
std::vector<std::uint8_t> DecodeFrameIndices(TGIFFrame& frame, int dibBits) {
  const TGIFItem& item = frame.Item();
  const std::int64_t width = item.Width;
  const std::int64_t height = item.Height;
  // The side limits are tested before the area, so width * height is only formed from two bounded
  // values and cannot overflow 64 bits. An owner's MaxFramePixels can tighten the limit further; a
  // frame without an owner has just the fixed ones.
  if (width < 0 || height < 0 || width > TGIFImage::MaxDimension || height > TGIFImage::MaxDimension ||
      width * height > TGIFImage::MaxPixels ||
      (frame.Owner() && width * height > frame.Owner()->MaxFramePixels)) {
    RaiseGifError(kGifTooLarge);
  }
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width * height), 0);
  // A frame with a size but no data stream comes back as all zeros, so every pixel takes colour 0.
  // A zero width or height gives an empty vector, which callers must expect.
  if (indices.empty() || !item.ImageData) return indices;
  const TMemoryStream& data = *item.ImageData;
  const bool damaged = ExpandLzw(data.Memory(), static_cast<std::size_t>(data.Size()), item.Width, item.Height,
                                 frame.Interlaced, dibBits, TGIFImage::AcceptDamagedGif, indices.data());
  // Damage does not discard the picture: the frame and its owner are marked and the indices are
  // still returned.
  if (damaged) {
    frame.Corrupted = true;
    if (frame.Owner()) frame.Owner()->Corrupted = true;
  }
  return indices;
}

bool HasEncodedData(const TGIFItem& item) { return item.ImageData && item.ImageData->Size() > 0; }

// Stretches source into rect leaving out the pixels of one colour: the
// covered block of the target is read, the kept pixels are put into it
// (nearest pixel), and the block goes back through the device's clip.
void StretchTransparent(TCanvas& canvas, const TRect& rect, const TBitmap& source, TColor transparent) {
  // The subtraction is done in 64 bits because the edges of a rectangle far off the canvas could
  // overflow an int.
  const std::int64_t destWidth = std::int64_t{rect.Right} - rect.Left;
  const std::int64_t destHeight = std::int64_t{rect.Bottom} - rect.Top;
  if (destWidth <= 0 || destHeight <= 0 || source.Empty()) return;
  platform::gdi::DeviceContext& dc = canvas.Handle();
  const TBitmap& target = dc.Target();
  const TRect clip = dc.GetClipBox();
  // The block is limited to the part of rect that lies inside both the clip box and the target
  // bitmap, so the copy and the loops below touch only pixels that exist.
  const int left = std::max({rect.Left, clip.Left, 0});
  const int top = std::max({rect.Top, clip.Top, 0});
  const int right = std::min({rect.Right, clip.Right, target.Width()});
  const int bottom = std::min({rect.Bottom, clip.Bottom, target.Height()});
  if (left >= right || top >= bottom) return;
  TBitmap block(right - left, bottom - top);
  // The block starts as the target's present pixels. Those skipped in the loop therefore go back
  // unchanged, which is what makes the key colour look transparent.
  TBitmap::CopyBlock(block, 0, 0, target, TRect{left, top, right, bottom});
  // A colour value holds red in its lowest byte and blue in bits 16-23: 0x0000FF is pure red and
  // gives keyR 255, keyG 0 and keyB 0.
  const auto keyB = static_cast<std::uint8_t>((transparent >> 16) & 0xFF);
  const auto keyG = static_cast<std::uint8_t>((transparent >> 8) & 0xFF);
  const auto keyR = static_cast<std::uint8_t>(transparent & 0xFF);
  for (int y = top; y < bottom; ++y) {
    // Offsets count from rect.Top, not from the clipped top, so clipping cuts the picture without
    // shifting it. With 10 source rows stretched over 20, offset 5 reads row 5 * 10 / 20 = 2. The
    // offset stays below destHeight, so sy stays below the source height.
    const auto sy = static_cast<int>((std::int64_t{y} - rect.Top) * source.Height() / destHeight);
    const TBitmapPixel* src = source.ScanLine(sy);
    TBitmapPixel* dst = block.ScanLine(y - top);
    for (int x = left; x < right; ++x) {
      const TBitmapPixel& px = src[(std::int64_t{x} - rect.Left) * source.Width() / destWidth];
      if (px.B == keyB && px.G == keyG && px.R == keyR) continue;
      dst[x - left] = px;
    }
  }
  dc.BitBlt(left, top, right - left, bottom - top, block, 0, 0);
}

}  // namespace

// The reset creates the first item, and item_ is never null from then on; Item() dereferences it
// without a test.
TGIFFrame::TGIFFrame(TGIFImage* owner) : owner_(owner) { ResetFrameData(); }

TGIFFrame::~TGIFFrame() = default;

void TGIFFrame::ResetFrameData() {
  // A new item is made instead of clearing the old one, because other frames may share it. bitmap_
  // and extensions_ are not touched here, so a caller that changes the picture must replace or
  // drop bitmap_ itself.
  item_ = std::make_shared<TGIFItem>();
  Grayscale = false;
  Corrupted = false;
  TransparentColor = clNone;
  Left = 0;
  Top = 0;
  Interlaced = false;
  LocalColorTable = false;
  Delay = 0;
  DisposalMethod = 0;
}

void TGIFFrame::Assign(const TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    ResetFrameData();
    bitmap_.reset();
  } else if (auto* frame = dynamic_cast<const TGIFFrame*>(Source)) {
    item_ = frame->item_;
    // A frame from another image may rely on that image's global colours, which this owner need
    // not have, so its table is marked to be written locally. Within one image the flag is kept.
    LocalColorTable = frame->owner_ == owner_ ? frame->LocalColorTable : true;
    Left = frame->Left;
    Top = frame->Top;
    Interlaced = frame->Interlaced;
    // The bitmap is copied, unlike the item. A source that has not been decoded yet passes on no
    // bitmap, and this frame decodes the shared data when first asked.
    bitmap_ = frame->bitmap_ ? std::make_unique<TBitmap>(*frame->bitmap_) : nullptr;
    TransparentColor = frame->TransparentColor;
    Delay = frame->Delay;
    DisposalMethod = frame->DisposalMethod;
    Grayscale = frame->Grayscale;
    Corrupted = frame->Corrupted;
    // Of the source's extensions only the comment is carried over; delay, disposal and transparent
    // colour have already come across as fields.
    const TExtension* comment = FindExtensionOfType(&frame->extensions_, etComment);
    if (comment && comment->Data && !comment->Data->Empty()) SetFrameComment(*comment->Data);
  } else if (auto* image = dynamic_cast<const TGIFImage*>(Source)) {
    if (image->frames_.empty()) {
      Assign(nullptr);
      return;
    }
    // An index out of range, such as the -1 of a freshly reset image, falls back to frame 0.
    const int index = image->FrameIndex >= 0 && image->FrameIndex < image->FrameCount() ? image->FrameIndex : 0;
    Assign(image->frames_[static_cast<std::size_t>(index)].get());
    return;
  } else if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
    if (graphic->Empty()) {
      Assign(nullptr);
      return;
    }
    AssignGraphic(*graphic);
  } else {
    TPersistent::Assign(*Source);
  }
  // The frame's size or offset may have changed, so the owner's screen size is recomputed. The
  // branches that return early have already done this through their nested Assign.
  if (owner_) owner_->RecalcScreenSize();
}

void TGIFFrame::AssignGraphic(const TGraphic& graphic) {
  ResetFrameData();
  bitmap_ = std::make_unique<TBitmap>();
  try {
    bitmap_->Assign(graphic);
  } catch (const std::exception&) {
    // A graphic the bitmap cannot take is drawn onto it instead.
    bitmap_ = std::make_unique<TBitmap>(graphic.Width(), graphic.Height());
    // The whole bitmap is filled first so that places the graphic leaves undrawn hold a known
    // colour. The brush gets the same colour because TakeTransparency reads the transparent colour
    // from it.
    bitmap_->Fill(clFuchsia);
    bitmap_->Canvas().Brush().SetColor(clFuchsia);
    graphic.Draw(bitmap_->Canvas(), TRect{0, 0, graphic.Width(), graphic.Height()});
  }
  TakeTransparency(graphic);
}

void TGIFFrame::TakeBitmap(std::unique_ptr<TBitmap> bitmap) {
  if (!bitmap || bitmap->Empty()) {
    Assign(nullptr);
    return;
  }
  ResetFrameData();
  bitmap_ = std::move(bitmap);
  // Ownership has moved by now, so the colour is read through bitmap_; the parameter is null. This
  // must also follow the reset, which sets TransparentColor back to clNone.
  TakeTransparency(*bitmap_);
  if (owner_) owner_->RecalcScreenSize();
}

void TGIFFrame::TakeTransparency(const TGraphic& graphic) {
  // For an opaque graphic nothing is set, and TransparentColor keeps the clNone that both callers'
  // reset gave it.
  if (graphic.Transparent()) {
    if (auto* source = dynamic_cast<const TBitmap*>(&graphic)) {
      // A bitmap's automatic transparent colour: its bottom-left pixel.
      TransparentColor = source->Pixel(0, source->Height() - 1);
    } else {
      TransparentColor = ColorToRGB(bitmap_->Canvas().Brush().Color());
    }
  }
}

void TGIFFrame::AssignTo(TPersistent& dest) const {
  if (auto* frame = dynamic_cast<TGIFFrame*>(&dest)) {
    frame->Assign(this);
    return;
  }
  if (auto* image = dynamic_cast<TGIFImage*>(&dest)) {
    image->Assign(this);
    return;
  }
  auto* graphic = dynamic_cast<TGraphic*>(&dest);
  if (!graphic) throw EConvertError("Cannot assign a TGIFFrame");
  graphic->Assign(FrameBitmap());
  // The flag is set after the assignment so that it applies to the new content. Only a TBitmap
  // destination gets it.
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic); bitmap && TransparentColor != clNone) {
    bitmap->SetTransparent(true);
  }
}

const TBitmap& TGIFFrame::FrameBitmap() const {
  // A decoded bitmap is kept in the mutable bitmap_ and reused. The returned reference lasts until
  // the frame's bitmap is replaced, for instance by Assign, TakeBitmap or SetBitmap.
  if (bitmap_ && !bitmap_->Empty()) return *bitmap_;
  auto bitmap = std::make_unique<TBitmap>();
  if (HasEncodedData(*item_)) {
    // Decoding may have to set Corrupted on the frame and its owner, hence the cast in a const
    // method.
    auto& self = const_cast<TGIFFrame&>(*this);
    const int dibBits = FrameDibBits(item_->BitsPerPixel);
    const std::vector<std::uint8_t> indices = DecodeFrameIndices(self, dibBits);
    if (!indices.empty()) {
      TRGBQuad quads[256];
      GifColorTableToQuads(item_->ColorTable, quads);
      bitmap = std::make_unique<TBitmap>(item_->Width, item_->Height);
      const std::uint8_t* index = indices.data();
      for (int y = 0; y < item_->Height; ++y) {
        TBitmapPixel* row = bitmap->ScanLine(y);
        for (int x = 0; x < item_->Width; ++x, ++index) {
          // Every byte value is a valid index into the 256 quads; an index beyond the frame's own
          // colours shows as the grey filler.
          const TRGBQuad& q = quads[*index];
          row[x] = TBitmapPixel{q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
        }
      }
    }
  }
  bitmap_ = std::move(bitmap);
  return *bitmap_;
}

// The size without decoding: the bitmap's, else the encoded frame's.
int TGIFFrame::FrameWidth() const {
  if (bitmap_ && !bitmap_->Empty()) return bitmap_->Width();
  return HasEncodedData(*item_) ? item_->Width : 0;
}

int TGIFFrame::FrameHeight() const {
  if (bitmap_ && !bitmap_->Empty()) return bitmap_->Height();
  return HasEncodedData(*item_) ? item_->Height : 0;
}

void TGIFFrame::DrawFrame(TCanvas& canvas, const TRect& rect, bool transparent) const {
  const TBitmap& bitmap = FrameBitmap();
  if (bitmap.Empty()) return;
  if (transparent && TransparentColor != clNone) {
    // ColorToRGB turns the stored colour into plain red, green and blue values, since
    // StretchTransparent compares bytes.
    StretchTransparent(canvas, rect, bitmap, ColorToRGB(TransparentColor));
  } else {
    canvas.StretchDraw(rect, bitmap);
  }
}

TStringList& TGIFFrame::FrameComment() {
  TExtension* comment = FindExtensionOfType(&extensions_, etComment);
  if (!comment) {
    // Asking for the comment is enough to add an empty comment extension to the frame, so code
    // that only wants to know whether there is one should search extensions_, as Assign does.
    extensions_.push_back(std::make_unique<TExtension>(etComment));
    comment = extensions_.back().get();
  }
  if (!comment->Data) comment->Data = std::make_unique<TStringList>();
  return *comment->Data;
}

void TGIFFrame::SetFrameComment(const TStringList& lines) {
  TStringList& comment = FrameComment();
  // The caller may pass the very list that FrameComment returned; it is then already in place.
  if (&comment != &lines) comment.Assign(lines);
}

int FrameDibBits(int bitsPerPixel) {
  if (bitsPerPixel == 1) return 1;
  // Bitmaps of this family have no 2- or 3-bit form, so those depths are widened to 4. Zero,
  // negative counts and counts above 8 raise an error.
  if (bitsPerPixel >= 2 && bitsPerPixel <= 4) return 4;
  if (bitsPerPixel >= 5 && bitsPerPixel <= 8) return 8;
  RaiseGifError(kGifWrongColorCount);
}

void GifColorTableToQuads(const TGifColorTable& table, TRGBQuad* quads) {
  for (int i = 0; i < 256; ++i) quads[i] = TRGBQuad{128, 128, 128, 0};
  // The count is clamped so that a bad value cannot run past either array. The caller must supply
  // room for 256 quads whatever the count is.
  const int count = std::clamp(table.Count, 0, 256);
  for (int i = 0; i < count; ++i) {
    quads[i] = TRGBQuad{table.Colors[i].Blue, table.Colors[i].Green, table.Colors[i].Red, 0};
  }
}

void DecodeFrameToDib(TGIFFrame& frame, TMemoryStream& stream) {
  const TGIFItem& item = frame.Item();
  const int bits = FrameDibBits(item.BitsPerPixel);
  // Decoding comes before the size arithmetic because it refuses negative and oversized
  // dimensions.
  const std::vector<std::uint8_t> indices = DecodeFrameIndices(frame, bits);
  // Rows are padded to 32 bits: 5 pixels at 4 bits are 20 bits and take 4 bytes.
  const std::size_t rowBytes = ScanLineBytes(item.Width, bits, 32);
  const std::size_t imageSize = rowBytes * static_cast<std::size_t>(item.Height);
  const std::size_t colors = std::size_t{1} << bits;
  // The pixels follow both headers and the full colour table. At 4 bits the table has 16 entries
  // of 4 bytes, 64 in all.
  const std::size_t offset = kDibFileHeaderSize + kDibInfoHeaderSize + 4 * colors;
  std::vector<std::uint8_t> block(offset + imageSize, 0);
  WriteDibFileHeader(block.data(), static_cast<std::uint32_t>(block.size()), static_cast<std::uint32_t>(offset));
  TBitmapInfoHeader header;
  header.biSize = kDibInfoHeaderSize;
  header.biWidth = item.Width;
  header.biHeight = item.Height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<std::uint16_t>(bits);
  header.biSizeImage = static_cast<std::uint32_t>(imageSize);
  std::memcpy(block.data() + kDibFileHeaderSize, &header, sizeof header);
  TRGBQuad quads[256];
  GifColorTableToQuads(item.ColorTable, quads);
  std::memcpy(block.data() + kDibFileHeaderSize + kDibInfoHeaderSize, quads, 4 * colors);
  const std::uint8_t* index = indices.data();
  for (int r = 0; r < item.Height; ++r) {
    // A positive biHeight means the bottom row is stored first, so in a frame 3 rows high the top
    // row goes to slot 2.
    std::uint8_t* row = block.data() + offset + static_cast<std::size_t>(item.Height - 1 - r) * rowBytes;
    for (int x = 0; x < item.Width; ++x, ++index) {
      if (bits == 8) {
        row[x] = *index;
      } else if (bits == 4) {
        // The left pixel of a pair takes the high half: x = 5 goes to the low half of byte 2.
        // Combining with |= relies on the block having been filled with zeros.
        row[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? *index : *index << 4);
      } else {
        // The leftmost pixel is the highest bit: x = 10 goes to byte 1, shifted left by 5.
        row[x >> 3] |= static_cast<std::uint8_t>((*index & 1) << (7 - (x & 7)));
      }
    }
  }
  // The stream is changed only once the image is complete, so a failed decode leaves its old
  // content. It is rewound so that a reader starts at the file header.
  stream.Clear();
  stream.WriteBuffer(block.data(), block.size());
  stream.SetPosition(0);
}

}  // namespace plotvane
