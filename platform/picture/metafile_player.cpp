// The metafile player: mapping, objects, saved states and drawing through
// the device context.

#include "platform/picture/metafile_player.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/gdi/bmp_format.h"
#include "platform/picture/picture_reading.h"

namespace plotvane::platform::picture {

using gdi::BrushKind;
using gdi::ExtPen;
using gdi::LogBrush;
using gdi::PenLineStyle;

namespace {

constexpr double kLimit = 0x3FFFFFF;  // largest device coordinate handed on
constexpr double kPi = 3.14159265358979323846;

// NaN has to be caught first: std::clamp would let it through, and casting it to int is undefined.
// Infinities end at the limit. The difference of two results is at most 134217726, so it still
// fits an int.
int ToInt(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(RoundToEvenDouble(std::clamp(v, -kLimit, kLimit)));
}

// Makes a window extent usable as a divisor in Recompute: 0 and NaN become 1.
double SafeExtent(double v) { return v == 0 || std::isnan(v) ? 1 : v; }

// Ternary raster operation on one channel: bit i of code chooses the
// result for pattern, source, destination bits (i = 4P + 2S + D).
std::uint8_t Rop3(std::uint8_t code, std::uint8_t p, std::uint8_t s, std::uint8_t d) {
  // The cases are shortcuts that give what the loop below would give for the same code.
  switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFF;
    case 0x55: return static_cast<std::uint8_t>(~d);
    case 0x66: return static_cast<std::uint8_t>(s ^ d);
    case 0x88: return static_cast<std::uint8_t>(s & d);
    case 0xEE: return static_cast<std::uint8_t>(s | d);
    default: break;
  }
  unsigned r = 0;
  for (int i = 0; i < 8; ++i) {
    if (((code >> i) & 1) == 0) continue;
    // Works on all eight bits of the channel at once: each set code bit adds the positions where
    // P, S and D have that combination. Code 0x5A has bits 1, 3, 4 and 6, which together are P xor
    // D: p 0xF0 and d 0x3C give 0xCC. The inversions also set bits above the eighth, hence the
    // mask on return.
    const unsigned term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  return static_cast<std::uint8_t>(r & 0xFF);
}

// Names the iconv encoding for a font's charset number. A number not listed, 0 among them, reads
// as CP1252.
const char* CodePage(int charset) {
  switch (charset) {
    case 128: return "CP932";
    case 129: return "CP949";
    case 134: return "GBK";
    case 136: return "BIG5";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 163: return "CP1258";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    case 2: return "ISO-8859-1";  // symbol fonts: the codes as they are
    default: return "CP1252";
  }
}

}  // namespace

// Builds the transform that applies first and then this one, for points taken as row vectors (x' =
// x*M11 + y*M21 + Dx). Order matters: with first a shift by 10 and this a doubling, Dx becomes 20
// and x = 1 maps to 22, not 12.
Xform Xform::After(const Xform& first) const {
  Xform r;
  r.M11 = first.M11 * M11 + first.M12 * M21;
  r.M12 = first.M11 * M12 + first.M12 * M22;
  r.M21 = first.M21 * M11 + first.M22 * M21;
  r.M22 = first.M21 * M12 + first.M22 * M22;
  r.Dx = first.Dx * M11 + first.Dy * M21 + Dx;
  r.Dy = first.Dx * M12 + first.Dy * M22 + Dy;
  return r;
}

// Refuses transforms that flatten the plane or hold infinities or NaN, which would carry into each
// point mapped later. A determinant of 1e-12 or less counts as flat.
bool Xform::Invertible() const {
  const double det = M11 * M22 - M12 * M21;
  return std::isfinite(det) && std::fabs(det) > 1e-12 && std::isfinite(Dx) && std::isfinite(Dy);
}

std::string AnsiToUtf8(std::string_view bytes, int charset) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", CodePage(charset));
  // Without a converter for the encoding the bytes are taken as Latin-1: 0xE9 becomes the pair
  // 0xC3 0xA9.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (unsigned char c : bytes) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  }
  std::string input(bytes);
  char* in = input.data();
  std::size_t inLeft = input.size();
  std::vector<char> buffer(input.size() * 4 + 16);
  // iconv moves in and inLeft on by itself. When the buffer is full the loop simply goes round
  // again with the buffer emptied, since what it held has already been appended.
  while (inLeft > 0) {
    char* o = buffer.data();
    std::size_t oLeft = buffer.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Appended before the result is looked at, because iconv may have converted text ahead of the
    // byte it stopped on.
    out.append(buffer.data(), buffer.size() - oLeft);
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // A byte that does not convert stands as a replacement character.
      out += "\xEF\xBF\xBD";
      // Stepping over one byte is what ends the loop for bad input, including a multi-byte
      // character cut off at the end of the text.
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

GdiObject StockObject(std::uint32_t index) {
  GdiObject o;
  // The top bit is dropped, so 0x80000007 and 7 give the same pen. Indexes not listed become
  // ObjectKind::Other, which SelectStockObject ignores.
  switch (index & 0x7FFFFFFF) {
    case 0: o.Kind = ObjectKind::Brush; o.Brush.Color = 0xFFFFFF; break;
    case 1: o.Kind = ObjectKind::Brush; o.Brush.Color = 0xC0C0C0; break;
    case 2: o.Kind = ObjectKind::Brush; o.Brush.Color = 0x808080; break;
    case 3: o.Kind = ObjectKind::Brush; o.Brush.Color = 0x404040; break;
    case 4: o.Kind = ObjectKind::Brush; o.Brush.Color = 0x000000; break;
    case 5: o.Kind = ObjectKind::Brush; o.Brush.Kind = BrushKind::Null; break;
    case 18: o.Kind = ObjectKind::Brush; o.Brush.Color = 0xFFFFFF; break;
    case 6: o.Kind = ObjectKind::Pen; o.Pen.Color = 0xFFFFFF; break;
    case 7: o.Kind = ObjectKind::Pen; o.Pen.Color = 0x000000; break;
    case 8: o.Kind = ObjectKind::Pen; o.Pen.Style = 5; break;
    case 19: o.Kind = ObjectKind::Pen; o.Pen.Color = 0x000000; break;
    case 10: case 11: case 16:
      o.Kind = ObjectKind::Font; o.Font.Height = 16; o.Font.FaceName = "Courier New"; break;
    case 12: case 13: case 14: case 17:
      o.Kind = ObjectKind::Font; o.Font.Height = 16; o.Font.FaceName = "Arial"; break;
    default: o.Kind = ObjectKind::Other; break;
  }
  return o;
}

// Style 1 gives a null brush and style 2 a hatched one if hatch is 0 to 5, the range the cast to
// HatchStyle relies on. Whatever else comes in, such as style 2 with hatch 9, keeps the default
// kind in the given colour.
GdiObject BrushObject(std::uint32_t style, TColor color, std::uint32_t hatch) {
  GdiObject o;
  o.Kind = ObjectKind::Brush;
  o.Brush.Color = color & 0xFFFFFF;
  if (style == 1) {
    o.Brush.Kind = BrushKind::Null;
  } else if (style == 2 && hatch <= 5) {
    o.Brush.Kind = BrushKind::Hatched;
    o.Brush.Hatch = static_cast<gdi::HatchStyle>(hatch);
  }
  return o;
}

// Wraps the bitmap in a BMP file built in memory and lets DecodeBmp do the decoding. The caller
// either passes the bits apart from the header or passes null, and then they are looked for behind
// the header and its colour table within info.
std::unique_ptr<TBitmap> DecodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
                                   std::size_t bitsSize, std::int64_t maxPixels) {
  ByteReader in(info, infoSize, "Metafile bitmap");
  const std::uint32_t headerSize = in.U32At(0);
  // 12 bytes is the shortest header there is. Checking against infoSize here keeps the sum further
  // down from starting beyond the block.
  if (headerSize < 12 || headerSize > infoSize) in.Fail("unsupported bitmap header");
  std::uint64_t infoLength = infoSize;
  if (bits == nullptr) {
    // Colours and masks follow the header; the bits come next.
    std::uint64_t colors = 0;
    if (headerSize == 12) {
      const std::uint32_t bpp = in.U16At(10);
      // Colours after the 12-byte header take three bytes each, so 8 bits per pixel means 768
      // bytes. Deeper pictures have no table.
      colors = bpp <= 8 ? (std::uint64_t{1} << bpp) * 3 : 0;
    } else {
      in.Require(0, 40);
      const std::uint32_t bpp = in.U16At(14), compression = in.U32At(16), used = in.U32At(32);
      std::uint64_t entries = bpp <= 8 ? (std::uint64_t{1} << std::min<std::uint32_t>(bpp, 8)) : 0;
      // The declared count may shorten the table but not stretch it past what the depth can index,
      // or past 256 for deep pictures, so a huge count cannot push the bits out of reach.
      if (used != 0) entries = std::min<std::uint64_t>(used, bpp <= 8 ? entries : 256);
      // The three colour masks follow only a 40-byte header; longer headers contain them. At 4
      // bits per pixel with no count declared, 16 entries take 64 bytes and the bits begin at 40 +
      // 64 = 104.
      colors = entries * 4 + ((compression == 3 || compression == 6) && headerSize == 40 ? 12 : 0);
    }
    // Capped at the block, so that bits stays inside it and bitsSize cannot wrap below zero; a
    // table that fills the block leaves no bits.
    infoLength = std::min<std::uint64_t>(headerSize + colors, infoSize);
    bits = info + infoLength;
    bitsSize = infoSize - static_cast<std::size_t>(infoLength);
  }
  std::vector<std::uint8_t> bmp(14 + static_cast<std::size_t>(infoLength) + bitsSize);
  bmp[0] = 'B';
  bmp[1] = 'M';
  const std::uint64_t offset = 14 + infoLength;
  // The offset of the pixel data, low byte first, at byte 10 of the 14-byte file header. An info
  // part of 104 bytes gives 118. The header's other fields stay zero.
  for (int i = 0; i < 4; ++i) bmp[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  std::memcpy(bmp.data() + 14, info, static_cast<std::size_t>(infoLength));
  if (bitsSize > 0) std::memcpy(bmp.data() + offset, bits, bitsSize);
  gdi::DecodedBmp decoded = gdi::DecodeBmp(bmp.data(), bmp.size(), maxPixels);
  auto bitmap = std::make_unique<TBitmap>(decoded.Width, decoded.Height);
  // One copy for the whole picture: it counts on the bitmap's rows lying one after another from
  // row 0, in the order of the decoded pixels.
  std::copy(decoded.Pixels.begin(), decoded.Pixels.end(), bitmap->ScanLine(0));
  return bitmap;
}

// Adds in 64 bits and clamps each edge to 2^30 either way, so the results fit an int. A negative
// width or height gives reversed edges, which Blit puts in order itself.
TRect SourceRect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -(1ll << 30), 1ll << 30)); };
  return TRect{clamp(x), clamp(y), clamp(x + w), clamp(y + h)};
}

