// Icon reading. An icon image is a device-independent bitmap whose header
// counts the colour rows and the mask rows together (twice the height); the
// colour rows come first, then a one-bit AND mask (set bits are clear
// pixels). The colour part is decoded by the BMP reader behind a file
// header made for it.

#include "platform/picture/icon.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/bmp_format.h"
#include "platform/gdi/canvas.h"
#include "platform/picture/picture_reading.h"

namespace plotvane {

namespace {

using platform::picture::ByteReader;
using platform::picture::CheckPictureSize;

constexpr const char* kWhat = "Icon image";
constexpr std::uint32_t kMaxImages = 1024;

// One directory entry of the icon file. Size and offset are as the file states them and must be
// checked before use; the width and height serve to choose an image, while the real size comes
// from the image itself.
struct Entry {
  std::uint32_t width = 0, height = 0, bits = 0, size = 0, offset = 0;
};

// Looks at 8 bytes whatever size the entry states, which is why IconUsableBytes counts at least 8
// for each image.
bool IsPng(const ByteReader& in, const Entry& e) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return in.Has(e.offset, 8) && std::memcmp(in.Data() + e.offset, kSignature, 8) == 0;
}

DecodedIcon DecodeImage(const ByteReader& file, const Entry& e, std::int64_t maxPixels) {
  file.Require(e.offset, e.size);
  // This reader covers the chosen image alone, so neither colours nor mask can be taken from a
  // neighbouring image.
  ByteReader in(file.Data() + e.offset, e.size, kWhat);
  const std::uint32_t headerSize = in.U32();
  if (headerSize < 40 || headerSize > e.size) in.Fail("unsupported image header");
  const std::int64_t width = in.S32();
  const std::int64_t doubleHeight = in.S32();
  in.Skip(2);
  const std::uint32_t bpp = in.U16();
  const std::uint32_t compression = in.U32();
  in.Skip(12);
  const std::uint32_t colorsUsed = in.U32();
  // The stored height covers colour and mask rows, so 64 means 32 rows. An odd number cannot be
  // halved, and a negative, top-down height is refused.
  if (doubleHeight <= 0 || doubleHeight % 2 != 0) in.Fail("the image height is not valid");
  const std::int64_t height = doubleHeight / 2;
  // Comes before the products and allocations below, which rely on a positive and bounded size.
  CheckPictureSize(width, height, maxPixels, kWhat);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) in.Fail("unsupported colour depth");
  if (compression != 0) in.Fail("compressed icon images are not supported");

  // A count of zero, or one too large for the depth, means the full table: at 4 bits, 16 entries
  // or 64 bytes. Above 8 bits no palette is expected.
  const std::uint64_t paletteEntries = bpp <= 8 ? (colorsUsed == 0 || colorsUsed > (1u << bpp) ? (1u << bpp) : colorsUsed) : 0;
  const std::uint64_t colorOffset = headerSize + paletteEntries * 4;
  // Rows are padded to a multiple of four bytes: 17 pixels at 24 bits are 51 bytes and take 52.
  const std::uint64_t colorRow = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
  const std::uint64_t colorBytes = colorRow * static_cast<std::uint64_t>(height);
  in.Require(colorOffset, colorBytes);

  // The colour part as a BMP file of the real height.
  std::vector<std::uint8_t> bmp(14 + colorOffset + colorBytes);
  bmp[0] = 'B';
  bmp[1] = 'M';
  const std::uint64_t pixelOffset = 14 + colorOffset;
  // Offset 10 of the file header tells where the pixels start, low byte first: with a 40-byte
  // header and 16 colours, 14 + 40 + 64 = 118.
  for (int i = 0; i < 4; ++i) bmp[10 + i] = static_cast<std::uint8_t>(pixelOffset >> (8 * i));
  std::memcpy(bmp.data() + 14, in.Data(), static_cast<std::size_t>(colorOffset + colorBytes));
  // Must follow the memcpy, which brings in the doubled height; the BMP reader would otherwise
  // expect the mask rows as colours.
  for (int i = 0; i < 4; ++i) bmp[14 + 8 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(height) >> (8 * i));
  platform::gdi::DecodedBmp colors;
  try {
    colors = platform::gdi::DecodeBmp(bmp.data(), bmp.size(), maxPixels);
  } catch (const EInvalidGraphic&) {
    in.Fail("the colour image is not valid");
  }

