// TDibGraphic: creation, assignment, pixel rows, resolution, palette,
// pixel access, streams and frames. Drawing is in dib_draw.cpp.

#include "server/picture/dib/dib_graphic.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>

#include "platform/base/strings.h"
#include "platform/controls/screen.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/picture_bytes.h"

namespace plotvane {

namespace {

// The class name of an object for messages: "TBitmap", not its C++ form.
std::string ClassNameOf(const TPersistent& object) {
  // DIB classes name themselves; for other objects the name comes from the run-time type. If
  // demangling fails, the mangled name is used.
  if (auto* dib = dynamic_cast<const TDibGraphic*>(&object)) return dib->ClassName();
  const char* mangled = typeid(object).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  // The demangler allocates its result with malloc, so it is released with free; a null result is
  // harmless here.
  std::free(plain);
  // Cuts off the namespace: in "plotvane::TBitmap" the last "::" is at 8, so the name starts at 10
  // and gives "TBitmap".
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// One shared constant for all empty pictures, so that BitmapInfo() can return a reference without
// an image. EmptyPalette() does the same for Palette().
const TDibBitmapInfo& EmptyInfo() {
  static const TDibBitmapInfo info{};
  return info;
}

const TDibPalette& EmptyPalette() {
  static const TDibPalette palette{};
  return palette;
}

int DisplayDpi() { return ScreenPixelsPerInch; }

}  // namespace

TDibGraphic::TDibGraphic() = default;
TDibGraphic::~TDibGraphic() = default;

std::unique_ptr<TDibGraphic> TDibGraphic::NewGraphic() const { return std::make_unique<TDibGraphic>(); }

// ------------------------------------------------------------- the picture

std::unique_ptr<TDibGraphic::Image> TDibGraphic::MakeImage(int width, int height, TDibImageKind kind,
                                                            const TDibPalette* palette, int xDpi, int yDpi,
                                                            bool callerFillsRows) {
  const int bits = DibKindBits(kind);
  // The new image is built apart from image_, so a throw from here on does not itself touch the
  // current picture. A size of zero or less is told apart from one that is too large.
  if (width <= 0 || height <= 0) throw EOutOfResources("Invalid image size");
  // Both sides are limited before they are multiplied, and the product is taken in 64 bits, so it
  // cannot overflow.
  if (width > MaxDimension || height > MaxDimension ||
      static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) > MaxPixels) {
    RaiseOsResourceError();
  }
  const std::int64_t rowBytes = DibRowBytes(width, bits);
  // At most 32767 x 24 bits a row and 2^26 pixels: far below 2^32 bytes.
  const std::int64_t imageSize = rowBytes * height;
  if (imageSize <= 0 || imageSize > std::numeric_limits<std::uint32_t>::max()) RaiseOsResourceError();

