#include "server/output/picture_output.h"

#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "platform/base/exception.h"
#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/hresult.h"
#include "platform/com/call_error.h"
#include "platform/com/safearray.h"
#include "platform/gdi/bmp_format.h"
#include "platform/picture/jpeg_codec.h"
#include "server/output/whole_file.h"

namespace plotvane {

namespace com = platform::com;

const char* PictureContentType(TPictureFormat format) {
  switch (format) {
    case TPictureFormat::Jpeg:
      return "image/jpeg";
    case TPictureFormat::Png:
      return "image/png";
    case TPictureFormat::Gif:
      return "image/gif";
    case TPictureFormat::Bmp:
      return "image/bmp";
  }
  return "application/octet-stream";
}

int JpegQualityFromArgument(std::int32_t argument) {
  const int quality = static_cast<int>(static_cast<std::uint32_t>(argument) & 0xFFu);
  if (quality == 0) return 1;
  return quality > 100 ? 100 : quality;
}

// ------------------------------------------------------------------ encoders

namespace {

// Hands the encoder one row at a time as red-green-blue triplets, converted
// into one reused row buffer. Runs inside libjpeg's C frames: never throws.
struct JpegRows {
  const TBitmap* Bitmap;
  unsigned char* Row;
};

const unsigned char* JpegRow(void* context, int y) noexcept {
  const auto* rows = static_cast<const JpegRows*>(context);
  if (y < 0 || y >= rows->Bitmap->Height()) return nullptr;
  const TBitmapPixel* from = rows->Bitmap->ScanLine(y);
  unsigned char* to = rows->Row;
  const int width = rows->Bitmap->Width();
  for (int x = 0; x < width; ++x, to += 3) {
    to[0] = from[x].R;
    to[1] = from[x].G;
    to[2] = from[x].B;
  }
  return rows->Row;
}

// Releases the codec's output buffer on every path.
struct JpegBuffer {
  unsigned char* Data = nullptr;
  ~JpegBuffer() { pv_jpeg_free(Data); }
};

}  // namespace

std::vector<std::uint8_t> BitmapToJpeg(const TBitmap& bitmap, std::int32_t qualityArgument) {
  if (bitmap.Empty()) throw EInvalidGraphic("JPEG error: the picture is empty");
  std::vector<unsigned char> row(static_cast<std::size_t>(bitmap.Width()) * 3);
  JpegRows rows{&bitmap, row.data()};
  const pv_jpeg_source source{&rows, &JpegRow};
  pv_jpeg_encode_options options{};
  options.quality = JpegQualityFromArgument(qualityArgument);
  options.progressive = 1;
  options.grayscale = 0;
  options.dpi_x = 0;  // the library's default JFIF header: no resolution
  options.dpi_y = 0;
  JpegBuffer out;
  unsigned long size = 0;
  char message[PV_JPEG_MESSAGE_SIZE];
  if (pv_jpeg_encode(bitmap.Width(), bitmap.Height(), &options, &source, &out.Data, &size, message) != 0) {
    throw EInvalidGraphic(message[0] ? message : "JPEG error");
  }
  return std::vector<std::uint8_t>(out.Data, out.Data + size);
}

std::vector<std::uint8_t> BitmapToPng(const TBitmap& bitmap) {
  TPngGraphic png;
  png.Assign(bitmap);
  return png.SaveToBytes();
}

std::vector<std::uint8_t> BitmapToGif(const TBitmap& bitmap) {
  TGIFImage gif;
  gif.ResetImage();
  gif.SetTransparent(false);
  gif.Assign(bitmap);
  return gif.SaveToBytes();
}

std::vector<std::uint8_t> BitmapToBmp(const TBitmap& bitmap) { return bitmap.SaveToBytes(); }

// ------------------------------------------------------------ TPictureEncoder

namespace {

std::unique_ptr<TBitmap> OrEmpty(std::unique_ptr<TBitmap> bitmap) {
  return bitmap ? std::move(bitmap) : std::make_unique<TBitmap>();
}

}  // namespace

TPictureEncoder::TPictureEncoder(TPictureFormat format, Kept kept) : format_(format), kept_(std::move(kept)) {}
TPictureEncoder::TPictureEncoder(std::unique_ptr<TPngGraphic> png)
    : format_(TPictureFormat::Png), png_(std::move(png)) {}
TPictureEncoder::TPictureEncoder(std::unique_ptr<TGIFImage> gif) : format_(TPictureFormat::Gif), gif_(std::move(gif)) {}
TPictureEncoder::TPictureEncoder(TPictureEncoder&&) noexcept = default;
TPictureEncoder& TPictureEncoder::operator=(TPictureEncoder&&) noexcept = default;
TPictureEncoder::~TPictureEncoder() = default;

TPictureEncoder TPictureEncoder::Jpeg(std::unique_ptr<TBitmap> bitmap, std::int32_t qualityArgument) {
  return TPictureEncoder(TPictureFormat::Jpeg, Kept{OrEmpty(std::move(bitmap)), qualityArgument});
}

TPictureEncoder TPictureEncoder::Png(std::unique_ptr<TBitmap> bitmap) {
  auto png = std::make_unique<TPngGraphic>();
  if (bitmap) png->Assign(*bitmap);
  return TPictureEncoder(std::move(png));  // the bitmap is released here
}

TPictureEncoder TPictureEncoder::Gif(std::unique_ptr<TBitmap> bitmap) {
  auto gif = std::make_unique<TGIFImage>();
  gif->ResetImage();
  gif->SetTransparent(false);
  // The image keeps the rendered bitmap itself: no copy of the picture.
  gif->AssignBitmap(OrEmpty(std::move(bitmap)));
  return TPictureEncoder(std::move(gif));
}

TPictureEncoder TPictureEncoder::Bmp(std::unique_ptr<TBitmap> bitmap) {
  return TPictureEncoder(TPictureFormat::Bmp, Kept{OrEmpty(std::move(bitmap)), 0});
}

std::vector<std::uint8_t> TPictureEncoder::Encode() const {
  switch (format_) {
    case TPictureFormat::Jpeg:
      return BitmapToJpeg(*kept_.Bitmap, kept_.Quality);
    case TPictureFormat::Png:
      return png_->SaveToBytes();
    case TPictureFormat::Gif:
      return gif_->SaveToBytes();
    case TPictureFormat::Bmp:
      return BitmapToBmp(*kept_.Bitmap);
  }
  throw EInvalidGraphicOperation("Unknown picture format");
}

com::Variant TPictureEncoder::EncodeToVariant() const {
  if (format_ != TPictureFormat::Bmp) return BytesToVariant(Encode());
  const std::uint64_t size = platform::gdi::BmpFileSize(*kept_.Bitmap);
  if (size > static_cast<std::uint64_t>(std::numeric_limits<com::LONG>::max())) {
    throw EOutOfResources("The picture is too large for a byte array");
  }
  com::Variant result;
  com::SAFEARRAY* array = com::SafeArrayForBytes(static_cast<std::size_t>(size));
  if (!array) throw EOutOfResources("Out of memory for the picture's byte array");
  result->vt = static_cast<com::VARTYPE>(com::VT_ARRAY | com::VT_UI1);
  result->parray = array;  // owned by the variant from here on
  platform::gdi::EncodeBmpInto(*kept_.Bitmap,
                               {static_cast<std::uint8_t*>(array->pvData), static_cast<std::size_t>(size)});
  return result;
}

bool TPictureEncoder::SaveToFile(const std::string& path) const noexcept {
  // Whatever fails here, the encoder's work included, is the member's false.
  try {
    const std::vector<std::uint8_t> bytes = Encode();
    WriteWholeFile(path, bytes);
    return true;
  } catch (...) {
    return false;
  }
}

// ------------------------------------------------------------------- the page

com::Variant BytesToVariant(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<com::LONG>::max())) {
    throw EOutOfResources("The picture is too large for a byte array");
  }
  // Filled in one copy, with no clearing first.
  com::SAFEARRAY* array = com::SafeArrayFromBytes(bytes);
  if (!array) throw EOutOfResources("Out of memory for the picture's byte array");
  com::Variant result;
  result->vt = static_cast<com::VARTYPE>(com::VT_ARRAY | com::VT_UI1);
  result->parray = array;  // owned by the variant from here on
  return result;
}