  DecodedIcon out;
  out.Colors = std::make_unique<TBitmap>(colors.Width, colors.Height);
  std::copy(colors.Pixels.begin(), colors.Pixels.end(), out.Colors->ScanLine(0));
  // Starts fully opaque, which is also the result when there is neither alpha nor a complete mask.
  out.Alpha.assign(static_cast<std::size_t>(width * height), 255);

  // 32-bit images with any alpha use it; the rest use the AND mask, when
  // the file has one.
  bool usedAlpha = false;
  if (bpp == 32) {
    const std::uint8_t* bits = in.Data() + colorOffset;
    // An alpha channel of nothing but zeros would make the whole icon invisible, so it counts as
    // unused and the mask decides.
    for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(width * height) && !usedAlpha; ++i) {
      usedAlpha = bits[i * 4 + 3] != 0;
    }
    if (usedAlpha) {
      for (std::int64_t r = 0; r < height; ++r) {
        const std::uint8_t* src = bits + r * colorRow;
        // Rows are stored bottom-up but Alpha runs from the top, so the first stored row goes to
        // row height - 1. The mask below is turned over in the same way.
        std::uint8_t* dst = out.Alpha.data() + (height - 1 - r) * width;
        for (std::int64_t x = 0; x < width; ++x) dst[x] = src[x * 4 + 3];
      }
    }
  }
  const std::uint64_t maskOffset = colorOffset + colorBytes;
  const std::uint64_t maskRow = ((static_cast<std::uint64_t>(width) + 31) / 32) * 4;
  if (!usedAlpha && in.Has(maskOffset, maskRow * static_cast<std::uint64_t>(height))) {
    const std::uint8_t* mask = in.Data() + maskOffset;
    for (std::int64_t r = 0; r < height; ++r) {
      const std::uint8_t* src = mask + r * maskRow;
      std::uint8_t* dst = out.Alpha.data() + (height - 1 - r) * width;
      for (std::int64_t x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit of a byte: x = 10 is bit 5 of byte 1.
        if ((src[x / 8] >> (7 - x % 8)) & 1) dst[x] = 0;
      }
    }
  }
  return out;
}

// An image stored as PNG, read by the PNG format registered with the
// picture loader. Its transparency comes out by drawing it over white and
// over black: what shows through is the difference.
DecodedIcon DecodePngImage(const ByteReader& file, const Entry& e, TGraphic& decoder, std::int64_t maxPixels) {
  file.Require(e.offset, e.size);
  try {
    decoder.LoadFromBytes(file.Data() + e.offset, e.size);
  } catch (const Exception&) {
    file.Fail("the PNG image is not valid");
  }
  const std::int64_t width = decoder.Width(), height = decoder.Height();
  CheckPictureSize(width, height, maxPixels, kWhat);
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // Only the black bitmap is filled; the subtraction below counts on a new TBitmap being white.
  TBitmap overWhite(w, h), overBlack(w, h);
  overBlack.Fill(clBlack);
  decoder.Draw(overWhite.Canvas(), TRect{0, 0, w, h});
  decoder.Draw(overBlack.Canvas(), TRect{0, 0, w, h});
  DecodedIcon out;
  out.Colors = std::make_unique<TBitmap>(w, h);
  out.Alpha.resize(static_cast<std::size_t>(width * height));
  for (int y = 0; y < h; ++y) {
    const TBitmapPixel* white = overWhite.ScanLine(y);
    const TBitmapPixel* black = overBlack.ScanLine(y);
    TBitmapPixel* colors = out.Colors->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      // An opaque pixel looks the same on both, so the difference is 0 and alpha 255; a clear one
      // differs by 255 and gets 0. Averaging the three channels evens out rounding.
      const int through = (white[x].R - black[x].R + white[x].G - black[x].G + white[x].B - black[x].B) / 3;
      const unsigned alpha = static_cast<unsigned>(std::clamp(255 - through, 0, 255));
      out.Alpha[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(alpha);
      // Over black a pixel shows its colour times alpha, so dividing recovers the colour: 100 at
      // alpha 128 gives 199. The cap absorbs rounding, and alpha 0 is handled apart to avoid
      // dividing by zero.
      auto straight = [alpha](std::uint8_t c) {
        return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255u, (c * 255u + alpha / 2) / alpha));
      };
      colors[x] = TBitmapPixel{straight(black[x].B), straight(black[x].G), straight(black[x].R), 0};
    }
  }
  return out;
}

}  // namespace

