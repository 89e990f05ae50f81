/*
 * Holds the rectangle of a drag and the zoom settings, with a brush and pen made on first use.
 * Assign copies settings and leaves the drag rectangle and Active alone.
 */
#include "engine/panel/zoom_panning.h"

#include <utility>

namespace plotvane {

void TZoomPanning::Activate(int X, int Y) {
  X0 = X1 = X;
  Y0 = Y1 = Y;
  Active = true;
}

void TZoomPanning::Normalize() {
  // Each axis is ordered by itself: a drag from (50, 10) to (20, 40) becomes X 20..50 with Y
  // 10..40 unchanged.
  if (X0 > X1) std::swap(X0, X1);
  if (Y0 > Y1) std::swap(Y0, Y1);
}

TDezZoomBrush::TDezZoomBrush(TNotifyEvent ChangeHandler) : TChartBrush() {
  // The colour first: setting a colour makes a clear brush solid.
  SetColor(clWhite);
  SetStyle(bsClear);
  OnChange = std::move(ChangeHandler);
}

TDezZoomPen::TDezZoomPen(TNotifyEvent ChangeHandler) : TChartPen() {
  SetColor(clWhite);
  OnChange = std::move(ChangeHandler);
}

TDezZoom::TDezZoom() = default;
TDezZoom::~TDezZoom() = default;

TDezZoomBrush& TDezZoom::Brush() {
  // Created without a change handler, so edits to the brush, and likewise to the pen, notify
  // nobody.
  if (!brush_) brush_ = std::make_unique<TDezZoomBrush>();
  return *brush_;
}

TDezZoomPen& TDezZoom::Pen() {
  if (!pen_) pen_ = std::make_unique<TDezZoomPen>();
  return *pen_;
}

void TDezZoom::SetBrush(const TChartBrush* Value) {
  if (!Value) {
    brush_.reset();
    return;
  }
  Brush().Assign(*Value);
}

void TDezZoom::SetPen(const TChartPen* Value) {
  if (!Value) {
    pen_.reset();
    return;
  }
  Pen().Assign(*Value);
}

void TDezZoom::Assign(const TPersistent& Source) {
  const auto* z = dynamic_cast<const TDezZoom*>(&Source);
  if (!z) {
    TPersistent::Assign(Source);
    return;
  }
  if (z == this) return;
  allow_ = z->allow_;
  animated_ = z->animated_;
  animatedSteps_ = z->animatedSteps_;
  // Passing the raw pointer frees the brush here if the source has none.
  SetBrush(z->brush_.get());
  direction_ = z->direction_;
  keyShift_ = z->keyShift_;
  mouseButton_ = z->mouseButton_;
  SetPen(z->pen_.get());
}

}  // namespace plotvane
