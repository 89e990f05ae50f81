// Reading GIF files into the picture model. The bytes come from outside:
// every read is bounded by the data, every size comes from the data only as
// far as the data go, and a structure cut short fails with "Stream read
// error" while damaged frame data only marks the frame corrupted.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/gdi/picture_bytes.h"
#include "server/picture/gif/gif_image.h"

namespace plotvane {

namespace {

// At most this many extensions are kept ahead of one image; further ones
// are read and dropped, so that a file of nothing but extensions cannot
// grow memory beyond its own size by much.
constexpr std::size_t kMaxKeptExtensions = 1024;
// Repeat counts above this are taken as this.
constexpr int kMaxRepeatCount = 30000;
constexpr int kNoByte = -1;

bool MatchesIgnoringCase(const std::uint8_t* p, std::size_t n, const char* text) {
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(p[i]) != std::tolower(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Header: "GIF" and the version, case ignored. As many bytes as are there
// (up to 6) must fit it.
bool StartsLikeGif(const std::uint8_t* bytes, std::size_t size) {
  if (!MatchesIgnoringCase(bytes, std::min<std::size_t>(size, 3), "GIF")) return false;
  if (size < 6) return true;
  return MatchesIgnoringCase(bytes + 3, 3, "87a") || MatchesIgnoringCase(bytes + 3, 3, "89a");
}

// 1 for "87a", 2 for "89a", 0 for another version.
std::uint8_t HeaderVersion(const std::uint8_t* header) {
  if (MatchesIgnoringCase(header + 3, 3, "87a")) return 1;
  if (MatchesIgnoringCase(header + 3, 3, "89a")) return 2;
  return 0;
}

}  // namespace

// The bytes of a GIF in order (all in memory, or a file read through a
// window as the reader goes); a structure cut short is "Stream read error".
class GifByteReader : public TPictureBytes {
 public:
  using TPictureBytes::TPictureBytes;
  // Exactly n bytes (at most MaxTake), valid until the next call.
  const std::uint8_t* Take(std::size_t n) {
    const std::uint8_t* p = TPictureBytes::Take(n);
    if (!p) RaiseGifError(kGifReadError);
    return p;
  }
};

namespace {

inline std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void ReadColorTable(GifByteReader& reader, TGifColorTable& table, int count) {
  const std::uint8_t* p = reader.Take(static_cast<std::size_t>(count) * 3);
  table = TGifColorTable{};
  table.Count = count;
  for (int i = 0; i < count; ++i) table.Colors[i] = TGifRGB{p[3 * i], p[3 * i + 1], p[3 * i + 2]};
}

// Data sub-blocks up to a 0 length or the end of the data, one string each.
std::unique_ptr<TStringList> ReadSubBlocks(GifByteReader& reader) {
  auto lines = std::make_unique<TStringList>();
  for (;;) {
    const int length = reader.Byte();
    if (length <= 0) break;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(length), reader.Remaining()));
    const std::uint8_t* p = reader.Take(n);
    lines->Add(std::string(reinterpret_cast<const char*>(p), n));
    if (n < static_cast<std::size_t>(length)) break;
  }
  return lines;
}

void SkipSubBlocks(GifByteReader& reader) {
  for (;;) {
    const int length = reader.Byte();
    if (length <= 0) return;
    reader.Skip(static_cast<std::size_t>(length));
  }
}

// The first sub-block of an extension as its header, by its own length:
// kept whole when it has the expected length, else the extension is not
// kept (null). The rest of the extension is left to the caller.
bool ReadHeaderBlock(GifByteReader& reader, TExtension& ext, std::size_t expected) {
  const int length = reader.Byte();
  if (length == kNoByte) return false;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), reader.Remaining());
  const std::uint8_t* p = reader.Take(n);
  if (static_cast<std::size_t>(length) != expected || n != expected) return false;
  ext.Header[0] = static_cast<std::uint8_t>(length);
  std::memcpy(ext.Header.data() + 1, p, n);
  return true;
}

// One extension after its introducer; null when it is not kept (a
// malformed graphic control block) or the data end.
std::unique_ptr<TExtension> ReadOneExtension(GifByteReader& reader) {
  const int label = reader.Byte();
  if (label == kNoByte) return nullptr;
  switch (label) {
    case 0xF9: {
      auto ext = std::make_unique<TExtension>(etGraphicControl);
      const bool whole = ReadHeaderBlock(reader, *ext, 4);
      SkipSubBlocks(reader);  // the terminator, and anything a writer put behind it
      return whole ? std::move(ext) : nullptr;
    }
    case 0xFE: {
      auto ext = std::make_unique<TExtension>(etComment);
      ext->Data = ReadSubBlocks(reader);
      return ext;
    }
    case 0x01:
    case 0xFF: {
      auto ext = std::make_unique<TExtension>(label == 0x01 ? etPlainText : etApplication);
      const bool whole = ReadHeaderBlock(reader, *ext, label == 0x01 ? 12 : 11);
      if (!whole) ext->Header = {};
      ext->Data = ReadSubBlocks(reader);
      return ext;
    }
    default: {
      char message[64];
      std::snprintf(message, sizeof message, "Unrecognized extension block: %.2x", static_cast<unsigned>(label));
      RaiseGifError(message);
    }
  }
}

