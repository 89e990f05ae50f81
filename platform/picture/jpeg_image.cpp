/*
 * Decodes and encodes JPEG pictures by handing callbacks to the C codec and turning its error
 * results into exceptions. A load sends rows through BeginPicture and StoreRow into a bitmap; a
 * save pulls them back out through RowToEncode. The image holds its picture in two forms: bitmap_,
 * the pixels that are drawn, and data_, the file bytes they came from. Saving returns data_ while
 * it holds bytes, so code that changes the pixels or the encoding settings must also replace or
 * clear it. Loads finish decoding and copying before they replace either member.
 */
#include "platform/picture/jpeg_image.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/base/exception.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/picture/jpeg_codec.h"

namespace plotvane {

namespace {

// Receives decoded rows. The callbacks run inside libjpeg's C frames, so
// they never let an exception out: they answer failure instead.
struct DecodeTarget {
  // Null until BeginPicture succeeds, and null again if it fails.
  std::unique_ptr<TBitmap> bitmap;
};

int BeginPicture(void* context, int width, int height, int dpiX, int dpiY) noexcept {
  auto* target = static_cast<DecodeTarget*>(context);
  try {
    target->bitmap = std::make_unique<TBitmap>(width, height);
    // The codec passes 0 for a resolution the file lacks; the bitmap then keeps its own default.
    if (dpiX > 0 && dpiY > 0) target->bitmap->SetDpi(dpiX, dpiY);
    return 0;
  } catch (...) {
    // SetDpi may throw after the bitmap exists, so a refused picture is dropped here.
    target->bitmap.reset();
    return 1;
  }
}

int StoreRow(void* context, int y, const unsigned char* rgb, int width) noexcept {
  auto* target = static_cast<DecodeTarget*>(context);
  TBitmap* bitmap = target->bitmap.get();
  // ScanLine is reached only with a row inside the bitmap and a width equal to its own, which
  // keeps the loop within both buffers.
  if (!bitmap || y < 0 || y >= bitmap->Height() || width != bitmap->Width()) return 1;
  TBitmapPixel* row = bitmap->ScanLine(y);
  for (int x = 0; x < width; ++x, rgb += 3) {
    row[x].R = rgb[0];
    row[x].G = rgb[1];
    row[x].B = rgb[2];
  }
  return 0;
}

// Hands rows of a bitmap to the encoder as red-green-blue triplets.
struct EncodeSource {
  const TBitmap* bitmap;
  // Three bytes per pixel, reused for each row: a returned pointer holds good only until the next
  // call, which suffices because the encoder writes one row before it asks for another.
  std::vector<unsigned char> row;
};

const unsigned char* RowToEncode(void* context, int y) noexcept {
  auto* source = static_cast<EncodeSource*>(context);
  const TBitmap& bitmap = *source->bitmap;
  if (y < 0 || y >= bitmap.Height()) return nullptr;
  const TBitmapPixel* pixels = bitmap.ScanLine(y);
  unsigned char* out = source->row.data();
  for (int x = 0; x < bitmap.Width(); ++x, out += 3) {
    out[0] = pixels[x].R;
    out[1] = pixels[x].G;
    out[2] = pixels[x].B;
  }
  return source->row.data();
}

// Hands the decoder a file's bytes in order as it asks for them; failures
// to read are answered, not thrown, inside libjpeg's C frames.
std::size_t ReadFileBytes(void* context, unsigned char* buffer, std::size_t size) noexcept {
  try {
    return static_cast<TPictureBytes*>(context)->Read(buffer, size);
  } catch (...) {
    // Differs from 0, which means the end of the file, so the codec can report a read failure
    // rather than a picture cut short.
    return static_cast<std::size_t>(-1);
  }
}

// Shared by both decode paths, so a picture is held to the same limits whether it comes from
// memory or from a file.
pv_jpeg_limits DecodeLimits() {
  pv_jpeg_limits limits{};
  limits.max_width = TJPEGImage::MaxDimension;
  limits.max_height = TJPEGImage::MaxDimension;
  limits.max_pixels = TJPEGImage::MaxPixels;
  limits.max_memory = TJPEGImage::MaxDecoderMemory;
  limits.max_scans = TJPEGImage::MaxScans;
  limits.max_pixels_per_byte = TJPEGImage::MaxPixelsPerByte;
  return limits;
}

}  // namespace

std::unique_ptr<TBitmap> DecodeJpeg(const std::uint8_t* data, std::size_t size) {
  const pv_jpeg_limits limits = DecodeLimits();
  DecodeTarget target;
  pv_jpeg_sink sink{&target, &BeginPicture, &StoreRow};
  char message[PV_JPEG_MESSAGE_SIZE];
  if (pv_jpeg_decode(data, size, &limits, &sink, message) != 0 || !target.bitmap) {
    throw EInvalidGraphic(message[0] ? message : "JPEG error");
  }
  // The move is required: a member of a local is not moved implicitly, and a unique_ptr cannot be
  // copied.
  return std::move(target.bitmap);
}

std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality, bool progressive, bool grayscale) {
  if (bitmap.Empty()) throw EInvalidGraphic("JPEG error: the picture is empty");
  // One row's worth of triplets: a bitmap 640 pixels wide gets 1920 bytes.
  EncodeSource source{&bitmap, std::vector<unsigned char>(static_cast<std::size_t>(bitmap.Width()) * 3)};
  pv_jpeg_source callbacks{&source, &RowToEncode};
  pv_jpeg_encode_options options{};
  options.quality = std::clamp(quality, 1, 100);
  options.progressive = progressive ? 1 : 0;
  options.grayscale = grayscale ? 1 : 0;
  // The codec writes the resolution only when both values lie in 1..65535.
  options.dpi_x = bitmap.DpiX();
  options.dpi_y = bitmap.DpiY();
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  char message[PV_JPEG_MESSAGE_SIZE];
  if (pv_jpeg_encode(bitmap.Width(), bitmap.Height(), &options, &callbacks, &out, &outSize, message) != 0) {
    throw EInvalidGraphic(message[0] ? message : "JPEG error");
  }
  std::vector<std::uint8_t> bytes;
  // The codec allocated out, so it must go back through pv_jpeg_free even when the copy runs out
  // of memory.
  try {
    bytes.assign(out, out + outSize);
  } catch (...) {
    pv_jpeg_free(out);
    throw;
  }
  pv_jpeg_free(out);
  return bytes;
}