  auto image = std::make_unique<Image>();
  image->Kind = kind;
  image->RowBytes = static_cast<std::size_t>(rowBytes);
  try {
    // Skipping the zero fill is allowed only when the caller writes every byte of every row, the
    // padding at the row ends included.
    if (callerFillsRows) {
      image->Pixels.resize(static_cast<std::size_t>(imageSize));  // left as it is: the caller writes it
    } else {
      image->Pixels.assign(static_cast<std::size_t>(imageSize), 0);
    }
  } catch (const std::bad_alloc&) {
    RaiseOsResourceError();
  }
  TDibInfoHeader& h = image->Info.Header;
  h.Size = 40;
  h.Width = width;
  // A positive height means rows stored bottom-up, which is the order ScanLineOf relies on.
  h.Height = height;
  h.Planes = 1;
  h.BitCount = static_cast<std::uint16_t>(bits);
  h.Compression = 0;
  h.ImageSize = static_cast<std::uint32_t>(imageSize);
  h.ColorsImportant = 0;
  // A resolution of 0 stands for the display's; each axis is decided on its own.
  h.XPixelsPerMeter = DpiToPixelsPerMeter(xDpi != 0 ? xDpi : DisplayDpi());
  h.YPixelsPerMeter = DpiToPixelsPerMeter(yDpi != 0 ? yDpi : DisplayDpi());
  if (DibKindHasPalette(kind)) {
    // The palette is copied, so the caller's own is not changed by the version and count set
    // below. With 4 bits a count of 0 becomes 1 and a count of 300 becomes 16.
    image->Palette = palette ? *palette : DefaultPalette(kind);
    image->Palette.Version = DibPaletteVersion;
    // A palette holds 1 to 2^bits entries.
    image->Palette.Count = std::clamp<std::uint16_t>(image->Palette.Count, 1, static_cast<std::uint16_t>(1u << bits));
    h.ColorsUsed = image->Palette.Count;
    // The header's colour table must repeat the palette, since drawing reads the table while pixel
    // access reads the palette.
    for (std::size_t i = 0; i < image->Palette.Count; ++i) {
      const TDibPaletteEntry& e = image->Palette.Entries[i];
      image->Info.Colors[i] = TDibColor{e.Blue, e.Green, e.Red, 0};
    }
    // Made after the count is clamped, so that it is built from the final palette. 24-bit images
    // get no converter.
    image->Converter = std::make_unique<TRgbToPaletteConverter>(image->Palette);
  }
  return image;
}

// Takes ownership; null makes the picture empty. The old image is destroyed, so row pointers, the
// converter and references to its header or palette obtained earlier are no longer valid.
// Changed() comes last, so that whoever it tells finds the new image.
void TDibGraphic::SetImage(std::unique_ptr<Image> image) {
  image_ = std::move(image);
  Changed();
}

// Row 0 is the top of the picture but lies last in memory: with a height of 3, row 0 starts at 2 *
// RowBytes and row 2 at 0. The row is not checked, so the caller must keep it within 0 to height -
// 1.
std::uint8_t* TDibGraphic::ScanLineOf(Image& image, int row) {
  const std::size_t height = static_cast<std::size_t>(image.Info.Header.Height);
  return image.Pixels.data() + (height - static_cast<std::size_t>(row) - 1) * image.RowBytes;
}

void TDibGraphic::NewImage(int width, int height, TDibImageKind kind, const TDibPalette* palette, int xDpi,
                           int yDpi) {
  // The old image goes first, so the two are never in memory together. The price is that the
  // picture is empty when MakeImage throws.
  FreeDibImage();
  image_ = MakeImage(width, height, kind, palette, xDpi, yDpi);
}

void TDibGraphic::FreeDibImage() { image_.reset(); }

int TDibGraphic::Width() const { return image_ ? image_->Info.Header.Width : 0; }
int TDibGraphic::Height() const { return image_ ? image_->Info.Header.Height : 0; }

// The row layout is fixed when the image is made, so a size cannot be changed in place.
void TDibGraphic::SetWidth(int) { throw EDerureduError("Dimensions must be change with the NewImage method"); }
void TDibGraphic::SetHeight(int) { throw EDerureduError("Dimensions must be change with the NewImage method"); }

// Without an image the answer is the 24-bit kind, which agrees with the empty palette and the null
// converter.
TDibImageKind TDibGraphic::ImageKind() const { return image_ ? image_->Kind : ifColor24; }
const TDibBitmapInfo& TDibGraphic::BitmapInfo() const { return image_ ? image_->Info : EmptyInfo(); }
const TDibPalette& TDibGraphic::Palette() const {
  return image_ && DibKindHasPalette(image_->Kind) ? image_->Palette : EmptyPalette();
}
int TDibGraphic::RowBytes() const { return image_ ? static_cast<int>(image_->RowBytes) : 0; }

// Null without an image; otherwise the row must be in range, as for ScanLineOf.
std::uint8_t* TDibGraphic::ScanLineAddress(int row) { return image_ ? ScanLineOf(*image_, row) : nullptr; }
const std::uint8_t* TDibGraphic::ScanLineAddress(int row) const {
  return image_ ? ScanLineOf(*image_, row) : nullptr;
}

// Null for 24-bit pictures too, because MakeImage builds a converter only for kinds with a
// palette.
TRgbToPaletteConverter* TDibGraphic::Converter() { return image_ ? image_->Converter.get() : nullptr; }

// ------------------------------------------------------------ resolution

int TDibGraphic::GetXDpi() const { return image_ ? PixelsPerMeterToDpi(image_->Info.Header.XPixelsPerMeter) : 0; }
int TDibGraphic::GetYDpi() const { return image_ ? PixelsPerMeterToDpi(image_->Info.Header.YPixelsPerMeter) : 0; }
// Without an image the value is dropped, not kept for a later one.
void TDibGraphic::SetXDpi(int dpi) {
  if (image_) image_->Info.Header.XPixelsPerMeter = DpiToPixelsPerMeter(dpi);
}
void TDibGraphic::SetYDpi(int dpi) {
  if (image_) image_->Info.Header.YPixelsPerMeter = DpiToPixelsPerMeter(dpi);
}

// ------------------------------------------------------------ assignment

void TDibGraphic::Assign(const TPersistent& Source) {
  // Returning here also spares a needless copy and the Changed() call.
  if (&Source == this) return;
  // Must be tested before the general TGraphic case, which would also match but would redraw the
  // picture in 24 bits and lose its palette and indices.
  if (auto* dib = dynamic_cast<const TDibGraphic*>(&Source)) {
    // Stays null for an empty source, which then empties this picture. It is complete before any
    // member changes, so a failed allocation leaves the picture as it was.
    std::unique_ptr<Image> copy;
    if (dib->Width() > 0 && dib->Height() > 0) {
      const Image& from = *dib->image_;
      copy = MakeImage(dib->Width(), dib->Height(), from.Kind,
                       DibKindHasPalette(from.Kind) ? &from.Palette : nullptr, dib->GetXDpi(), dib->GetYDpi());
      // The same size and kind give the same row layout.
      std::memcpy(copy->Pixels.data(), from.Pixels.data(), copy->Pixels.size());
      // The exact values are copied over those MakeImage derived from whole dpi, where rounding
      // may have shifted them and a source of 0 dpi would have become the display's.
      copy->Info.Header.XPixelsPerMeter = from.Info.Header.XPixelsPerMeter;
      copy->Info.Header.YPixelsPerMeter = from.Info.Header.YPixelsPerMeter;
    }
    // Set before SetImage, so that the delay already fits the picture when Changed() runs.
    // ShowFrame gets each frame's own delay this way.
    frameDelay_ = dib->frameDelay_;
    SetImage(std::move(copy));
    return;
  }
  if (auto* bitmap = dynamic_cast<const TBitmap*>(&Source)) {
    LoadFromBitmapHandle(*bitmap);
    return;
  }
  if (auto* graphic = dynamic_cast<const TGraphic*>(&Source)) {
    if (graphic->Empty() || graphic->Width() <= 0 || graphic->Height() <= 0) {
      SetImage(nullptr);
      return;
    }
    // Made before the bitmap, so that a size beyond the limits is refused before the drawing
    // starts.
    std::unique_ptr<Image> image = MakeImage(graphic->Width(), graphic->Height(), ifColor24, nullptr, 0, 0);
    TBitmap canvasBitmap(graphic->Width(), graphic->Height());
    // Whatever the graphic leaves undrawn, such as transparent parts, comes out black.
    canvasBitmap.Fill(clBlack);
    graphic->Draw(canvasBitmap.Canvas(), TRect{0, 0, canvasBitmap.Width(), canvasBitmap.Height()});
    CopyBitmapRows(canvasBitmap, *image);
    SetImage(std::move(image));
    return;
  }
  TGraphic::Assign(Source);
}

void TDibGraphic::LoadFromBitmapHandle(const TBitmap& bitmap) {
  if (bitmap.Empty()) {
    SetImage(nullptr);
    return;
  }
  // The bitmap's resolution, unless it is unusable: then the display's.
  auto dpiOf = [](int dpi) { return dpi > 0 && dpi <= 65535 ? dpi : 0; };
  std::unique_ptr<Image> image =
      MakeImage(bitmap.Width(), bitmap.Height(), ifColor24, nullptr, dpiOf(bitmap.DpiX()), dpiOf(bitmap.DpiY()),
                /*callerFillsRows=*/true);
  // Fills the rows MakeImage left unwritten, padding included; it must run before the image is
  // shown or saved.
  CopyBitmapRows(bitmap, *image);
  SetImage(std::move(image));
}

// The image must be 24-bit and have the bitmap's size; neither is checked here.
void TDibGraphic::CopyBitmapRows(const TBitmap& bitmap, Image& image) {
  const int width = bitmap.Width();
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TBitmapPixel* from = bitmap.ScanLine(y);
    std::uint8_t* to = ScanLineOf(image, y);
    for (int x = 0; x < width; ++x, to += 3) {
      to[0] = from[x].B;
      to[1] = from[x].G;
      to[2] = from[x].R;
    }
    // The pointer now stands just past the last pixel. With rows padded to 4 bytes, a width of 5
    // uses 15 of 16 bytes and one is cleared, so equal pictures have equal bytes.
    std::memset(to, 0, image.RowBytes - static_cast<std::size_t>(width) * 3);
  }
}

