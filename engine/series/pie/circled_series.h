#pragma once
// TCircledSeries: the base of the series drawn inside a disc instead of
// along axes (pie, and the polar family). Before each drawing it computes
// the disc (centre and two radii) inside the chart rectangle, leaves room
// for its marks and can make the disc round on the output device. While
// active in a chart it holds the chart's 3D view: the view from before the
// first such series joined is kept and comes back when the last one leaves,
// whichever way it leaves.

#include <memory>

#include "canvas/gradient.h"
#include "canvas/view3d_options.h"
#include "engine/series/series_data.h"

namespace plotvane {

class TCircledSeries : public TChartSeries {
 public:
  PV_SERIES_CLASS(TCircledSeries)
  explicit TCircledSeries(TComponent* Owner = nullptr);
  // Gives the chart's 3D view back when this series holds it.
  ~TCircledSeries() override;

  // ---- published ----
  bool Circled() const { return circled_; }
  // Also sets Circled of every series of the chart whose class is this
  // one's or an ancestor of it, and zeroes their custom radii (unless they
  // are being loaded).
  void SetCircled(bool Value);
  int CustomXRadius() const { return customXRadius_; }
  // Copied to the same family as SetCircled.
  void SetCustomXRadius(int Value);
  int CustomYRadius() const { return customYRadius_; }
  void SetCustomYRadius(int Value);
  int RotationAngle() const { return rotationAngle_; }
  // Stored modulo 360 keeping the sign (400 gives 40, -30 stays -30).
  void SetRotationAngle(int Value);
  TColor CircleBackColor() const { return circleBackColor_; }
  void SetCircleBackColor(TColor Value) { ChangeValue(circleBackColor_, Value); }
  TDezGradient& CircleGradient() const { return *circleGradient_; }
  void SetCircleGradient(const TDezGradient& Value) { circleGradient_->Assign(Value); }

  // ---- disc of the current drawing ----
  const TRect& DiscRect() const { return discRect_; }
  int DiscWidth() const { return discWidth_; }
  int DiscHeight() const { return discHeight_; }
  int CentreX() const { return centreX_; }
  int CentreY() const { return centreY_; }
  int RadiusX() const { return radiusX_; }
  int RadiusY() const { return radiusY_; }
  double RotationRad() const { return rotationRad_; }
  // The chart's 3D view from before the circled series took it; kept by
  // one of the series that hold it.
  const TView3DOptions* SavedViewOptions() const { return savedView_.get(); }
  // This series takes part in holding the chart's 3D view.
  bool HoldsChart3DView() const { return holdsView_; }

  // ---- operations ----
  void SetActive(bool Value) override;
  void SetParentChart(TCustomAxisPanel* Value) override;
  // Leaving the chart's list by any road gives the 3D view back.
  void RemovedFromChart() override;
  void DoBeforeDrawValues() override;
  void PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
  bool UsesAxis(const TChartAxis& Axis) const override {
    (void)Axis;
    return true;
  }
  bool HasAxes() const override { return false; }

  // Introduced here, in slot order.
  // Clips to the disc, fills it with the circle gradient, removes the clip.
  virtual void DrawCircleBackground();
  // Takes the disc of the first active series of the family with visible
  // marks.
  virtual void AlignCircleWithSiblings();
  // The 3D view a series of the class prefers; nothing here.
  virtual void ApplyPreferred3DView() {}
  // Restore False: take the chart's 3D view; True: give it back unless the
  // series is active and not being destroyed.
  virtual void SaveChart3DView(bool Restore);

  // The point at Angle (radians, counter-clockwise, plus the rotation) on
  // the ellipse of radii RX, RY round the centre.
  TPoint PointAtAngle(double Angle, int RX, int RY) const;
  // CircleBackColor; for clDefault the back wall's colour when the wall is
  // not transparent, else the chart's colour.
  TColor ResolveCircleBackColor() const;
  bool HasCircleBackColor() const { return circleBackColor_ != clDefault && circleBackColor_ != clNone; }
  // Screen width over height in pixels, divided by the device's width over
  // height in millimetres (the screen quotient alone when a size is 0).
  double PixelAspectRatio() const;

  void Assign(const TPersistent& Source) override;

 protected:
  // Even sizes of at least 4, and the centre.
  void AdjustDiscRect();
  // Radii from the custom radii or the disc, and the disc from the radii.
  void CalcRadii();
  void MakeDiscRound();
  void ShrinkDiscForMarks();
  void SetDiscRect(const TRect& Value) { discRect_ = Value; }
  // Gives the chart its 3D view back now (the last holder restores, an
  // earlier one hands the saved view on).
  void RestoreChart3DView();

 private:
  void TakeChart3DView();
  TCircledSeries* OtherViewHolder() const;
  // The series of the chart whose class is this one's or an ancestor of it.
  template <class F>
  void ForFamily(F&& Visit);

  bool circled_ = false;
  int customXRadius_ = 0;
  int customYRadius_ = 0;
  int rotationAngle_ = 0;
  double rotationRad_ = 0;
  TColor circleBackColor_ = clDefault;
  std::unique_ptr<TDezGradient> circleGradient_;

  TRect discRect_{};
  int discWidth_ = 0;
  int discHeight_ = 0;
  int centreX_ = 0;
  int centreY_ = 0;
  int radiusX_ = 0;
  int radiusY_ = 0;

  std::unique_ptr<TView3DOptions> savedView_;
  bool holdsView_ = false;
};

}  // namespace plotvane