// Reads the pixel count from the header alone, before anything is decoded. Too short a header
// gives 0. The sides are widened before std::abs, since the lowest 32-bit value has no positive
// counterpart in 32 bits; two such sides multiply to 2^62, which still fits.
std::int64_t DibPixels(const std::uint8_t* info, std::size_t infoSize) {
  ByteReader in(info, infoSize, "Metafile bitmap");
  if (!in.Has(0, 12)) return 0;
  const std::uint32_t headerSize = in.U32At(0);
  if (headerSize == 12) return std::int64_t{in.U16At(4)} * std::abs(static_cast<std::int16_t>(in.U16At(6)));
  if (!in.Has(0, 16)) return 0;
  const std::int64_t w = static_cast<std::int32_t>(in.U32At(4)), h = static_cast<std::int32_t>(in.U32At(8));
  return std::abs(w) * std::abs(h);
}

// Takes the fourth byte of each 32-bit pixel as a top-down alpha plane, one byte per pixel. An
// empty result means there is none to be had: another depth or compression, sides out of range, or
// too few bits. Blit then treats the source as opaque.
std::vector<std::uint8_t> DibAlpha(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
                                   std::size_t bitsSize) {
  ByteReader in(info, infoSize, "Metafile bitmap");
  if (!in.Has(0, 40) || in.U32At(0) < 40 || in.U16At(14) != 32 || (in.U32At(16) != 0 && in.U32At(16) != 3)) return {};
  const std::int64_t w = static_cast<std::int32_t>(in.U32At(4)), h = static_cast<std::int32_t>(in.U32At(8));
  const std::int64_t rows = std::abs(h);
  if (w <= 0 || rows == 0 || w > TBitmap::MaxDimension || rows > TBitmap::MaxDimension) return {};
  // Compared with the real size before allocating or reading, since w and rows are only what the
  // header claims.
  if (static_cast<std::uint64_t>(w) * rows * 4 > bitsSize) return {};
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w * rows));
  for (std::int64_t r = 0; r < rows; ++r) {
    const std::uint8_t* src = bits + r * w * 4;
    // A positive height means the rows are stored bottom first: of three rows, the first stored
    // goes to row 2.
    std::uint8_t* dst = alpha.data() + (h > 0 ? rows - 1 - r : r) * w;
    for (std::int64_t x = 0; x < w; ++x) dst[x] = src[x * 4 + 3];
  }
  return alpha;
}

// Tells the row order by the sign of the height, which is 16 bits wide in the 12-byte header and
// 32 bits in the others. A height of 0 counts as top-down.
bool DibBottomUp(const std::uint8_t* info, std::size_t infoSize) {
  ByteReader in(info, infoSize, "Metafile bitmap");
  const std::uint32_t headerSize = in.U32At(0);
  if (headerSize == 12) return static_cast<std::int16_t>(in.U16At(6)) > 0;
  return static_cast<std::int32_t>(in.U32At(8)) > 0;
}

// The work one playback may do, which Charge counts down. It grows with the pixels that can show,
// so only the part of the target inside the bitmap counts; a target wholly outside gives 0 there.
// The fixed 4194304 on top lets small pictures run many records.
std::int64_t PlaybackBudget(const TBitmap& bitmap, const MetafileTarget* target) {
  std::int64_t w = bitmap.Width(), h = bitmap.Height();
  if (target) {
    const TRect& r = target->Rect;
    const std::int64_t l = std::max(0, std::min(r.Left, r.Right));
    const std::int64_t rt = std::min(w, std::int64_t{std::max(r.Left, r.Right)});
    const std::int64_t t = std::max(0, std::min(r.Top, r.Bottom));
    const std::int64_t b = std::min(h, std::int64_t{std::max(r.Top, r.Bottom)});
    w = std::max<std::int64_t>(rt - l, 0);
    h = std::max<std::int64_t>(b - t, 0);
  }
  return MetafileWorkPerPixel * w * h + (std::int64_t{1} << 22);
}

// Sets the base clip that the player applies again after clip changes: the target rectangle, cut
// by the caller's clip if there is one. Without a target there is no base clip, and the whole
// surface may be drawn on.
void KeepWithinTarget(MetafilePlayer& player, const MetafileTarget* target) {
  if (!target) return;
  gdi::Region base = gdi::Region::FromRect(target->Rect);
  if (target->Clip) base = gdi::Region::Combine(base, *target->Clip, gdi::RegionCombine::And);
  player.SetBaseClip(base);
}

