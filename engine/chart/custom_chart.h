#pragma once
// TCustomChart: the axis panel plus four titles, a legend and four walls.
// It places the titles and the legend before the axes are laid out and
// answers the chart-level questions of the drawing: the background colour,
// legend texts and symbols, and which series colours are free. TChart is
// the same class with its properties published.
//
// The operations below take the names and signatures of the axis panel's
// virtual slots (DrawTitlesAndLegend, GetBackgroundColor, PaintLegendSymbol,
// GetLegendText, IsFreeSeriesColor, LegendSymbolPen, the walls), so the
// drawing sequence reaches them through the panel.

#include <functional>
#include <memory>
#include <string>

#include "engine/axis_panel/axis_panel.h"
#include "engine/legend/chart_legend.h"
#include "engine/chart/chart_titles.h"
#include "engine/chart/chart_walls.h"

namespace plotvane {

class TCustomChart;
class TChartValueList;

using TOnGetLegendPos = std::function<void(TCustomChart* Sender, int Index, int& X, int& Y, int& XColor)>;
using TOnGetLegendRect = std::function<void(TCustomChart* Sender, TRect& Rect)>;
using TOnGetLegendText =
    std::function<void(TCustomAxisPanel* Sender, TLegendStyle LegendStyle, int Index, std::string& LegendText)>;

class TCustomChart : public TCustomAxisPanel, public IChartWallsHost {
 public:
  explicit TCustomChart(TComponent* Owner = nullptr);
  // Repainting off, then the parts, then the axis panel.
  ~TCustomChart();

  // ---- parts ----
  TChartTitle& Foot() const { return *foot_; }
  void SetFoot(const TChartTitle& Value) { foot_->Assign(Value); }
  TChartLegend& Legend() const { return *legend_; }
  void SetLegend(const TChartLegend& Value) { legend_->Assign(Value); }
  TMouseButton ScrollMouseButton() const { return scrollMouseButton_; }
  void SetScrollMouseButton(TMouseButton Value) { scrollMouseButton_ = Value; }
  TChartTitle& SubFoot() const { return *subFoot_; }
  void SetSubFoot(const TChartTitle& Value) { subFoot_->Assign(Value); }
  TChartTitle& SubTitle() const { return *subTitle_; }
  void SetSubTitle(const TChartTitle& Value) { subTitle_->Assign(Value); }
  TChartTitle& Title() const { return *title_; }
  void SetTitle(const TChartTitle& Value) { title_->Assign(Value); }
  TChartWalls& Walls() const { return *walls_; }
  TChartBackWall& BackWall() const { return walls_->Back(); }
  void SetBackWall(const TChartWall& Value) { walls_->SetBack(Value); }
  TChartWall& BottomWall() const { return walls_->Bottom(); }
  void SetBottomWall(const TChartWall& Value) { walls_->SetBottom(Value); }
  TChartWall& LeftWall() const { return walls_->Left(); }
  void SetLeftWall(const TChartWall& Value) { walls_->SetLeft(Value); }
  TChartRightWall& RightWall() const { return walls_->Right(); }
  void SetRightWall(const TChartWall& Value) { walls_->SetRight(Value); }
  // The back wall's pen.
  TChartPen* Frame() const { return &walls_->Back().Pen(); }
  void SetFrame(const TChartPen& Value) { walls_->Back().Pen().Assign(Value); }

  // The walls read and set the panel's walls switch through these.
  bool View3DWalls() const override { return TCustomAxisPanel::View3DWalls(); }
  void SetView3DWalls(bool Value) override { TCustomAxisPanel::SetView3DWalls(Value); }

  // ---- events ----
  TOnGetLegendPos OnGetLegendPos;
  TOnGetLegendRect OnGetLegendRect;
  TOnGetLegendText OnGetLegendText;

