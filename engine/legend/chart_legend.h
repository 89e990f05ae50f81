#pragma once
// The chart legend: a framed box listing the chart's series or the points
// of one series, each item a symbol in the item's colour and up to two text
// columns. Unless placed by the user it sits on the side named by
// Alignment, fits as many items as the chart rectangle allows and then takes
// its room (and a margin) from the chart rectangle, so that the axes and the
// series are laid out in what is left.
//
// The legend reaches the series through its chart's series list. What the
// chart class adds (the legend text event, the legend rectangle and item
// position events) comes in through the three hooks below, which the chart
// sets; without them the legend uses its own texts and keeps its boxes.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/series/series_data.h"
#include "engine/panel/shape_position.h"
#include "platform/base/string_list.h"
#include "platform/controls/controls.h"

namespace plotvane {

class TCustomAxisPanel;
class TChartSeries;
class TCustomChartLegend;

enum TLegendAlignment : int { laLeft, laRight, laTop, laBottom };
enum TLegendStyle : int { lsAuto, lsSeries, lsValues, lsLastValues };
enum TCheckBoxesStyle : int { cbsCheck, cbsRadio };
enum TLegendSymbolPosition : int { spLeft, spRight };
enum TLegendSymbolSize : int { lcsPercent, lcsPixels };

// May draw over (or instead of) an item's symbol.
using TSymbolDrawEvent = std::function<void(TObject* Sender, TChartSeries* Series, int ValueIndex, const TRect& R)>;

// The legend's gradient: right to left from silver to white by default.
class TChartLegendGradient : public TDezGradient {
 public:
  explicit TChartLegendGradient(TNotifyEvent ChangeHandler = {});
};

// The settings of the item symbols.
class TLegendSymbol : public TPersistent {
 public:
  // Legend: the owner whose ItemHeight a squared symbol follows.
  TLegendSymbol(TCustomDezPanel* Panel, const TCustomChartLegend* Legend);
  ~TLegendSymbol() override;

  bool Continuous() const { return continuous_; }
  void SetContinuous(bool Value) { Change(continuous_, Value); }
  bool DefaultPen() const { return defaultPen_; }
  void SetDefaultPen(bool Value) { Change(defaultPen_, Value); }
  // Created hidden.
  TDezGradient& Gradient() const { return *gradient_; }
  void SetGradient(const TDezGradient& Value) { gradient_->Assign(Value); }
  TChartPen& Pen() const { return *pen_; }
  void SetPen(const TChartPen& Value) { pen_->Assign(Value); }
  TLegendSymbolPosition Position() const { return position_; }
  void SetPosition(TLegendSymbolPosition Value) { Change(position_, Value); }
  bool Squared() const { return squared_; }
  void SetSquared(bool Value) { Change(squared_, Value); }
  bool Visible() const { return visible_; }
  void SetVisible(bool Value) { Change(visible_, Value); }
  int Width() const { return width_; }
  void SetWidth(int Value) { Change(width_, Value); }
  TLegendSymbolSize WidthUnits() const { return widthUnits_; }
  void SetWidthUnits(TLegendSymbolSize Value) { Change(widthUnits_, Value); }
  TSymbolDrawEvent OnDraw;

  // 0 when hidden; ItemHeight - 5 when Squared; Width pixels, or Width
  // percent of Base.
  int PixelWidth(int Base) const;
  // A plain symbol: the symbol pen; filled with the gradient ending in
  // Color when the gradient is visible, else white; outlined when the pen
  // is visible.
  void PaintSymbol(TColor Color, const TRect& R) const;

  // Everything but DefaultPen.
  void Assign(const TPersistent& Source) override;

 private:
  template <class T>
  void Change(T& Variable, const T& Value) {
    if (Variable == Value) return;
    Variable = Value;
    Repaint();
  }
  void Repaint();

  TCustomDezPanel* panel_;
  const TCustomChartLegend* legend_;
  bool continuous_ = false;
  bool defaultPen_ = true;
  std::unique_ptr<TDezGradient> gradient_;
  std::unique_ptr<TChartPen> pen_;
  TLegendSymbolPosition position_ = spLeft;
  bool squared_ = false;
  bool visible_ = true;
  int width_ = 20;
  TLegendSymbolSize widthUnits_ = lcsPercent;
};

// The legend's own title box: transparent, bold, with a silver shadow of 2.
class TLegendTitle : public TDezShape {
 public:
  explicit TLegendTitle(TCustomDezPanel* Panel);
  ~TLegendTitle() override;

  // One string per line; any change repaints.
  TStringList& Text() const { return *text_; }
  void SetText(const TStringList& Value);
  TAlignment TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(TAlignment Value);
  // The title's height, set when the legend measures it.
  int Height() const { return height_; }
  void SetHeight(int Value) { height_ = Value; }
  // All lines joined; empty when there are none.
  std::string WholeText() const;

