#pragma once
// Small picture files made by hand (PCX, icons, windows and enhanced
// metafiles) for the reader tests and the fuzzers' seed files. Each
// builder writes the file form directly, byte by byte, so the readers are
// checked against the format and not against themselves.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plotvane::test_pictures {

using Bytes = std::vector<std::uint8_t>;

inline void Put8(Bytes& b, unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
inline void Put16(Bytes& b, unsigned v) {
  Put8(b, v & 0xFF);
  Put8(b, (v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutS16(Bytes& b, int v) { Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
inline void PutS32(Bytes& b, std::int32_t v) { Put32(b, static_cast<std::uint32_t>(v)); }
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// A small asymmetric picture: every pixel a different colour, so that a
// swapped channel, a flipped row or a shifted column shows.
inline TColor SampleColor(int x, int y) {
  return static_cast<TColor>(((x * 40 + 10) & 0xFF) | (((y * 60 + 20) & 0xFF) << 8) | ((((x + y) * 25 + 30) & 0xFF) << 16));
}

// ------------------------------------------------------------------- PCX

// The PCX run-length code of one block of bytes.
inline void PcxEncode(Bytes& out, const std::uint8_t* data, std::size_t n) {
  for (std::size_t i = 0; i < n;) {
    std::size_t run = 1;
    while (i + run < n && run < 63 && data[i + run] == data[i]) ++run;
    if (run > 1 || data[i] >= 0xC0) {
      Put8(out, 0xC0 | static_cast<unsigned>(run));
      Put8(out, data[i]);
    } else {
      Put8(out, data[i]);
    }
    i += run;
  }
}

// A PCX file of the given layout; lines holds height x planes x
// bytesPerLine bytes. palette16 fills the header's colours (48 bytes or
// empty); palette256 (768 bytes or empty) goes at the end.
inline Bytes MakePcx(int bits, int planes, int width, int height, int bytesPerLine, const Bytes& lines,
                     const Bytes& palette16, const Bytes& palette256, bool rle = true) {
  Bytes b;
  Put8(b, 0x0A);
  Put8(b, 5);
  Put8(b, rle ? 1 : 0);
  Put8(b, static_cast<unsigned>(bits));
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, static_cast<unsigned>(width - 1));
  Put16(b, static_cast<unsigned>(height - 1));
  Put16(b, 72);
  Put16(b, 72);
  for (int i = 0; i < 48; ++i) Put8(b, i < static_cast<int>(palette16.size()) ? palette16[i] : 0);
  Put8(b, 0);
  Put8(b, static_cast<unsigned>(planes));
  Put16(b, static_cast<unsigned>(bytesPerLine));
  Put16(b, 1);
  while (b.size() < 128) Put8(b, 0);
  const std::size_t lineBytes = static_cast<std::size_t>(planes) * bytesPerLine;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* line = lines.data() + y * lineBytes;
    if (rle) PcxEncode(b, line, lineBytes);
    else b.insert(b.end(), line, line + lineBytes);
  }
  if (!palette256.empty()) {
    Put8(b, 0x0C);
    b.insert(b.end(), palette256.begin(), palette256.end());
  }
  return b;
}

// 24-bit colour in three planes of SampleColor.
inline Bytes SamplePcx24(int width, int height) {
  const int bpl = (width + 1) / 2 * 2;
  Bytes lines;
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < 3; ++plane) {
      for (int x = 0; x < bpl; ++x) {
        const TColor c = x < width ? SampleColor(x, y) : 0;
        Put8(lines, (c >> (8 * plane)) & 0xFF);
      }
    }
  }
  return MakePcx(8, 3, width, height, bpl, lines, {}, {});
}

// 256 colours: pixel (x, y) has index (x * 7 + y * 3) % 256; colour i of
// the palette is (i, 255 - i, i * 3).
inline TColor Pcx256Color(int x, int y) {
  const int i = (x * 7 + y * 3) % 256;
  return static_cast<TColor>(i | ((255 - i) << 8) | (((i * 3) & 0xFF) << 16));
}
inline Bytes SamplePcx256(int width, int height, bool rle = true) {
  const int bpl = (width + 1) / 2 * 2;
  Bytes lines, palette;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < bpl; ++x) Put8(lines, x < width ? (x * 7 + y * 3) % 256 : 0);
  for (int i = 0; i < 256; ++i) {
    Put8(palette, i);
    Put8(palette, 255 - i);
    Put8(palette, (i * 3) & 0xFF);
  }
  return MakePcx(8, 1, width, height, bpl, lines, {}, palette, rle);
}