void TDibGraphic::AssignTo(TPersistent& Dest) const {
  if (auto* dib = dynamic_cast<TDibGraphic*>(&Dest)) {
    dib->Assign(*this);
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(&Dest)) {
    // The picture is drawn, not copied, so the transparent setting applies: pixels of the
    // transparent colour leave the bitmap as it was after SetSize. An empty picture gives a bitmap
    // of size 0 x 0.
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(Width(), Height());
    if (!Empty()) Draw(bitmap->Canvas(), TRect{0, 0, Width(), Height()});
    return;
  }
  throw EDerureduError("Cannot assign a " + ClassName() + " to a " + ClassNameOf(Dest));
}

std::unique_ptr<TGraphic> TDibGraphic::Clone() const {
  std::unique_ptr<TDibGraphic> copy = NewGraphic();
  // Assign carries over only the image and the frame delay, so the settings need their own step;
  // done first, they are in place when Assign calls Changed(). The frames and the animated state
  // are not copied: the clone holds just the picture shown now.
  copy->CopySettingsFrom(*this);
  copy->Assign(*this);
  return copy;
}

void TDibGraphic::CopySettingsFrom(const TDibGraphic& source) {
  SetTransparent(source.Transparent());
  transparentPixel_ = source.transparentPixel_;
  fixedTransparentColor_ = source.fixedTransparentColor_;
  multiLoad_ = source.multiLoad_;
  imageToLoad_ = source.imageToLoad_;
  frameDelay_ = source.frameDelay_;
}

