// Windows metafiles: an optional placeable header (key, bounding box and
// units per inch), the metafile header, then records of a size in 16-bit
// words, a function number and parameters, most of them listed last to
// first. Coordinates are 16-bit.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture/metafile_player.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/picture/picture_reading.h"

namespace plotvane::platform::picture {

namespace {

// Turns the records of a Windows metafile into calls on a MetafilePlayer, which paints into a
// bitmap. PlayWindowsMetafile reads the headers, settles the picture's size, sets up the player
// and walks the records, handing each one to WmfPlayback::Play with a ByteReader of its own.
// IsWindowsMetafile and WindowsMetafileExtent draw nothing: one tests the leading bytes, the other
// follows the record sizes to where the metafile ends. An EInvalidGraphic raised inside one record
// costs that record alone, while one raised by the headers or the size leaves PlayWindowsMetafile.
constexpr const char* kWhat = "Metafile";
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

using Points = std::vector<std::pair<double, double>>;

Points ReadPoints(ByteReader& r, std::uint64_t count) {
  // Checked before the reserve, so memory is taken only for points that are really there: a count
  // of 1000 needs 4000 bytes left in the record, or the reader throws.
  r.Require(r.Position(), count * 4);
  Points pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const double x = r.S16();
    const double y = r.S16();
    pts.emplace_back(x, y);
  }
  return pts;
}

// The DIB at the reader's position to the end of the record.
std::unique_ptr<TBitmap> ReadDib(MetafilePlayer& player, ByteReader& r, std::int64_t maxPixels, bool* bottomUp) {
  // The DIB is handed on in place and the reader does not move past it, so it has to be the last
  // thing a case reads from its record.
  const std::uint8_t* info = r.Data() + r.Position();
  const std::size_t size = r.Remaining();
  // The pixels are charged to the player's budget before the decoding work is done. A refusal is
  // thrown like a malformed record: the record is dropped, or, for a pattern brush, a placeholder
  // object is created.
  if (!player.ChargeWork(DibPixels(info, size))) r.Fail("the drawing budget is spent");
  if (bottomUp) *bottomUp = DibBottomUp(info, size);
  return DecodeDib(info, size, nullptr, 0, maxPixels);
}

// Keeps nothing between records except the player reference and the pixel limit for embedded
// bitmaps; pens, fonts, the window and the clip live in the player, which must outlive this
// object.
class WmfPlayback {
 public:
  WmfPlayback(MetafilePlayer& player, std::int64_t maxPixels) : player_(player), maxPixels_(maxPixels) {}

  void Play(std::uint16_t function, ByteReader& r, std::uint32_t recordWords);

 private:
  void CreateObject(const GdiObject& o) { player_.AddObject(o); }