// Works out from the start of a file how many bytes the icon needs: the end of the directory or of
// the furthest image, whichever is later. 0 means that it is not an icon. Images at 38 with 1000
// bytes and at 1038 with 500 give 1538; the result may exceed the real file length.
std::uint64_t IconUsableBytes(const std::uint8_t* head, std::size_t size) {
  ByteReader in(head, size, kWhat);
  if (!in.Has(0, 4) || in.U16At(0) != 0 || in.U16At(2) != 1) return 0;
  if (!in.Has(0, 6)) return size;
  const std::uint32_t count = in.U16At(4);
  const std::uint64_t directoryEnd = 6 + std::uint64_t{16} * count;
  if (count == 0 || count > kMaxImages || !in.Has(0, directoryEnd)) return size;  // refused on what is here
  std::uint64_t end = directoryEnd;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t entry = 6 + std::uint64_t{16} * i;
    const std::uint64_t bytes = in.U32At(entry + 8), offset = in.U32At(entry + 12);
    // The first 8 bytes tell a PNG image, even of an image said to be shorter.
    end = std::max(end, offset + std::max<std::uint64_t>(bytes, 8));
  }
  return end;
}

// Chooses one image from the directory and decodes only that one. If it turns out to be damaged
// the call fails; no other image is tried.
DecodedIcon DecodeIcon(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels) {
  ByteReader in(data, size, kWhat);
  if (in.U16() != 0 || in.U16() != 1) in.Fail("not an icon file");
  const std::uint32_t count = in.U16();
  if (count == 0 || count > kMaxImages) in.Fail("the file holds no images");
  in.Require(6, std::uint64_t{16} * count);
  // The largest, then deepest, image; images stored as PNG only when a PNG
  // format is registered.
  std::unique_ptr<TGraphic> pngDecoder;
  bool pngLooked = false;
  Entry best;
  bool found = false, sawPng = false, bestIsPng = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    Entry e;
    e.width = in.U8();
    e.height = in.U8();
    in.Skip(4);
    e.bits = in.U16();
    e.size = in.U32();
    e.offset = in.U32();
    // The size fields are single bytes, so 256 is stored as 0.
    if (e.width == 0) e.width = 256;
    if (e.height == 0) e.height = 256;
    const bool png = IsPng(in, e);
    if (png) {
      sawPng = true;
      // The lookup happens on the first PNG image and is not repeated, even when it finds no
      // decoder.
      if (!pngLooked) {
        pngDecoder = TPicture::CreateForExtension("png");
        pngLooked = true;
      }
      // Skipped before the comparison, so a smaller bitmap image can still be chosen, and
      // bestIsPng is set only when pngDecoder exists.
      if (!pngDecoder) continue;
    }
    const std::uint64_t area = std::uint64_t{e.width} * e.height, bestArea = std::uint64_t{best.width} * best.height;
    // A 48 by 48 image at 4 bits beats a 32 by 32 one at 32 bits, as area comes first. On a full
    // tie the earlier entry stays.
    if (!found || area > bestArea || (area == bestArea && e.bits > best.bits)) {
      best = e;
      bestIsPng = png;
      found = true;
    }
  }
  if (!found) in.Fail(sawPng ? "icons stored as PNG are not supported" : "the file holds no images");
  return bestIsPng ? DecodePngImage(in, best, *pngDecoder, maxPixels) : DecodeImage(in, best, maxPixels);
}

// ------------------------------------------------------------------- TIcon

TIcon::TIcon() : image_{std::make_unique<TBitmap>(), {}} { SetTransparent(true); }

// The base is built afresh, so the transparency setting has to be carried over by hand; the bitmap
// is duplicated because each icon owns its own.
TIcon::TIcon(const TIcon& other)
    : TGraphic(), image_{std::make_unique<TBitmap>(*other.image_.Colors), other.image_.Alpha}, data_(other.data_) {
  SetTransparent(other.Transparent());
}

TIcon::~TIcon() = default;

void TIcon::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }
void TIcon::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