TSize FitMetafileSize(double width, double height, std::int64_t maxPixels) {
  width = std::fabs(width);
  height = std::fabs(height);
  // Written as negated comparisons so that NaN fails them too.
  if (!(width >= 0.5) || !(height >= 0.5) || !std::isfinite(width) || !std::isfinite(height)) {
    throw EInvalidGraphic("Metafile: the picture has no size");
  }
  const double limit = static_cast<double>(std::min({maxPixels, MaxMetafilePixels, TBitmap::MaxPixels}));
  // The scale starts at no more than 1, so pictures shrink but do not grow. If the area is still
  // over the limit, the square root spreads the cut over both sides: with a limit of 10000 pixels,
  // 200 by 200 gets scale 0.5 and becomes 100 by 100.
  double scale = std::min({1.0, MaxMetafileSide / width, MaxMetafileSide / height});
  if (width * scale * height * scale > limit) scale = std::sqrt(limit / (width * height));
  // Scaled down: whole pixels within the limits.
  auto side = [scale](double v) { return scale < 1 ? std::floor(v * scale) : RoundToEvenDouble(v); };
  const int w = std::clamp(static_cast<int>(side(width)), 1, MaxMetafileSide);
  const int h = std::clamp(static_cast<int>(side(height)), 1, MaxMetafileSide);
  // Still needed after scaling, because the clamp to 1 can lift a thin side back up. With a limit
  // of 100 pixels, 1 by 4000 scales to 0.158 and comes out as 1 by 632.
  if (std::int64_t{w} * h > limit) throw EInvalidGraphic("Metafile: the picture is too large");
  return TSize{w, h};
}

// ------------------------------------------------------------------ player

struct MetafilePlayer::State {
  // What SaveDC copies and RestoreDC brings back as a whole. These are logical values; Recompute
  // turns the mapping into total_, and the Apply methods hand the rest to the device context just
  // before drawing.
  int mapMode = MmText;
  double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
  double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
  Xform world;
  GdiObject pen = StockObject(7);
  GdiObject brush = StockObject(0);
  GdiObject font = StockObject(13);
  TColor textColor = 0;
  TColor bkColor = 0xFFFFFF;
  int bkMode = 2;
  unsigned textAlign = 0;
  int rop2 = 13;
  int polyFill = 1;
  int arcDirection = 1;
  // While drawing, the position and clip live in the device context and the weight in clipWeight_.
  // These three fields are filled in by SaveDC and read by RestoreDC, so they are stale in
  // between.
  TPoint position{0, 0};
  std::optional<gdi::Region> clip;
  std::int64_t clipWeight = 0;
};

MetafilePlayer::MetafilePlayer(TBitmap& surface, std::int64_t budgetPixels)
    : surface_(surface), dc_(surface), budget_(budgetPixels), state_(std::make_unique<State>()) {
  // Replaces the height that StockObject gives. ApplyFont passes 0 on as 0, so until a font is
  // selected the size is the device context's choice.
  state_->font.Font.Height = 0;
  // The longest pen width, dash or font height passed on: a 300 by 200 surface gives 600, a tiny
  // one 16.
  maxLength_ = std::max(16, 2 * std::max(surface.Width(), surface.Height()));
  Recompute();
}

MetafilePlayer::~MetafilePlayer() = default;

// Takes a step's cost from the budget and tells whether the step may run. Each call costs at least
// 1 plus the weight of the current clip, as a complex clip slows all drawing. Callers ask before
// the work and skip it on false. Nothing here refills the budget.
bool MetafilePlayer::Charge(std::int64_t cost) {
  budget_ -= std::max<std::int64_t>(cost, 1) + clipWeight_;
  return budget_ > 0;
}

// Estimates the pixels a figure touches: its bounding box, widened by extra for the pen and cut to
// the surface, plus one per point and a fixed 16. On a larger surface, points (10,10) and (19,29)
// with extra 2 give 14 * 24 + 2 + 16 = 354.
std::int64_t MetafilePlayer::AreaCost(const std::vector<TPoint>& pts, int extra) const {
  if (pts.empty()) return 16;
  std::int64_t l = pts[0].X, r = pts[0].X, t = pts[0].Y, b = pts[0].Y;
  for (const TPoint& p : pts) {
    l = std::min<std::int64_t>(l, p.X);
    r = std::max<std::int64_t>(r, p.X);
    t = std::min<std::int64_t>(t, p.Y);
    b = std::max<std::int64_t>(b, p.Y);
  }
  l = std::max<std::int64_t>(l - extra, 0);
  t = std::max<std::int64_t>(t - extra, 0);
  r = std::min<std::int64_t>(r + extra + 1, surface_.Width());
  b = std::min<std::int64_t>(b + extra + 1, surface_.Height());
  const std::int64_t area = (r > l && b > t) ? (r - l) * (b - t) : 0;
  return area + static_cast<std::int64_t>(pts.size()) + 16;
}

// Curves are flattened whole, whatever part of them shows, and that work
// grows with their size: curves far larger than the picture pay for it.
std::int64_t MetafilePlayer::CurveCost(const std::vector<TPoint>& pts, int extra) const {
  std::int64_t cost = AreaCost(pts, extra);
  if (pts.empty()) return cost;
  std::int64_t l = pts[0].X, r = pts[0].X, t = pts[0].Y, b = pts[0].Y;
  for (const TPoint& p : pts) {
    l = std::min<std::int64_t>(l, p.X);
    r = std::max<std::int64_t>(r, p.X);
    t = std::min<std::int64_t>(t, p.Y);
    b = std::max<std::int64_t>(b, p.Y);
  }
  // Measured on the box before it is cut to the surface, since the hidden part of a curve costs
  // work too. With a longest surface side of 1000, an extent of 5000 adds 20000; one of 4000 adds
  // nothing.
  const std::int64_t extent = std::max(r - l, b - t);
  const std::int64_t side = std::max(surface_.Width(), surface_.Height());
  if (extent > 4 * side) cost += 4 * extent;
  return cost;
}

void MetafilePlayer::SetOutput(const Xform& referenceToSurface) {
  output_ = referenceToSurface;
  Recompute();
}

// Only the mapping modes with physical units use these densities. Values that are not finite and
// positive are ignored, keeping the previous ones.
void MetafilePlayer::SetReferencePixelsPerMm(double x, double y) {
  if (std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0) {
    pxPerMmX_ = x;
    pxPerMmY_ = y;
    Recompute();
  }
}

// Rebuilds total_, the one transform ToDevice uses, from the state's mapping, world and output_.
// It has to run after a change to any of them. For example, window extent 1000, viewport extent
// 200 and window origin 100 give scale 0.2 and offset -20, so x = 600 lands on 100.
void MetafilePlayer::Recompute() {
  const State& s = *state_;
  double sx = 1, sy = 1;
  switch (s.mapMode) {
    // In the physical modes y grows upwards, hence the negative vertical scales. The factors are
    // the unit's length in millimetres, here a tenth.
    case MmLoMetric: sx = 0.1 * pxPerMmX_; sy = -0.1 * pxPerMmY_; break;
    case MmHiMetric: sx = 0.01 * pxPerMmX_; sy = -0.01 * pxPerMmY_; break;
    case MmLoEnglish: sx = 0.254 * pxPerMmX_; sy = -0.254 * pxPerMmY_; break;
    case MmHiEnglish: sx = 0.0254 * pxPerMmX_; sy = -0.0254 * pxPerMmY_; break;
    case MmTwips: sx = 25.4 / 1440 * pxPerMmX_; sy = -25.4 / 1440 * pxPerMmY_; break;
    case MmIsotropic:
    case MmAnisotropic:
      sx = s.vpExtX / SafeExtent(s.winExtX);
      sy = s.vpExtY / SafeExtent(s.winExtY);
      if (s.mapMode == MmIsotropic) {
        // Both axes take the smaller scale, so that shapes keep their proportions and fit, while
        // each keeps its own direction: 2 and -0.5 become 0.5 and -0.5.
        const double m = std::min(std::fabs(sx), std::fabs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
      }
      break;
    default: break;
  }
  Xform page;
  page.M11 = sx;
  page.M22 = sy;
  page.Dx = s.vpOrgX - s.winOrgX * sx;
  page.Dy = s.vpOrgY - s.winOrgY * sy;
  // Points pass through the world transform first, then the page mapping, then the output
  // transform.
  total_ = output_.After(page.After(s.world));
}

void MetafilePlayer::SetMapMode(int mode) {
  if (mode < MmText || mode > MmAnisotropic) return;
  state_->mapMode = mode;
  Recompute();
}

void MetafilePlayer::SetWindowOrg(double x, double y) { state_->winOrgX = x; state_->winOrgY = y; Recompute(); }
void MetafilePlayer::SetViewportOrg(double x, double y) { state_->vpOrgX = x; state_->vpOrgY = y; Recompute(); }
void MetafilePlayer::OffsetWindowOrg(double dx, double dy) { state_->winOrgX += dx; state_->winOrgY += dy; Recompute(); }
void MetafilePlayer::OffsetViewportOrg(double dx, double dy) { state_->vpOrgX += dx; state_->vpOrgY += dy; Recompute(); }

// A zero extent is ignored and the old one stays; as a divisor or factor in Recompute it would
// spoil the scale.
void MetafilePlayer::SetWindowExt(double x, double y) {
  if (x == 0 || y == 0) return;
  state_->winExtX = x;
  state_->winExtY = y;
  Recompute();
}

void MetafilePlayer::SetViewportExt(double x, double y) {
  if (x == 0 || y == 0) return;
  state_->vpExtX = x;
  state_->vpExtY = y;
  Recompute();
}

// Multiplies the current extent by a fraction, so repeated calls build on one another: 100 scaled
// by 3/2 is 150, and again 225. A zero denominator cannot be divided by, and a zero numerator
// would make the extent zero, so both are ignored.
void MetafilePlayer::ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom) {
  if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0) return;
  SetWindowExt(state_->winExtX * xNum / xDenom, state_->winExtY * yNum / yDenom);
}

