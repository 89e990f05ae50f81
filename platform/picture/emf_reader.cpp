// Enhanced metafiles: records of a 32-bit type and a 32-bit size (a
// multiple of four, header included), the first one the header with the
// picture's bounds, its frame in hundredths of a millimetre and the
// reference device's size in pixels and millimetres. Coordinates are
// 32-bit, or 16-bit in the compact polygon records; bitmaps sit inside their
// record at offsets the record gives.

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/picture/metafile_player.h"
#include "platform/picture/picture_reading.h"

namespace plotvane::platform::picture {

namespace {

constexpr const char* kWhat = "Metafile";
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"

using Points = std::vector<std::pair<double, double>>;

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0, not 1065353216. memcpy
// does this without breaking the aliasing rules that a pointer cast would.
float F32(ByteReader& r) {
  const std::uint32_t bits = r.U32();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Reads count points from the current position and leaves the reader just behind them. The length
// check comes before reserve, so a huge count in a short record fails without a huge allocation;
// the 64-bit count keeps the multiplication from wrapping.
Points ReadPoints(ByteReader& r, std::uint64_t count, bool compact) {
  r.Require(r.Position(), count * (compact ? 4 : 8));
  Points pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const double x = compact ? r.S16() : r.S32();
    const double y = compact ? r.S16() : r.S32();
    pts.emplace_back(x, y);
  }
  return pts;
}

// Reads the rectangles of a region block lying at an offset in the record, without moving r. A
// second reader covers just the block, so positions inside it count from its own start and cannot
// run into the rest of the record. With a 32-byte header and 3 rectangles the block needs 32 + 48
// = 80 bytes.
std::vector<TRect> ReadRegion(ByteReader& r, std::uint64_t at, std::uint64_t size) {
  r.Require(at, size);
  ByteReader region(r.Data() + at, static_cast<std::size_t>(size), kWhat);
  const std::uint32_t headerSize = region.U32();
  region.Skip(4);
  const std::uint32_t count = region.U32();
  if (headerSize < 32) region.Fail("region header is not valid");
  // Passes over the remaining header fields; a header longer than 32 bytes is skipped by its own
  // stated size.
  region.Seek(headerSize);
  region.Require(headerSize, std::uint64_t{count} * 16);
  std::vector<TRect> rects(count);
  for (TRect& rect : rects) {
    rect.Left = region.S32();
    rect.Top = region.S32();
    rect.Right = region.S32();
    rect.Bottom = region.S32();
  }
  return rects;
}

// A bitmap given by offsets within the record; null when there is none.
std::unique_ptr<TBitmap> RecordBitmap(MetafilePlayer& player, const ByteReader& r, std::uint32_t offInfo, std::uint32_t cbInfo,
                                      std::uint32_t offBits, std::uint32_t cbBits, std::int64_t maxPixels,
                                      bool* bottomUp) {
  // bottomUp is left untouched here, so a caller that passes it must give it a starting value.
  if (cbInfo == 0) return nullptr;
  r.Require(offInfo, cbInfo);
  r.Require(offBits, cbBits);
  // The pixels are charged from the bitmap header before any are decoded, so a metafile that
  // repeats a large bitmap in many records runs out of budget instead of decoding it each time.
  if (!player.ChargeWork(DibPixels(r.Data() + offInfo, cbInfo))) r.Fail("the drawing budget is spent");
  if (bottomUp) *bottomUp = DibBottomUp(r.Data() + offInfo, cbInfo);
  return DecodeDib(r.Data() + offInfo, cbInfo, r.Data() + offBits, cbBits, maxPixels);
}

// Translates one record at a time into calls on the player. Selected objects, transforms, position
// and paths all persist in the player, not here, so records must be played in file order and the
// player must outlive this object.
class EmfPlayback {
 public:
  EmfPlayback(MetafilePlayer& player, std::int64_t maxPixels) : player_(player), maxPixels_(maxPixels) {}
  void Play(std::uint32_t type, ByteReader& r);