  MetafilePlayer& player_;
  std::int64_t maxPixels_;
};

// r covers only the parameters of the record, while recordWords is its whole size in words, header
// included, which the blit cases need to tell two layouts apart. Each case reads its parameters
// before it draws, so a record that is too short throws without having drawn anything.
void WmfPlayback::Play(std::uint16_t function, ByteReader& r, std::uint32_t recordWords) {
  MetafilePlayer& p = player_;
  switch (function) {
    case 0x0201: p.SetBkColor(r.U32()); break;
    case 0x0102: p.SetBkMode(r.U16()); break;
    case 0x0104: p.SetRop2(r.U16()); break;
    case 0x0106: p.SetPolyFillMode(r.U16()); break;
    case 0x0209: p.SetTextColor(r.U32()); break;
    case 0x012E: p.SetTextAlign(r.U16()); break;
    // y is stored first and is read in a statement of its own: C++ does not fix the order in which
    // call arguments are evaluated, so two reads inside one call could swap the coordinates. The
    // other x/y cases do the same.
    case 0x020B: { const double y = r.S16(); p.SetWindowOrg(r.S16(), y); break; }
    case 0x020C: { const double y = r.S16(); p.SetWindowExt(r.S16(), y); break; }
    case 0x020F: { const double y = r.S16(); p.OffsetWindowOrg(r.S16(), y); break; }
    case 0x0410: {
      // Initialisers in one declaration run from left to right, so the order of these names is the
      // order of the values in the record. Rearranging them changes what each one receives.
      const double yDenom = r.S16(), yNum = r.S16(), xDenom = r.S16(), xNum = r.S16();
      p.ScaleWindowExt(xNum, xDenom, yNum, yDenom);
      break;
    }
    case 0x0213: { const double y = r.S16(); p.LineTo(r.S16(), y); break; }
    case 0x0214: { const double y = r.S16(); p.MoveTo(r.S16(), y); break; }
    case 0x0415:
    case 0x0416: {
      const double b = r.S16(), rt = r.S16(), t = r.S16(), l = r.S16();
      if (function == 0x0415) p.ExcludeClipRect(l, t, rt, b);
      else p.IntersectClipRect(l, t, rt, b);
      break;
    }
    case 0x0817:
    case 0x081A:
    case 0x0830: {
      const double ye = r.S16(), xe = r.S16(), ys = r.S16(), xs = r.S16();
      const double b = r.S16(), rt = r.S16(), t = r.S16(), l = r.S16();
      // Arc (0x0817), chord (0x0830) and pie (0x081A) share one layout and differ only in the
      // figure number passed: 0, 1 and 2. The end point is stored before the start point, and both
      // come before the rectangle.
      p.ArcFigure(function == 0x0817 ? 0 : function == 0x0830 ? 1 : 2, l, t, rt, b, xs, ys, xe, ye);
      break;
    }
    case 0x0418:
    case 0x041B: {
      const double b = r.S16(), rt = r.S16(), t = r.S16(), l = r.S16();
      if (function == 0x0418) p.Ellipse(l, t, rt, b);
      else p.Rectangle(l, t, rt, b);
      break;
    }
    case 0x061C: {
      const double h = r.S16(), w = r.S16(), b = r.S16(), rt = r.S16(), t = r.S16(), l = r.S16();
      p.RoundRect(l, t, rt, b, w, h);
      break;
    }
    case 0x061D: {
      const std::uint32_t rop = r.U32();
      const double h = r.S16(), w = r.S16(), y = r.S16(), x = r.S16();
      p.Blit(x, y, w, h, nullptr, TRect{}, rop);
      break;
    }
    case 0x001E: p.SaveDC(); break;
    case 0x0127: p.RestoreDC(r.S16()); break;
    case 0x041F: {
      const TColor c = r.U32();
      const double y = r.S16();
      p.SetPixel(r.S16(), y, c);
      break;
    }
    case 0x0521: {
      const std::uint32_t length = r.U16();
      const std::uint8_t* text = r.Bytes(length);
      // The text is padded to a whole word: 5 bytes of text are followed by one filler byte, and
      // without this skip y and x would be read one byte off.
      r.Skip(length & 1);
      const double y = r.S16(), x = r.S16();
      // The bytes are converted with the character set of the player's current font, so the result
      // depends on the font records played before this one.
      p.Text(x, y, AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(text), length), p.FontCharset()), 0,
             nullptr);
      break;
    }
    case 0x0A32: {
      const double y = r.S16(), x = r.S16();
      const std::uint32_t length = r.U16();
      const std::uint32_t options = r.U16();
      double rect[4];
      // The rectangle is stored only when the opaque (2) or clipped (4) bit is set; reading it in
      // other cases would eat 8 bytes of the text. Its values run forwards, left, top, right,
      // bottom, unlike the point before it.
      const bool hasRect = (options & 6) != 0;
      if (hasRect) {
        for (double& v : rect) v = r.S16();
      }
      const std::uint8_t* text = r.Bytes(length);
      p.Text(x, y, AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(text), length), p.FontCharset()), options,
             hasRect ? rect : nullptr);
      break;
    }
    case 0x0324:
    case 0x0325: {
      const Points pts = ReadPoints(r, r.U16());
      if (function == 0x0324) p.Polygon(pts);
      else p.Polyline(pts);
      break;
    }
    case 0x0538: {
      const std::uint32_t polygons = r.U16();
      std::vector<std::uint32_t> counts(polygons);
      // The counts of all polygons come first and the points follow back to back, so every count
      // is read before the first point. Counts of 3 and 4 are followed by 7 points, or 28 bytes.
      for (std::uint32_t& c : counts) c = r.U16();
      std::vector<Points> all;
      for (std::uint32_t c : counts) all.push_back(ReadPoints(r, c));
      p.PolyPolygon(all);
      break;
    }
    case 0x012D: p.SelectObject(r.U16()); break;
    case 0x01F0: p.DeleteObject(r.U16()); break;
    case 0x02FA: {
      GdiObject o;
      o.Kind = ObjectKind::Pen;
      o.Pen.Style = r.U16();
      o.Pen.Width = std::abs(r.S16());
      // The width is stored as a point, and its y half is passed over.
      r.Skip(2);
      o.Pen.Color = r.U32() & 0xFFFFFF;
      CreateObject(o);
      break;
    }
    case 0x02FC: {
      const std::uint32_t style = r.U16();
      const TColor color = r.U32();
      const std::uint32_t hatch = r.U16();
      CreateObject(BrushObject(style, color, hatch));
      break;
    }
    case 0x02FB: {
      GdiObject o;
      o.Kind = ObjectKind::Font;
      LogicalFont& f = o.Font;
      f.Height = r.S16();
      // The two words skipped in this record are the font's width and orientation.
      r.Skip(2);
      f.Escapement = r.S16();
      r.Skip(2);
      f.Weight = r.S16();
      f.Italic = r.U8() != 0;
      f.Underline = r.U8() != 0;
      f.StrikeOut = r.U8() != 0;
      f.Charset = r.U8();
      r.Skip(4);
      // The name may be cut short by the end of the record, or fill all 32 bytes with no
      // terminator, so strnlen is bounded by the bytes that are present.
      const std::size_t n = std::min<std::size_t>(r.Remaining(), 32);
      const char* name = reinterpret_cast<const char*>(r.Bytes(n));
      f.FaceName = AnsiToUtf8(std::string_view(name, strnlen(name, n)), f.Charset);
      CreateObject(o);
      break;
    }
    case 0x0142: {
      // A pattern brush from a DIB; a brush that cannot be read still takes
      // its slot, so that later object numbers stay right.
      GdiObject o;
      o.Kind = ObjectKind::Other;
      try {
        const std::uint32_t style = r.U16();
        r.Skip(2);
        if (style != 3) {
          // The kind is set to Brush only after the decoding has succeeded, so an exception leaves
          // nothing half made. Style 3 is not read as a DIB and stays an Other object.
          std::shared_ptr<const TBitmap> pattern = ReadDib(player_, r, maxPixels_, nullptr);
          o.Kind = ObjectKind::Brush;
          o.Brush.Kind = gdi::BrushKind::Pattern;
          o.Brush.Pattern = std::move(pattern);
        }
      } catch (const EInvalidGraphic&) {
        o.Kind = ObjectKind::Other;
      }
      CreateObject(o);
      break;
    }
    case 0x06FF: {
      // A region: scans of rows sharing spans. One that cannot be read
      // still takes its slot.
      GdiObject o;
      o.Kind = ObjectKind::Other;
      try {
        r.Skip(2 + 2 + 4 + 2);
        const std::uint32_t scans = r.U16();
        r.Skip(2 + 8);
        GdiObject region;
        region.Kind = ObjectKind::Region;
        for (std::uint32_t i = 0; i < scans; ++i) {
          const std::uint32_t count = r.U16();
          const int top = r.S16(), bottom = r.S16();
          // count is the number of 16-bit edges in the scan, and the 2 extra bytes are the count
          // repeated at its end. A count of 4 needs 10 bytes: two left/right pairs and the
          // trailer. Checking here stops a false count before any rectangle is added for the scan.
          r.Require(r.Position(), std::uint64_t{count} * 2 + 2);
          for (std::uint32_t k = 0; k + 1 < count; k += 2) {
            const int left = r.S16(), right = r.S16();
            region.Rects.push_back(TRect{left, top, right, bottom});
          }
          if (count % 2) r.Skip(2);
          r.Skip(2);
        }
        // The region is built aside and moved over once all scans are read, so a partly read one
        // is never used.
        o = std::move(region);
      } catch (const EInvalidGraphic&) {
        o.Kind = ObjectKind::Other;
      }
      CreateObject(o);
      break;
    }
    case 0x0228:
    case 0x012B: {
      const GdiObject* region = p.Object(r.U16());
      // A fill record (0x0228) names a brush after the region; a paint record (0x012B) has none
      // and passes null to FillRects. If the number does not lead to a region, or the named brush
      // is missing, nothing is drawn.
      const GdiObject* brush = function == 0x0228 ? p.Object(r.U16()) : nullptr;
      if (region && region->Kind == ObjectKind::Region && (function == 0x012B || brush)) {
        p.FillRects(region->Rects, brush);
      }
      break;
    }
    case 0x012C: {
      const GdiObject* region = p.Object(r.U16());
      if (region && region->Kind == ObjectKind::Region) p.SelectClipRegion(region->Rects);
      break;
    }
    case 0x00F7:
    case 0x01F9: {
      GdiObject o;
      // Palettes and the older pattern brushes are not reproduced, but they still have to use up
      // an object number.
      o.Kind = ObjectKind::Other;
      CreateObject(o);
      break;
    }
    case 0x0940:
    case 0x0B41: {
      // A stretched block gives its source's size; a plain one copies the
      // destination's size.
      const bool stretched = function == 0x0B41;
      const std::uint32_t rop = r.U32();
      int srcH = 0, srcW = 0;
      if (stretched) {
        srcH = r.S16();
        srcW = r.S16();
      }
      const int ySrc = r.S16(), xSrc = r.S16();
      // The form without a bitmap is known by its size: the high byte of the function number is
      // its count of parameter words, and 3 words are the record header. That is 9 + 3 = 12 for
      // 0x0940 and 11 + 3 = 14 for 0x0B41. This form has an unused word before the height.
      const bool noBitmap = recordWords == (function >> 8) + 3u;
      if (noBitmap) r.Skip(2);
      const int h = r.S16(), w = r.S16();
      const double y = r.S16(), x = r.S16();
      if (noBitmap) {
        p.Blit(x, y, w, h, nullptr, TRect{}, rop);
      } else {
        const std::unique_ptr<TBitmap> bitmap = ReadDib(player_, r, maxPixels_, nullptr);
        if (!stretched) {
          srcW = w;
          srcH = h;
        }
        p.Blit(x, y, w, h, bitmap.get(), SourceRect(xSrc, ySrc, srcW, srcH), rop);
      }
      break;
    }
    case 0x0F43: {
      const std::uint32_t rop = r.U32();
      r.Skip(2);
      const int srcH = r.S16(), srcW = r.S16(), ySrc = r.S16(), xSrc = r.S16();
      const double h = r.S16(), w = r.S16(), y = r.S16(), x = r.S16();
      bool bottomUp = true;
      const std::unique_ptr<TBitmap> bitmap = ReadDib(player_, r, maxPixels_, &bottomUp);
      // In a bottom-up DIB the record counts source rows from the bottom, while the source
      // rectangle is given from the top. With a height of 100, ySrc 10 and srcH 20, the top row is
      // 100 - 10 - 20 = 70.
      const std::int64_t top = bottomUp ? std::int64_t{bitmap->Height()} - ySrc - srcH : ySrc;
      p.Blit(x, y, w, h, bitmap.get(), SourceRect(xSrc, top, srcW, srcH), rop);
      break;
    }
    case 0x0D33: {
      r.Skip(6);  // colour usage, scan count, first scan
      const int yDib = r.S16(), xDib = r.S16(), h = r.S16(), w = r.S16();
      const double y = r.S16(), x = r.S16();
      bool bottomUp = true;
      const std::unique_ptr<TBitmap> bitmap = ReadDib(player_, r, maxPixels_, &bottomUp);
      const std::int64_t top = bottomUp ? std::int64_t{bitmap->Height()} - yDib - h : yDib;
      // The record carries no raster operation, so the plain source copy is used, and its single
      // size serves both source and destination.
      p.Blit(x, y, w, h, bitmap.get(), SourceRect(xDib, top, w, h), 0x00CC0020);
      break;
    }
    default:
      break;  // records without a drawing of their own, or that we cannot play
  }
}

}  // namespace

