/*
 * Turns the shared painter of TCustomSeries into three kinds of series by switching its parts on
 * or off: line, pointer and filled area. The constructors choose the parts, and Assign sets them
 * again after the base copy, so a series filled from another kind keeps its own look.
 * ListGalleryStyles and ApplyGalleryStyle form a pair: the case numbers follow the order in which
 * the names are added, so a change to one needs the same change in the other. The area series also
 * has an optional fixed origin, which feeds both the value range and the base of the fill.
 */
#include "engine/series/line/line_series.h"

#include <algorithm>

#include "canvas/DezConst.h"
#include "canvas/chart_pen.h"
#include "engine/axis/axis.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/series/series_marks.h"

namespace plotvane {

// ---------------------------------------------------------------- line

TLineSeries::TLineSeries(TComponent* Owner) : TCustomSeries(Owner) {
  SetShowsLineDefault(true);
  SetAllowSinglePoint(false);
  Pointer().SetVisible(false);
}

void TLineSeries::Assign(const TPersistent& Source) {
  TCustomSeries::Assign(Source);
  // A source of another kind may have had its pointers showing; from another TLineSeries the
  // copied visibility is kept.
  if (!dynamic_cast<const TLineSeries*>(&Source)) Pointer().SetVisible(false);
  SetDrawAreaDefault(false);
  SetShowsLineDefault(true);
}

void TLineSeries::ListGalleryStyles(const TGalleryStyleAdder& Adder) const {
  TCustomSeries::ListGalleryStyles(Adder);
  for (DezMessage m : {DezMessage::GalleryStairs, DezMessage::GalleryPoints, DezMessage::GalleryHeight,
                       DezMessage::GalleryHollow, DezMessage::GalleryColors, DezMessage::GalleryMarks,
                       DezMessage::GalleryNoBorder, DezMessage::GalleryOutline})
    Adder(DezMsg(m));
}

void TLineSeries::ApplyGalleryStyle(int Index) {
  switch (Index) {
    case 1: SetStairs(true); return;
    case 2: Pointer().SetVisible(true); return;
    case 3: SetLineHeight(5); return;
    case 4: SetLineBrush(bsClear); return;
    case 5: SetColorEachPoint(true); return;
    case 6: Marks().SetVisible(true); return;
    case 7: LinePen().SetVisible(false); return;
    case 8: OutLine().SetVisible(true); return;
    default: TCustomSeries::ApplyGalleryStyle(Index); return;
  }
}

void TLineSeries::PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
  (void)ValueIndex, (void)BackColor;
  // Without a chart there is no canvas to take the pen, but the brush style is still returned.
  // BackColor stays as the caller passed it.
  if (TCustomAxisPanel* chart = ParentChart()) chart->Canvas().ApplyPen(LinePen());
  BrushStyle = LineBrush();
}

// ---------------------------------------------------------------- point

TPointSeries::TPointSeries(TComponent* Owner) : TCustomSeries(Owner) {
  TakePointSettings();
  // Set at construction and not in TakePointSettings, so Assign does not reset the callout length.
  Marks().Callout().SetLength(0);
}

void TPointSeries::TakePointSettings() {
  Pointer().SetVisible(true);
  SetDrawAreaDefault(false);
  // With no line drawn between the points, clicks between them must not count as hits either,
  // hence the clickable line goes off too.
  SetShowsLineDefault(false);
  SetClickableLineDefault(false);
}

void TPointSeries::Assign(const TPersistent& Source) {
  TCustomSeries::Assign(Source);
  // Applied whatever the source is, so even a copy from another point series ends with its pointer
  // visible.
  TakePointSettings();
}

void TPointSeries::SetColorEachPoint(bool Value) {
  TCustomSeries::SetColorEachPoint(Value);
  // A fixed brush colour would hide the point colours. Switching the option off again does not
  // bring the earlier brush colour back.
  if (Value) Pointer().Brush().SetColor(clDefault);
}