 private:
  MetafilePlayer& player_;
  std::int64_t maxPixels_;
};

void EmfPlayback::Play(std::uint32_t type, ByteReader& r) {
  MetafilePlayer& p = player_;
  // Type and size were already read by the caller. The reader still spans the whole record because
  // the bitmap and string offsets count from the record's first byte.
  r.Seek(8);
  switch (type) {
    case 2: case 3: case 4: case 5: case 6:
    case 85: case 86: case 87: case 88: case 89: {
      const bool compact = type >= 85;
      // The 16 bytes are the record's bounding rectangle, which playback does not use; many of the
      // cases below skip it too.
      r.Skip(16);
      const Points pts = ReadPoints(r, r.U32(), compact);
      // The compact types 85 to 89 run in the same order as 2 to 6, so subtracting 83 lets both
      // share one switch: 86 becomes 3, a polygon.
      switch (compact ? type - 83 : type) {
        case 2: p.PolyBezier(pts); break;
        case 3: p.Polygon(pts); break;
        case 4: p.Polyline(pts); break;
        case 5: p.PolyBezierTo(pts); break;
        default: p.PolylineTo(pts); break;
      }
      break;
    }
    case 7: case 8: case 90: case 91: {
      const bool compact = type >= 90;
      r.Skip(16);
      const std::uint32_t polygons = r.U32();
      const std::uint32_t total = r.U32();
      // The table of counts must fit in the record before a vector of that size is made.
      r.Require(r.Position(), std::uint64_t{polygons} * 4);
      std::vector<std::uint32_t> counts(polygons);
      std::uint64_t sum = 0;
      for (std::uint32_t& c : counts) {
        c = r.U32();
        sum += c;
      }
      // The sum is 64-bit and so cannot wrap round to a matching total. Counts of 3 and 4 need a
      // total of exactly 7.
      if (sum != total) r.Fail("polygon counts do not add up");
      std::vector<Points> all;
      for (std::uint32_t c : counts) all.push_back(ReadPoints(r, c, compact));
      // The filled types go to the player as one figure, so that the fill mode can act across
      // overlapping polygons; the line types are independent and are drawn one by one.
      if (type == 8 || type == 91) {
        p.PolyPolygon(all);
      } else {
        for (const Points& pts : all) p.Polyline(pts);
      }
      break;
    }
    // x is read into a variable first because C++ leaves the evaluation order of function
    // arguments open; two reads in one call could swap x and y.
    case 9: { const double x = r.S32(); p.SetWindowExt(x, r.S32()); break; }
    case 10: { const double x = r.S32(); p.SetWindowOrg(x, r.S32()); break; }
    case 11: { const double x = r.S32(); p.SetViewportExt(x, r.S32()); break; }
    case 12: { const double x = r.S32(); p.SetViewportOrg(x, r.S32()); break; }
    case 15: {
      // Initialisers within one declaration run from left to right, so reading several fields this
      // way keeps the record's order. The longer cases below depend on it.
      const double x = r.S32(), y = r.S32();
      p.SetPixel(x, y, r.U32());
      break;
    }
    case 17: p.SetMapMode(static_cast<int>(r.U32())); break;
    case 18: p.SetBkMode(static_cast<int>(r.U32())); break;
    case 19: p.SetPolyFillMode(static_cast<int>(r.U32())); break;
    case 20: p.SetRop2(static_cast<int>(r.U32())); break;
    case 22: p.SetTextAlign(r.U32()); break;
    case 24: p.SetTextColor(r.U32()); break;
    case 25: p.SetBkColor(r.U32()); break;
    case 27: { const double x = r.S32(); p.MoveTo(x, r.S32()); break; }
    case 29: case 30: {
      const double l = r.S32(), t = r.S32(), rt = r.S32(), b = r.S32();
      if (type == 29) p.ExcludeClipRect(l, t, rt, b);
      else p.IntersectClipRect(l, t, rt, b);
      break;
    }
    case 31: case 32: {
      const double xNum = r.S32(), xDenom = r.S32(), yNum = r.S32(), yDenom = r.S32();
      if (type == 31) p.ScaleViewportExt(xNum, xDenom, yNum, yDenom);
      else p.ScaleWindowExt(xNum, xDenom, yNum, yDenom);
      break;
    }
    case 33: p.SaveDC(); break;
    case 34: p.RestoreDC(r.S32()); break;
    case 35: case 36: {
      Xform x;
      x.M11 = F32(r); x.M12 = F32(r); x.M21 = F32(r); x.M22 = F32(r); x.Dx = F32(r); x.Dy = F32(r);
      if (type == 35) p.SetWorldTransform(x);
      else p.ModifyWorldTransform(x, static_cast<int>(r.U32()));
      break;
    }
    case 37: {
      const std::uint32_t index = r.U32();
      // The high bit marks a stock object, which has no entry in the metafile's own object table;
      // other values are indexes into that table.
      if (index & 0x80000000u) p.SelectStockObject(index);
      else p.SelectObject(index);
      break;
    }
    case 40: p.DeleteObject(r.U32()); break;
    case 38: {
      const std::uint32_t index = r.U32();
      GdiObject o;
      o.Kind = ObjectKind::Pen;
      o.Pen.Style = r.U32();
      // The conversion to double comes before abs, since the lowest 32-bit integer has no positive
      // counterpart as an int. The second half of the width pair is skipped below.
      o.Pen.Width = std::abs(static_cast<double>(r.S32()));
      r.Skip(4);
      o.Pen.Color = r.U32() & 0xFFFFFF;
      p.PutObject(index, o);
      break;
    }
    case 95: {
      const std::uint32_t index = r.U32();
      r.Skip(16);  // brush bitmap of the pen, not used
      GdiObject o;
      o.Kind = ObjectKind::Pen;
      o.Pen.Style = r.U32();
      o.Pen.Width = r.U32();
      const std::uint32_t brushStyle = r.U32();
      o.Pen.Color = r.U32() & 0xFFFFFF;
      r.Skip(4);
      const std::uint32_t entries = r.U32();
      // Only style 7 gives its own dash lengths. The whole list must fit in the record, though no
      // more than 64 entries are kept.
      if ((o.Pen.Style & 0x0F) == 7) {
        r.Require(r.Position(), std::uint64_t{entries} * 4);
        for (std::uint32_t i = 0; i < entries && i < 64; ++i) o.Pen.Dashes.push_back(r.U32());
      }
      // Only the low four bits change, to the null pen style; the cap and join bits stay. A style
      // of 0x00010207 becomes 0x00010205.
      if (brushStyle == 1) o.Pen.Style = (o.Pen.Style & ~0x0Fu) | 5u;  // a hollow brush draws nothing
      p.PutObject(index, o);
      break;
    }
    case 39: {
      const std::uint32_t index = r.U32();
      const std::uint32_t style = r.U32();
      const TColor color = r.U32();
      const std::uint32_t hatch = r.U32();
      p.PutObject(index, BrushObject(style, color, hatch));
      break;
    }
    case 93: case 94: {
      const std::uint32_t index = r.U32();
      r.Skip(4);
      const std::uint32_t offInfo = r.U32(), cbInfo = r.U32(), offBits = r.U32(), cbBits = r.U32();
      GdiObject o;
      // The object starts as Other and turns into a brush only once a pattern has been decoded, so
      // a record without a bitmap still fills its index.
      o.Kind = ObjectKind::Other;
      try {
        std::shared_ptr<const TBitmap> pattern = RecordBitmap(player_, r, offInfo, cbInfo, offBits, cbBits, maxPixels_, nullptr);
        if (pattern) {
          o.Kind = ObjectKind::Brush;
          o.Brush.Kind = gdi::BrushKind::Pattern;
          o.Brush.Pattern = std::move(pattern);
        }
      } catch (const EInvalidGraphic&) {
        o.Kind = ObjectKind::Other;
      }
      p.PutObject(index, o);
      break;
    }
    case 82: {
      const std::uint32_t index = r.U32();
      GdiObject o;
      o.Kind = ObjectKind::Font;
      LogicalFont& f = o.Font;
      f.Height = r.S32();
      // The average width is skipped here and the separate orientation angle below; only height,
      // escapement and weight are taken from these five numbers.
      r.Skip(4);
      f.Escapement = r.S32();
      r.Skip(4);
      f.Weight = r.S32();
      f.Italic = r.U8() != 0;
      f.Underline = r.U8() != 0;
      f.StrikeOut = r.U8() != 0;
      f.Charset = r.U8();
      // Four one-byte fields on precision, quality and pitch lie between the character set and the
      // face name.
      r.Skip(4);
      std::u16string name;
      // The name ends at a zero, after 32 units or at the end of the record, so a record cut short
      // within the name still gives a usable font.
      for (int i = 0; i < 32 && r.Remaining() >= 2; ++i) {
        const char16_t c = r.U16();
        if (c == 0) break;
        name.push_back(c);
      }
      f.FaceName = Utf16ToUtf8(name);
      p.PutObject(index, o);
      break;
    }
    // A palette takes an index like any other object, so a placeholder is stored for it; its
    // colours are not read.
    case 49: {
      GdiObject o;
      o.Kind = ObjectKind::Other;
      p.PutObject(r.U32(), o);
      break;
    }
    case 42: case 43: {
      const double l = r.S32(), t = r.S32(), rt = r.S32(), b = r.S32();
      if (type == 42) p.Ellipse(l, t, rt, b);
      else p.Rectangle(l, t, rt, b);
      break;
    }
    case 44: {
      const double l = r.S32(), t = r.S32(), rt = r.S32(), b = r.S32(), w = r.S32(), h = r.S32();
      p.RoundRect(l, t, rt, b, w, h);
      break;
    }
    case 45: case 46: case 47: case 55: {
      const double l = r.S32(), t = r.S32(), rt = r.S32(), b = r.S32();
      const double xs = r.S32(), ys = r.S32(), xe = r.S32(), ye = r.S32();
      // The figure number tells the player how to finish the curve: 0 for an arc, 1 for a chord, 2
      // for a pie and 3 for an arc that also moves the current position.
      p.ArcFigure(type == 45 ? 0 : type == 46 ? 1 : type == 47 ? 2 : 3, l, t, rt, b, xs, ys, xe, ye);
      break;
    }
    case 54: { const double x = r.S32(); p.LineTo(x, r.S32()); break; }
    case 57: p.SetArcDirection(static_cast<int>(r.U32())); break;
    case 59: p.BeginPath(); break;
    case 60: p.EndPath(); break;
    case 61: p.CloseFigure(); break;
    case 62: p.FillPath(); break;
    case 63: p.StrokeAndFillPath(); break;
    case 64: p.StrokePath(); break;
    case 65: p.FlattenPath(); break;
    case 66: p.WidenPath(); break;
    case 67: p.SelectClipPath(static_cast<int>(r.U32())); break;
    case 68: p.AbortPath(); break;
    case 71: case 74: {
      r.Skip(16);
      const std::uint32_t cbData = r.U32();
      // The brush index lies between the size and the region data, so it must be read before
      // r.Position() is taken as the region's start. Type 74 has no such field.
      const std::uint32_t brush = type == 71 ? r.U32() : 0;
      const std::vector<TRect> rects = ReadRegion(r, r.Position(), cbData);
      if (type == 71) {
        // The stock object is a local copy, so the pointer handed to FillRects is good only for
        // that call.
        const GdiObject stock = StockObject(brush);
        p.FillRects(rects, (brush & 0x80000000u) ? &stock : p.Object(brush));
      } else {
        p.FillRects(rects, nullptr);
      }
      break;
    }
    case 75: {
      const std::uint32_t cbData = r.U32();
      const int mode = static_cast<int>(r.U32());
      // No region data is passed on as a null pointer, which differs from a region that holds zero
      // rectangles.
      if (cbData == 0) {
        p.SelectClipRects(nullptr, mode);
      } else {
        const std::vector<TRect> rects = ReadRegion(r, r.Position(), cbData);
        p.SelectClipRects(&rects, mode);
      }
      break;
    }
    case 76: case 77: case 114: case 116: {
      // Block transfers, alpha blends (the blend function in place of the
      // raster operation) and transparent blits (the key colour there).
      r.Skip(16);
      const double x = r.S32(), y = r.S32(), w = r.S32(), h = r.S32();
      const std::uint32_t rop = r.U32();
      const int xSrc = r.S32(), ySrc = r.S32();
      r.Skip(24 + 4 + 4);  // source transform, background colour, colour usage
      const std::uint32_t offInfo = r.U32(), cbInfo = r.U32(), offBits = r.U32(), cbBits = r.U32();
      // Type 76 has no source size of its own because it does not scale; the destination size
      // stands for both. The other types store two more numbers after the bitmap offsets.
      int srcW = static_cast<int>(w), srcH = static_cast<int>(h);
      if (type != 76) {
        srcW = r.S32();
        srcH = r.S32();
      }
      const std::unique_ptr<TBitmap> bitmap =
          RecordBitmap(player_, r, offInfo, cbInfo, offBits, cbBits, maxPixels_, nullptr);
      // These two go to the player even without a bitmap, because some raster operations, such as
      // filling with the brush, need no source.
      if (type == 76 || type == 77) {
        p.Blit(x, y, w, h, bitmap.get(), SourceRect(xSrc, ySrc, srcW, srcH), rop);
        break;
      }
      if (!bitmap) break;
      BlitBlend blend;
      // Declared outside the branch that fills it because blend.Alpha points at it until the Blit
      // call below has finished.
      std::vector<std::uint8_t> alpha;
      if (type == 116) {
        blend.UseColorKey = true;
        blend.ColorKey = rop & 0xFFFFFF;
      } else {
        // The four bytes are operation, flags, constant alpha and alpha format, lowest first.
        // 0x01800000 therefore means a constant alpha of 128 together with alpha from the source
        // pixels.
        blend.ConstantAlpha = static_cast<std::uint8_t>(rop >> 16);
        if ((rop >> 24) & 1) {  // the source carries premultiplied alpha
          alpha = DibAlpha(r.Data() + offInfo, cbInfo, r.Data() + offBits, cbBits);
          if (!alpha.empty()) blend.Alpha = &alpha;
        }
      }
      // The raster operation field held the blend function or the key colour, so a plain source
      // copy is given in its place.
      p.Blit(x, y, w, h, bitmap.get(), SourceRect(xSrc, ySrc, srcW, srcH), 0x00CC0020, &blend);
      break;
    }
    case 80: case 81: {
      r.Skip(16);
      const double x = r.S32(), y = r.S32();
      const int xSrc = r.S32(), ySrc = r.S32(), srcW = r.S32(), srcH = r.S32();
      const std::uint32_t offInfo = r.U32(), cbInfo = r.U32(), offBits = r.U32(), cbBits = r.U32();
      r.Skip(4);  // colour usage
      std::uint32_t rop = 0x00CC0020;
      // Type 80 copies without scaling, so the destination takes the source's size unless type 81
      // replaces it below.
      double w = srcW, h = srcH;
      if (type == 81) {
        rop = r.U32();
        w = r.S32();
        h = r.S32();
      }
      bool bottomUp = true;
      const std::unique_ptr<TBitmap> bitmap = RecordBitmap(player_, r, offInfo, cbInfo, offBits, cbBits, maxPixels_, &bottomUp);
      if (!bitmap) {
        p.Blit(x, y, w, h, nullptr, TRect{}, rop);
        break;
      }
      // For a bottom-up bitmap ySrc counts from the bottom edge, while the decoded bitmap is
      // addressed from the top. With a height of 100, ySrc 10 and srcH 20, the top row is 100 - 10
      // - 20 = 70. The 64-bit arithmetic keeps extreme values from overflowing.
      const std::int64_t top = bottomUp ? std::int64_t{bitmap->Height()} - ySrc - srcH : ySrc;
      p.Blit(x, y, w, h, bitmap.get(), SourceRect(xSrc, top, srcW, srcH), rop);
      break;
    }
    case 83: case 84: {
      r.Skip(16 + 12);  // bounds, graphics mode and scales
      const double x = r.S32(), y = r.S32();
      const std::uint32_t chars = r.U32();
      const std::uint32_t offString = r.U32();
      const std::uint32_t options = r.U32();
      double rect[4];
      for (double& v : rect) v = r.S32();
      if (options & 0x10) break;  // glyph numbers of a font, not characters
      // Bits 2 and 4 ask for an opaque background or clipping, both of which need the rectangle;
      // bit 0x100 says that the record holds none.
      const bool hasRect = (options & 6) != 0 && (options & 0x100) == 0;
      std::string text;
      if (type == 84) {
        // Checked before the string is allocated, since chars comes straight from the record. The
        // offset counts from the start of the record, not from the current position.
        r.Require(offString, std::uint64_t{chars} * 2);
        std::u16string wide(chars, u'\0');
        for (std::uint32_t i = 0; i < chars; ++i) wide[i] = static_cast<char16_t>(r.U16At(offString + 2ull * i));
        text = Utf16ToUtf8(wide);
      } else {
        r.Require(offString, chars);
        // Single-byte text has no encoding of its own; it follows the character set of the font in
        // force in the player, so an earlier font selection changes the result.
        text = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(r.Data() + offString), chars),
                          p.FontCharset());
      }
      p.Text(x, y, text, options, hasRect ? rect : nullptr);
      break;
    }
    case 118: {
      r.Skip(16);
      const std::uint32_t vertices = r.U32(), meshes = r.U32(), mode = r.U32();
      if (mode > 2) break;
      r.Require(r.Position(), std::uint64_t{vertices} * 16);
      std::vector<MetafilePlayer::Vertex> v(vertices);
      for (auto& vertex : v) {
        vertex.X = r.S32();
        vertex.Y = r.S32();
        vertex.R = r.U16();
        vertex.G = r.U16();
        vertex.B = r.U16();
        r.Skip(2);
      }
      // Modes 0 and 1 give two opposite corners of a rectangle for each mesh, mode 2 three corners
      // of a triangle.
      const std::uint32_t corners = mode == 2 ? 3 : 2;
      r.Require(r.Position(), std::uint64_t{meshes} * corners * 4);
      for (std::uint32_t i = 0; i < meshes && p.Going(); ++i) {
        std::uint32_t index[3] = {};
        for (std::uint32_t k = 0; k < corners; ++k) index[k] = r.U32();
        // All the indexes of the mesh have been read by now, so leaving out a bad one keeps the
        // next mesh aligned.
        if (index[0] >= vertices || index[1] >= vertices || (mode == 2 && index[2] >= vertices)) continue;
        if (mode == 2) p.GradientTriangle(v[index[0]], v[index[1]], v[index[2]]);
        else p.GradientRect(v[index[0]], v[index[1]], mode == 1);
      }
      break;
    }
    default:
      break;  // records without a drawing of their own, or that we cannot play
  }
}

}  // namespace