// Accepts the placeable key, or a bare header of type 1 or 2 whose size is 9 words. Fewer than 4
// bytes give false instead of an exception; nothing beyond those bytes is checked.
bool IsWindowsMetafile(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size, kWhat);
  if (!in.Has(0, 4)) return false;
  const std::uint16_t type = in.U16At(0);
  return in.U32At(0) == kPlaceableKey || ((type == 1 || type == 2) && in.U16At(2) == 9);
}

// Records begin at byte 18, or at 22 + 18 = 40 behind a placeable header. The result lies just
// past the end record, or at the first record that does not fit; the final min covers data shorter
// than its own headers.
std::uint64_t WindowsMetafileExtent(TPictureBytes& bytes) {
  const std::uint8_t* key = bytes.At(0, 4);
  const std::uint64_t recordsAt = (key && LittleU32(key) == kPlaceableKey ? 22 : 0) + 18;
  std::uint64_t pos = recordsAt;
  for (const std::uint8_t* r; (r = bytes.At(pos, 6)) != nullptr;) {
    const std::uint64_t words = LittleU32(r);
    const std::uint16_t function = LittleU16(r + 4);
    // A record is at least its own 3-word header. Letting a size of 0 through would leave pos
    // where it is and the loop would never end.
    const bool fits = words >= 3 && words * 2 <= bytes.Length() - pos;
    if (fits && function == 0) return pos + words * 2;  // the end record
    if (!fits) return pos;
    pos += words * 2;
  }
  return std::min(pos, bytes.Length());
}

