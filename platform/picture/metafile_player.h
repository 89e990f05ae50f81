#pragma once
// Playing metafile records onto a bitmap through our device context. The
// readers of the two file forms (windows metafiles and enhanced metafiles)
// parse records and call the player in logical coordinates; the player
// keeps the graphics objects, the mapping from logical coordinates to the
// picture's pixels, and the saved states, and draws.
//
// Playback of outside files is bounded: every drawing call is charged with
// the pixels it may touch, and when the budget is spent the rest of the
// file is skipped (the picture keeps what was drawn). Sizes of pens, fonts
// and coordinates are clamped to the picture's scale.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/gdi/region.h"

namespace plotvane::platform::picture {

// How a block is laid over the picture instead of a raster operation:
// with a constant alpha and optional per-pixel alpha (the source colours
// premultiplied by it, rows as the source bitmap's), or leaving out pixels
// of a key colour.
struct BlitBlend {
  std::uint8_t ConstantAlpha = 255;
  const std::vector<std::uint8_t>* Alpha = nullptr;
  bool UseColorKey = false;
  TColor ColorKey = 0;
};

// Affine transform: x' = x * M11 + y * M21 + Dx, y' = x * M12 + y * M22 + Dy.
struct Xform {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  // this applied after first.
  Xform After(const Xform& first) const;
  bool Invertible() const;
};

// A logical pen, brush or font as the file describes it.
enum class ObjectKind { None, Pen, Brush, Font, Region, Other };

struct LogicalPen {
  std::uint32_t Style = 0;  // the file's style word (line style, end cap, join, kind)
  double Width = 0;         // logical units; 0 is one pixel
  TColor Color = 0;
  std::vector<std::uint32_t> Dashes;  // user style
};

struct LogicalFont {
  int Height = 0;  // logical units; the sign means as in the device font
  int Escapement = 0;
  int Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  int Charset = 1;
  std::string FaceName;  // UTF-8
};

struct GdiObject {
  ObjectKind Kind = ObjectKind::None;
  LogicalPen Pen;
  gdi::LogBrush Brush;
  LogicalFont Font;
  std::vector<TRect> Rects;  // a region, in logical units
};

// Map modes as the files number them.
enum MapMode : int {
  MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic
};

// Stock objects of enhanced metafiles (index with the high bit set).
GdiObject StockObject(std::uint32_t index);

// A brush record's object: style 1 hollow, style 2 hatched (hatch 0..5),
// anything else solid in color.
GdiObject BrushObject(std::uint32_t style, TColor color, std::uint32_t hatch);

// Text of a file in a font's character set, as UTF-8.
std::string AnsiToUtf8(std::string_view bytes, int charset);

class MetafilePlayer {
 public:
  // Plays onto surface. budgetPixels bounds the drawing work.
  MetafilePlayer(TBitmap& surface, std::int64_t budgetPixels);
  ~MetafilePlayer();
  MetafilePlayer(const MetafilePlayer&) = delete;
  MetafilePlayer& operator=(const MetafilePlayer&) = delete;

  // False once the drawing budget is spent: the reader stops.
  bool Going() const { return budget_ > 0; }
  // Charges work done outside the drawing calls (decoding a bitmap);
  // false when the budget is spent.
  bool ChargeWork(std::int64_t cost) { return Charge(cost); }

  // --- mapping. Logical -> world transform -> page mapping (map mode,
  // window and viewport) -> reference device -> output (to the surface).
  void SetOutput(const Xform& referenceToSurface);
  void SetReferencePixelsPerMm(double x, double y);
  void SetMapMode(int mode);
  void SetWindowOrg(double x, double y);
  void SetWindowExt(double x, double y);
  void SetViewportOrg(double x, double y);
  void SetViewportExt(double x, double y);
  void OffsetWindowOrg(double dx, double dy);
  void OffsetViewportOrg(double dx, double dy);
  void ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
  void ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
  void SetWorldTransform(const Xform& xform);
  // 1 identity, 2 left multiply, 3 right multiply, 4 set.
  void ModifyWorldTransform(const Xform& xform, int mode);
  TPoint ToDevice(double x, double y) const;

  // --- objects
  void SetObjectCount(std::size_t count);  // slots of the object table
  std::size_t ObjectCount() const { return objectLimit_; }
  // Windows metafiles: the first free slot; false when none is free.
  bool AddObject(const GdiObject& object);
  void PutObject(std::size_t index, const GdiObject& object);  // out of range: ignored
  void SelectObject(std::size_t index);
  void SelectStockObject(std::uint32_t index);
  void DeleteObject(std::size_t index);