namespace {

com::InterfacePtr<platform::asp::IResponse> ResponseOf(platform::asp::IScriptingContext* context) {
  if (!context) throw com::EPlatformCallError("The page has no scripting context", com::E_POINTER);
  com::InterfacePtr<platform::asp::IResponse> response;
  com::CheckResult(context->get_Response(response.Put()));
  if (!response) throw com::EPlatformCallError("The page has no response", com::E_POINTER);
  return response;
}

void SetResponseContentType(platform::asp::IScriptingContext* context, const char* contentType) {
  const com::InterfacePtr<platform::asp::IResponse> response = ResponseOf(context);
  const com::BStr type(contentType);
  com::CheckResult(response->put_ContentType(type.Get()));
}

void BinaryWriteToResponse(platform::asp::IScriptingContext* context, const com::Variant& data) {
  const com::InterfacePtr<platform::asp::IResponse> response = ResponseOf(context);
  com::CheckResult(response->BinaryWrite(*data.Get()));
}

}  // namespace

void WritePictureToResponse(platform::asp::IScriptingContext* context, const char* contentType,
                            std::span<const std::uint8_t> bytes) {
  SetResponseContentType(context, contentType);
  BinaryWriteToResponse(context, BytesToVariant(bytes));
}

void SavePictureToPage(platform::asp::IScriptingContext* context,
                       const std::function<TPictureEncoder()>& makeEncoder) noexcept {
  // A page member never fails: whatever goes wrong leaves the response as
  // far as it got.
  try {
    std::optional<TPictureEncoder> encoder(makeEncoder());
    const char* contentType = encoder->ContentType();
    // The file form first, then the content type, then the byte array, as
    // WritePictureToResponse orders them. A BMP's file form is written
    // straight into the array: it cannot fail but for memory, which the
    // array's own making would meet at the same step.
    const bool inPlace = encoder->Format() == TPictureFormat::Bmp;
    std::vector<std::uint8_t> bytes;
    if (!inPlace) bytes = encoder->Encode();
    SetResponseContentType(context, contentType);
    com::Variant data = inPlace ? encoder->EncodeToVariant() : BytesToVariant(bytes);
    // The bitmap and the encoder's buffer go before the response takes its
    // copy: at most two pictures' worth is held at once.
    encoder.reset();
    std::vector<std::uint8_t>().swap(bytes);
    BinaryWriteToResponse(context, data);
  } catch (...) {
  }
}

}  // namespace plotvane