// The header type alone is just the number 1, so the signature at byte 40 is needed as well; 44
// bytes are the least that hold both.
bool IsEnhancedMetafile(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size, kWhat);
  return in.Has(0, 44) && in.U32At(0) == 1 && in.U32At(40) == kSignature;
}

// Finds where the metafile ends by walking the record headers, 8 bytes at a time, without reading
// their contents. A 108-byte header, a 12-byte record and a 20-byte end record give 140. Without
// an end record the result is the first position where no sound record begins.
std::uint64_t EnhancedMetafileExtent(TPictureBytes& bytes) {
  const std::uint8_t* head = bytes.At(0, 8);
  if (!head) return bytes.Length();
  std::uint64_t pos = LittleU32(head + 4);  // the header's size: the records follow
  if (pos > bytes.Length()) return bytes.Length();
  for (const std::uint8_t* r; (r = bytes.At(pos, 8)) != nullptr;) {
    const std::uint32_t type = LittleU32(r);
    const std::uint64_t length = LittleU32(r + 4);
    // pos never passes the length: it is checked before the loop and grows only by records that
    // fit. The subtraction therefore cannot wrap.
    const bool fits = length >= 8 && length % 4 == 0 && length <= bytes.Length() - pos;
    if (fits && type == 14) return pos + length;  // the end record
    if (!fits) return pos;
    pos += length;
  }
  return pos;
}