// ---------------------------------------------------------------- pixels

void TDibGraphic::CheckPosition(int x, int y) const {
  // The missing image is covered here, so the pixel methods may use image_ freely after this call.
  if (!image_ || x < 0 || y < 0 || x >= Width() || y >= Height()) {
    throw EDerureduError(Format("Pixel (%d, %d) is outside the image", {x, y}));
  }
}

int TDibGraphic::GetPixelIndex(int x, int y) const {
  CheckPosition(x, y);
  const std::uint8_t* row = ScanLineOf(*image_, y);
  // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is byte 1 shifted right by 5; at
  // 4 bits, x = 5 is the low half of byte 2.
  switch (DibKindBits(image_->Kind)) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8: return row[x];
    default: throw EDerureduError("The image does not have a palette");
  }
}

void TDibGraphic::SetPixelIndex(int x, int y, int index) {
  CheckPosition(x, y);
  std::uint8_t* row = ScanLineOf(*image_, y);
  // The index is cut to the pixel's bits, not refused: 18 is stored as 2 at 4 bits, and 300 as 44
  // at 8 bits. Below 8 bits the byte is read first, so that its other pixels keep their values.
  switch (DibKindBits(image_->Kind)) {
    case 1: {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      row[x / 8] = static_cast<std::uint8_t>((index & 1) ? (row[x / 8] | bit) : (row[x / 8] & ~bit));
      break;
    }
    case 4:
      row[x / 2] = x % 2 == 0 ? static_cast<std::uint8_t>((row[x / 2] & 0x0F) | ((index & 0x0F) << 4))
                              : static_cast<std::uint8_t>((row[x / 2] & 0xF0) | (index & 0x0F));
      break;
    case 8: row[x] = static_cast<std::uint8_t>(index); break;
    default: throw EDerureduError("The image does not have a palette");
  }
  Changed();
}

std::uint32_t TDibGraphic::GetPixelColor(int x, int y) const {
  CheckPosition(x, y);
  if (image_->Kind == ifColor24) {
    // The bytes lie blue, green, red, hence the reversed order in the result.
    const std::uint8_t* p = ScanLineOf(*image_, y) + 3 * static_cast<std::size_t>(x);
    return MakeRgbValue(p[2], p[1], p[0]);
  }
  const TDibPaletteEntry& e = image_->Palette.Entries[static_cast<std::size_t>(GetPixelIndex(x, y))];
  return MakeRgbValue(e.Red, e.Green, e.Blue);
}

void TDibGraphic::SetPixelColor(int x, int y, std::uint32_t rgb) {
  CheckPosition(x, y);
  if (image_->Kind == ifColor24) {
    std::uint8_t* p = ScanLineOf(*image_, y) + 3 * static_cast<std::size_t>(x);
    // For 0xFF8040 the bytes become 0x40, 0x80, 0xFF. Bits above the lowest 24 are dropped, as the
    // mask does for the palette kinds below.
    p[0] = static_cast<std::uint8_t>(rgb);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb >> 16);
    Changed();
    return;
  }
  // The nearest palette colour is stored, so reading the pixel back may give another colour.
  // SetPixelIndex calls Changed() itself.
  SetPixelIndex(x, y, image_->Converter->NearestPaletteIndex(rgb & 0xFFFFFF));
}