// ---------------------------------------------------------------- TJPEGImage

TJPEGImage::TJPEGImage() : bitmap_(std::make_unique<TBitmap>()) {}

TJPEGImage::TJPEGImage(const TJPEGImage& other)
    : TGraphic(),
      bitmap_(std::make_unique<TBitmap>(*other.bitmap_)),
      data_(other.data_),
      quality_(other.quality_),
      progressive_(other.progressive_),
      grayscale_(other.grayscale_) {}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const {
  if (bitmap_->Empty()) return;
  canvas.StretchDraw(rect, *bitmap_);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const { return std::make_unique<TJPEGImage>(*this); }

void TJPEGImage::Assign(const TPersistent& Source) {
  if (auto* j = dynamic_cast<const TJPEGImage*>(&Source)) {
    if (j == this) return;
    // Copied before anything is replaced, so running out of memory here leaves this image
    // unchanged.
    auto bitmap = std::make_unique<TBitmap>(*j->bitmap_);
    data_ = j->data_;
    bitmap_ = std::move(bitmap);
    quality_ = j->quality_;
    progressive_ = j->progressive_;
    grayscale_ = j->grayscale_;
    Changed();
    return;
  }
  if (auto* b = dynamic_cast<const TBitmap*>(&Source)) {
    bitmap_ = std::make_unique<TBitmap>(*b);
    // The old file bytes no longer match the pixels; the next save encodes the new ones with the
    // settings already held.
    data_.clear();
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

std::uint64_t TJPEGImage::UsableFileBytes(const std::uint8_t* head, std::size_t size) const {
  // Two bytes are enough to recognise a JPEG, but they don't tell its length, so the answer is the
  // general ceiling.
  return size >= 2 && head[0] == 0xFF && head[1] == 0xD8 ? MaxFileBytes : 0;
}

void TJPEGImage::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<TBitmap> decoded = DecodeJpeg(data, size);
  // Keeps all size bytes, including any after the end marker, unlike LoadFromFileReader. Null or
  // empty input has already thrown in DecodeJpeg.
  std::vector<std::uint8_t> bytes(data, data + size);
  bitmap_ = std::move(decoded);
  data_ = std::move(bytes);
  Changed();
}

// The file is decoded as its bytes are read, so that a file holding far
// more than its picture (a header and then junk) costs no more memory than
// the picture; the bytes kept for saving are read afterwards, up to the
// picture's end marker.
void TJPEGImage::LoadFromFileReader(TGraphicFileReader& file, std::uint64_t) {
  const pv_jpeg_limits limits = DecodeLimits();
  DecodeTarget target;
  pv_jpeg_sink sink{&target, &BeginPicture, &StoreRow};
  TPictureBytes source(file);
  const pv_jpeg_reader reader{&source, &ReadFileBytes};
  unsigned long long used = 0;
  char message[PV_JPEG_MESSAGE_SIZE];
  if (pv_jpeg_decode_from(&reader, file.Size(), &limits, &sink, &used, message) != 0 || !target.bitmap) {
    throw EInvalidGraphic(message[0] ? message : "JPEG error");
  }
  // If a 5,000,000-byte file has its end marker finish at byte 300,000, used is 300,000 and the
  // rest is never kept.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(used));
  if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size()) throw EReadError("Cannot read the JPEG file");
  bitmap_ = std::move(target.bitmap);
  data_ = std::move(bytes);
  Changed();
}

std::vector<std::uint8_t> TJPEGImage::SaveToBytes() const {
  if (!data_.empty()) return data_;
  // An image with no picture ends up here too, and EncodeJpeg throws for it.
  return EncodeJpeg(*bitmap_, quality_, progressive_, grayscale_);
}

void TJPEGImage::SetCompressionQuality(int value) {
  value = std::clamp(value, 1, 100);
  // Compared after clamping: asking for 150 when the quality is already 100 changes nothing and
  // keeps the file bytes.
  if (value == quality_) return;
  quality_ = value;
  data_.clear();  // the next save encodes with the new quality
}

void TJPEGImage::SetProgressiveEncoding(bool value) {
  if (value == progressive_) return;
  progressive_ = value;
  // The next save must encode again from the decoded pixels, since the kept bytes have the old
  // scan layout.
  data_.clear();
}

// Affects saving only: bitmap_ keeps its colours and is drawn with them, and the codec makes the
// grey while encoding.
void TJPEGImage::SetGrayscale(bool value) {
  if (value == grayscale_) return;
  grayscale_ = value;
  data_.clear();
}

}  // namespace plotvane