void MetafilePlayer::ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom) {
  if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0) return;
  SetViewportExt(state_->vpExtX * xNum / xDenom, state_->vpExtY * yNum / yDenom);
}

void MetafilePlayer::SetWorldTransform(const Xform& xform) {
  if (!xform.Invertible()) return;
  state_->world = xform;
  Recompute();
}

// Mode 2 puts xform before the current world transform, mode 3 after it. With a world that doubles
// and an xform that shifts by 10, mode 2 takes x = 1 to 22 and mode 3 to 12. Mode 1 resets and
// mode 4 replaces. A transform that is not invertible changes nothing.
void MetafilePlayer::ModifyWorldTransform(const Xform& xform, int mode) {
  switch (mode) {
    case 1: state_->world = Xform{}; break;
    case 2: if (xform.Invertible()) state_->world = state_->world.After(xform); break;
    case 3: if (xform.Invertible()) state_->world = xform.After(state_->world); break;
    case 4: if (xform.Invertible()) state_->world = xform; break;
    default: return;
  }
  Recompute();
}

TPoint MetafilePlayer::ToDevice(double x, double y) const {
  return TPoint{ToInt(x * total_.M11 + y * total_.M21 + total_.Dx), ToInt(x * total_.M12 + y * total_.M22 + total_.Dy)};
}

std::vector<TPoint> MetafilePlayer::Map(const std::vector<std::pair<double, double>>& points) const {
  std::vector<TPoint> out;
  out.reserve(points.size());
  for (const auto& [x, y] : points) out.push_back(ToDevice(x, y));
  return out;
}

// True for shears and quarter turns as well. A logical rectangle is then no longer an upright box
// between two corners, so Rectangle and Ellipse draw polygons instead. The small tolerance absorbs
// rounding from multiplied transforms.
bool MetafilePlayer::Rotated() const { return std::fabs(total_.M12) > 1e-9 || std::fabs(total_.M21) > 1e-9; }

// One factor for lengths without a direction, such as pen widths: the square root of the area
// scale. Scales of 2 and 8 give 4.
double MetafilePlayer::Scale() const {
  const double det = std::fabs(total_.M11 * total_.M22 - total_.M12 * total_.M21);
  return std::isfinite(det) ? std::sqrt(det) : 1;
}

// Maps two opposite corners and sorts the edges, so Left <= Right and Top <= Bottom hold even when
// the mapping flips an axis. Under rotation the result only spans those two mapped corners.
TRect MetafilePlayer::MapBox(double l, double t, double r, double b) const {
  const TPoint a = ToDevice(l, t), c = ToDevice(r, b);
  return TRect{std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X), std::max(a.Y, c.Y)};
}

// ------------------------------------------------------------------ objects

void MetafilePlayer::SetObjectCount(std::size_t count) {
  // Starts an empty table: all objects go, and numbering begins at 0 again. What is already
  // selected stays, as the state holds copies.
  objects_.clear();
  objectLimit_ = count;
  freeSlots_.clear();
  nextFresh_ = 0;
}

// Stores an object under a number the table picks: one freed by DeleteObject if there is any,
// otherwise the next unused. Records refer to objects by these numbers, so the choice has to
// follow the order of creation and deletion exactly. False when the table is full.
bool MetafilePlayer::AddObject(const GdiObject& object) {
  std::size_t index;
  if (!freeSlots_.empty()) {
    index = *freeSlots_.begin();
    freeSlots_.erase(freeSlots_.begin());
  } else if (nextFresh_ < objectLimit_) {
    index = nextFresh_++;
  } else {
    return false;
  }
  PutObject(index, object);
  return true;
}

// Stores under a number the caller names, replacing what was there. The table grows only as far as
// needed, and numbers at or over the limit are ignored.
void MetafilePlayer::PutObject(std::size_t index, const GdiObject& object) {
  if (index >= objectLimit_) return;
  if (index >= objects_.size()) objects_.resize(index + 1);
  objects_[index] = object;
  // Kind None marks an empty slot, so an object without a kind is stored as Other to keep its slot
  // taken.
  if (objects_[index].Kind == ObjectKind::None) objects_[index].Kind = ObjectKind::Other;
}

// Null for an empty or unknown slot. The pointer leads into the table and may dangle after the
// next PutObject or SetObjectCount.
const GdiObject* MetafilePlayer::Object(std::size_t index) const {
  return index < objects_.size() && objects_[index].Kind != ObjectKind::None ? &objects_[index] : nullptr;
}

int MetafilePlayer::FontCharset() const { return state_->font.Font.Charset; }

// Pens, brushes and fonts are copied into the state, so deleting or replacing the table entry
// later does not change what is selected. A region is not kept but becomes the clip at once.
void MetafilePlayer::SelectObject(std::size_t index) {
  const GdiObject* o = Object(index);
  if (!o) return;
  switch (o->Kind) {
    case ObjectKind::Region: SelectClipRegion(o->Rects); break;
    case ObjectKind::Pen: state_->pen = *o; break;
    case ObjectKind::Brush: state_->brush = *o; break;
    case ObjectKind::Font: state_->font = *o; break;
    default: break;
  }
}

void MetafilePlayer::SelectStockObject(std::uint32_t index) {
  const GdiObject o = StockObject(index);
  switch (o.Kind) {
    case ObjectKind::Pen: state_->pen = o; break;
    case ObjectKind::Brush: state_->brush = o; break;
    case ObjectKind::Font: state_->font = o; break;
    default: break;
  }
}

void MetafilePlayer::DeleteObject(std::size_t index) {
  if (index >= objects_.size() || objects_[index].Kind == ObjectKind::None) return;
  objects_[index] = GdiObject{};
  // Only numbers AddObject has already handed out go back to the free list. AddObject still
  // reaches later ones through nextFresh_, and listing them too would give one slot out twice.
  if (index < nextFresh_) freeSlots_.insert(index);
}

// ------------------------------------------------------------------ modes

void MetafilePlayer::SetTextColor(TColor color) { state_->textColor = color & 0xFFFFFF; }
void MetafilePlayer::SetBkColor(TColor color) { state_->bkColor = color & 0xFFFFFF; }
// Here and in the setters below, a value out of range leaves the old one, because ApplyAll casts
// these numbers straight to enums.
void MetafilePlayer::SetBkMode(int mode) { if (mode == 1 || mode == 2) state_->bkMode = mode; }
void MetafilePlayer::SetTextAlign(unsigned flags) { state_->textAlign = flags & 0x1F; }
void MetafilePlayer::SetRop2(int rop) { if (rop >= 1 && rop <= 16) state_->rop2 = rop; }
void MetafilePlayer::SetPolyFillMode(int mode) { if (mode == 1 || mode == 2) state_->polyFill = mode; }
void MetafilePlayer::SetArcDirection(int direction) { if (direction == 1 || direction == 2) state_->arcDirection = direction; }