// 16 colours in four one-bit planes: index (x + 2 * y) % 16; header colour i
// is (i * 16, 255 - i * 16, i * 8).
inline TColor Pcx16Color(int x, int y) {
  const int i = (x + 2 * y) % 16;
  return static_cast<TColor>((i * 16) | ((255 - i * 16) << 8) | ((i * 8) << 16));
}
inline Bytes SamplePcx16(int width, int height) {
  const int bpl = ((width + 7) / 8 + 1) / 2 * 2;
  Bytes lines, palette;
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      Bytes row(bpl, 0);
      for (int x = 0; x < width; ++x) {
        if ((((x + 2 * y) % 16) >> plane) & 1) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      lines.insert(lines.end(), row.begin(), row.end());
    }
  }
  for (int i = 0; i < 16; ++i) {
    Put8(palette, i * 16);
    Put8(palette, 255 - i * 16);
    Put8(palette, i * 8);
  }
  return MakePcx(1, 4, width, height, bpl, lines, palette, {});
}

// ------------------------------------------------------------------- BMP

// Run-length colours: index i of the 16-colour palette is (i * 16,
// 255 - i * 16, i * 8); pixel (x, y) has index (x / 4 + y) % 16.
inline TColor RleBmpColor(int x, int y) {
  const int i = (x / 4 + y) % 16;
  return static_cast<TColor>((i * 16) | ((255 - i * 16) << 8) | ((i * 8) << 16));
}

// An 8-bit run-length BMP of RleBmpColor (width a multiple of 4, at least
// 8): each row a run of 4 pixels at a time, its last 4 written in the
// absolute mode, an end of line, and an end marker after the last row.
inline Bytes SampleRleBmp(int width, int height) {
  Bytes bits;
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    const int y = height - 1 - fileRow;  // bottom-up
    for (int x = 0; x + 4 < width; x += 4) {
      Put8(bits, 4);
      Put8(bits, static_cast<unsigned>((x / 4 + y) % 16));
    }
    Put8(bits, 0);
    Put8(bits, 4);
    for (int x = width - 4; x < width; ++x) Put8(bits, static_cast<unsigned>((x / 4 + y) % 16));
    Put8(bits, 0);
    Put8(bits, 0);
  }
  Put8(bits, 0);
  Put8(bits, 1);
  Bytes b;
  Put8(b, 'B');
  Put8(b, 'M');
  Put32(b, static_cast<std::uint32_t>(14 + 40 + 16 * 4 + bits.size()));
  Put32(b, 0);
  Put32(b, 14 + 40 + 16 * 4);
  Put32(b, 40);
  PutS32(b, width);
  PutS32(b, height);
  Put16(b, 1);
  Put16(b, 8);
  Put32(b, 1);  // RLE8
  Put32(b, static_cast<std::uint32_t>(bits.size()));
  Put32(b, 3780);
  Put32(b, 3780);
  Put32(b, 16);
  Put32(b, 0);
  for (int i = 0; i < 16; ++i) {
    Put8(b, (i * 8) & 0xFF);
    Put8(b, (255 - i * 16) & 0xFF);
    Put8(b, (i * 16) & 0xFF);
    Put8(b, 0);
  }
  b.insert(b.end(), bits.begin(), bits.end());
  return b;
}

// ------------------------------------------------------------------- icons

struct IconImage {
  int Width = 0;
  int Height = 0;
  int Bits = 32;                 // 1, 4, 8, 24 or 32
  std::vector<TColor> Palette;   // for 1, 4 and 8 bits
  std::vector<std::uint32_t> Pixels;  // palette indexes or 0x00BBGGRR, top row first
  std::vector<std::uint8_t> Alpha;    // 32 bits: the alpha channel (may be empty)
  std::vector<bool> Clear;            // the AND mask: true = clear (may be empty)
  bool Png = false;                   // stored as a (fake) PNG block
};