  // --- modes
  void SetTextColor(TColor color);
  void SetBkColor(TColor color);
  void SetBkMode(int mode);
  void SetTextAlign(unsigned flags);
  void SetRop2(int rop);
  void SetPolyFillMode(int mode);
  void SetArcDirection(int direction);
  void SaveDC();
  void RestoreDC(int which);  // < 0 relative, > 0 absolute

  // A clip that playback never leaves (device pixels); none by default.
  void SetBaseClip(const gdi::Region& region);

  // --- clipping in logical coordinates
  void IntersectClipRect(double l, double t, double r, double b);
  void ExcludeClipRect(double l, double t, double r, double b);
  // Rectangles in reference device pixels; null region with mode 5 removes
  // the clip.
  void SelectClipRects(const std::vector<TRect>* rects, int mode);
  // A region object's rectangles (logical units) become the clip.
  void SelectClipRegion(const std::vector<TRect>& rects);

  // --- drawing in logical coordinates
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Polyline(const std::vector<std::pair<double, double>>& points);
  void PolylineTo(const std::vector<std::pair<double, double>>& points);
  void PolyBezier(const std::vector<std::pair<double, double>>& points);
  void PolyBezierTo(const std::vector<std::pair<double, double>>& points);
  void Polygon(const std::vector<std::pair<double, double>>& points);
  void PolyPolygon(const std::vector<std::vector<std::pair<double, double>>>& polygons);
  void Rectangle(double l, double t, double r, double b);
  void RoundRect(double l, double t, double r, double b, double cw, double ch);
  void Ellipse(double l, double t, double r, double b);
  // kind: 0 arc, 1 chord, 2 pie, 3 arc-to.
  void ArcFigure(int kind, double l, double t, double r, double b, double xs, double ys, double xe, double ye);
  void SetPixel(double x, double y, TColor color);
  // text is UTF-8; rect (logical) may be null; options as ExtTextOut's.
  void Text(double x, double y, std::string_view text, unsigned options, const double* rect);
  // Logical rectangles filled with the object's brush (or the selected one).
  void FillRects(const std::vector<TRect>& rects, const GdiObject* brush);
  const GdiObject* Object(std::size_t index) const;
  // Character set of the selected font (how text bytes are read).
  int FontCharset() const;

  // --- gradient fills (vertex colours are 16 bits a channel)
  struct Vertex {
    double X = 0, Y = 0;
    std::uint16_t R = 0, G = 0, B = 0;
  };
  void GradientRect(const Vertex& a, const Vertex& b, bool vertical);
  void GradientTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

  // --- paths
  void BeginPath();
  void EndPath();
  void AbortPath();
  void CloseFigure();
  void FillPath();
  void StrokePath();
  void StrokeAndFillPath();
  void FlattenPath();
  void WidenPath();
  void SelectClipPath(int mode);

  // --- blocks. dest is logical (x, y, width, height); source may be null
  // (pattern only), srcRect is in source pixels (top row first); rop is the
  // ternary raster operation.
  void Blit(double x, double y, double w, double h, const TBitmap* source, const TRect& srcRect, std::uint32_t rop,
            const struct BlitBlend* blend = nullptr);

 private:
  struct State;
  void Recompute();
  bool Charge(std::int64_t cost);
  void KeepWithinBase();
  // The union of device rectangles; at most MaxRegionRects are used.
  gdi::Region UnionOf(const std::vector<TRect>& deviceRects);
  std::int64_t AreaCost(const std::vector<TPoint>& pts, int extra) const;
  std::int64_t CurveCost(const std::vector<TPoint>& pts, int extra) const;
  std::vector<TPoint> Map(const std::vector<std::pair<double, double>>& points) const;
  void ApplyPen();
  void ApplyBrush();
  void ApplyFont();
  void ApplyAll();
  bool Rotated() const;
  // Calls put(x, y, pixel) for the surface pixels of the device box that
  // the clip lets through.
  template <class Put>
  void ForClippedPixels(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, Put&& put);
  TRect MapBox(double l, double t, double r, double b) const;
  double Scale() const;

