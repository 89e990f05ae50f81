// Writing GIF pictures: encoding frames from bitmaps, their extensions, and
// the file layout byte by byte.

#include <algorithm>
#include <cstring>

#include "server/picture/palette/color_reduction.h"
#include "server/picture/gif/gif_image.h"
#include "server/picture/gif/gif_lzw.h"

namespace plotvane {

namespace {

constexpr std::int64_t kMaxGifSide = 65535;

void PutByte(TStream& out, std::uint8_t value) { out.WriteBuffer(&value, 1); }

void PutWord(TStream& out, std::uint16_t value) {
  // GIF words are stored low byte first whatever the machine's own order: 320 (0x0140) goes out as
  // 40 01.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
  out.WriteBuffer(bytes, 2);
}

void WriteColorTable(TStream& out, const TGifColorTable& table, int entries) {
  std::uint8_t bytes[256 * 3];
  for (int i = 0; i < entries; ++i) {
    bytes[3 * i] = table.Colors[i].Red;
    bytes[3 * i + 1] = table.Colors[i].Green;
    bytes[3 * i + 2] = table.Colors[i].Blue;
  }
  out.WriteBuffer(bytes, static_cast<std::size_t>(entries) * 3);
}

void WriteDataSubBlocks(TStream& out, const TStringList* lines) {
  // Each line becomes one sub-block: a length byte, then at most 255 bytes. An empty line is
  // skipped because a zero length byte would end the chain early. A null list still gets the
  // closing zero.
  if (lines) {
    for (const std::string& line : *lines) {
      if (line.empty()) continue;
      const std::size_t n = std::min<std::size_t>(line.size(), 255);
      PutByte(out, static_cast<std::uint8_t>(n));
      out.WriteBuffer(line.data(), n);
    }
  }
  PutByte(out, 0);
}

void WriteExtensions(TStream& out, const TExtensionList& list) {
  for (const auto& ext : list) {
    if (!ext) continue;
    PutByte(out, 0x21);
    PutByte(out, GifExtensionLabel(ext->ExtensionType));
    out.WriteBuffer(ext->Header.data(), ext->HeaderSize());
    // A graphic control block gets no sub-blocks and no separate terminator here, so its closing
    // zero has to be among the header bytes.
    if (ext->ExtensionType != etGraphicControl) WriteDataSubBlocks(out, ext->Data.get());
  }
}

// A frame's place must fit the 16-bit fields of the file.
void CheckWritableSize(const TGIFFrame& frame) {
  const TGIFItem& item = frame.Item();
  // Right and bottom edges are checked as well as the fields: Left 65000 with a width of 1000
  // reaches 66000 and raises. The later casts to 16 bits rely on this check.
  const std::int64_t values[] = {frame.Left, frame.Top, item.Width, item.Height,
                                 std::int64_t{frame.Left} + frame.FrameWidth(),
                                 std::int64_t{frame.Top} + frame.FrameHeight()};
  for (const std::int64_t v : values) {
    if (v < 0 || v > kMaxGifSide) RaiseGifError(kGifTooLargeToWrite);
  }
}

}  // namespace

// Encodes a complete BMP file image of 1, 4 or 8 bits per pixel into the frame, then updates the
// owner's global table and screen size. The header checks all come before the frame is touched.
void EncodeFrameDib(TGIFFrame& frame, const TMemoryStream& bmpImage) {
  const std::uint8_t* bytes = bmpImage.Memory();
  const auto size = static_cast<std::uint64_t>(bmpImage.Size());
  if (size < kDibFileHeaderSize + kDibInfoHeaderSize) RaiseGifError(kGifEncodingError);
  TBitmapInfoHeader header;
  std::memcpy(&header, bytes + kDibFileHeaderSize, sizeof header);
  std::uint32_t pixelOffset = 0;
  std::memcpy(&pixelOffset, bytes + 10, 4);

  int tableSize = 0;
  switch (header.biBitCount) {
    case 1: tableSize = 2; break;
    case 4: tableSize = 16; break;
    case 8: tableSize = 256; break;
    default: RaiseGifError(kGifEncodingError);
  }
  if (header.biWidth > kMaxGifSide || header.biHeight > kMaxGifSide) RaiseGifError(kGifTooLargeToWrite);
  // Rows are bottom-up; an image without pixels has nothing to encode.
  if (header.biWidth <= 0 || header.biHeight <= 0 || header.biCompression != 0) RaiseGifError(kGifEncodingError);
  const std::size_t rowBytes = ScanLineBytes(header.biWidth, header.biBitCount, 32);
  // The sums are 64-bit so that a huge pixelOffset cannot wrap past the size check. For 10 x 3
  // pixels at 8 bits, rows take 12 bytes, and with pixels at offset 1078 the stream must hold
  // 1114.
  const std::uint64_t paletteEnd = kDibFileHeaderSize + kDibInfoHeaderSize + 4ull * tableSize;
  const std::uint64_t pixelsEnd = std::uint64_t{pixelOffset} + std::uint64_t{rowBytes} * std::uint64_t(header.biHeight);
  if (paletteEnd > size || pixelsEnd > size) RaiseGifError(kGifEncodingError);
  const auto* palette = reinterpret_cast<const TRGBQuad*>(bytes + kDibFileHeaderSize + kDibInfoHeaderSize);

  frame.Interlaced = false;
  TGIFItem& item = frame.Item();
  FillGifColorTable(item.ColorTable, palette, tableSize);
  // The compressed data grows in memory from the process's buffer pool.
  item.ImageData = std::make_unique<TMemoryStream>();
  CompressLzw(*item.ImageData, header.biWidth, header.biHeight, header.biBitCount, frame.Interlaced,
              bytes + pixelOffset, rowBytes);
  item.BitsPerPixel = static_cast<std::uint8_t>(BitsForTableSize(item.ColorTable.Count));

  item.Width = header.biWidth;
  item.Height = header.biHeight;
  if (TGIFImage* image = frame.Owner()) {
    TGIFData& data = image->Data();
    // A frame encoded while the image has no global table supplies it and uses it; frames encoded
    // after that carry local tables.
    if (data.ColorMap.Count == 0) {
      data.ColorMap = item.ColorTable;
      data.BitsPerPixel = item.BitsPerPixel;
      frame.LocalColorTable = false;
    } else {
      frame.LocalColorTable = true;
    }
    // The screen only grows here: at 100 wide, a frame 50 wide at Left 80 makes it 130. The cap
    // keeps the value within 16 bits.
    image->ScreenWidth = static_cast<std::uint16_t>(
        std::max<std::int64_t>(image->ScreenWidth, std::min(kMaxGifSide, std::int64_t{item.Width} + frame.Left)));
    image->ScreenHeight = static_cast<std::uint16_t>(
        std::max<std::int64_t>(image->ScreenHeight, std::min(kMaxGifSide, std::int64_t{item.Height} + frame.Top)));
  }
}

void EncodeFrameBitmap(TGIFFrame& frame) {
  const TBitmap* bitmap = frame.Bitmap();
  if (!bitmap || bitmap->Empty()) RaiseGifError(kGifNoData);
  // A palette bitmap is encoded as it is: its own BMP image goes in below.
  const TPixelFormat format = BitmapPixelFormat(*bitmap);
  const bool hasPalette = format == pf1bit || format == pf4bit || format == pf8bit;
  const std::unique_ptr<TMemoryStream> stream =
      hasPalette ? std::make_unique<TMemoryStream>()
                 : ReduceBitmapColors(*bitmap, pf8bit, frame.Grayscale ? rmGrayscale : rmHistogram);
  // Size 0 marks the palette case, where no reduction ran.
  if (stream->Size() == 0) {
    const std::vector<std::uint8_t> own = bitmap->SaveToBytes();
    stream->WriteBuffer(own.data(), own.size());
  }
  EncodeFrameDib(frame, *stream);
}

// Brings the graphic control block into line with the frame's properties, creating one only when
// some property needs it. The colour table must be filled first, as the transparent colour is
// looked up in it.
void UpdateFrameExtensions(TGIFFrame& frame) {
  TExtensionList& list = frame.Extensions();
  TExtension* control = FindExtensionOfType(&list, etGraphicControl);
  if (!control && (frame.Delay > 0 || frame.TransparentColor != clNone || frame.DisposalMethod != 0)) {
    auto ext = std::make_unique<TExtension>(etGraphicControl);
    ext->Header = {};
    ext->Header[0] = 4;
    control = ext.get();
    list.push_back(std::move(ext));
  }
  if (control) {
    // GIF counts delays in hundredths of a second, so 250 becomes 25 and anything below 10 becomes
    // 0.
    control->SetDelay(static_cast<std::uint16_t>(frame.Delay / 10));
    std::uint8_t packed = control->Packed();
    const int index = FindGifColorIndex(frame.Item().ColorTable, frame.TransparentColor);
    if (index >= 0) {
      control->SetTransparentIndex(static_cast<std::uint8_t>(index));
      packed |= 1;
    } else {
      // With the flag cleared, readers ignore whatever index the block still holds.
      packed &= static_cast<std::uint8_t>(~1u);
    }
    // 0xE3 clears bits 2 to 4, which hold the disposal method, and keeps the rest; method 2 with
    // the transparent flag set gives 0x09 when the other bits are 0.
    packed = static_cast<std::uint8_t>((packed & 0xE3) | ((frame.DisposalMethod & 7) << 2));
    control->SetPacked(packed);
  }
  // Runs backwards so that an erase doesn't shift entries still to be visited.
  for (std::size_t i = list.size(); i > 0; --i) {
    const auto& ext = list[i - 1];
    if (ext && ext->ExtensionType == etComment && (!ext->Data || ext->Data->Empty())) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i - 1));
    }
  }
  // Extensions need the 89a signature, so this has to happen before the file header is written.
  if (!list.empty() && frame.Owner()) frame.Owner()->Version = 2;
}

