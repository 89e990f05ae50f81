#pragma once
// TGIFImage, the GIF picture class, and TGIFFrame, one image of it. The
// component fills a TGIFImage from the drawn chart and saves it (GIF87a,
// one frame, a 256-entry global colour table); a chart background that is a
// GIF file is read into one and drawn from it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "server/picture/gif/gif_model.h"

namespace plotvane {

class TGIFImage;
class GifByteReader;

class TGIFFrame : public TPersistent {
 public:
  explicit TGIFFrame(TGIFImage* owner);
  ~TGIFFrame() override;
  TGIFFrame(const TGIFFrame&) = delete;
  TGIFFrame& operator=(const TGIFFrame&) = delete;

  TGIFImage* Owner() const { return owner_; }

  // Releases the item for a new empty one and sets every field to its default.
  void ResetFrameData();

  // Null: reset and no bitmap. A TGIFFrame: shares its item. A TGIFImage:
  // its current frame. Any other graphic: becomes the frame's bitmap.
  void Assign(const TPersistent* Source);
  void Assign(const TPersistent& Source) override { Assign(&Source); }
  // A TGIFFrame or TGIFImage assigns from this frame; any other graphic
  // takes the frame's bitmap.
  void AssignTo(TPersistent& dest) const;
  // As assigning the bitmap, but the frame keeps this one instead of a copy.
  void TakeBitmap(std::unique_ptr<TBitmap> bitmap);

  // The frame's picture: its bitmap, decoded from the item's data when it
  // has none yet.
  const TBitmap& FrameBitmap() const;
  int FrameWidth() const;
  int FrameHeight() const;
  // Stretches the frame into rect; with transparent asked and a
  // transparent colour, the pixels of that colour are left out.
  void DrawFrame(TCanvas& canvas, const TRect& rect, bool transparent) const;

  // The lines of the frame's comment extension (created on request).
  TStringList& FrameComment();
  void SetFrameComment(const TStringList& lines);

  // Encoded data, shared with frames assigned from this one.
  TGIFItem& Item() const { return *item_; }
  const std::shared_ptr<TGIFItem>& ItemPtr() const { return item_; }
  TBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(std::unique_ptr<TBitmap> bitmap) { bitmap_ = std::move(bitmap); }
  // Extensions kept with the frame (graphic control and comments).
  TExtensionList& Extensions() { return extensions_; }
  const TExtensionList& Extensions() const { return extensions_; }

  std::int32_t Left = 0;
  std::int32_t Top = 0;
  bool Interlaced = false;
  bool Corrupted = false;
  bool Grayscale = false;
  TColor TransparentColor = clNone;
  std::uint16_t Delay = 0;          // milliseconds
  std::uint8_t DisposalMethod = 0;  // 0..7
  bool LocalColorTable = false;     // the item's table is written as a local table

 private:
  friend class TGIFImage;
  void AssignGraphic(const TGraphic& graphic);
  void TakeTransparency(const TGraphic& graphic);

  TGIFImage* owner_;
  std::shared_ptr<TGIFItem> item_;
  mutable std::unique_ptr<TBitmap> bitmap_;
  TExtensionList extensions_;
};

class TGIFImage : public TGraphic {
 public:
  // Limits of a frame decoded from a file: each side and the whole area.
  static constexpr int MaxDimension = TBitmap::MaxDimension;
  static constexpr std::int64_t MaxPixels = TBitmap::MaxPixels;
  static constexpr int MaxFrames = 65535;
  // Damaged frame data marks the frame corrupted instead of failing.
  static constexpr bool AcceptDamagedGif = true;

  TGIFImage();
  TGIFImage(const TGIFImage& other);
  ~TGIFImage() override;
  TGIFImage& operator=(const TGIFImage&) = delete;

  // Fresh data, no frames, every setting at its default (the screen size is
  // left; it is recomputed before writing).
  void ResetImage();
  void ClearImage() { Assign(nullptr); }

