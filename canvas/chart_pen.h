#pragma once
// The engine's pen and brush: the class library's TPen and TBrush with the
// extras every outline and fill of a chart needs (end styles, small dots,
// visibility; a picture as fill pattern). The owner gives a change handler
// at creation; every change of a published value calls it.

#include <memory>

#include "canvas/canvas_types.h"
#include "platform/gdi/graphics_objects.h"

namespace plotvane {

class TBitmap;
class TPicture;

class TChartPen : public TPen {
 public:
  explicit TChartPen(TNotifyEvent ChangeHandler = {});

  TPenEndStyle EndStyle() const { return endStyle_; }
  void SetEndStyle(TPenEndStyle Value);
  // One-pixel dots, SmallSpace + 1 pixels apart.
  bool SmallDots() const { return smallDots_; }
  void SetSmallDots(bool Value);
  int SmallSpace() const { return smallSpace_; }
  void SetSmallSpace(int Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);

  void Hide() { SetVisible(false); }
  void Show() { SetVisible(true); }

  // The class's own defaults, against which EndStyle and Visible are
  // stored.
  TPenEndStyle DefaultEndStyle() const { return defaultEndStyle_; }
  bool DefaultVisible() const { return defaultVisible_; }
  bool IsEndStyleStored() const { return endStyle_ != defaultEndStyle_; }
  bool IsVisibleStored() const { return visible_ != defaultVisible_; }
  // Color and Style are stored against the class's published defaults too
  // (black and solid, gray and dotted for TDottedGrayPen).
  TColor DefaultColor() const { return defaultColor_; }
  TPenStyle DefaultStyle() const { return defaultStyle_; }
  bool IsColorStored() const { return Color() != defaultColor_; }
  bool IsStyleStored() const { return Style() != defaultStyle_; }

  // From a TChartPen: Visible, SmallDots, SmallSpace and EndStyle are copied
  // silently; then, for any pen, Color, Width, Style and Mode (notifying).
  void Assign(const TPersistent& Source) override;

 protected:
  // Variants set their defaults before the handler is installed, so that a
  // half-built owner is never called back.
  void SetDefaultVisible(bool Value) {
    defaultVisible_ = Value;
    visible_ = Value;
  }
  void SetDefaultColorAndStyle(TColor Color, TPenStyle Style) {
    defaultColor_ = Color;
    defaultStyle_ = Style;
    SetColor(Color);
    SetStyle(Style);
  }

 private:
  TPenEndStyle endStyle_ = esRound;
  bool smallDots_ = false;
  int smallSpace_ = 0;
  bool visible_ = true;
  TPenEndStyle defaultEndStyle_ = esRound;
  bool defaultVisible_ = true;
  TColor defaultColor_ = clBlack;
  TPenStyle defaultStyle_ = psSolid;
};

// A chart pen hidden by default.
class TChartHiddenPen : public TChartPen {
 public:
  explicit TChartHiddenPen(TNotifyEvent ChangeHandler = {});
};

// Gray, dotted.
class TDottedGrayPen : public TChartPen {
 public:
  explicit TDottedGrayPen(TNotifyEvent ChangeHandler = {});
};

// Gray.
class TDarkGrayPen : public TChartPen {
 public:
  explicit TDarkGrayPen(TNotifyEvent ChangeHandler = {});
};

// White.
class TWhitePen : public TChartPen {
 public:
  explicit TWhitePen(TNotifyEvent ChangeHandler = {});
};

// The engine's brush. Color defaults to the element's own colour
// (clDefault). Image, a picture used as fill pattern, is created on first
// read and owned by the brush; its changes reach the brush's handler.
class TChartBrush : public TBrush {
 public:
  explicit TChartBrush(TNotifyEvent ChangeHandler = {});
  ~TChartBrush() override;

  // Creates the picture on first use.
  TPicture& Image();
  // None frees the picture; otherwise the brush's picture takes a copy.
  // Notifies in both cases.
  void SetImage(const TPicture* Picture);
  // The picture when one was created; never creates it.
  TPicture* ImageIfAny() const { return image_.get(); }
  // True when the brush has a picture that holds a graphic.
  bool HasImageGraphic() const;
  // The picture as a bitmap pattern (kept until the picture changes); null
  // when there is no picture to show.
  std::shared_ptr<const TBitmap> ImageBitmap() const;

  // From a TChartBrush the image first (a source without image frees this
  // one's), then Color and Style.
  void Assign(const TPersistent& Source) override;

 private:
  void HookImage();

  std::unique_ptr<TPicture> image_;
  mutable std::shared_ptr<const TBitmap> imageBitmap_;
};

}  // namespace plotvane
