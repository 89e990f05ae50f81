/*
 * Holds the settings of the four walls and prepares the surface of a side wall for drawing. The
 * walls keep no switch of their own: ShouldDraw and TChartWalls ask the panel through
 * IChartWallsHost and take walls as shown when the panel does not offer it. While a side wall is
 * drawn, BeginSideWall runs between the canvas set-up and the body, and passes any open blend to
 * its caller.
 */
#include "engine/chart/chart_walls.h"

#include "canvas/geometry.h"
#include "engine/panel/draw_guards.h"

namespace plotvane {

namespace {

const IChartWallsHost* HostOf(const TCustomDezPanel* chart) { return dynamic_cast<const IChartWallsHost*>(chart); }
IChartWallsHost* HostOf(TCustomDezPanel* chart) { return dynamic_cast<IChartWallsHost*>(chart); }

}  // namespace

TCustomChartWall::TCustomChartWall(TCustomDezPanel* Chart) : TDezCustomShape(Chart) { InitColor(clDefault); }

void TCustomChartWall::InitColor(TColor Value) {
  SetColor(Value);
  factoryColor_ = Value;
}

bool TCustomChartWall::UsesDarkSides() const {
  const TChartBrush& brush = Brush();
  if (brush.Style() == bsClear) return false;
  if (brush.HasImageGraphic() || brush.Bitmap()) return false;
  return dark3D_;
}

bool TCustomChartWall::HasVisibleGradient() const { return GradientIfAny() && GradientIfAny()->Visible(); }

bool TCustomChartWall::ShouldDraw() const {
  const IChartWallsHost* host = HostOf(ParentPanel());
  const bool walls = host ? host->View3DWalls() : true;
  return walls && Visible() && !autoHide_;
}

// A null result is normal: it means a transparent wall, no panel, or an opaque wall that needs no
// blend.
std::unique_ptr<TDezBlend> TCustomChartWall::BeginSideWall(int X, int Bottom) {
  if (Transparent()) return nullptr;
  TCustomDezPanel* chart = ParentPanel();
  if (!chart) return nullptr;
  TCanvas3D& canvas = chart->Canvas();
  const int top = chart->ChartRect().Top;
  const int depth = chart->TotalDepth3D();
  const TFourPoints points{canvas.ProjectPoint(X, top, 0), canvas.ProjectPoint(X, top, depth),
                           canvas.ProjectPoint(X, Bottom, depth), canvas.ProjectPoint(X, Bottom, 0)};
  std::unique_ptr<TDezBlend> blend;
  // The blend begins before the gradient is filled, so that the gradient is translucent along with
  // the body.
  if (Transparency() > 0) blend = canvas.BeginBlend(BoundsOfPoints(points), Transparency());
  if (HasVisibleGradient()) {
    try {
      GradientIfAny()->DrawQuad(canvas, points);
    } catch (...) {
      // The blend begun above is ended before the error goes on.
      if (blend) {
        // A second error from EndBlend is dropped here, so the caller receives the one the
        // gradient raised.
        try {
          canvas.EndBlend(std::move(blend));
        } catch (...) {
        }
      }
      throw;
    }
    canvas.Brush().SetStyle(bsClear);
  }
  return blend;
}

void TCustomChartWall::Assign(const TPersistent& Source) {
  if (const auto* w = dynamic_cast<const TCustomChartWall*>(&Source)) {
    if (w == this) return;
    // factoryColor_ is not copied: each wall goes on comparing its colour with its own default in
    // IsColorStored.
    autoHide_ = w->autoHide_;
    dark3D_ = w->dark3D_;
    size_ = w->size_;
  }
  TDezCustomShape::Assign(Source);
}

TChartBackWall::TChartBackWall(TCustomDezPanel* Chart) : TChartWall(Chart) { InitTransparent(true); }

TChartRightWall::TChartRightWall(TCustomDezPanel* Chart) : TChartWall(Chart) { SetVisible(false); }

TChartWalls::TChartWalls(TCustomDezPanel* Chart)
    : chart_(Chart),
      back_(std::make_unique<TChartBackWall>(Chart)),
      bottom_(std::make_unique<TChartWall>(Chart)),
      left_(std::make_unique<TChartWall>(Chart)),
      right_(std::make_unique<TChartRightWall>(Chart)) {
  // The walls were made with clDefault. InitColor changes colour and factory value together, so a
  // fresh wall does not count as having a colour to store.
  back_->InitColor(BackColor);
  left_->InitColor(LeftColor);
  bottom_->InitColor(BottomColor);
  right_->InitColor(RightColor);
}

TChartWalls::~TChartWalls() = default;

bool TChartWalls::View3D() const {
  const IChartWallsHost* host = HostOf(static_cast<const TCustomDezPanel*>(chart_));
  return host ? host->View3DWalls() : true;
}

void TChartWalls::SetView3D(bool Value) {
  // Without a host the value is dropped, and View3D goes on answering true.
  if (IChartWallsHost* host = HostOf(chart_)) host->SetView3DWalls(Value);
}

void TChartWalls::Assign(const TPersistent& Source) {
  const auto* w = dynamic_cast<const TChartWalls*>(&Source);
  if (!w) {
    TPersistent::Assign(Source);
    return;
  }
  if (w == this) return;
  back_->Assign(*w->back_);
  bottom_->Assign(*w->bottom_);
  left_->Assign(*w->left_);
  right_->Assign(*w->right_);
}

}  // namespace plotvane