void MetafilePlayer::SaveDC() {
  if (saved_.size() >= 1024 || !Charge(64)) return;  // deeper nesting is not kept
  // The device context owns the position and the clip, so they have to be fetched before the state
  // is copied. The copy goes on the stack and the current state carries on.
  state_->position = dc_.CurrentPosition();
  gdi::Region clip;
  if (dc_.GetClipRgn(clip)) state_->clip = clip;
  else state_->clip.reset();
  state_->clipWeight = clipWeight_;
  saved_.push_back(std::make_unique<State>(*state_));
}

// Negative numbers count back from the latest save, positive ones from the first. With three
// saved, -1 gives keep 2 and 1 gives keep 0; -4, 4 and 0 do nothing.
void MetafilePlayer::RestoreDC(int which) {
  if (!Charge(64)) return;
  std::size_t keep;
  if (which < 0) {
    // Widened before negating, since the lowest int has no positive counterpart.
    const std::size_t back = static_cast<std::size_t>(-static_cast<std::int64_t>(which));
    if (back > saved_.size()) return;
    keep = saved_.size() - back;
  } else if (which > 0) {
    if (static_cast<std::size_t>(which) > saved_.size()) return;
    keep = static_cast<std::size_t>(which) - 1;
  } else {
    return;
  }
  // Moved out before the resize drops that entry and all saved after it, so those cannot be
  // restored again.
  state_ = std::move(saved_[keep]);
  saved_.resize(keep);
  dc_.MoveTo(state_->position.X, state_->position.Y);
  // The clip goes back before KeepWithinBase, which cuts whatever clip is set by then. Recompute
  // comes after the new state is in place, as total_ still belongs to the old mapping.
  dc_.SelectClipRgn(state_->clip ? &*state_->clip : nullptr);
  clipWeight_ = state_->clipWeight;
  KeepWithinBase();
  Recompute();
}

// ------------------------------------------------------------------ clipping

void MetafilePlayer::SetBaseClip(const gdi::Region& region) {
  baseClip_ = region;
  // The weight Charge adds to each later step, two per band of the region plus 8: three bands cost
  // 14.
  clipWeight_ = 2 * static_cast<std::int64_t>(region.Bands().size()) + 8;
  dc_.SelectClipRgn(&region);
}

// Has to follow each change that could widen the clip, or drawing could leave the target. Where no
// clip is set, the base clip itself becomes the clip; combining with a missing one is avoided.
void MetafilePlayer::KeepWithinBase() {
  if (!baseClip_) return;
  gdi::Region current;
  if (dc_.GetClipRgn(current)) dc_.ExtSelectClipRgn(&*baseClip_, gdi::RegionCombine::And);
  else dc_.SelectClipRgn(&*baseClip_);
}

void MetafilePlayer::IntersectClipRect(double l, double t, double r, double b) {
  if (!Charge(64)) return;
  // The weight is added up from the operations, not measured on the resulting region, so a long
  // run of clip changes makes the drawing after it dearer.
  AddClipWeight(4);
  dc_.IntersectClipRect(MapBox(l, t, r, b));
}

void MetafilePlayer::ExcludeClipRect(double l, double t, double r, double b) {
  if (!Charge(64)) return;
  AddClipWeight(8);
  dc_.ExcludeClipRect(MapBox(l, t, r, b));
}

// Mode 5 replaces the clip and the other modes combine with it. Null rects with mode 5 drop the
// clip back to the base clip; with another mode they leave it within the base as it was.
void MetafilePlayer::SelectClipRects(const std::vector<TRect>* rects, int mode) {
  if (mode < 1 || mode > 5) return;
  if (rects == nullptr) {
    if (mode == 5) {
      dc_.SelectClipRgn(nullptr);
      clipWeight_ = baseClip_ ? 2 * static_cast<std::int64_t>(baseClip_->Bands().size()) + 8 : 0;
    }
    KeepWithinBase();
    return;
  }
  std::vector<TRect> device;
  for (const TRect& r : *rects) {
    // Only output_ applies here, not total_: these rectangles are already in reference device
    // units, so the window, viewport and world settings must not move them. Only its scales and
    // offsets are used.
    device.push_back(TRect{ToInt(r.Left * output_.M11 + output_.Dx), ToInt(r.Top * output_.M22 + output_.Dy),
                           ToInt(r.Right * output_.M11 + output_.Dx), ToInt(r.Bottom * output_.M22 + output_.Dy)});
  }
  const gdi::Region region = UnionOf(device);
  // UnionOf returns an empty region when the budget runs out. Stopping here keeps that from being
  // taken for a real clip.
  if (!Going()) return;
  if (mode == 5) clipWeight_ = 0;
  AddClipWeight(2 * static_cast<std::int64_t>(region.Bands().size()) + 8);
  dc_.ExtSelectClipRgn(&region, static_cast<gdi::RegionCombine>(mode));
  KeepWithinBase();
}

// Replaces the clip by a region object's rectangles. Unlike in SelectClipRects they are in logical
// units, so they go through the full mapping.
void MetafilePlayer::SelectClipRegion(const std::vector<TRect>& rects) {
  std::vector<TRect> device;
  for (const TRect& r : rects) device.push_back(MapBox(r.Left, r.Top, r.Right, r.Bottom));
  const gdi::Region region = UnionOf(device);
  if (!Going()) return;
  clipWeight_ = 0;
  AddClipWeight(2 * static_cast<std::int64_t>(region.Bands().size()) + 8);
  dc_.SelectClipRgn(&region);
  KeepWithinBase();
}

// Adds the rectangles one at a time. The growing region is gone through again for each, so the
// price rises with the square and is paid beforehand: 10 rectangles cost 100 + 640. Those beyond
// MaxRegionRects are left out.
gdi::Region MetafilePlayer::UnionOf(const std::vector<TRect>& deviceRects) {
  const std::int64_t n = static_cast<std::int64_t>(std::min(deviceRects.size(), MaxRegionRects));
  gdi::Region region;
  if (!Charge(n * n + 64 * n)) return region;
  for (std::int64_t i = 0; i < n; ++i) {
    region = gdi::Region::Combine(region, gdi::Region::FromRect(deviceRects[static_cast<std::size_t>(i)]),
                                  gdi::RegionCombine::Or);
  }
  return region;
}

// ------------------------------------------------------------------ drawing state

void MetafilePlayer::ApplyPen() {
  const LogicalPen& p = state_->pen.Pen;
  ExtPen pen;
  // The pen's style word packs several choices: line style in the low four bits, then end cap,
  // join and, in the bits above, the kind.
  const std::uint32_t style = p.Style & 0x0F;
  const bool geometricKind = (p.Style & 0x000F0000) == 0x00010000;
  const double scaled = p.Width * Scale();
  // A width of 0 or less means one pixel at whatever scale. Others scale with the mapping and stay
  // between 1 and maxLength_: width 3 at scale 2 gives 6.
  int width = p.Width <= 0 ? 1 : std::clamp(ToInt(scaled), 1, maxLength_);
  pen.Color = p.Color & 0xFFFFFF;
  pen.Width = width;
  pen.Geometric = geometricKind || width > 1;
  switch (style) {
    case 1: pen.Style = PenLineStyle::Dash; break;
    case 2: pen.Style = PenLineStyle::Dot; break;
    case 3: pen.Style = PenLineStyle::DashDot; break;
    case 4: pen.Style = PenLineStyle::DashDotDot; break;
    case 5: pen.Style = PenLineStyle::Null; break;
    case 6: pen.Style = PenLineStyle::InsideFrame; break;
    case 7: pen.Style = p.Dashes.empty() ? PenLineStyle::Solid : PenLineStyle::User; break;
    case 8: pen.Style = pen.Geometric ? PenLineStyle::Solid : PenLineStyle::Alternate; break;
    default: pen.Style = PenLineStyle::Solid; break;
  }
  // Wide pens of the simple kind always draw solid.
  if (!geometricKind && width > 1 && style >= 1 && style <= 4) pen.Style = PenLineStyle::Solid;
  if (pen.Style == PenLineStyle::User) {
    // Dash lengths of a geometric pen are logical and scale like its width; those of other pens
    // are already pixels.
    const double unit = pen.Geometric ? Scale() : 1;
    for (std::uint32_t d : p.Dashes) {
      pen.UserStyle.push_back(static_cast<std::uint32_t>(std::clamp(ToInt(d * unit), 0, maxLength_)));
    }
  }
  switch (p.Style & 0x0F00) {
    case 0x100: pen.EndCap = gdi::PenEndCap::Square; break;
    case 0x200: pen.EndCap = gdi::PenEndCap::Flat; break;
    default: pen.EndCap = gdi::PenEndCap::Round; break;
  }
  switch (p.Style & 0xF000) {
    case 0x1000: pen.Join = gdi::PenJoin::Bevel; break;
    case 0x2000: pen.Join = gdi::PenJoin::Miter; break;
    default: pen.Join = gdi::PenJoin::Round; break;
  }
  dc_.SelectPen(pen);
}