  // Text and TextAlignment, then the shape.
  void Assign(const TPersistent& Source) override;

 private:
  std::unique_ptr<TStringList> text_;
  TAlignment textAlignment_ = taLeftJustify;
  int height_ = 0;
};

class TCustomChartLegend : public TDezCustomShapePosition {
 public:
  static constexpr char FirstValueMessage[] = "First Legend Value must be > 0";

  explicit TCustomChartLegend(TCustomDezPanel* Panel);
  ~TCustomChartLegend() override;

  // ---- properties ----
  TLegendAlignment Alignment() const { return alignment_; }
  void SetAlignment(TLegendAlignment Value) { Change(alignment_, Value); }
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool Value) { Change(checkBoxes_, Value); }
  TCheckBoxesStyle CheckBoxesStyle() const { return checkBoxesStyle_; }
  // Switching to radio buttons leaves only the first active legend series
  // active.
  void SetCheckBoxesStyle(TCheckBoxesStyle Value);
  int ColorWidth() const { return symbol_->Width(); }
  void SetColorWidth(int Value) { symbol_->SetWidth(Value); }
  bool CurrentPage() const { return currentPage_; }
  void SetCurrentPage(bool Value) { Change(currentPage_, Value); }
  TChartPen& DividingLines() const { return *dividingLines_; }
  void SetDividingLines(const TChartPen& Value) { dividingLines_->Assign(Value); }
  int FirstValue() const { return firstValue_; }
  // A negative value raises LegendException and is not stored.
  void SetFirstValue(int Value);
  bool FontSeriesColor() const { return fontSeriesColor_; }
  void SetFontSeriesColor(bool Value) { Change(fontSeriesColor_, Value); }
  TChartPen& Frame() const { return Pen(); }
  void SetFrame(const TChartPen& Value) { SetPen(Value); }
  int HorizMargin() const { return horizMargin_; }
  void SetHorizMargin(int Value) { Change(horizMargin_, Value); }
  bool Inverted() const { return inverted_; }
  void SetInverted(bool Value) { Change(inverted_, Value); }
  int LeftPercent() const { return leftPercent_; }
  void SetLeftPercent(int Value) { Change(leftPercent_, Value); }
  int TopPercent() const { return topPercent_; }
  void SetTopPercent(int Value) { Change(topPercent_, Value); }
  TLegendStyle LegendStyle() const { return legendStyle_; }
  // Also resolves the style at once.
  void SetLegendStyle(TLegendStyle Value);
  int MaxNumRows() const { return maxNumRows_; }
  void SetMaxNumRows(int Value) { Change(maxNumRows_, Value); }
  TDezUnits PositionUnits() const { return positionUnits_; }
  void SetPositionUnits(TDezUnits Value) { Change(positionUnits_, Value); }
  bool ResizeChart() const { return resizeChart_; }
  void SetResizeChart(bool Value) { Change(resizeChart_, Value); }
  TLegendSymbol& Symbol() const { return *symbol_; }
  void SetSymbol(const TLegendSymbol& Value) { symbol_->Assign(Value); }
  TLegendTextStyle TextStyle() const { return textStyle_; }
  void SetTextStyle(TLegendTextStyle Value) { Change(textStyle_, Value); }
  TLegendTitle& Title() const { return *title_; }
  void SetTitle(const TLegendTitle& Value) { title_->Assign(Value); }
  int TopPos() const { return topPos_; }
  void SetTopPos(int Value) { Change(topPos_, Value); }
  int VertMargin() const { return vertMargin_; }
  void SetVertMargin(int Value) { Change(vertMargin_, Value); }
  int VertSpacing() const { return vertSpacing_; }
  void SetVertSpacing(int Value) { Change(vertSpacing_, Value); }

  // ---- operations ----
  // Lays the legend out, draws it and takes its room from the chart
  // rectangle.
  void DrawLegend();
  // Visible, and check boxes shown or an active series in the chart.
  bool IsToBeDrawn() const;
  bool ShowsCheckBoxes() const { return checkBoxes_ && resolvedStyle_ != lsValues; }
  // lsAuto becomes lsSeries with check boxes or several active series,
  // else lsValues.
  void ResolveLegendStyle();
  // The text of item Index by the resolved style (before the chart's
  // legend text event).
  void GetItemText(int Index, std::string& Text) const;
  // The legend text of one point (empty for -1), line breaks as blanks.
  void FormatPointText(const TChartSeries& Series, int ValueIndex, std::string& Text) const;
  TChartSeries* ValuesSeries() const { return valuesSeries_; }
  void SetValuesSeries(TChartSeries* Series);
  // Row height: font height (17 at least with check boxes), spacing, and
  // the dividing line on a side legend.
  int ItemHeight() const;
  // Top of the first row: below the title when one is shown.
  int ItemsTop() const;
  // Whether a side (left or right) legend.
  bool IsSideLegend() const { return alignment_ == laLeft || alignment_ == laRight; }