void TDibGraphic::FillDib(std::uint32_t rgb) {
  if (!image_) return;
  // Only the top row goes through colour matching and bit packing; the others are copies of its
  // bytes. Changed() runs for each pixel of this row and once more at the end, when the copied
  // rows are in place.
  for (int x = 0; x < Width(); ++x) SetPixelColor(x, 0, rgb);
  const std::uint8_t* top = ScanLineOf(*image_, 0);
  for (int y = 1; y < Height(); ++y) std::memcpy(ScanLineOf(*image_, y), top, image_->RowBytes);
  Changed();
}

// --------------------------------------------------------------- streams

void TDibGraphic::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
  TPictureBytes stream(data, size);
  LoadFromStream(stream);
}

// The same stream over the file, read as the picture is decoded: bytes
// after the picture are never read.
void TDibGraphic::LoadFromFileReader(TGraphicFileReader& file, std::uint64_t) {
  TPictureBytes stream(file);
  LoadFromStream(stream);
}

std::vector<std::uint8_t> TDibGraphic::SaveToBytes() const {
  // The bytes are whatever SaveToStream writes; the one in this class writes nothing, which gives
  // an empty result.
  TMemoryStream stream;
  SaveToStream(stream);
  return stream.Bytes();
}

void TDibGraphic::LoadFromStream(TStream& stream) {
  const bool wasAnimated = animated_;
  // Animation is off while the picture and its frames are being replaced.
  animated_ = false;
  struct Restore {
    TDibGraphic* self;
    bool animated;
    // Runs on every way out, exceptions included. SetAnimated turns the animation on again only if
    // there are frames by then.
    ~Restore() { self->SetAnimated(animated); }
  } restore{this, wasAnimated};

  if (multiLoad_) {
    const std::int64_t start = stream.Position();
    const int count = ImageCountInStream(stream);
    // Counting may move the stream, so it is put back for whichever path follows.
    stream.SetPosition(start);
    if (count > 1) {
      // Collected aside, so that a frame that fails to load leaves the old frames and the picture
      // in place.
      std::vector<std::unique_ptr<TDibGraphic>> frames;
      for (int i = 1; i <= count; ++i) {
        // Each frame is read from the start of the picture data, with its number, from 1, saying
        // which image to take.
        stream.SetPosition(start);
        std::unique_ptr<TDibGraphic> frame = NewGraphic();
        frame->LoadImageFromStream(stream, i);
        frames.push_back(std::move(frame));
      }
      frames_ = std::move(frames);
      // Needs frames_ to be in place, since it copies its picture from there.
      ShowFrame(1);
      return;
    }
    multiLoad_ = false;
  }
  LoadImageFromStream(stream, imageToLoad_);
}

void TDibGraphic::SaveToStream(TStream&) const {}

bool TDibGraphic::IsFormatSignature(TStream&) const { return false; }

// With a count of 1, LoadFromStream takes the single-image path and builds no frames.
int TDibGraphic::ImageCountInStream(TStream&) const { return 1; }

void TDibGraphic::LoadImageFromStream(TStream&, int) {}

void TDibGraphic::SaveImagesToStream(TStream&) const {
  throw EDerureduError("The " + ClassName() + " format does not support multiple images");
}

void TDibGraphic::Progress(TProgressStage stage, int percent) const {
  // The handler takes a non-const sender, hence the cast; without a handler nothing happens.
  if (OnProgress) OnProgress(const_cast<TDibGraphic*>(this), stage, percent);
}

// ---------------------------------------------------------------- frames

void TDibGraphic::ShowFrame(int n) {
  if (n < 1 || n > FrameCount()) throw EDerureduError(Format("Frame %d does not exist", {n}));
  // A copy is shown, so editing the picture leaves the stored frame alone. The number changes only
  // after the copy succeeds, so during Changed() it is still the previous one.
  Assign(*frames_[static_cast<std::size_t>(n - 1)]);
  currentFrame_ = n;
}

void TDibGraphic::AnimationTick() {
  if (frames_.empty()) return;
  // After the last frame comes the first, and a number below 1 also starts there: with 3 frames, 3
  // gives 1, 0 gives 1 and 1 gives 2.
  ShowFrame(currentFrame_ >= FrameCount() || currentFrame_ < 1 ? 1 : currentFrame_ + 1);
}

// Asking for animation without frames leaves it off, with no error.
void TDibGraphic::SetAnimated(bool value) { animated_ = value && !frames_.empty(); }

}  // namespace plotvane