  // ---- the panel's slots ----
  // The back wall's colour; the panel colour behind a transparent back wall.
  TColor GetBackgroundColor() const override;
  // First pass (BeforeSeries): the titles and the legend that take room,
  // in the order that decides who sits outside whom. Second pass: what is
  // placed by the user. Both drawn flat, also in a rotated view.
  void DrawTitlesAndLegend(bool BeforeSeries) override;
  // A symbol with the legend symbol's gradient when it is visible, else
  // the panel's plain symbol.
  void PaintLegendSymbol(const TRect& Rect) override;
  // The text of a point in the legend that governs the series.
  std::string GetLegendText(TChartSeries& Series, int ValueIndex) const override;
  // False when another series shows Colour, or (CheckBackground) Colour
  // is the panel's or the back wall's colour.
  bool IsFreeSeriesColor(TColor Colour, bool CheckBackground, const TChartSeries* Series) const override;
  // The pen the legend outlines its symbols with while it draws them.
  const TChartPen* LegendSymbolPen() const override { return legend_->CurrentSymbolPen(); }

  // ---- operations ----
  // The legend's item text, then OnGetLegendText.
  void LegendItemText(TCustomChartLegend& Legend, int Index, std::string& Text);
  TChartSeries* FirstActiveSeries() const;
  // No active series, or an active series with axes.
  bool ChartUsesAxes() const;
  // The titles whose CustomPosition equals CustomPosition, in order
  // Title, SubTitle, Foot, SubFoot.
  void DrawTitles(bool CustomPosition);

  // ---- for editors ----
  using TListNameProc = std::function<void(const std::string& Name)>;
  // Lists nothing here.
  virtual void ListSeriesSourceItems(const TChartSeries& Series, const TListNameProc& Proc) const {
    (void)Series, (void)Proc;
  }
  // Proc gets the name of every value list of the series that feeds the
  // list's series, when that source is a series; else nothing.
  virtual void ListValueSourceNames(const TChartValueList& ValueList, const TListNameProc& Proc) const;

  // ---- walls ----
  // The depth sizes are computed, then orthogonal 3D walls shrink the
  // chart rectangle (from the right, or from the left beyond 90 degrees)
  // and the top; the rectangle is normalised in every case.
  void AdjustRectForWalls() override;
  // The size of the wall behind an axis in 3D with walls; else 0.
  int GetAxisWallSize(const TChartAxis* Axis) const override;
  // The walls behind the series; nothing when the chart uses no axes.
  void DrawWalls() override;
  // The walls that face the viewer, with the axes and grids over them,
  // drawn after the series (3D with axes only).
  void DrawFrontWalls();
  bool IsSideWallBackFace(int X) const;
  bool IsRightWallInFront() const { return !IsSideWallBackFace(ChartRect().Right); }
  bool IsLeftWallInFront() const { return IsSideWallBackFace(ChartRect().Left); }
  void DrawBackWall();
  void DrawLeftWall();
  void DrawRightWall();
  void DrawBottomWall();

  // From another chart: palette number, foot, legend, mouse button, sub
  // foot, sub title, title and walls; then the axis panel.
  void Assign(const TPersistent& Source) override;

 private:
  std::unique_ptr<TChartTitle> title_;
  TMouseButton scrollMouseButton_ = mbRight;
  std::unique_ptr<TChartTitle> subTitle_;
  std::unique_ptr<TChartFootTitle> foot_;
  std::unique_ptr<TChartFootTitle> subFoot_;
  std::unique_ptr<TChartWalls> walls_;
  std::unique_ptr<TChartLegend> legend_;
  // The 3D depth and height for this drawing.
  void PrepareSize3D() { CalcSize3D(); }
  void PrepareWallCanvas(TCustomChartWall& Wall);
  void RedrawAxisOverWall(TChartAxis* Axis);
  void RedrawBackWallGrid(TChartAxis* Axis);
  bool WallsOn() const { return walls_->View3D(); }

};

class TChart : public TCustomChart {
 public:
  using TCustomChart::TCustomChart;
};

}  // namespace plotvane