  // ---- state of the last drawing ----
  TLegendStyle ResolvedStyle() const { return resolvedStyle_; }
  int LastShown() const { return lastShown_; }
  int AvailableItems() const { return availableItems_; }
  int SymbolPixels() const { return symbolPixels_; }
  bool ShowTitle() const { return showTitle_; }
  int ColumnCount() const { return columnCount_; }
  int RowCount() const { return rowCount_; }
  int TextColumnWidth(int Column) const { return textColumnWidths_[Column == 0 ? 0 : 1]; }
  // The pen symbols are outlined with while the items are drawn: none for
  // the series' own pen (the chart class hands it to the series).
  const TChartPen* CurrentSymbolPen() const { return symbolPen_; }

  // ---- hooks the chart class sets ----
  // The chart's legend text of an item (the item text plus the chart's
  // legend text event); GetItemText when empty.
  std::function<void(TCustomChartLegend& Legend, int Index, std::string& Text)> ItemTextHook;
  // The chart's legend rectangle event: may change the box.
  std::function<void(TRect& Rect)> LegendRectHook;
  // The chart's legend position event: may move an item's text and symbol.
  std::function<void(int Index, int& X, int& Y, int& XColor)> LegendPosHook;

  // The settings listed for copying, then the position and the shape.
  void Assign(const TPersistent& Source) override;

 protected:
  std::unique_ptr<TDezGradient> ChooseGradientClass() override;

 private:
  template <class T>
  void Change(T& Variable, const T& Value) {
    if (Variable == Value) return;
    Variable = Value;
    RequestRepaint();
  }
  TCustomAxisPanel* Chart() const;
  int FrameSize() const;
  int CountItems() const;
  // Item Index's text, through the chart's hook when there is one.
  std::string LegendItemText(int Index);
  void FillItemTexts();
  int MeasureTextColumns();
  int FitItems(int Start, int Pitch) const;
  void CalcBoxHeight(int H);
  void PlaceSideLegend();
  void PlaceTopBottomLegend();
  void SetItemColumns(int X);
  void DrawItems();
  void DrawItem(TChartSeries* Values, int Index, int P);
  void DrawItemSymbol(TChartSeries* Values, int Index, int X, int Y, const TRect& R);
  void ResizeChartRect();
  int MeasureTitleHeight();
  int MeasureTitleWidth();
  void PlaceTitle();
  void DrawTitleText();
  int ItemPitch() const;

  TLegendAlignment alignment_ = laRight;
  bool checkBoxes_ = false;
  TCheckBoxesStyle checkBoxesStyle_ = cbsCheck;
  bool currentPage_ = true;
  std::unique_ptr<TChartHiddenPen> dividingLines_;
  int firstValue_ = 0;
  bool fontSeriesColor_ = false;
  int horizMargin_ = 0;
  bool inverted_ = false;
  int leftPercent_ = 0;
  int topPercent_ = 0;
  TLegendStyle legendStyle_ = lsAuto;
  int maxNumRows_ = 10;
  TDezUnits positionUnits_ = muPixels;
  bool resizeChart_ = true;
  std::unique_ptr<TLegendSymbol> symbol_;
  TLegendTextStyle textStyle_ = ltsLeftValue;
  std::unique_ptr<TLegendTitle> title_;
  int topPos_ = 10;
  int vertMargin_ = 0;
  int vertSpacing_ = 0;
  TChartSeries* valuesSeries_ = nullptr;

  TLegendStyle resolvedStyle_ = lsAuto;
  int lastShown_ = -1;
  int availableItems_ = 0;
  int symbolPixels_ = 0;
  bool showTitle_ = false;
  int columnCount_ = 0;
  int rowCount_ = 0;
  std::array<int, 2> textColumnWidths_{};
  int totalTextWidth_ = 0;
  int itemHeight_ = 0;
  int space_ = 0;
  int frame_ = 0;
  int itemStartX_ = 0;
  int checkBoxX_ = 0;
  int symbolX_ = 0;
  int textX_ = 0;
  const TChartPen* symbolPen_ = nullptr;
  std::vector<std::array<std::string, 2>> itemTexts_;
};

// The legend with its properties published; no behaviour of its own.
class TChartLegend : public TCustomChartLegend {
 public:
  using TCustomChartLegend::TCustomChartLegend;
};

}  // namespace plotvane