  TBitmap& surface_;
  gdi::DeviceContext dc_;
  std::int64_t budget_;
  std::unique_ptr<State> state_;
  std::vector<std::unique_ptr<State>> saved_;
  std::vector<GdiObject> objects_;  // grows as slots are used, up to objectLimit_
  std::size_t objectLimit_ = 0;
  std::set<std::size_t> freeSlots_;  // freed slots below nextFresh_
  std::size_t nextFresh_ = 0;         // slots from here on were never used
  std::optional<gdi::Region> baseClip_;
  // An upper bound of the clip region's bands: every drawing call goes
  // through the clip, so each pays for it.
  std::int64_t clipWeight_ = 0;
  void AddClipWeight(std::int64_t w) { clipWeight_ = std::min<std::int64_t>(clipWeight_ + w, std::int64_t{1} << 20); }
  Xform output_;
  Xform total_;
  double pxPerMmX_ = 96 / 25.4, pxPerMmY_ = 96 / 25.4;
  int maxLength_;  // largest pen width or font height in pixels
};

// A source block (x, y, width, height) as a rectangle, without overflow.
TRect SourceRect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);

// Pixels a DIB's header claims (0 when the header is unreadable).
std::int64_t DibPixels(const std::uint8_t* info, std::size_t infoSize);

// The alpha channel of a 32-bit uncompressed DIB, top row first; empty for
// other DIBs.
std::vector<std::uint8_t> DibAlpha(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
                                   std::size_t bitsSize);

// Whether a DIB's rows are stored bottom row first (positive height).
bool DibBottomUp(const std::uint8_t* info, std::size_t infoSize);

// Fits a picture of the given natural size (pixels) into the size a
// metafile is rendered at: at most MaxMetafileSide per side and maxPixels
// in all, keeping the aspect. Throws EInvalidGraphic when the size is not
// positive.
inline constexpr int MaxMetafileSide = 4096;
inline constexpr std::int64_t MaxMetafilePixels = std::int64_t{1} << 24;
TSize FitMetafileSize(double width, double height, std::int64_t maxPixels);

// Budget of drawing work for a surface: this many times its pixels, plus
// a fixed share so that detailed pictures drawn small still play whole.
inline constexpr std::int64_t MetafileWorkPerPixel = 64;

// Most rectangles of one region that playback combines (each costs a pass
// over the region built so far).
inline constexpr std::size_t MaxRegionRects = 1024;

// The two file forms. Each renders the picture onto a new bitmap of the
// fitted size; a damaged header throws EInvalidGraphic, while records that
// cannot be played are skipped and damaged records end the playback.
struct RenderedMetafile {
  std::unique_ptr<TBitmap> Surface;
  bool Enhanced = false;
  int MMWidth = 0;  // hundredths of a millimetre
  int MMHeight = 0;
};
// Whether the bytes start like an enhanced metafile (else they may be a
// windows metafile).
bool IsEnhancedMetafile(const std::uint8_t* data, std::size_t size);
// Whether the bytes start like a windows metafile: the placeable key, or a
// metafile header of type 1 or 2 and nine words.
bool IsWindowsMetafile(const std::uint8_t* data, std::size_t size);

// With a target, the records are played into target->Rect of its bitmap
// instead (stretched to it, within Clip when given) and no surface is made.
struct MetafileTarget {
  TBitmap* Bitmap = nullptr;
  TRect Rect{};
  const gdi::Region* Clip = nullptr;
};
// How many of the first bytes the playing of each form can use: up to its
// end record, or to the first record that does not fit (where the playing
// stops); found by walking the record headers only, from bytes that begin
// like that form.
std::uint64_t WindowsMetafileExtent(TPictureBytes& bytes);
std::uint64_t EnhancedMetafileExtent(TPictureBytes& bytes);
RenderedMetafile PlayWindowsMetafile(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels,
                                     const MetafileTarget* target = nullptr);
RenderedMetafile PlayEnhancedMetafile(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels,
                                      const MetafileTarget* target = nullptr);
// Budget of a playback into a bitmap: the visible part of the target
// rectangle (the whole bitmap without one).
std::int64_t PlaybackBudget(const TBitmap& bitmap, const MetafileTarget* target);
// Keeps the player within the target's rectangle and clip; nothing
// without a target.
void KeepWithinTarget(MetafilePlayer& player, const MetafileTarget* target);

// Decodes a DIB (info header, colours, bits) into a bitmap, the bits at
// bits/bitsSize (or right after the colours when bits is null). Throws
// EInvalidGraphic.
std::unique_ptr<TBitmap> DecodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
                                   std::size_t bitsSize, std::int64_t maxPixels);

}  // namespace plotvane::platform::picture