// Reads the header for the picture's size, sets up a player that maps reference pixels to the
// output, then plays the records in order. With a target it draws there and leaves Surface null;
// otherwise it makes a bitmap of the fitted size.
RenderedMetafile PlayEnhancedMetafile(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels,
                                      const MetafileTarget* target) {
  ByteReader in(data, size, kWhat);
  if (in.U32() != 1) in.Fail("not an enhanced metafile");
  const std::uint32_t headerSize = in.U32();
  if (headerSize < 88 || headerSize % 4 != 0) in.Fail("the header is not valid");
  in.Require(0, headerSize);
  // Held in 64 bits so that the differences and the + 1 below cannot overflow at the limits of the
  // 32-bit fields.
  const std::int64_t bl = in.S32(), bt = in.S32(), br = in.S32(), bb = in.S32();
  const std::int64_t fl = in.S32(), ft = in.S32(), fr = in.S32(), fb = in.S32();
  if (in.U32() != kSignature) in.Fail("not an enhanced metafile");
  in.Skip(12);
  const std::uint32_t handles = in.U16();
  in.Skip(2 + 12);
  const std::int64_t devW = in.S32(), devH = in.S32(), mmW = in.S32(), mmH = in.S32();

  // A device size that is missing or negative falls back to 96 pixels per inch, about 3.78 per
  // millimetre, which also rules out a division by zero.
  const double pxPerMmX = devW > 0 && mmW > 0 ? static_cast<double>(devW) / mmW : 96 / 25.4;
  const double pxPerMmY = devH > 0 && mmH > 0 ? static_cast<double>(devH) / mmH : 96 / 25.4;
  // The frame (hundredths of a millimetre) gives the size; without one the
  // bounds in reference pixels do.
  double refL, refT, refW, refH, naturalW, naturalH;
  // The ref values are in the reference device's pixels, the natural ones in pixels at 96 per
  // inch. A frame 2540 wide is 25.4 mm: at 4 reference pixels per millimetre refW is 101.6, while
  // naturalW is 96.
  if (fr > fl && fb > ft) {
    refL = fl / 100.0 * pxPerMmX;
    refT = ft / 100.0 * pxPerMmY;
    refW = (fr - fl) / 100.0 * pxPerMmX;
    refH = (fb - ft) / 100.0 * pxPerMmY;
    naturalW = (fr - fl) * 96 / 2540.0;
    naturalH = (fb - ft) * 96 / 2540.0;
  } else if (br >= bl && bb >= bt) {
    refL = static_cast<double>(bl);
    refT = static_cast<double>(bt);
    // The bounds include their last pixel, so 0 to 95 is 96 wide, and equal edges still give one
    // pixel.
    refW = static_cast<double>(br - bl + 1);
    refH = static_cast<double>(bb - bt + 1);
    naturalW = refW * 96 / 25.4 / pxPerMmX;
    naturalH = refH * 96 / 25.4 / pxPerMmY;
  } else {
    in.Fail("the picture has no size");
  }
  const TSize fitted = FitMetafileSize(naturalW, naturalH, maxPixels);

  RenderedMetafile out;
  if (!target) out.Surface = std::make_unique<TBitmap>(fitted.cx, fitted.cy);
  out.Enhanced = true;
  // In hundredths of a millimetre, capped at 1e9 so that the conversion to int stays in range.
  out.MMWidth = static_cast<int>(std::min<double>(refW / pxPerMmX * 100, 1e9));
  out.MMHeight = static_cast<int>(std::min<double>(refH / pxPerMmY * 100, 1e9));
  {
    TBitmap& bitmap = target ? *target->Bitmap : *out.Surface;
    const TRect rect = target ? target->Rect : TRect{0, 0, fitted.cx, fitted.cy};
    MetafilePlayer player(bitmap, PlaybackBudget(bitmap, target));
    KeepWithinTarget(player, target);
    player.SetObjectCount(handles);
    player.SetReferencePixelsPerMm(pxPerMmX, pxPerMmY);
    Xform output;
    // Scales and shifts so that the reference rectangle lands exactly on rect. With refL 50, refW
    // 200 and rect from 10 to 110, M11 is 0.5 and Dx is 10 - 25 = -15, so 50 goes to 10 and 250 to
    // 110.
    output.M11 = (static_cast<double>(rect.Right) - rect.Left) / refW;
    output.M22 = (static_cast<double>(rect.Bottom) - rect.Top) / refH;
    output.Dx = rect.Left - refL * output.M11;
    output.Dy = rect.Top - refT * output.M22;
    player.SetOutput(output);
    EmfPlayback playback(player, maxPixels);
    for (std::uint64_t pos = headerSize; in.Has(pos, 8) && player.Going();) {
      const std::uint32_t type = in.U32At(pos);
      const std::uint64_t length = in.U32At(pos + 4);
      // A broken size ends playback, as nothing after it can be located, but what was drawn before
      // stays. The minimum of 8 also makes the loop advance each time.
      if (length < 8 || length % 4 != 0 || !in.Has(pos, length) || type == 14) break;
      ByteReader record(data + pos, static_cast<std::size_t>(length), kWhat);
      try {
        playback.Play(type, record);
      } catch (const EInvalidGraphic&) {
        // A record that cannot be read is left out.
      }
      // Moves by the stated length, not by what Play consumed, so unknown, failed and partly read
      // records all leave the next one in step.
      pos += length;
    }
  }
  return out;
}

}  // namespace plotvane::platform::picture