void TGIFImage::EncodeFrames(bool decodeAfter) {
  for (const auto& frame : frames_) {
    TGIFItem& item = frame->Item();
    // Frames that already have compressed data keep it unchanged; only the others are encoded from
    // their bitmaps.
    if (item.ImageData && item.ImageData->Size() > 0) continue;
    item.ImageData.reset();
    EncodeFrameBitmap(*frame);
    if (decodeAfter) {
      // Our bitmaps hold no palette: the frame shows what was encoded.
      frame->SetBitmap(nullptr);
      frame->FrameBitmap();
    }
  }
  for (const auto& frame : frames_) UpdateFrameExtensions(*frame);
}

// Builds the whole file in memory and passes it to target at the end, so an encoding or size error
// leaves target unwritten.
void TGIFImage::WriteGifStream(TStream& target, bool withSize) {
  if (frames_.empty()) RaiseGifError(kGifNoData);
  // Encoding comes first because it can set the global table, the local table flags, the screen
  // size and the Version that the header below depends on.
  EncodeFrames(false);
  for (const auto& frame : frames_) CheckWritableSize(*frame);

  TMemoryStream out;
  TGIFData& data = *data_;
  if (!data.Comment.Empty()) Version = 2;
  const char* version = kGifVersionText[Version == 2 ? 2 : 1];
  out.WriteBuffer("GIF", 3);
  out.WriteBuffer(version, 3);

  RecalcScreenSize();
  PutWord(out, ScreenWidth);
  PutWord(out, ScreenHeight);
  const int globalCount = data.ColorMap.Count;
  std::uint8_t packed = 0;
  std::uint8_t background = 0;
  if (globalCount > 0) {
    const int bits = BitsForColorCount(globalCount);
    // 0x80 announces a global table, bits 4 to 6 hold the colour resolution less one and bits 0 to
    // 2 the table size code; 8 bits for both give 0xF7.
    packed = static_cast<std::uint8_t>(0x80 + (bits - 1) * 16 + ((data.BitsPerPixel - 1) & 7));
    if (BackgroundColor != clNone) background = static_cast<std::uint8_t>(std::max(0, FindGifColorIndex(data.ColorMap, BackgroundColor)));
  }
  PutByte(out, packed);
  PutByte(out, background);
  PutByte(out, data.AspectRatio);
  if (globalCount > 0) WriteColorTable(out, data.ColorMap, globalCount);

  if (Looping && frames_.size() > 1) {
    // An application extension with an 11-byte identifier, then a 3-byte sub-block: 1 and the
    // repeat count, low byte first, so 300 is 2C 01. The last zero ends the chain.
    const std::uint8_t repeat[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                     0x03, 0x01, static_cast<std::uint8_t>(RepeatCount & 0xFF),
                                     static_cast<std::uint8_t>(RepeatCount >> 8), 0x00};
    out.WriteBuffer(repeat, sizeof repeat);
  }

  for (const auto& frame : frames_) {
    WriteExtensions(out, frame->Extensions());
    TGIFItem& item = frame->Item();
    PutByte(out, 0x2C);
    PutWord(out, static_cast<std::uint16_t>(frame->Left));
    PutWord(out, static_cast<std::uint16_t>(frame->Top));
    PutWord(out, static_cast<std::uint16_t>(item.Width));
    PutWord(out, static_cast<std::uint16_t>(item.Height));
    std::uint8_t descriptor = 0;
    if (frame->LocalColorTable) {
      // The bits are worked out again from the count, since the descriptor and the table length
      // written below must agree; 8 bits give 0x87 and 256 entries.
      item.BitsPerPixel = static_cast<std::uint8_t>(BitsForTableSize(item.ColorTable.Count));
      descriptor = static_cast<std::uint8_t>(0x80 + (item.BitsPerPixel - 1));
    }
    if (frame->Interlaced) descriptor |= 0x40;
    PutByte(out, descriptor);
    // The table the descriptor announces, whole (entries beyond the count are 0).
    if (frame->LocalColorTable) WriteColorTable(out, item.ColorTable, 1 << item.BitsPerPixel);
    // Copied as it stands, so ImageData must already include the minimum code size byte, the
    // sub-blocks and their terminator.
    if (item.ImageData) item.ImageData->SaveToStream(out);
  }

  if (!data.Comment.Empty()) {
    PutByte(out, 0x21);
    PutByte(out, 0xFE);
    WriteDataSubBlocks(out, &data.Comment);
  }
  PutByte(out, 0x3B);

  if (withSize) {
    // The length prefix counts the GIF bytes alone, without its own four.
    const auto size = static_cast<std::uint32_t>(out.Size());
    target.WriteBuffer(&size, sizeof size);
  }
  target.WriteBuffer(out.Memory(), static_cast<std::size_t>(out.Size()));
}

}  // namespace plotvane