  // Null: reset. A TGIFImage: shares its data, copies its frames. A
  // TGIFFrame: a one-frame image of it. A TBitmap: one frame of it.
  void Assign(const TPersistent* Source);
  void Assign(const TPersistent& Source) override { Assign(&Source); }
  void AssignTo(TPersistent& dest) const;
  // As Assign of a bitmap, but the image keeps this one instead of a copy
  // (for a caller that hands over the bitmap it drew).
  void AssignBitmap(std::unique_ptr<TBitmap> bitmap);
  // Appends a frame holding graphic and makes it current; returns its index.
  virtual int AppendFrame(const TGraphic& graphic);

  // The file form: SaveToStream writes, LoadFromStream reads from the
  // stream's position to its end. WriteData and ReadData put a 32-bit size
  // first.
  void SaveToStream(TStream& stream);
  void LoadFromStream(TStream& stream);
  void WriteData(TStream& stream);
  void ReadData(TStream& stream);
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override;
  std::vector<std::uint8_t> SaveToBytes() const override;
  // A file that begins with "GIF" and a version this reader knows; its
  // images and extensions run to the file's end.
  std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const override;
  // Reads the file as the reader goes through it, so that bytes it skips
  // (a header and then junk) are never held in memory.
  void LoadFromFileReader(TGraphicFileReader& file, std::uint64_t usable) override;

  int Width() const override;
  int Height() const override;
  // The size of a GIF picture cannot be changed: EInvalidGraphicOperation.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Empty() const override;
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  // True only for a TGIFImage sharing this image's data.
  bool Equals(const TGraphic& graphic) const;
  // The Transparent flag and a frame with a transparent colour.
  bool GetTransparent() const;
  // The colours of the current frame's picture (none without frames).
  TGifColorTable Palette() const;

  // The current frame's bitmap (frame 0 when the index is out of range);
  // without frames an empty frame is made first.
  const TBitmap& ImageBitmap();
  void RecalcScreenSize();

  // Encodes every frame that has no encoded data yet.
  void EncodeFrames(bool decodeAfter);

  TGIFData& Data() const { return *data_; }
  const std::shared_ptr<TGIFData>& DataPtr() const { return data_; }
  std::vector<std::unique_ptr<TGIFFrame>>& Frames() { return frames_; }
  const std::vector<std::unique_ptr<TGIFFrame>>& Frames() const { return frames_; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }

  std::uint8_t Version = 0;  // 0 not known, 1 "87a", 2 "89a"
  std::int32_t FrameIndex = -1;
  std::uint16_t ScreenWidth = 0;
  std::uint16_t ScreenHeight = 0;
  TColor BackgroundColor = clNone;
  bool Looping = false;
  bool Corrupted = false;
  std::uint16_t RepeatCount = 1;
  // Frames larger than this are refused before decoding (at most MaxPixels).
  std::int64_t MaxFramePixels = MaxPixels;

 private:
  friend class TGIFFrame;
  void FreeFrames();
  void WriteGifStream(TStream& target, bool withSize);
  void ReadGifStream(std::int64_t size, TStream& stream, bool decodeFirstFrame);
  void ReadGifBytes(const std::uint8_t* data, std::size_t size, bool decodeFirstFrame);
  void ReadGif(GifByteReader& reader, bool decodeFirstFrame);

  std::shared_ptr<TGIFData> data_;
  std::vector<std::unique_ptr<TGIFFrame>> frames_;
};

// Version texts by version number: "", "87a", "89a".
extern const char* const kGifVersionText[3];

// Encoding a frame's bitmap: reduced to 8 bits, then EncodeFrameDib.
void EncodeFrameBitmap(TGIFFrame& frame);
// Encodes a BMP image of 1, 4 or 8 bits per pixel into the frame's item.
void EncodeFrameDib(TGIFFrame& frame, const TMemoryStream& bmpImage);
// Keeps the frame's graphic control extension in step with its delay,
// transparent colour and disposal; drops empty comments.
void UpdateFrameExtensions(TGIFFrame& frame);

// The frame's pixels as a BMP image of 1, 4 or 8 bits per pixel.
void DecodeFrameToDib(TGIFFrame& frame, TMemoryStream& stream);
// DIB bits for a frame's bits per pixel: 1 -> 1, 2..4 -> 4, 5..8 -> 8.
int FrameDibBits(int bitsPerPixel);
// 256 entries of (128, 128, 128), then the table's entries.
void GifColorTableToQuads(const TGifColorTable& table, TRGBQuad* quads);

}  // namespace plotvane
