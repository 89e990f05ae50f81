#pragma once
// The road of a drawn chart out of the component: the four picture
// encoders (JPEG, PNG, GIF, BMP) from a bitmap to file bytes in memory,
// their content types, the file write of the Save...ToFile members and the
// response write of the Save...ToPage members.
//
// A member renders its bitmap and hands it to TPictureEncoder; from there
// on one call finishes it:
//   file:  TPictureEncoder::Jpeg(RenderChart(), quality).SaveToFile(path)
//   page:  SavePictureToPage(context, [&] { return TPictureEncoder::Jpeg(RenderChart(), quality); })

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/asp/scripting_context.h"
#include "platform/com/variant.h"
#include "platform/gdi/bitmap.h"
#include "server/PvGIF.h"
#include "server/PvPngGr.h"

namespace plotvane {

enum class TPictureFormat { Jpeg, Png, Gif, Bmp };

// The content type a page body of the format is sent with.
const char* PictureContentType(TPictureFormat format);

// The JPEG quality of a quality argument: its low byte, 0 raised to 1,
// above 100 lowered to 100.
int JpegQualityFromArgument(std::int32_t argument);

// The encoders, each from a bitmap to the whole file in memory. Failures
// are exceptions (EInvalidGraphic for JPEG, EPNGError, EInvalidGraphic-
// Operation for GIF, EOutOfResources when memory runs out).
// JPEG: colour, three components fed top row first as red-green-blue, the
// library's defaults, the quality of the argument with baseline-compatible
// tables, simple progression; the library's default JFIF header.
std::vector<std::uint8_t> BitmapToJpeg(const TBitmap& bitmap, std::int32_t qualityArgument);
// PNG: a TPngGraphic with its defaults filled from the bitmap.
std::vector<std::uint8_t> BitmapToPng(const TBitmap& bitmap);
// GIF: a TGIFImage reset to empty, not transparent, given the bitmap
// (reduced to 256 colours when written).
std::vector<std::uint8_t> BitmapToGif(const TBitmap& bitmap);
// BMP: the bitmap's own file form, 24 bits per pixel.
std::vector<std::uint8_t> BitmapToBmp(const TBitmap& bitmap);

// An encoder that has taken the rendered bitmap. Taking it is the step
// whose failure fails a member; encoding is the later, guarded step.
class TPictureEncoder {
 public:
  // JPEG and BMP keep the bitmap (with the quality argument for JPEG); PNG
  // fills a TPngGraphic from it and drops it; GIF gives it to a TGIFImage
  // that was reset and made not transparent. A null bitmap counts as empty.
  static TPictureEncoder Jpeg(std::unique_ptr<TBitmap> bitmap, std::int32_t qualityArgument);
  static TPictureEncoder Png(std::unique_ptr<TBitmap> bitmap);
  static TPictureEncoder Gif(std::unique_ptr<TBitmap> bitmap);
  static TPictureEncoder Bmp(std::unique_ptr<TBitmap> bitmap);

  TPictureEncoder(TPictureEncoder&&) noexcept;
  TPictureEncoder& operator=(TPictureEncoder&&) noexcept;
  ~TPictureEncoder();

  TPictureFormat Format() const { return format_; }
  const char* ContentType() const { return PictureContentType(format_); }

  // The whole file in memory; the encoding work runs here. Throws on
  // failure.
  std::vector<std::uint8_t> Encode() const;
  // The same bytes as a page's byte array (BytesToVariant's form). BMP is
  // written straight into the array; the others are copied into it once.
  platform::com::Variant EncodeToVariant() const;

  // The guarded step of a Save...ToFile member: encodes, then writes the
  // file whole or not at all (WriteWholeFile). True on success; any
  // failure, an encoder's included, answers false. Never throws.
  bool SaveToFile(const std::string& path) const noexcept;

 private:
  struct Kept {
    std::unique_ptr<TBitmap> Bitmap;
    std::int32_t Quality = 0;
  };
  TPictureEncoder(TPictureFormat format, Kept kept);
  TPictureEncoder(std::unique_ptr<TPngGraphic> png);
  TPictureEncoder(std::unique_ptr<TGIFImage> gif);

  TPictureFormat format_;
  Kept kept_;                         // JPEG, BMP
  std::unique_ptr<TPngGraphic> png_;  // PNG
  std::unique_ptr<TGIFImage> gif_;    // GIF
};

// The bytes as an automation byte array: a one-dimensional VT_UI1 array
// with bounds 0 to size - 1, in a variant of type VT_ARRAY | VT_UI1.
// EOutOfResources when the array cannot be made.
platform::com::Variant BytesToVariant(std::span<const std::uint8_t> bytes);

// The response steps of a page write, in order: the response taken from
// the context, its content type set; the bytes copied into a byte array;
// the response taken again and given the array by its binary write.
// Throws on the first failure (a null context fails at once), leaving the
// response as far as it got.
void WritePictureToResponse(platform::asp::IScriptingContext* context, const char* contentType,
                            std::span<const std::uint8_t> bytes);

// The guarded step of a Save...ToPage member: makeEncoder renders the chart
// and hands the bitmap to its encoder; the picture is encoded and written
// to the response. Every failure is swallowed; the response stays as far
// as it got. Never throws.
void SavePictureToPage(platform::asp::IScriptingContext* context,
                       const std::function<TPictureEncoder()>& makeEncoder) noexcept;

}  // namespace plotvane