void MetafilePlayer::ApplyBrush() { dc_.SelectBrush(state_->brush.Brush); }

void MetafilePlayer::ApplyFont() {
  const LogicalFont& f = state_->font.Font;
  gdi::LogFont font;
  // The mapped length of a vertical unit, which unlike M22 alone keeps the text height when the
  // mapping is rotated.
  const double yScale = std::hypot(total_.M21, total_.M22);
  const double h = std::fabs(static_cast<double>(f.Height)) * (std::isfinite(yScale) ? yScale : 1);
  // A font with a height shrinks to one pixel at the least; only a height of 0 stays 0. The sign
  // is put back afterwards, because it tells the device context how the height is meant.
  const int magnitude = std::clamp(ToInt(h), f.Height == 0 ? 0 : 1, std::min(maxLength_, 4096));
  font.Height = f.Height < 0 ? -magnitude : magnitude;
  // Angles are in tenths of a degree, so whole turns drop out: 4200 becomes 600.
  font.Escapement = f.Escapement % 3600;
  font.Orientation = font.Escapement;
  font.Weight = std::clamp(f.Weight == 0 ? 400 : f.Weight, 1, 1000);
  font.Italic = f.Italic;
  font.Underline = f.Underline;
  font.StrikeOut = f.StrikeOut;
  font.Charset = f.Charset;
  font.FaceName = f.FaceName.empty() ? "Arial" : f.FaceName;
  dc_.SelectFont(font);
}

// Hands the state to the device context before each drawing. The pen depends on the mapping, which
// may have changed since it was selected, so it cannot be set just once. The font is left out;
// Text applies it itself.
void MetafilePlayer::ApplyAll() {
  ApplyPen();
  ApplyBrush();
  dc_.SetTextColor(state_->textColor);
  dc_.SetBkColor(state_->bkColor);
  dc_.SetBkMode(static_cast<gdi::BackgroundMode>(state_->bkMode));
  dc_.SetRop2(static_cast<gdi::RasterOp>(state_->rop2));
  dc_.SetPolyFillMode(static_cast<gdi::PolyFillMode>(state_->polyFill));
  dc_.SetArcDirection(static_cast<gdi::ArcDirection>(state_->arcDirection));
}

// The margin AreaCost adds round a figure for its outline: the full scaled width plus 2, so width
// 5 at scale 2 gives 12. The cap keeps the cast to int in range.
static int PenExtra(const LogicalPen& pen, double scale) {
  return static_cast<int>(std::min(std::fabs(pen.Width * scale), 1e6)) + 2;
}

// ------------------------------------------------------------------ drawing

void MetafilePlayer::MoveTo(double x, double y) {
  // The position is kept in device pixels, so a later change of mapping does not move it.
  const TPoint p = ToDevice(x, y);
  dc_.MoveTo(p.X, p.Y);
}

