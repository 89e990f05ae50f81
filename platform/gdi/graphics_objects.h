#pragma once
// The class library's pen, brush and font: plain attribute objects that a
// device context reads when it draws. Each reports a change of a published
// value through OnChange.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/object.h"
#include "platform/base/types.h"
#include "platform/gdi/device_types.h"

namespace plotvane {

class TBitmap;

enum TPenStyle : int { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TPenMode : int {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TBrushStyle : int {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

enum TFontStyle : int { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TFontStyle, one bit each.
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) bits_ |= Bit(s);
  }
  constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
  constexpr TFontStyles& Include(TFontStyle s) { bits_ |= Bit(s); return *this; }
  constexpr TFontStyles& Exclude(TFontStyle s) { bits_ &= ~Bit(s); return *this; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint8_t Bits() const { return bits_; }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  static constexpr std::uint8_t Bit(TFontStyle s) { return static_cast<std::uint8_t>(1u << s); }
  std::uint8_t bits_ = 0;
};

enum TFontPitch : int { fpDefault, fpVariable, fpFixed };

// Base of the three: holds the change notification, and a count of changes
// that lets a canvas skip rebuilding device objects that cannot differ.
class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;

  std::uint64_t ChangeCount() const { return changes_.Value; }

 protected:
  void Changed() {
    ++changes_.Value;
    if (OnChange) OnChange(this);
  }

 private:
  // Never copied: an object assigned over another counts as changed.
  struct Counter {
    std::uint64_t Value = 0;
    Counter() = default;
    Counter(const Counter&) noexcept {}
    Counter& operator=(const Counter&) noexcept {
      ++Value;
      return *this;
    }
  };
  Counter changes_;
};

// Besides its published values a pen may carry a device pen set through
// SetHandle (a geometric pen with caps and joins, a dotted pen, a user
// dash). The canvas draws with that device pen until Color, Style or Width
// changes, which drops it; Mode stays a separate raster operation.
class TPen : public TGraphicsObject {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor value) { if (value != color_) { color_ = value; handle_.reset(); Changed(); } }
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode value) { if (value != mode_) { mode_ = value; Changed(); } }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value) { if (value != style_) { style_ = value; handle_.reset(); Changed(); } }
  int Width() const { return width_; }
  void SetWidth(int value) { if (value != width_) { width_ = value; handle_.reset(); Changed(); } }

  // The device pen that replaces the published values when drawing, if any.
  const std::optional<platform::gdi::ExtPen>& Handle() const { return handle_; }
  void SetHandle(const platform::gdi::ExtPen& value) { handle_ = value; Changed(); }
  void ClearHandle() { if (handle_) { handle_.reset(); Changed(); } }

  void Assign(const TPersistent& Source) override {
    if (auto* p = dynamic_cast<const TPen*>(&Source)) {
      color_ = p->color_;
      mode_ = p->mode_;
      style_ = p->style_;
      width_ = p->width_;
      handle_ = p->handle_;
      Changed();
      return;
    }
    TPersistent::Assign(Source);
  }

 private:
  TColor color_ = clBlack;
  TPenMode mode_ = pmCopy;
  TPenStyle style_ = psSolid;
  int width_ = 1;
  std::optional<platform::gdi::ExtPen> handle_;
};

class TBrush : public TGraphicsObject {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor value) {
    if (value != color_) {
      color_ = value;
      if (style_ == bsClear) style_ = bsSolid;  // as the class library does
      Changed();
    }
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value) { if (value != style_) { style_ = value; Changed(); } }
  // Pattern bitmap; shared so a canvas brush can keep it without a copy.
  const std::shared_ptr<const TBitmap>& Bitmap() const { return bitmap_; }
  void SetBitmap(std::shared_ptr<const TBitmap> value) { bitmap_ = std::move(value); Changed(); }

  void Assign(const TPersistent& Source) override {
    if (auto* b = dynamic_cast<const TBrush*>(&Source)) {
      color_ = b->color_;
      style_ = b->style_;
      bitmap_ = b->bitmap_;
      Changed();
      return;
    }
    TPersistent::Assign(Source);
  }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  std::shared_ptr<const TBitmap> bitmap_;
};

// Sizes are points at the screen's 96 pixels per inch; Height is the
// negative character height in pixels (Height = -Size * 96 / 72).
class TFont : public TGraphicsObject {
 public:
  static constexpr int PixelsPerInch = 96;

  std::string Name() const { return name_; }
  void SetName(const std::string& value) { if (value != name_) { name_ = value; Changed(); } }
  int Size() const;
  void SetSize(int value) { SetHeight(-MulDivRound(value, PixelsPerInch, 72)); }
  int Height() const { return height_; }
  void SetHeight(int value) { if (value != height_) { height_ = value; Changed(); } }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value) { if (value != style_) { style_ = value; Changed(); } }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { if (value != color_) { color_ = value; Changed(); } }
  int Charset() const { return charset_; }
  void SetCharset(int value) { if (value != charset_) { charset_ = value; Changed(); } }
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch value) { if (value != pitch_) { pitch_ = value; Changed(); } }
  // Angle of the base line in tenths of a degree, counter-clockwise.
  int Orientation() const { return orientation_; }
  void SetOrientation(int value) { if (value != orientation_) { orientation_ = value; Changed(); } }

  void Assign(const TPersistent& Source) override {
    if (auto* f = dynamic_cast<const TFont*>(&Source)) {
      name_ = f->name_;
      height_ = f->height_;
      style_ = f->style_;
      color_ = f->color_;
      charset_ = f->charset_;
      pitch_ = f->pitch_;
      orientation_ = f->orientation_;
      Changed();
      return;
    }
    TPersistent::Assign(Source);
  }

 private:
  // MulDiv of the platform: a * b / c rounded to nearest, halves away from zero.
  static int MulDivRound(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int>(q);
  }

  std::string name_ = "Arial";
  int height_ = -11;  // 8 points
  TFontStyles style_;
  TColor color_ = clWindowText;
  int charset_ = 1;  // default character set
  TFontPitch pitch_ = fpDefault;
  int orientation_ = 0;
};

inline int TFont::Size() const { return -MulDivRound(height_, 72, PixelsPerInch); }

}  // namespace plotvane
