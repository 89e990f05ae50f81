/*
 * Runs giflib entirely in memory: one path turns a layout into GIF bytes, two others turn bytes
 * back into frames or rows. giflib reaches the vectors through a callback that finds its Sink or
 * Source in UserData, so those objects and their vectors have to outlive the open handle. Writing
 * throws when an encoder call reports an error, while reading shows failure in its result. Records
 * go out in the order they have in the file.
 */
#include "giflib_support.h"

#include <cstring>
#include <stdexcept>

namespace plotvane::test {

namespace {

struct Sink {
  std::vector<std::uint8_t>* Bytes;
};

int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* sink = static_cast<Sink*>(gif->UserData);
  sink->Bytes->insert(sink->Bytes->end(), data, data + length);
  return length;
}

struct Source {
  const std::vector<std::uint8_t>* Bytes;
  std::size_t Position;
};

// Gives at most what is left: with 10 bytes in all and Position 8, a request for 5 copies 2 and
// returns 2. giflib takes a short count as a read error, so a cut-off file fails there.
int ReadFromVector(GifFileType* gif, GifByteType* data, int length) {
  auto* source = static_cast<Source*>(gif->UserData);
  const std::size_t left = source->Bytes->size() - source->Position;
  const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(length));
  std::memcpy(data, source->Bytes->data() + source->Position, n);
  source->Position += n;
  return static_cast<int>(n);
}

// Null stands for no table. The colour count has to be a power of two, because GifMakeMapObject
// returns null for other sizes and the caller would then write no table.
ColorMapObject* MakeMap(const std::vector<GifColorType>& colors) {
  if (colors.empty()) return nullptr;
  return GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
}

void Check(int result, const char* what) {
  if (result != GIF_OK) throw std::runtime_error(std::string("giflib failed: ") + what);
}

// Packs red into the low byte, so red 0xCE, green 0x26, blue 0x22 gives 0x2226CE. A missing table
// or an index past its end gives 0xFFFFFFFF, which no packed colour equals because their top byte
// is zero.
TColor ColorOf(const ColorMapObject* map, int index) {
  if (!map || index >= map->ColorCount) return 0xFFFFFFFF;
  const GifColorType& c = map->Colors[index];
  return TColor{c.Red} | (TColor{c.Green} << 8) | (TColor{c.Blue} << 16);
}

}  // namespace

GifColorType Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  GifColorType c;
  c.Red = r;
  c.Green = g;
  c.Blue = b;
  return c;
}