void TPointSeries::ListGalleryStyles(const TGalleryStyleAdder& Adder) const {
  TCustomSeries::ListGalleryStyles(Adder);
  for (DezMessage m : {DezMessage::GalleryColors, DezMessage::GalleryMarks, DezMessage::GalleryHollow,
                       DezMessage::GalleryNoBorder, DezMessage::GalleryGradient})
    Adder(DezMsg(m));
  // These seven names match cases 6 to 12. They come last, so leaving them out does not shift
  // cases 1 to 5.
  if (OffersPointerStyles())
    for (DezMessage m : {DezMessage::GalleryPoint2D, DezMessage::GalleryTriangle, DezMessage::GalleryStar,
                         DezMessage::GalleryCircle, DezMessage::GalleryDownTriangle, DezMessage::GalleryCross,
                         DezMessage::GalleryDiamond})
      Adder(DezMsg(m));
}

void TPointSeries::ApplyGalleryStyle(int Index) {
  TSeriesPointer& p = Pointer();
  switch (Index) {
    case 1: SetColorEachPoint(true); return;
    case 2: Marks().SetVisible(true); return;
    case 3: p.Brush().SetStyle(bsClear); return;
    case 4: p.Pen().SetVisible(false); return;
    case 5: p.Gradient().SetVisible(true); return;
    case 6: p.SetDraw3D(false); return;
    case 7: p.SetStyle(psTriangle); return;
    case 8: p.SetStyle(psStar); return;
    case 9:
      p.SetStyle(psCircle);
      p.SetHorizSize(8);
      p.SetVertSize(8);
      return;
    case 10: p.SetStyle(psDownTriangle); return;
    case 11: p.SetStyle(psCross); return;
    case 12: p.SetStyle(psDiamond); return;
    default: TCustomSeries::ApplyGalleryStyle(Index); return;
  }
}

void TPointSeries::PrepareForGallery(bool Enabled) {
  TCustomSeries::PrepareForGallery(Enabled);
  const TCustomAxisPanel* chart = ParentChart();
  // A chart narrower than 50 gets pointers of size 4; a wider one, or no chart, gets 6.
  const int size = chart && chart->ChartWidth() < 50 ? 4 : 6;
  Pointer().SetHorizSize(size);
  Pointer().SetVertSize(size);
  // The second series of a chart takes triangles, so that it can be told from the first.
  if (chart && chart->SeriesCount() > 1 && chart->Series(1) == this) Pointer().SetStyle(psTriangle);
}

// ---------------------------------------------------------------- area

TAreaSeries::TAreaSeries(TComponent* Owner) : TCustomSeries(Owner) {
  SetDrawAreaDefault(true);
  SetAllowSinglePoint(false);
  Pointer().SetVisible(false);
}

void TAreaSeries::Assign(const TPersistent& Source) {
  TCustomSeries::Assign(Source);
  SetDrawAreaDefault(true);
  SetShowsLineDefault(true);
  const auto* s = dynamic_cast<const TAreaSeries*>(&Source);
  const auto* other = dynamic_cast<const TChartSeries*>(&Source);
  // The origin can come from another TAreaSeries alone. A source accepted through IsClassOf keeps
  // the copied pointer visibility but leaves this origin as it was; other sources get the pointer
  // hidden.
  if (s || (other && other->IsClassOf(*this))) {
    if (s) {
      useYOrigin_ = s->useYOrigin_;
      yOrigin_ = s->yOrigin_;
    }
  } else {
    Pointer().SetVisible(false);
  }
}

TMultiArea TAreaSeries::MultiArea() const {
  switch (Stacked()) {
    case cssStack: return maStacked;
    case cssStack100: return maStacked100;
    default: return maNone;
  }
}

void TAreaSeries::SetMultiArea(TMultiArea Value) {
  // A stacking mode other than the two known here also reads as maNone, so setting maNone leaves
  // such a mode in place.
  if (Value == MultiArea()) return;
  switch (Value) {
    case maStacked: SetStacked(cssStack); break;
    case maStacked100: SetStacked(cssStack100); break;
    default: SetStacked(cssNone); break;
  }
}

