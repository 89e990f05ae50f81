/*
 * Gives pens and brushes their change notification: a pen setter returns early on an equal value,
 * so the handler runs just for real changes, and otherwise stores the value and calls Changed. The
 * brush also owns a picture and a bitmap cached from it; whatever replaces or edits the picture
 * drops that bitmap before the handler runs.
 */
#include "canvas/chart_pen.h"

#include <utility>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"

namespace plotvane {

TChartPen::TChartPen(TNotifyEvent ChangeHandler) { OnChange = std::move(ChangeHandler); }

void TChartPen::SetEndStyle(TPenEndStyle Value) {
  if (Value == endStyle_) return;
  endStyle_ = Value;
  Changed();
}

void TChartPen::SetSmallDots(bool Value) {
  if (Value == smallDots_) return;
  smallDots_ = Value;
  Changed();
}

void TChartPen::SetSmallSpace(int Value) {
  if (Value == smallSpace_) return;
  smallSpace_ = Value;
  Changed();
}

void TChartPen::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  Changed();
}

// The target keeps its own defaults: a visible pen assigned to a TChartHiddenPen leaves visible_
// true against defaultVisible_ false, so Visible then counts as stored. A source that is no
// TChartPen leaves these four fields alone.
void TChartPen::Assign(const TPersistent& Source) {
  if (const auto* p = dynamic_cast<const TChartPen*>(&Source)) {
    visible_ = p->visible_;
    smallDots_ = p->smallDots_;
    smallSpace_ = p->smallSpace_;
    endStyle_ = p->endStyle_;
  }
  TPen::Assign(Source);
}

TChartHiddenPen::TChartHiddenPen(TNotifyEvent ChangeHandler) : TChartPen() {
  SetDefaultVisible(false);
  OnChange = std::move(ChangeHandler);
}

TDottedGrayPen::TDottedGrayPen(TNotifyEvent ChangeHandler) : TChartPen() {
  SetDefaultColorAndStyle(clGray, psDot);
  OnChange = std::move(ChangeHandler);
}

// defaultColor_ stays clBlack here, unlike in TDottedGrayPen, so the gray counts as stored.
TDarkGrayPen::TDarkGrayPen(TNotifyEvent ChangeHandler) : TChartPen() {
  SetColor(clGray);
  OnChange = std::move(ChangeHandler);
}

TWhitePen::TWhitePen(TNotifyEvent ChangeHandler) : TChartPen() {
  SetColor(clWhite);
  OnChange = std::move(ChangeHandler);
}

TChartBrush::TChartBrush(TNotifyEvent ChangeHandler) {
  SetColor(clDefault);
  OnChange = std::move(ChangeHandler);
}

// Defaulted here because the header only forward-declares TPicture, and unique_ptr needs the
// complete type to delete it.
TChartBrush::~TChartBrush() = default;

void TChartBrush::HookImage() {
  // The picture reports to the brush's handler as it stands at the time of
  // the change; the cached pattern is dropped first.
  image_->OnChange = [this](TObject* Sender) {
    imageBitmap_.reset();
    if (OnChange) OnChange(Sender);
  };
}

TPicture& TChartBrush::Image() {
  if (!image_) {
    image_ = std::make_unique<TPicture>();
    HookImage();
  }
  return *image_;
}

void TChartBrush::SetImage(const TPicture* Picture) {
  imageBitmap_.reset();
  if (!Picture) {
    image_.reset();
  } else if (Picture != image_.get()) {
    TPicture& image = Image();
    // The copy must not call the handler twice; it notifies once below.
    image.OnChange = nullptr;
    image.Assign(*Picture);
    HookImage();
  }
  Changed();
}

bool TChartBrush::HasImageGraphic() const {
  return image_ && image_->Graphic() != nullptr && !image_->Graphic()->Empty();
}

// Converts on the first call and keeps the result; a caller's shared pointer stays valid after a
// later reset of the cache.
std::shared_ptr<const TBitmap> TChartBrush::ImageBitmap() const {
  if (!HasImageGraphic()) return nullptr;
  if (!imageBitmap_) imageBitmap_ = image_->ToBitmap();
  return imageBitmap_;
}

void TChartBrush::Assign(const TPersistent& Source) {
  if (const auto* b = dynamic_cast<const TChartBrush*>(&Source)) {
    // As the write accessor does, without its notification: the brush's
    // own assignment below notifies once.
    imageBitmap_.reset();
    // A brush assigned to itself skips the copy and keeps its picture; the bitmap is rebuilt on
    // demand.
    if (!b->image_) {
      image_.reset();
    } else if (b != this) {
      TPicture& image = Image();
      image.OnChange = nullptr;
      image.Assign(*b->image_);
      HookImage();
    }
  }
  TBrush::Assign(Source);
}

}  // namespace plotvane
