#pragma once
// The data a GIF picture is made of: colour tables, the file-level data and
// one frame's encoded data (both shared between pictures assigned from one
// another), and the extension blocks kept with a frame.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/streams.h"
#include "platform/base/string_list.h"
#include "platform/base/types.h"
#include "server/picture/dib/dib_image.h"

namespace plotvane {

struct TGifRGB {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const TGifRGB&, const TGifRGB&) = default;
};

// Count (0..256) and 256 entries; only the first Count are meaningful, the
// rest are zero.
struct TGifColorTable {
  std::int32_t Count = 0;
  std::array<TGifRGB, 256> Colors{};
  friend bool operator==(const TGifColorTable&, const TGifColorTable&) = default;
};

inline TColor GifEntryColor(const TGifRGB& c) {
  return TColor{c.Red} | (TColor{c.Green} << 8) | (TColor{c.Blue} << 16);
}

// Shared parts are held by shared_ptr: the last holder frees them, after
// their FreeHandle step.
class TSharedImage {
 public:
  virtual ~TSharedImage() = default;
  virtual void FreeHandle() {}
};

// The file-level data.
class TGIFData : public TSharedImage {
 public:
  ~TGIFData() override { TGIFData::FreeHandle(); }
  void FreeHandle() override { Comment.Clear(); }

  TStringList Comment;
  std::uint8_t AspectRatio = 0;
  std::uint8_t BitsPerPixel = 0;   // the global table has 2^bits entries
  std::uint8_t ColorResBits = 0;   // as read; the writer derives the field
  TGifColorTable ColorMap;         // the global colour table
};

// One frame's encoded data: the LZW minimum code size byte, the data
// sub-blocks and the 0 terminator, exactly as they stand in a file.
class TGIFItem : public TSharedImage {
 public:
  ~TGIFItem() override { TGIFItem::FreeHandle(); }
  void FreeHandle() override {
    if (ImageData) ImageData->Clear();
  }

  std::unique_ptr<TMemoryStream> ImageData;  // null until encoded or read
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint8_t PackedFields = 0;  // the image descriptor's packed byte as read
  std::uint8_t BitsPerPixel = 0;
  TGifColorTable ColorTable;      // the colours the data refers to
};

enum TGifExtensionType : std::uint8_t { etGraphicControl, etPlainText, etApplication, etComment };

// Label byte written for each extension type.
std::uint8_t GifExtensionLabel(TGifExtensionType type);

// One extension block kept with a frame.
class TExtension : public TPersistent {
 public:
  TExtension() = default;
  explicit TExtension(TGifExtensionType type);

  TGifExtensionType ExtensionType = etGraphicControl;
  // One string per data sub-block; null when there is none.
  std::unique_ptr<TStringList> Data;
  // The block header exactly as in the file, from its block-size byte:
  // graphic control 6 bytes (4, packed, delay low, delay high, transparent
  // index, 0), plain text 13, application 12, comment none.
  std::array<std::uint8_t, 13> Header{};

  // Header bytes of this type (6, 13, 12 or 0).
  std::size_t HeaderSize() const;

  // Graphic control fields.
  std::uint8_t Packed() const { return Header[1]; }
  void SetPacked(std::uint8_t value) { Header[1] = value; }
  std::uint16_t Delay() const { return static_cast<std::uint16_t>(Header[2] | (Header[3] << 8)); }
  void SetDelay(std::uint16_t value) {
    Header[2] = static_cast<std::uint8_t>(value & 0xFF);
    Header[3] = static_cast<std::uint8_t>(value >> 8);
  }
  std::uint8_t TransparentIndex() const { return Header[4]; }
  void SetTransparentIndex(std::uint8_t value) { Header[4] = value; }

  // From another TExtension: type, header and a copy of the data lines.
  void Assign(const TPersistent& Source) override;
};

using TExtensionList = std::vector<std::unique_ptr<TExtension>>;

// The last extension of the type, or null.
TExtension* FindExtensionOfType(const TExtensionList* list, TGifExtensionType type);
void FreeExtensionList(TExtensionList& list);
// -1 for clNone or a colour that no entry has; else the first entry's index.
int FindGifColorIndex(const TGifColorTable& table, TColor color);
// 2 -> 1, 4 -> 2, ..., 256 -> 8; anything else fails with "Wrong number of
// colors; must be a power of 2".
int BitsForColorCount(int count);
// The smallest b >= 1 with 2^b >= count.
int BitsForTableSize(int count);
// Table zeroed, count := min(256, n), entries from the DIB palette.
void FillGifColorTable(TGifColorTable& table, const TRGBQuad* palette, int n);

// The next row of an interlaced picture (passes of rows 0, 4, 2, 1 mod 8,
// 8, 4, 2); after the last pass the row stays at or beyond height.
void NextInterlacedRow(int& row, int height, int& pass);

[[noreturn]] void RaiseGifError(const std::string& message);

inline constexpr const char* kGifNoData = "No GIF Data to write";
inline constexpr const char* kGifEncodingError = "GIF image encoding error";
inline constexpr const char* kGifWrongColorCount = "Wrong number of colors; must be a power of 2";
inline constexpr const char* kGifCannotResize = "Cannot change the Size of a GIF image";
inline constexpr const char* kGifUnknownVersion = "Unknown GIF version";
inline constexpr const char* kGifReadError = "Stream read error";
inline constexpr const char* kGifCodeSizeRange = "GIF code size not in range 2 to 9";
inline constexpr const char* kGifCorrupt = "GIF encoded data is corrupt";
inline constexpr const char* kGifTooLargeToWrite = "GIF image is too large to write: width and height are at most 65535";
inline constexpr const char* kGifTooLarge = "GIF image is too large";
inline constexpr const char* kGifTooManyFrames = "GIF image has too many frames";

}  // namespace plotvane