// Stretches the icon over rect by picking the nearest earlier source pixel, and blends by alpha
// straight into the canvas bitmap. Because this bypasses the drawing calls, the clip region is
// applied here by hand.
void TIcon::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty()) return;
  const std::int64_t w = Width(), h = Height();
  // A rectangle with swapped edges draws the icon mirrored. The edges are put in order here and
  // the flip is remembered in mirrorX and mirrorY.
  const std::int64_t left = std::min(rect.Left, rect.Right), right = std::max(rect.Left, rect.Right);
  const std::int64_t top = std::min(rect.Top, rect.Bottom), bottom = std::max(rect.Top, rect.Bottom);
  const std::int64_t dw = right - left, dh = bottom - top;
  if (dw == 0 || dh == 0) return;
  const bool mirrorX = rect.Right < rect.Left, mirrorY = rect.Bottom < rect.Top;

  platform::gdi::DeviceContext& dc = canvas.Handle();
  platform::gdi::Region clip;
  const bool clipped = dc.GetClipRgn(clip);
  const TRect box = dc.GetClipBox();
  TBitmap& target = canvas.Bitmap();
  // Limiting the loops to the clip box saves work on hidden pixels and keeps x and y within the
  // rows that may be written.
  const std::int64_t x0 = std::max<std::int64_t>(left, box.Left), x1 = std::min<std::int64_t>(right, box.Right);
  const std::int64_t y0 = std::max<std::int64_t>(top, box.Top), y1 = std::min<std::int64_t>(bottom, box.Bottom);
  for (std::int64_t y = y0; y < y1; ++y) {
    // With 32 rows drawn 64 high, the sixth row (offset 5) takes source row 2, or row 29 when
    // mirrored.
    std::int64_t sy = (y - top) * h / dh;
    if (mirrorY) sy = h - 1 - sy;
    const TBitmapPixel* src = image_.Colors->ScanLine(static_cast<int>(sy));
    const std::uint8_t* alpha = image_.Alpha.data() + sy * w;
    TBitmapPixel* dst = target.ScanLine(static_cast<int>(y));
    for (std::int64_t x = x0; x < x1; ++x) {
      std::int64_t sx = (x - left) * w / dw;
      if (mirrorX) sx = w - 1 - sx;
      const unsigned a = alpha[sx];
      if (a == 0) continue;
      if (clipped && !clip.Contains(static_cast<int>(x), static_cast<int>(y))) continue;
      TBitmapPixel& d = dst[x];
      const TBitmapPixel s = src[sx];
      if (a == 255) {
        d = TBitmapPixel{s.B, s.G, s.R, d.Unused};
      } else {
        const unsigned na = 255 - a;
        // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives (25600 + 12700 +
        // 127) / 255 = 150.
        d.B = static_cast<std::uint8_t>((s.B * a + d.B * na + 127) / 255);
        d.G = static_cast<std::uint8_t>((s.G * a + d.G * na + 127) / 255);
        d.R = static_cast<std::uint8_t>((s.R * a + d.R * na + 127) / 255);
      }
    }
  }
  dc.Flush();
}

std::unique_ptr<TGraphic> TIcon::Clone() const { return std::make_unique<TIcon>(*this); }

void TIcon::Assign(const TPersistent& Source) {
  if (auto* icon = dynamic_cast<const TIcon*>(&Source)) {
    if (icon == this) return;
    // The bitmap and alpha are copied before either member changes, so a failed copy leaves this
    // icon whole.
    DecodedIcon copy{std::make_unique<TBitmap>(*icon->image_.Colors), icon->image_.Alpha};
    data_ = icon->data_;
    image_ = std::move(copy);
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

std::uint64_t TIcon::UsableFileBytes(const std::uint8_t* head, std::size_t size) const {
  return IconUsableBytes(head, size);
}

void TIcon::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
  // Decoding comes first, so bad data throws while the old image and bytes are still in place.
  DecodedIcon decoded = DecodeIcon(data, size);
  std::vector<std::uint8_t> bytes(data, data + size);
  image_ = std::move(decoded);
  data_ = std::move(bytes);
  Changed();
}

// Returns the file as loaded, with all of its images, not just the one that was decoded for
// drawing.
std::vector<std::uint8_t> TIcon::SaveToBytes() const {
  if (data_.empty()) throw EInvalidGraphicOperation("Cannot save an empty icon");
  return data_;
}

}  // namespace plotvane