inline Bytes IconDib(const IconImage& im) {
  Bytes b;
  Put32(b, 40);
  PutS32(b, im.Width);
  PutS32(b, im.Height * 2);
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(im.Bits));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, im.Bits <= 8 ? static_cast<std::uint32_t>(im.Palette.size()) : 0);
  Put32(b, 0);
  if (im.Bits <= 8) {
    for (TColor c : im.Palette) {
      Put8(b, (c >> 16) & 0xFF);
      Put8(b, (c >> 8) & 0xFF);
      Put8(b, c & 0xFF);
      Put8(b, 0);
    }
  }
  const int rowBytes = (im.Width * im.Bits + 31) / 32 * 4;
  for (int r = im.Height - 1; r >= 0; --r) {
    Bytes row(rowBytes, 0);
    for (int x = 0; x < im.Width; ++x) {
      const std::uint32_t v = im.Pixels[r * im.Width + x];
      switch (im.Bits) {
        case 32:
          row[x * 4] = (v >> 16) & 0xFF;
          row[x * 4 + 1] = (v >> 8) & 0xFF;
          row[x * 4 + 2] = v & 0xFF;
          row[x * 4 + 3] = im.Alpha.empty() ? 0 : im.Alpha[r * im.Width + x];
          break;
        case 24:
          row[x * 3] = (v >> 16) & 0xFF;
          row[x * 3 + 1] = (v >> 8) & 0xFF;
          row[x * 3 + 2] = v & 0xFF;
          break;
        default: {
          const int perByte = 8 / im.Bits;
          row[x / perByte] |= static_cast<std::uint8_t>(v << (8 - im.Bits * (x % perByte + 1)));
        }
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  const int maskBytes = (im.Width + 31) / 32 * 4;
  for (int r = im.Height - 1; r >= 0; --r) {
    Bytes row(maskBytes, 0);
    for (int x = 0; x < im.Width; ++x) {
      if (!im.Clear.empty() && im.Clear[r * im.Width + x]) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

inline Bytes MakeIco(const std::vector<IconImage>& images) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(images.size()));
  std::vector<Bytes> blocks;
  for (const IconImage& im : images) {
    if (im.Png) {
      blocks.push_back(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 'O', 'K', 0, 0});
    } else {
      blocks.push_back(IconDib(im));
    }
  }
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    Put8(b, images[i].Width >= 256 ? 0 : images[i].Width);
    Put8(b, images[i].Height >= 256 ? 0 : images[i].Height);
    Put8(b, 0);
    Put8(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(images[i].Bits));
    Put32(b, static_cast<std::uint32_t>(blocks[i].size()));
    Put32(b, offset);
    offset += static_cast<std::uint32_t>(blocks[i].size());
  }
  for (const Bytes& block : blocks) b.insert(b.end(), block.begin(), block.end());
  return b;
}

// A 32-bit icon of SampleColor with alpha (x * 60) % 256 per pixel.
inline IconImage SampleIcon32(int w, int h) {
  IconImage im;
  im.Width = w;
  im.Height = h;
  im.Bits = 32;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      im.Pixels.push_back(SampleColor(x, y));
      im.Alpha.push_back(static_cast<std::uint8_t>(x == 0 ? 255 : (x * 60) % 256));
    }
  return im;
}

// An 8-bit icon: index (x + y) % 5 into five colours; the mask clears
// pixels with x == y.
inline IconImage SampleIcon8(int w, int h) {
  IconImage im;
  im.Width = w;
  im.Height = h;
  im.Bits = 8;
  im.Palette = {0x102030, 0x405060, 0x0000FF, 0x00FF00, 0xFF0000};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      im.Pixels.push_back(static_cast<std::uint32_t>((x + y) % 5));
      im.Clear.push_back(x == y);
    }
  return im;
}

// ------------------------------------------------------------------- metafiles

// One windows metafile record: function and 16-bit words.
struct WmfRecord {
  std::uint16_t Function;
  Bytes Params;
};

inline WmfRecord Wmf(std::uint16_t function, std::initializer_list<int> words) {
  WmfRecord r{function, {}};
  for (int w : words) PutS16(r.Params, w);
  return r;
}

inline Bytes ColorRef(TColor c) {
  Bytes b;
  Put32(b, c & 0xFFFFFF);
  return b;
}