// Draws into the target when there is one, leaving Surface empty, and otherwise into a new bitmap
// returned in Surface. A bad header or a missing size throws, but a broken record list only ends
// the playback and keeps what has been drawn.
RenderedMetafile PlayWindowsMetafile(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels,
                                     const MetafileTarget* target) {
  ByteReader in(data, size, kWhat);
  std::uint64_t headerAt = 0;
  bool placeable = false;
  double left = 0, top = 0, width = 0, height = 0, inch = 1440;
  if (in.U32At(0) == kPlaceableKey) {
    placeable = true;
    in.Seek(6);
    left = in.S16();
    top = in.S16();
    const double right = in.S16(), bottom = in.S16();
    inch = in.U16();
    // inch is a divisor below, so zero is replaced by the usual 1440 units.
    if (inch == 0) inch = 1440;
    width = right - left;
    height = bottom - top;
    headerAt = 22;
  }
  in.Seek(headerAt);
  const std::uint16_t type = in.U16();
  const std::uint16_t headerWords = in.U16();
  in.Skip(2 + 4);
  const std::uint16_t objects = in.U16();
  if ((type != 1 && type != 2) || headerWords != 9) in.Fail("not a metafile");
  const std::uint64_t recordsAt = headerAt + 18;
  in.Require(recordsAt, 0);

  // Without a placeable header the window set by the records gives the size.
  if (!placeable) {
    bool haveExt = false;
    // A first walk that draws nothing. It stops at the first window extent and keeps the last
    // origin set before it; its tests on record sizes match those of the playing loop, so both
    // walk the same records.
    for (std::uint64_t pos = recordsAt; in.Has(pos, 6);) {
      const std::uint64_t words = in.U32At(pos);
      const std::uint16_t function = in.U16At(pos + 4);
      if (words < 3 || !in.Has(pos, words * 2) || function == 0) break;
      if (function == 0x020B && words >= 5) {
        top = static_cast<std::int16_t>(in.U16At(pos + 6));
        left = static_cast<std::int16_t>(in.U16At(pos + 8));
      } else if (function == 0x020C && words >= 5) {
        height = static_cast<std::int16_t>(in.U16At(pos + 6));
        width = static_cast<std::int16_t>(in.U16At(pos + 8));
        haveExt = true;
        break;
      }
      pos += words * 2;
    }
    if (!haveExt) in.Fail("the picture has no size");
    // No scale is known here, so one logical unit counts as one pixel: an extent of 640 gives a
    // natural width of 640 * 96 / 96 = 640.
    inch = 96;
  }
  // Pixels at 96 per inch: 2880 units at 1440 per inch give 192. An extent may be negative for a
  // mirrored axis, so sizes use its magnitude while SetWindowExt below gets the signed value.
  const double naturalWidth = std::fabs(width) * 96 / inch, naturalHeight = std::fabs(height) * 96 / inch;
  const TSize fitted = FitMetafileSize(naturalWidth, naturalHeight, maxPixels);

  RenderedMetafile out;
  if (!target) out.Surface = std::make_unique<TBitmap>(fitted.cx, fitted.cy);
  out.Enhanced = false;
  // In hundredths of a millimetre: 2880 units at 1440 per inch give 5080, which is 50.8 mm.
  out.MMWidth = static_cast<int>(std::fabs(width) * 2540 / inch);
  out.MMHeight = static_cast<int>(std::fabs(height) * 2540 / inch);
  {
    TBitmap& bitmap = target ? *target->Bitmap : *out.Surface;
    const TRect rect = target ? target->Rect : TRect{0, 0, fitted.cx, fitted.cy};
    MetafilePlayer player(bitmap, PlaybackBudget(bitmap, target));
    KeepWithinTarget(player, target);
    player.SetObjectCount(objects);
    // This mode scales x and y independently, so the window fills the rectangle whatever its
    // proportions. These are starting values; window records met during playback change them.
    player.SetMapMode(MmAnisotropic);
    player.SetWindowOrg(left, top);
    player.SetWindowExt(width, height);
    player.SetViewportOrg(rect.Left, rect.Top);
    // Widened to double before the subtraction, so edges far apart cannot overflow an integer.
    player.SetViewportExt(static_cast<double>(rect.Right) - rect.Left, static_cast<double>(rect.Bottom) - rect.Top);
    WmfPlayback playback(player, maxPixels);
    for (std::uint64_t pos = recordsAt; in.Has(pos, 6) && player.Going();) {
      const std::uint64_t words = in.U32At(pos);
      const std::uint16_t function = in.U16At(pos + 4);
      if (words < 3 || !in.Has(pos, words * 2) || function == 0) break;
      // Starts after the 6 bytes of size and function number and ends with the record, so no case
      // can read into the next one. words is at least 3 here, which keeps the length from going
      // below zero.
      ByteReader record(data + pos + 6, static_cast<std::size_t>(words * 2 - 6), kWhat);
      try {
        playback.Play(function, record, static_cast<std::uint32_t>(words));
      } catch (const EInvalidGraphic&) {
        // A record that cannot be read is left out.
      }
      pos += words * 2;
    }
  }
  return out;
}

}  // namespace plotvane::platform::picture