std::vector<std::uint8_t> WriteWithGiflib(const GiflibFileLayout& layout) {
  std::vector<std::uint8_t> bytes;
  Sink sink{&bytes};
  int error = 0;
  GifFileType* gif = EGifOpen(&sink, WriteToVector, &error);
  if (!gif) throw std::runtime_error("EGifOpen failed");
  // Set before the screen descriptor because giflib writes the signature with that call.
  EGifSetGifVersion(gif, layout.Gif89);
  ColorMapObject* global = MakeMap(layout.GlobalMap);
  Check(EGifPutScreenDesc(gif, layout.Width, layout.Height, 8, layout.Background, global), "screen");
  if (global) GifFreeMapObject(global);
  if (layout.LoopCount >= 0) {
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "leader");
    Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "app id");
    // Sub-block id 1, then the count low byte first: 300 (0x012C) becomes 1, 0x2C, 0x01. The two
    // bytes hold counts up to 65535.
    const unsigned char loop[3] = {1, static_cast<unsigned char>(layout.LoopCount & 0xFF),
                                   static_cast<unsigned char>(layout.LoopCount >> 8)};
    Check(EGifPutExtensionBlock(gif, 3, loop), "loop");
    Check(EGifPutExtensionTrailer(gif), "trailer");
  }
  for (const GiflibFrameLayout& frame : layout.Frames) {
    if (!frame.Comment.empty()) Check(EGifPutComment(gif, frame.Comment.c_str()), "comment");
    if (frame.Control.Present) {
      // Disposal starts at bit 2 and bit 0 says whether the index is used: disposal 2 with
      // transparent index 5 gives 9. The flag is needed because 0 is a valid index as well as the
      // filler for none.
      const unsigned char block[4] = {
          static_cast<unsigned char>((frame.Control.Disposal << 2) | (frame.Control.Transparent >= 0 ? 1 : 0)),
          static_cast<unsigned char>(frame.Control.Delay & 0xFF), static_cast<unsigned char>(frame.Control.Delay >> 8),
          static_cast<unsigned char>(frame.Control.Transparent >= 0 ? frame.Control.Transparent : 0)};
      Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), "control");
    }
    ColorMapObject* local = MakeMap(frame.LocalMap);
    Check(EGifPutImageDesc(gif, frame.Left, frame.Top, frame.Width, frame.Height, frame.Interlace, local), "image");
    if (local) GifFreeMapObject(local);
    std::vector<int> order;
    if (frame.Interlace) {
      // EGifPutLine stores rows in the order given and doesn't interlace by itself, so the four
      // passes are laid out here. Height 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
      const int offsets[4] = {0, 4, 2, 1}, jumps[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass) {
        for (int y = offsets[pass]; y < frame.Height; y += jumps[pass]) order.push_back(y);
      }
    } else {
      for (int y = 0; y < frame.Height; ++y) order.push_back(y);
    }
    for (const int y : order) {
      // Copies the row because EGifPutLine takes a writable pointer and layout is const. Pixels
      // has to hold at least Width * Height entries.
      std::vector<GifPixelType> line(frame.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.Width,
                                     frame.Pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * frame.Width);
      Check(EGifPutLine(gif, line.data(), frame.Width), "line");
    }
  }
  if (!layout.TrailingComment.empty()) Check(EGifPutComment(gif, layout.TrailingComment.c_str()), "comment");
  // Closing writes the trailer byte, so bytes is a complete file only after this.
  if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error("EGifCloseFile failed");
  return bytes;
}

GiflibDecoded DecodeWithGiflib(const std::vector<std::uint8_t>& bytes) {
  GiflibDecoded out;
  Source source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromVector, &error);
  if (!gif) return out;
  if (DGifSlurp(gif) == GIF_OK) {
    out.Ok = true;
    out.Width = gif->SWidth;
    out.Height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      GiflibFrame frame;
      frame.Left = image.ImageDesc.Left;
      frame.Top = image.ImageDesc.Top;
      frame.Width = image.ImageDesc.Width;
      frame.Height = image.ImageDesc.Height;
      frame.Interlace = image.ImageDesc.Interlace;
      const std::size_t n = static_cast<std::size_t>(frame.Width) * static_cast<std::size_t>(frame.Height);
      // Copied out because DGifCloseFile frees the raster.
      frame.Indices.assign(image.RasterBits, image.RasterBits + n);
      const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      for (const std::uint8_t index : frame.Indices) frame.Colors.push_back(ColorOf(map, index));
      GraphicsControlBlock gcb;
      // Fails when the image has no graphic control extension, and Control then keeps its
      // defaults.
      if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
        frame.Control.Present = true;
        frame.Control.Disposal = gcb.DisposalMode;
        frame.Control.Delay = gcb.DelayTime;
        frame.Control.Transparent = gcb.TransparentColor;
      }
      out.Frames.push_back(std::move(frame));
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}

std::vector<std::vector<std::uint8_t>> GiflibRowsUntilFailure(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::vector<std::uint8_t>> rows;
  Source source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromVector, &error);
  if (!gif) return rows;
  GifRecordType type;
  while (DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
      // Reads the extension to its end, where giflib sets ext to null; the next record can be read
      // only after that.
      while (ext && DGifGetExtensionNext(gif, &ext) == GIF_OK) {
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
    const int width = gif->Image.Width;
    for (int y = 0; y < gif->Image.Height; ++y) {
      std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
      if (DGifGetLine(gif, row.data(), width) != GIF_OK) break;
      rows.push_back(std::move(row));
    }
    break;
  }
  DGifCloseFile(gif, &error);
  return rows;
}

}  // namespace plotvane::test