// A placeable windows metafile with the bounding box (0, 0, w, h) in units
// of 1/inch inch and the given records (an end record is added).
inline Bytes MakeWmf(int w, int h, int inch, const std::vector<WmfRecord>& records, int objects = 8,
                     bool placeable = true) {
  Bytes b;
  if (placeable) {
    Put32(b, 0x9AC6CDD7);
    Put16(b, 0);
    PutS16(b, 0);
    PutS16(b, 0);
    PutS16(b, w);
    PutS16(b, h);
    Put16(b, static_cast<unsigned>(inch));
    Put32(b, 0);
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= static_cast<std::uint16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    Put16(b, sum);
  }
  const std::size_t header = b.size();
  Put16(b, 1);
  Put16(b, 9);
  Put16(b, 0x0300);
  Put32(b, 0);  // size, filled below
  Put16(b, static_cast<unsigned>(objects));
  Put32(b, 0);
  Put16(b, 0);
  std::vector<WmfRecord> all = records;
  all.push_back(WmfRecord{0, {}});
  for (const WmfRecord& r : all) {
    Bytes params = r.Params;
    if (params.size() % 2) params.push_back(0);
    Put32(b, static_cast<std::uint32_t>(3 + params.size() / 2));
    Put16(b, r.Function);
    b.insert(b.end(), params.begin(), params.end());
  }
  Set32(b, header + 6, static_cast<std::uint32_t>((b.size() - header) / 2));
  return b;
}

// One enhanced metafile record: type and body (after type and size).
struct EmfRecord {
  std::uint32_t Type;
  Bytes Body;
};

inline EmfRecord Emf(std::uint32_t type, std::initializer_list<std::int32_t> values) {
  EmfRecord r{type, {}};
  for (std::int32_t v : values) PutS32(r.Body, v);
  return r;
}

// An enhanced metafile whose frame is w x h pixels at 96 dpi on a
// reference device of 96 dpi (so logical units are the picture's pixels).
inline Bytes MakeEmf(int w, int h, const std::vector<EmfRecord>& records, int handles = 8) {
  Bytes b;
  Put32(b, 1);
  Put32(b, 88);
  PutS32(b, 0);
  PutS32(b, 0);
  PutS32(b, w - 1);
  PutS32(b, h - 1);
  PutS32(b, 0);
  PutS32(b, 0);
  PutS32(b, w * 2540 / 96);
  PutS32(b, h * 2540 / 96);
  Put32(b, 0x464D4520);
  Put32(b, 0x10000);
  Put32(b, 0);  // bytes, filled below
  Put32(b, static_cast<std::uint32_t>(records.size() + 2));
  Put16(b, static_cast<unsigned>(handles));
  Put16(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  PutS32(b, 960);  // reference device: 960 x 960 pixels ...
  PutS32(b, 960);
  PutS32(b, 254);  // ... on 254 mm: 96 dpi
  PutS32(b, 254);
  std::vector<EmfRecord> all = records;
  all.push_back(Emf(14, {0, 16, 20}));
  for (const EmfRecord& r : all) {
    Bytes body = r.Body;
    while (body.size() % 4) body.push_back(0);
    Put32(b, r.Type);
    Put32(b, static_cast<std::uint32_t>(8 + body.size()));
    b.insert(b.end(), body.begin(), body.end());
  }
  Set32(b, 48, static_cast<std::uint32_t>(b.size()));
  return b;
}

// A bottom-up 24-bit DIB (info header and bits) of SampleColor.
inline Bytes SampleDib(int w, int h) {
  Bytes b;
  Put32(b, 40);
  PutS32(b, w);
  PutS32(b, h);
  Put16(b, 1);
  Put16(b, 24);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  const int rowBytes = (w * 3 + 3) / 4 * 4;
  for (int r = h - 1; r >= 0; --r) {
    Bytes row(rowBytes, 0);
    for (int x = 0; x < w; ++x) {
      const TColor c = SampleColor(x, r);
      row[x * 3] = (c >> 16) & 0xFF;
      row[x * 3 + 1] = (c >> 8) & 0xFF;
      row[x * 3 + 2] = c & 0xFF;
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

}  // namespace plotvane::test_pictures