void MetafilePlayer::LineTo(double x, double y) {
  const TPoint p = ToDevice(x, y);
  // The cost covers the box from the current position to the new point. When it is refused the
  // position does not move either.
  if (!Charge(AreaCost({dc_.CurrentPosition(), p}, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  dc_.LineTo(p.X, p.Y);
}

void MetafilePlayer::Polyline(const std::vector<std::pair<double, double>>& points) {
  const std::vector<TPoint> pts = Map(points);
  if (pts.size() < 2 || !Charge(AreaCost(pts, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  dc_.Polyline(pts.data(), pts.size());
}

void MetafilePlayer::PolylineTo(const std::vector<std::pair<double, double>>& points) {
  const std::vector<TPoint> pts = Map(points);
  if (pts.empty() || !Charge(AreaCost(pts, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  dc_.PolylineTo(pts.data(), pts.size());
}

void MetafilePlayer::PolyBezier(const std::vector<std::pair<double, double>>& points) {
  std::vector<TPoint> pts = Map(points);
  if (pts.size() < 4) return;
  // A curve needs one starting point and three more per segment; leftover points are dropped. Nine
  // points become (8 / 3) * 3 + 1 = 7.
  pts.resize((pts.size() - 1) / 3 * 3 + 1);
  if (!Charge(CurveCost(pts, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  dc_.PolyBezier(pts.data(), pts.size());
}

void MetafilePlayer::PolyBezierTo(const std::vector<std::pair<double, double>>& points) {
  std::vector<TPoint> pts = Map(points);
  // The current position serves as the starting point, so only whole groups of three count: eight
  // points become six.
  pts.resize(pts.size() / 3 * 3);
  if (pts.empty() || !Charge(CurveCost(pts, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  dc_.PolyBezierTo(pts.data(), pts.size());
}

void MetafilePlayer::Polygon(const std::vector<std::pair<double, double>>& points) {
  const std::vector<TPoint> pts = Map(points);
  if (pts.size() < 2 || !Charge(AreaCost(pts, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  dc_.Polygon(pts.data(), pts.size());
}

void MetafilePlayer::PolyPolygon(const std::vector<std::vector<std::pair<double, double>>>& polygons) {
  std::vector<std::vector<TPoint>> mapped;
  std::vector<TPoint> all;
  for (const auto& polygon : polygons) {
    mapped.push_back(Map(polygon));
    // All polygons together are charged as one box, as they are filled as one path.
    all.insert(all.end(), mapped.back().begin(), mapped.back().end());
  }
  if (all.empty() || !Charge(AreaCost(all, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  // One figure per polygon in one path, so that holes come out by the
  // fill mode; inside a path being recorded they just add figures.
  const bool recording = dc_.InPath();
  if (!recording) dc_.BeginPath();
  for (const auto& pts : mapped) {
    if (pts.size() >= 2) dc_.Polygon(pts.data(), pts.size());
  }
  if (!recording) {
    dc_.EndPath();
    dc_.StrokeAndFillPath();
  }
}

void MetafilePlayer::Rectangle(double l, double t, double r, double b) {
  if (Rotated()) {
    Polygon({{l, t}, {r, t}, {r, b}, {l, b}});
    return;
  }
  const TRect box = MapBox(l, t, r, b);
  if (!Charge(AreaCost({{box.Left, box.Top}, {box.Right, box.Bottom}}, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  dc_.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
}

void MetafilePlayer::RoundRect(double l, double t, double r, double b, double cw, double ch) {
  const TRect box = MapBox(l, t, r, b);
  if (!Charge(CurveCost({{box.Left, box.Top}, {box.Right, box.Bottom}}, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  // The corner sizes scale by the mapped length of a horizontal and a vertical unit, and are held
  // to the size of the box.
  const int w = std::clamp(ToInt(std::fabs(cw * std::hypot(total_.M11, total_.M12))), 0, box.Right - box.Left);
  const int h = std::clamp(ToInt(std::fabs(ch * std::hypot(total_.M21, total_.M22))), 0, box.Bottom - box.Top);
  dc_.RoundRect(box.Left, box.Top, box.Right, box.Bottom, w, h);
}

void MetafilePlayer::Ellipse(double l, double t, double r, double b) {
  if (Rotated()) {
    std::vector<std::pair<double, double>> pts;
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    // Under rotation the outline is mapped point by point, as a polygon with a corner every 5
    // degrees.
    for (int i = 0; i < 72; ++i) {
      const double a = i * 2 * kPi / 72;
      pts.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    Polygon(pts);
    return;
  }
  const TRect box = MapBox(l, t, r, b);
  if (!Charge(CurveCost({{box.Left, box.Top}, {box.Right, box.Bottom}}, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  dc_.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
}

void MetafilePlayer::ArcFigure(int kind, double l, double t, double r, double b, double xs, double ys, double xe,
                               double ye) {
  const TRect box = MapBox(l, t, r, b);
  if (!Charge(CurveCost({{box.Left, box.Top}, {box.Right, box.Bottom}}, PenExtra(state_->pen.Pen, Scale())))) return;
  ApplyAll();
  // The two points set where the arc begins and ends; the direction between them is the one
  // ApplyAll has just set. Kinds 0 to 2 are arc, chord and pie, and others draw an arc joined to
  // the current position.
  const TPoint s = ToDevice(xs, ys), e = ToDevice(xe, ye);
  switch (kind) {
    case 0: dc_.Arc(box.Left, box.Top, box.Right, box.Bottom, s.X, s.Y, e.X, e.Y); break;
    case 1: dc_.Chord(box.Left, box.Top, box.Right, box.Bottom, s.X, s.Y, e.X, e.Y); break;
    case 2: dc_.Pie(box.Left, box.Top, box.Right, box.Bottom, s.X, s.Y, e.X, e.Y); break;
    default: dc_.ArcTo(box.Left, box.Top, box.Right, box.Bottom, s.X, s.Y, e.X, e.Y); break;
  }
}

void MetafilePlayer::SetPixel(double x, double y, TColor color) {
  if (!Charge(1)) return;
  const TPoint p = ToDevice(x, y);
  dc_.SetPixel(p.X, p.Y, color & 0xFFFFFF);
}

void MetafilePlayer::Text(double x, double y, std::string_view text, unsigned options, const double* rect) {
  ApplyAll();
  // Has to come before the cost is worked out, which reads the applied font's height back.
  ApplyFont();
  dc_.SetTextAlign(state_->textAlign);
  const TPoint p = ToDevice(x, y);
  TRect box{};
  if (rect) box = MapBox(rect[0], rect[1], rect[2], rect[3]);
  const std::int64_t h = std::max(std::abs(static_cast<std::int64_t>(dc_.Font().Height)), std::int64_t{16});
  const std::int64_t surfaceArea = std::int64_t{surface_.Width()} * surface_.Height();
  // Each byte of text is charged a square of the font height, but no more than the whole surface.
  // Ten bytes at height 20 cost 10 * 400 + 16 = 4016. The floor of 16 covers fonts of height 0.
  std::int64_t cost = static_cast<std::int64_t>(text.size()) * std::min(h * h, surfaceArea) + 16;
  if (rect) cost += AreaCost({{box.Left, box.Top}, {box.Right, box.Bottom}}, 0);
  if (!Charge(cost)) return;
  dc_.ExtTextOut(p.X, p.Y, options & (gdi::TextOutOption::Opaque | gdi::TextOutOption::Clipped), rect ? &box : nullptr,
                 text);
}

void MetafilePlayer::FillRects(const std::vector<TRect>& rects, const GdiObject* brush) {
  // Falls back to the selected brush when none is given or the object is not a brush.
  const LogBrush fill = brush && brush->Kind == ObjectKind::Brush ? brush->Brush : state_->brush.Brush;
  ApplyAll();
  for (const TRect& r : rects) {
    const TRect box = MapBox(r.Left, r.Top, r.Right, r.Bottom);
    // Paid one by one, so when the budget runs out the rectangles before that point stay drawn.
    if (!Charge(AreaCost({{box.Left, box.Top}, {box.Right, box.Bottom}}, 0))) return;
    dc_.FillRect(box, fill);
  }
}

// ------------------------------------------------------------------ gradients

template <class Put>
void MetafilePlayer::ForClippedPixels(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, Put&& put) {
  // Calls put for each visible pixel of the box, with r and b exclusive. It writes straight into
  // the bitmap's rows, past the device context, so it has to cut to the clip itself, pay for the
  // area first and flush at the end.
  const TRect box = dc_.GetClipBox();
  const std::int64_t x0 = std::max<std::int64_t>(l, box.Left), x1 = std::min<std::int64_t>(r, box.Right);
  const std::int64_t y0 = std::max<std::int64_t>(t, box.Top), y1 = std::min<std::int64_t>(b, box.Bottom);
  if (x0 >= x1 || y0 >= y1) return;
  if (!Charge((x1 - x0) * (y1 - y0) + 16)) return;
  gdi::Region clip;
  const bool clipped = dc_.GetClipRgn(clip);
  for (std::int64_t y = y0; y < y1; ++y) {
    TBitmapPixel* row = surface_.ScanLine(static_cast<int>(y));
    for (std::int64_t x = x0; x < x1; ++x) {
      // The clip box only bounds the region, which may have gaps, so single pixels are tested too.
      if (clipped && !clip.Contains(static_cast<int>(x), static_cast<int>(y))) continue;
      put(x, y, row[x]);
    }
  }
  dc_.Flush();
}

namespace {
// Brings a 16-bit colour value to 8 bits; 65535 / 257 is exactly 255.
std::uint8_t Channel(double v16) {
  return static_cast<std::uint8_t>(RoundToEvenDouble(std::clamp(v16 / 257.0, 0.0, 255.0)));
}
}  // namespace

void MetafilePlayer::GradientRect(const Vertex& a, const Vertex& b, bool vertical) {
  const TPoint p = ToDevice(a.X, a.Y), q = ToDevice(b.X, b.Y);
  const std::int64_t l = std::min(p.X, q.X), r = std::max(p.X, q.X), t = std::min(p.Y, q.Y), bo = std::max(p.Y, q.Y);
  // The colour runs from the first vertex's side to the second's.
  const bool flip = vertical ? p.Y > q.Y : p.X > q.X;
  const Vertex& from = flip ? b : a;
  const Vertex& to = flip ? a : b;
  const double span = static_cast<double>(vertical ? bo - t : r - l);
  ForClippedPixels(l, t, r, bo, [&](std::int64_t x, std::int64_t y, TBitmapPixel& px) {
    // The end colour is approached but not reached: over 100 pixels the last one has f = 0.99. The
    // right and bottom edges are exclusive, so a box without extent draws nothing.
    const double f = span > 0 ? static_cast<double>(vertical ? y - t : x - l) / span : 0;
    px.R = Channel(from.R + (to.R - from.R) * f);
    px.G = Channel(from.G + (to.G - from.G) * f);
    px.B = Channel(from.B + (to.B - from.B) * f);
  });
}

void MetafilePlayer::GradientTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  const TPoint p[3] = {ToDevice(a.X, a.Y), ToDevice(b.X, b.Y), ToDevice(c.X, c.Y)};
  const Vertex* v[3] = {&a, &b, &c};
  const double det = static_cast<double>(p[1].X - p[0].X) * (p[2].Y - p[0].Y) -
                     static_cast<double>(p[2].X - p[0].X) * (p[1].Y - p[0].Y);
  // Twice the signed area. At 0 the points lie on one line, and the weights below would divide by
  // it.
  if (det == 0) return;
  const std::int64_t l = std::min({p[0].X, p[1].X, p[2].X}), r = std::max({p[0].X, p[1].X, p[2].X}) + 1;
  const std::int64_t t = std::min({p[0].Y, p[1].Y, p[2].Y}), b2 = std::max({p[0].Y, p[1].Y, p[2].Y}) + 1;
  ForClippedPixels(l, t, r, b2, [&](std::int64_t x, std::int64_t y, TBitmapPixel& px) {
    // Barycentric weights of the pixel centre; outside the triangle one is
    // negative.
    const double cx = x + 0.5, cy = y + 0.5;
    // Dividing by the signed area makes the weights positive inside for either order of the
    // corners. They add up to 1, so at a corner the colour is that vertex's own.
    const double w1 = ((cx - p[0].X) * (p[2].Y - p[0].Y) - (p[2].X - p[0].X) * (cy - p[0].Y)) / det;
    const double w2 = ((p[1].X - p[0].X) * (cy - p[0].Y) - (cx - p[0].X) * (p[1].Y - p[0].Y)) / det;
    const double w0 = 1 - w1 - w2;
    if (w0 < 0 || w1 < 0 || w2 < 0) return;
    px.R = Channel(w0 * v[0]->R + w1 * v[1]->R + w2 * v[2]->R);
    px.G = Channel(w0 * v[0]->G + w1 * v[1]->G + w2 * v[2]->G);
    px.B = Channel(w0 * v[0]->B + w1 * v[1]->B + w2 * v[2]->B);
  });
}

// ------------------------------------------------------------------ paths

void MetafilePlayer::BeginPath() { dc_.BeginPath(); }
void MetafilePlayer::EndPath() { dc_.EndPath(); }
void MetafilePlayer::AbortPath() { dc_.AbortPath(); }
void MetafilePlayer::CloseFigure() { dc_.CloseFigure(); }
void MetafilePlayer::FlattenPath() { dc_.FlattenPath(); }

void MetafilePlayer::WidenPath() {
  // Widening depends only on the pen, so the rest of the state is not applied.
  ApplyPen();
  dc_.WidenPath();
}

void MetafilePlayer::FillPath() {
  // The extent of the recorded path is not known here, so the whole surface is charged; stroking
  // and filling together pay twice.
  if (!Charge(std::int64_t{surface_.Width()} * surface_.Height())) return;
  ApplyAll();
  dc_.FillPath();
}

void MetafilePlayer::StrokePath() {
  if (!Charge(std::int64_t{surface_.Width()} * surface_.Height())) return;
  ApplyAll();
  dc_.StrokePath();
}

void MetafilePlayer::StrokeAndFillPath() {
  if (!Charge(2 * std::int64_t{surface_.Width()} * surface_.Height())) return;
  ApplyAll();
  dc_.StrokeAndFillPath();
}

void MetafilePlayer::SelectClipPath(int mode) {
  if (mode < 1 || mode > 5) return;
  if (!Charge(std::int64_t{surface_.Width()} * surface_.Height())) return;
  // Only the fill mode decides which parts of the path are inside; pen and brush play no part.
  dc_.SetPolyFillMode(static_cast<gdi::PolyFillMode>(state_->polyFill));
  if (mode == 5) clipWeight_ = 0;
  // The shape is not known, so the weight assumes a band for each row of the surface: 1008 at a
  // height of 500. With mode 5 the old clip is gone, and its weight with it.
  AddClipWeight(2 * std::int64_t{surface_.Height()} + 8);
  dc_.SelectClipPath(static_cast<gdi::RegionCombine>(mode));
  KeepWithinBase();
}

// ------------------------------------------------------------------ blocks

void MetafilePlayer::Blit(double x, double y, double w, double h, const TBitmap* source, const TRect& srcRect,
                          std::uint32_t rop, const BlitBlend* blend) {
  const TPoint a = ToDevice(x, y), c = ToDevice(x + w, y + h);
  const std::int64_t dl = std::min(a.X, c.X), dr = std::max(a.X, c.X);
  const std::int64_t dt = std::min(a.Y, c.Y), db = std::max(a.Y, c.Y);
  if (dr == dl || db == dt) return;
  const TRect box = dc_.GetClipBox();
  const std::int64_t x0 = std::max<std::int64_t>(dl, box.Left), x1 = std::min<std::int64_t>(dr, box.Right);
  const std::int64_t y0 = std::max<std::int64_t>(dt, box.Top), y1 = std::min<std::int64_t>(db, box.Bottom);
  if (x0 >= x1 || y0 >= y1) return;
  if (!Charge((x1 - x0) * (y1 - y0) + 16)) return;
  // The destination edges were sorted above, so a mapping or size that reverses an axis is
  // remembered here and applied to the source position instead.
  const bool mirrorX = c.X < a.X, mirrorY = c.Y < a.Y;

  std::int64_t sl = 0, st = 0, sw = 1, sh = 1;
  if (source) {
    sl = std::clamp<std::int64_t>(std::min(srcRect.Left, srcRect.Right), 0, source->Width());
    st = std::clamp<std::int64_t>(std::min(srcRect.Top, srcRect.Bottom), 0, source->Height());
    const std::int64_t sr = std::clamp<std::int64_t>(std::max(srcRect.Left, srcRect.Right), 0, source->Width());
    const std::int64_t sb = std::clamp<std::int64_t>(std::max(srcRect.Top, srcRect.Bottom), 0, source->Height());
    sw = sr - sl;
    sh = sb - st;
    // A source rectangle wholly outside its bitmap is empty after the cut and would leave no pixel
    // to sample.
    if (sw <= 0 || sh <= 0) return;
  }
  // The eight-bit operation code sits in bits 16 to 23: 0x00CC0020 gives 0xCC, a plain copy of the
  // source.
  const std::uint8_t code = static_cast<std::uint8_t>(rop >> 16);
  const TColor pattern = state_->brush.Brush.Color;
  const std::uint8_t pr = pattern & 0xFF, pg = (pattern >> 8) & 0xFF, pb = (pattern >> 16) & 0xFF;
  gdi::Region clip;
  const bool clipped = dc_.GetClipRgn(clip);
  const std::int64_t dw = dr - dl, dh = db - dt;
  // The alpha plane is used only if it has exactly one byte per source pixel, because it is
  // indexed by source position below. Otherwise the pixels count as opaque.
  const bool perPixel = blend && blend->Alpha && source &&
                        blend->Alpha->size() == static_cast<std::size_t>(source->Width()) * source->Height();
  for (std::int64_t yy = y0; yy < y1; ++yy) {
    TBitmapPixel* dst = surface_.ScanLine(static_cast<int>(yy));
    const TBitmapPixel* srcRow = nullptr;
    std::int64_t srcY = 0;
    if (source) {
      // Takes the nearest source row: with 100 source rows on 200, row 51 reads row 25, or 99 - 25
      // = 74 when mirrored. As yy stays below db, the result stays below sh.
      std::int64_t sy = (yy - dt) * sh / dh;
      if (mirrorY) sy = sh - 1 - sy;
      srcY = st + sy;
      srcRow = source->ScanLine(static_cast<int>(srcY));
    }
    for (std::int64_t xx = x0; xx < x1; ++xx) {
      if (clipped && !clip.Contains(static_cast<int>(xx), static_cast<int>(yy))) continue;
      TBitmapPixel s{};
      std::int64_t srcX = 0;
      if (srcRow) {
        std::int64_t sx = (xx - dl) * sw / dw;
        if (mirrorX) sx = sw - 1 - sx;
        srcX = sl + sx;
        s = srcRow[srcX];
      }
      TBitmapPixel& d = dst[xx];
      if (blend) {
        const TColor sourceColor = s.R | (s.G << 8u) | (static_cast<TColor>(s.B) << 16);
        // The colour is put together with red in the low byte, the order of TColor, to compare
        // with the key. Matching pixels leave the picture as it was.
        if (blend->UseColorKey && sourceColor == blend->ColorKey) continue;
        // Source (premultiplied by its own alpha) times the constant alpha,
        // over what the source leaves of the picture.
        const unsigned ca = blend->ConstantAlpha;
        const unsigned sa = perPixel ? (*blend->Alpha)[static_cast<std::size_t>(srcY) * source->Width() + srcX] : 255;
        const unsigned keep = 255 * 255 - sa * ca;
        auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
          // Both parts are scaled by 255 * 255, and 32512 rounds the division. An opaque source of
          // 200 at constant alpha 128 over 100 gives (6528000 + 3238500 + 32512) / 65025 = 150.
          // The cap at 255 catches colours larger than their own alpha allows, which would
          // otherwise wrap round.
          return static_cast<std::uint8_t>(std::min(255u, (sc * ca * 255 + dc * keep + 32512) / 65025));
        };
        d.B = mix(s.B, d.B);
        d.G = mix(s.G, d.G);
        d.R = mix(s.R, d.R);
        continue;
      }
      // Without a source bitmap s stays zero, which leaves the operation to the brush colour and
      // the picture.
      d.B = Rop3(code, pb, s.B, d.B);
      d.G = Rop3(code, pg, s.G, d.G);
      d.R = Rop3(code, pr, s.R, d.R);
    }
  }
  dc_.Flush();
}

}  // namespace plotvane::platform::picture
