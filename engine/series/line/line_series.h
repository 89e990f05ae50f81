#pragma once
// The three concrete series of the line family: TLineSeries (a line
// through the points), TPointSeries (markers only) and TAreaSeries (the
// region between the line and an origin, filled).

#include "engine/series/line/custom_series.h"

namespace plotvane {

class TLineSeries : public TCustomSeries {
 public:
  PV_SERIES_CLASS(TLineSeries)
  explicit TLineSeries(TComponent* Owner = nullptr);

  void ListGalleryStyles(const TGalleryStyleAdder& Adder) const override;
  void PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
  void ApplyGalleryStyle(int Index) override;
  void Assign(const TPersistent& Source) override;
};

class TPointSeries : public TCustomSeries {
 public:
  PV_SERIES_CLASS(TPointSeries)
  explicit TPointSeries(TComponent* Owner = nullptr);

  std::string GetEditorFormName() const override { return "TSeriesPointerEditor"; }
  void ListGalleryStyles(const TGalleryStyleAdder& Adder) const override;
  // The base setter; when on, the pointer's brush takes the point colour.
  void SetColorEachPoint(bool Value) override;
  void ApplyGalleryStyle(int Index) override;
  // Read and written through the pointer.
  TDezTransparency GetTransparency() const override { return Pointer().Transparency(); }
  void SetTransparency(TDezTransparency Value) override { Pointer().SetTransparency(Value); }
  static bool OffersPointerStyles() { return true; }
  void PrepareForGallery(bool Enabled) override;
  void Assign(const TPersistent& Source) override;

 private:
  void TakePointSettings();
};

class TAreaSeries : public TCustomSeries {
 public:
  PV_SERIES_CLASS(TAreaSeries)
  explicit TAreaSeries(TComponent* Owner = nullptr);

  // maStacked for cssStack, maStacked100 for cssStack100, else maNone.
  TMultiArea MultiArea() const;
  void SetMultiArea(TMultiArea Value);
  bool UseYOrigin() const { return useYOrigin_; }
  void SetUseYOrigin(bool Value) { ChangeValue(useYOrigin_, Value); }
  double YOrigin() const { return yOrigin_; }
  void SetYOrigin(double Value) { ChangeValue(yOrigin_, Value); }

  std::string GetEditorFormName() const override { return "TAreaSeriesEditor"; }
  void ListGalleryStyles(const TGalleryStyleAdder& Adder) const override;
  void PaintLegendShape(int ValueIndex, const TRect& Rect) override;
  void PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
  void ApplyGalleryStyle(int Index) override;
  double GetMaxX() const override { return TCustomSeries::GetMaxX(); }
  double GetMaxY() const override;
  double GetMinX() const override { return TCustomSeries::GetMinX(); }
  double GetMinY() const override;
  bool DrawSeriesForward(int ValueIndex) const override;
  int GetOriginPos(int ValueIndex) const override;
  void PrepareForGallery(bool Enabled) override;
  void Assign(const TPersistent& Source) override;

 private:
  bool useYOrigin_ = false;
  double yOrigin_ = 0;
};

}  // namespace plotvane