bool IsRepeatBlock(const TExtension& ext) {
  if (ext.ExtensionType != etApplication || !ext.Data || ext.Data->Empty()) return false;
  if (ext.Header[0] != 11) return false;
  const char* id = reinterpret_cast<const char*>(ext.Header.data() + 1);
  if (std::memcmp(id, "NETSCAPE2.0", 11) != 0 && std::memcmp(id, "ANIMEXTS1.0", 11) != 0) return false;
  const std::string& first = ext.Data->Strings(0);
  return first.size() >= 3 && static_cast<std::uint8_t>(first[0]) == 1;
}

int NextIntroducer(GifByteReader& reader) {
  const int b = reader.Byte();
  return b == kNoByte ? ';' : b;
}

}  // namespace

void TGIFImage::ReadGifStream(std::int64_t size, TStream& stream, bool decodeFirstFrame) {
  ResetImage();
  if (size < 0 || size > stream.Size() - stream.Position()) RaiseGifError(kGifReadError);
  if (size > MaxMemoryStreamSize) RaiseGifError(kGifTooLarge);
  if (size == 0) return;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t n = stream.Read(bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  if (got != bytes.size()) RaiseGifError(kGifReadError);
  ReadGifBytes(bytes.data(), bytes.size(), decodeFirstFrame);
}

std::uint64_t TGIFImage::UsableFileBytes(const std::uint8_t* head, std::size_t size) const {
  return size > 0 && StartsLikeGif(head, size) ? MaxFileBytes : 0;
}

void TGIFImage::ReadGifBytes(const std::uint8_t* bytes, std::size_t size, bool decodeFirstFrame) {
  GifByteReader reader(bytes, size);
  ReadGif(reader, decodeFirstFrame);
}

void TGIFImage::LoadFromFileReader(TGraphicFileReader& file, std::uint64_t) {
  GifByteReader reader(file);
  ReadGif(reader, true);
}

void TGIFImage::ReadGif(GifByteReader& reader, bool decodeFirstFrame) {
  ResetImage();
  if (reader.AtEnd()) return;

  Version = 0;
  {
    // As many bytes as are there, up to 6, must begin like a GIF.
    const std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(6, reader.Remaining()));
    const std::uint8_t* head = reader.Take(headSize);
    if (!StartsLikeGif(head, headSize)) RaiseGifError(kGifUnknownVersion);
    if (headSize < 6) RaiseGifError(kGifReadError);
    Version = HeaderVersion(head);
  }
  if (Version == 0) RaiseGifError(kGifUnknownVersion);

  // Logical screen descriptor.
  const std::uint8_t* screen = reader.Take(7);
  ScreenWidth = Word(screen);
  ScreenHeight = Word(screen + 2);
  const std::uint8_t packed = screen[4];
  data_->AspectRatio = screen[6];
  data_->BitsPerPixel = static_cast<std::uint8_t>((packed & 7) + 1);
  data_->ColorResBits = static_cast<std::uint8_t>(((packed >> 4) & 7) + 1);
  if (packed & 0x80) {
    ReadColorTable(reader, data_->ColorMap, 1 << data_->BitsPerPixel);
    const int background = screen[5];
    if (background < data_->ColorMap.Count) BackgroundColor = GifEntryColor(data_->ColorMap.Colors[background]);
  }

  // Blocks: the first non-zero byte starts them.
  int introducer = 0;
  for (int b = reader.Byte(); b != kNoByte; b = reader.Byte()) {
    if (b != 0) {
      introducer = b;
      break;
    }
  }
  while (introducer != 0 && introducer != ';' && !reader.AtEnd()) {
    // Extensions ahead of the next block.
    TExtensionList extensions;
    while (introducer == '!') {
      std::unique_ptr<TExtension> ext = ReadOneExtension(reader);
      if (ext) {
        switch (ext->ExtensionType) {
          case etPlainText:
            extensions.clear();
            break;
          case etApplication:
            if (IsRepeatBlock(*ext)) {
              const std::string& block = ext->Data->Strings(0);
              const int count = static_cast<std::uint8_t>(block[1]) | (static_cast<std::uint8_t>(block[2]) << 8);
              Looping = true;
              RepeatCount = static_cast<std::uint16_t>(std::min(count, kMaxRepeatCount));
            }
            break;
          default:
            if (extensions.size() < kMaxKeptExtensions) extensions.push_back(std::move(ext));
            break;
        }
      }
      introducer = NextIntroducer(reader);
    }

    if (introducer == ',') {
      if (frames_.size() >= static_cast<std::size_t>(MaxFrames)) RaiseGifError(kGifTooManyFrames);
      auto frame = std::make_unique<TGIFFrame>(this);
      TGIFItem& item = frame->Item();
      if (data_->ColorMap.Count > 0) item.BitsPerPixel = static_cast<std::uint8_t>(BitsForColorCount(data_->ColorMap.Count));
      frame->Extensions() = std::move(extensions);
      try {
        // Image descriptor and local colour table.
        item.ImageData = std::make_unique<TMemoryStream>();
        const std::uint8_t* d = reader.Take(9);
        const std::uint16_t left = Word(d), top = Word(d + 2);
        std::int32_t width = Word(d + 4), height = Word(d + 6);
        const std::uint8_t framePacked = d[8];
        frame->Interlaced = (framePacked & 0x40) != 0;
        const bool local = (framePacked & 0x80) != 0;
        if (local) {
          item.BitsPerPixel = static_cast<std::uint8_t>((framePacked & 7) + 1);
          ReadColorTable(reader, item.ColorTable, 1 << item.BitsPerPixel);
        } else {
          item.ColorTable = TGifColorTable{};
        }
        // The code size byte and every sub-block with its terminator, as
        // far as the data go.
        // Copied as they are read, so that a file need not be in memory.
        bool cut = false;
        TMemoryStream& imageData = *item.ImageData;
        auto keep = [&imageData](int byte) {
          const std::uint8_t b = static_cast<std::uint8_t>(byte);
          imageData.WriteBuffer(&b, 1);
        };
        if (const int codeSize = reader.Byte(); codeSize == kNoByte) {
          cut = true;
        } else {
          keep(codeSize);
          for (;;) {
            const int length = reader.Byte();
            if (length == kNoByte) {
              cut = true;
              break;
            }
            keep(length);
            if (length == 0) break;
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(length), reader.Remaining()));
            imageData.WriteBuffer(reader.Take(n), n);
            if (n < static_cast<std::size_t>(length)) {
              cut = true;
              break;
            }
          }
        }
        if (cut) {
          if (!AcceptDamagedGif) RaiseGifError(kGifReadError);
          frame->Corrupted = true;
          Corrupted = true;
        }

        if (width == 0) width = ScreenWidth;
        if (height == 0) height = ScreenHeight;
        frame->Left = left;
        frame->Top = top;
        item.Width = width;
        item.Height = height;
        item.PackedFields = framePacked;
        if (!local) item.ColorTable = data_->ColorMap;

        // Graphic control blocks in order; the delay field is 16 bits of
        // milliseconds, so longer delays are held at its largest value.
        std::uint32_t delay = 0;
        for (const auto& ext : frame->Extensions()) {
          if (ext->ExtensionType != etGraphicControl) continue;
          const std::uint8_t gcPacked = ext->Packed();
          if (gcPacked & 1) {
            if (ext->TransparentIndex() < item.ColorTable.Count) {
              frame->TransparentColor = GifEntryColor(item.ColorTable.Colors[ext->TransparentIndex()]);
            }
          } else {
            frame->TransparentColor = clNone;
          }
          delay = std::max(std::uint32_t{ext->Delay()} * 10, delay);
          frame->DisposalMethod = static_cast<std::uint8_t>((gcPacked >> 2) & 7);
        }
        frame->Delay = static_cast<std::uint16_t>(std::min<std::uint32_t>(delay, 0xFFFF));
      } catch (...) {
        item.ImageData.reset();
        throw;
      }
      frames_.push_back(std::move(frame));
      introducer = NextIntroducer(reader);
      if (introducer != '!' && introducer != ',' && introducer != ';') introducer = 0;
    } else if (data_->Comment.Empty() && !extensions.empty()) {
      bool firstBlock = true;
      for (const auto& ext : extensions) {
        if (ext->ExtensionType != etComment || !ext->Data) continue;
        if (!firstBlock) data_->Comment.Add("\r\n\r\n");
        data_->Comment.AddStrings(*ext->Data);
        firstBlock = false;
      }
    } else if (introducer != 0 && introducer != ';') {
      RaiseGifError(kGifReadError);
    }
  }

  if (!frames_.empty()) {
    FrameIndex = 0;
    if (decodeFirstFrame) {
      try {
        frames_.front()->FrameBitmap();
      } catch (...) {
        frames_.erase(frames_.begin());
        if (frames_.empty()) FrameIndex = -1;
        throw;
      }
    }
  }
  Changed();
}

}  // namespace plotvane