double TAreaSeries::GetMaxY() const {
  const double result = TCustomSeries::GetMaxY();
  // The range is widened to take in the origin, so the base of the fill fits on the axis. With
  // values from 20 to 80, an origin of 0 lowers the minimum to 0 and one of 100 raises the maximum
  // to 100.
  return useYOrigin_ ? std::max(result, yOrigin_) : result;
}

double TAreaSeries::GetMinY() const {
  const double result = TCustomSeries::GetMinY();
  return useYOrigin_ ? std::min(result, yOrigin_) : result;
}

bool TAreaSeries::DrawSeriesForward(int ValueIndex) const {
  // Stacked areas go forward unless the vertical axis is inverted; with no vertical axis they go
  // forward too. ValueIndex matters to the base rule alone.
  if (MultiArea() != maNone) return !(VertAxisObject() && VertAxisObject()->Inverted());
  return TCustomSeries::DrawSeriesForward(ValueIndex);
}

int TAreaSeries::GetOriginPos(int ValueIndex) const {
  // The fixed origin comes before the base rule, so with it on, each point has the same base pixel
  // and the fill gets a level bottom.
  if (useYOrigin_) return CalcYPos(yOrigin_);
  return TCustomSeries::GetOriginPos(ValueIndex);
}

void TAreaSeries::ListGalleryStyles(const TGalleryStyleAdder& Adder) const {
  TCustomSeries::ListGalleryStyles(Adder);
  for (DezMessage m : {DezMessage::GalleryStairs, DezMessage::GalleryMarks, DezMessage::GalleryColors,
                       DezMessage::GalleryHollow, DezMessage::GalleryNoLines, DezMessage::GalleryStack,
                       DezMessage::GalleryStack100, DezMessage::GalleryPoints, DezMessage::GalleryGradient})
    Adder(DezMsg(m));
}

void TAreaSeries::ApplyGalleryStyle(int Index) {
  switch (Index) {
    case 1: SetStairs(true); return;
    case 2: Marks().SetVisible(true); return;
    case 3: SetColorEachPoint(true); return;
    case 4: SetAreaBrush(bsClear); return;
    case 5: AreaLinesPen().SetVisible(false); return;
    case 6: SetMultiArea(maStacked); return;
    case 7: SetMultiArea(maStacked100); return;
    case 8: Pointer().SetVisible(true); return;
    case 9: Gradient().SetVisible(true); return;
    default: TCustomSeries::ApplyGalleryStyle(Index); return;
  }
}

void TAreaSeries::PrepareForGallery(bool Enabled) {
  TCustomSeries::PrepareForGallery(Enabled);
  // This happens whatever Enabled is. The end colour is read at this moment, so a later change of
  // the series colour does not reach it from here.
  Gradient().SetVisible(true);
  Gradient().SetEndColor(SeriesColor());
}

void TAreaSeries::PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
  (void)ValueIndex;
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  // The colour is derived from the brush as it stands on the canvas, so the caller must have set
  // that brush first.
  BackColor = AreaColorOf(canvas.Brush().Color());
  canvas.ApplyPen(AreaLinesPen());
  BrushStyle = AreaBrush();
}

void TAreaSeries::PaintLegendShape(int ValueIndex, const TRect& Rect) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  // A visible gradient fills the whole legend shape by itself, and the base shape is not painted.
  if (Gradient().Visible()) {
    Gradient().Draw(canvas, Rect);
    return;
  }
  if (AreaChartBrush().HasImageGraphic()) {
    // An index of -1 stands for the series as a whole and takes its colour; other indexes take the
    // colour of their legend item.
    const TColor item = ValueIndex == -1 ? SeriesColor() : LegendItemColor(ValueIndex);
    const TColor fore = AreaChartBrush().Color() == clDefault ? item : AreaChartBrush().Color();
    TColor back = AreaColorOf(canvas.Brush().Color());
    // Equal colours would make the brush image disappear, so white takes the background's place,
    // as in the area itself.
    if (back == fore) back = clWhite;
    canvas.ApplyBrushColor(AreaChartBrush(), fore, back);
  }
  TCustomSeries::PaintLegendShape(ValueIndex, Rect);
}

}  // namespace plotvane
