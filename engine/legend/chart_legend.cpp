/*
 * Lays out and paints a chart's legend: a box with an optional title and rows or columns of items,
 * each with text, a symbol and perhaps a check box. DrawLegend drives it all: it resolves the
 * style, counts the items, measures with the canvas font, places the box, paints, and then shrinks
 * the chart rectangle by the space used. The steps pass results through member fields such as
 * firstValue_, lastShown_, itemTexts_ and symbolPixels_, so their order matters. Sums are made in
 * 64 bits and clamped to int. The symbol and title are owned objects that ask the panel to repaint
 * when they change.
 */
#include "engine/legend/chart_legend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "canvas/DezHtml.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/check_glyph.h"
#include "engine/panel/exceptions.h"
#include "engine/panel/text_helpers.h"
#include "platform/base/rounding.h"

namespace plotvane {

namespace {

// The Index-th series shown in the legend (active ones only when
// OnlyActive); null when there are fewer.
TChartSeries* LegendSeriesOf(const TCustomAxisPanel* Chart, int Index, bool OnlyActive) {
  return Chart ? Chart->LegendSeries(Index, OnlyActive) : nullptr;
}

int ActiveSeriesCount(const TCustomAxisPanel* Chart) { return Chart ? Chart->CountActiveSeries() : 0; }

// Takes no notice of ShowInLegend; CountItems tests that itself on the series it gets back.
TChartSeries* FirstActive(const TCustomAxisPanel* Chart) {
  if (!Chart) return nullptr;
  for (TChartSeries* s : Chart->SeriesList())
    if (s->Active()) return s;
  return nullptr;
}

// The parameters are 64-bit so that the sum cannot wrap before it is clamped: 2147483647 + 5 stays
// at 2147483647.
int Add(std::int64_t A, std::int64_t B) { return ClampToInt(A + B); }

}  // namespace

// ---------------------------------------------------------------- gradient

TChartLegendGradient::TChartLegendGradient(TNotifyEvent ChangeHandler) : TDezGradient(std::move(ChangeHandler)) {
  // The handler is taken out while the defaults are set, so the setters notify nobody about an
  // object still being built, and is put back afterwards.
  TNotifyEvent handler = std::exchange(this->ChangeHandler(), TNotifyEvent{});
  SetDirection(gdRightLeft);
  SetStartColor(clSilver);
  SetEndColor(clWhite);
  this->ChangeHandler() = std::move(handler);
}

// ---------------------------------------------------------------- symbol

TLegendSymbol::TLegendSymbol(TCustomDezPanel* Panel, const TCustomChartLegend* Legend)
    : panel_(Panel), legend_(Legend) {
  // The gradient and the pen share this handler, which captures the symbol's address. It stays
  // valid because the symbol owns both and they go with it.
  TNotifyEvent repaint = [this](TObject*) { Repaint(); };
  gradient_ = std::make_unique<TDezGradient>(repaint);
  pen_ = std::make_unique<TChartPen>(repaint);
}

TLegendSymbol::~TLegendSymbol() = default;

void TLegendSymbol::Repaint() {
  if (panel_) panel_->Invalidate();
}

// Width of the symbol in pixels; Base is the text width that a percentage refers to. In percent
// units a width_ of 20 with Base 60 gives 12. A squared symbol ignores both width_ and its units:
// an item height of 20 gives 15. A hidden symbol gives 0, which makes DrawItem skip the drawing.
int TLegendSymbol::PixelWidth(int Base) const {
  if (!visible_) return 0;
  if (squared_) return legend_ ? legend_->ItemHeight() - 5 : 0;
  if (widthUnits_ == lcsPixels) return width_;
  return Round(static_cast<double>(Base) * width_ * 0.01);
}

void TLegendSymbol::PaintSymbol(TColor Color, const TRect& R) const {
  if (!panel_) return;
  TCanvas3D& canvas = panel_->Canvas();
  canvas.ApplyPen(*pen_);
  if (gradient_->Visible()) {
    // A local copy takes the item's colour as its end colour, so the stored gradient keeps its own
    // for the next item.
    TDezGradient g;
    g.Assign(*gradient_);
    g.SetEndColor(Color);
    g.Draw(canvas, R);
    // With a clear brush the rectangle below adds just the outline and does not cover the
    // gradient.
    canvas.Brush().SetStyle(bsClear);
  } else {
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsSolid);
  }
  if (pen_->Visible()) canvas.DrawRectangle(R);
}

void TLegendSymbol::Assign(const TPersistent& Source) {
  const auto* s = dynamic_cast<const TLegendSymbol*>(&Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  if (s == this) return;
  // panel_ and legend_ are not copied: they tie the symbol to the place where it is shown. The
  // gradient and pen are assigned into the existing objects, which keeps this symbol their owner.
  continuous_ = s->continuous_;
  gradient_->Assign(*s->gradient_);
  pen_->Assign(*s->pen_);
  position_ = s->position_;
  squared_ = s->squared_;
  width_ = s->width_;
  widthUnits_ = s->widthUnits_;
  visible_ = s->visible_;
  Repaint();
}

// ---------------------------------------------------------------- title

TLegendTitle::TLegendTitle(TCustomDezPanel* Panel) : TDezShape(Panel), text_(std::make_unique<TStringList>()) {
  InitTransparent(true);
  TDezFont& font = Font();
  {
    // Lifted so that setting up the font sends no change notice; the shadow below is treated the
    // same way.
    const TNotifyEvent handler = std::exchange(font.OnChange, TNotifyEvent{});
    font.SetStyle(TFontStyles{fsBold});
    font.SetFactoryStyle(TFontStyles{fsBold});
    font.OnChange = handler;
  }
  TDezShadow& shadow = Shadow();
  TNotifyEvent handler = std::exchange(shadow.ChangeHandler(), TNotifyEvent{});
  shadow.SetColor(clSilver);
  shadow.SetSize(2);
  shadow.SetFactoryColor(clSilver);
  shadow.SetFactorySize(2);
  shadow.ChangeHandler() = std::move(handler);
  // Connected last; from here on an edit of the title's lines requests a repaint.
  text_->OnChange = [this](TObject*) { RequestRepaint(); };
}

TLegendTitle::~TLegendTitle() = default;

void TLegendTitle::SetText(const TStringList& Value) {
  if (&Value == text_.get()) return;
  {
    // With the handler lifted, replacing many lines leads to the one repaint request below instead
    // of one for each change to the list.
    const TNotifyEvent handler = std::exchange(text_->OnChange, TNotifyEvent{});
    text_->Assign(Value);
    text_->OnChange = handler;
  }
  RequestRepaint();
}

void TLegendTitle::SetTextAlignment(TAlignment Value) {
  if (Value == textAlignment_) return;
  textAlignment_ = Value;
  RequestRepaint();
}

// Joins the lines with a line break after each, the last one included. No lines give an empty
// string, which DrawLegend takes as having no title, while a single empty line gives a break and
// so still counts as one.
std::string TLegendTitle::WholeText() const {
  std::string whole;
  for (const std::string& line : *text_) whole += line + "\r\n";
  return whole;
}

void TLegendTitle::Assign(const TPersistent& Source) {
  if (const auto* t = dynamic_cast<const TLegendTitle*>(&Source)) {
    if (t == this) return;
    const TNotifyEvent handler = std::exchange(text_->OnChange, TNotifyEvent{});
    text_->Assign(*t->text_);
    text_->OnChange = handler;
    textAlignment_ = t->textAlignment_;
  }
  // Runs for other sources too, so a shape that is not a legend title can still pass on what the
  // base class copies.
  TDezShape::Assign(Source);
}

// ---------------------------------------------------------------- legend

TCustomChartLegend::TCustomChartLegend(TCustomDezPanel* Panel)
    : TDezCustomShapePosition(Panel),
      dividingLines_(std::make_unique<TChartHiddenPen>([this](TObject*) { RequestRepaint(); })),
      symbol_(std::make_unique<TLegendSymbol>(Panel, this)),
      title_(std::make_unique<TLegendTitle>(Panel)) {}

TCustomChartLegend::~TCustomChartLegend() = default;

std::unique_ptr<TDezGradient> TCustomChartLegend::ChooseGradientClass() {
  return std::make_unique<TChartLegendGradient>();
}

// Null when the parent is no axis panel, or when there is none. The callers allow for that, since
// a legend on a plain panel can still be laid out.
TCustomAxisPanel* TCustomChartLegend::Chart() const { return dynamic_cast<TCustomAxisPanel*>(ParentPanel()); }

void TCustomChartLegend::SetCheckBoxesStyle(TCheckBoxesStyle Value) {
  if (Value == checkBoxesStyle_) return;
  checkBoxesStyle_ = Value;
  // Radio style permits one active series among those shown in the legend, and the first active
  // one stays. With A off and B and C on, B remains and C is switched off. Series hidden from the
  // legend are left alone.
  if (Value == cbsRadio) {
    if (TCustomAxisPanel* chart = Chart()) {
      bool first = true;
      // Copied: deactivating may reorder nothing, but a listener could.
      const std::vector<TChartSeries*> list = chart->SeriesList();
      for (TChartSeries* s : list) {
        if (!s->Active() || !s->ShowInLegend()) continue;
        if (first)
          first = false;
        else
          s->SetActive(false);
      }
    }
  }
  RequestRepaint();
}

void TCustomChartLegend::SetFirstValue(int Value) {
  // Refused before anything changes, so firstValue_ never goes negative this way. DrawLegend
  // overwrites the value when the chart is divided into pages.
  if (Value < 0) throw LegendException(FirstValueMessage);
  Change(firstValue_, Value);
}

void TCustomChartLegend::SetLegendStyle(TLegendStyle Value) {
  Change(legendStyle_, Value);
  // Resolved at once, so that CountItems and GetItemText follow the new style even before the next
  // paint.
  ResolveLegendStyle();
}

void TCustomChartLegend::SetValuesSeries(TChartSeries* Series) {
  // The pointer is borrowed. ValuesSeriesOf looks it up in the chart's list before use, so a
  // series that has left the chart is not dereferenced.
  valuesSeries_ = Series;
  RequestRepaint();
}

void TCustomChartLegend::ResolveLegendStyle() {
  // With lsAuto, two active series give a list of series, while one or none gives a list of
  // values; check boxes force the series list. The active count can change at any time, so
  // DrawLegend calls this again on each paint.
  resolvedStyle_ = legendStyle_;
  if (legendStyle_ == lsAuto)
    resolvedStyle_ = (checkBoxes_ || ActiveSeriesCount(Chart()) > 1) ? lsSeries : lsValues;
}

bool TCustomChartLegend::IsToBeDrawn() const {
  // With check boxes the legend stays visible even when no series is active; otherwise there would
  // be no box left to switch one on again.
  return Visible() && (ShowsCheckBoxes() || ActiveSeriesCount(Chart()) > 0);
}

int TCustomChartLegend::FrameSize() const {
  int f = Frame().Visible() ? Frame().Width() : 0;
  // A bevel replaces the frame width and is not added to it: frame 3 with bevel 2 gives 2.
  if (Bevel() != bvNone) f = BevelWidth();
  return f;
}

// Height of one item row, measured with whatever font the canvas holds, so the legend font must be
// applied first. With check boxes a font height of 13 is raised to 17; spacing 2 and a visible
// dividing line of width 1 then make 20 in a side legend.
int TCustomChartLegend::ItemHeight() const {
  TCustomDezPanel* panel = ParentPanel();
  std::int64_t h = panel ? panel->Canvas().FontHeight() : 0;
  if (ShowsCheckBoxes()) h = std::max<std::int64_t>(h, 17);
  h += vertSpacing_;
  if (IsSideLegend() && dividingLines_->Visible()) h += dividingLines_->Width();
  return ClampToInt(h);
}

// Top of the first row, below the title if one is shown. An opaque title of height 20 with a
// vertical shadow of -3 puts it 25 below the box top. CalcBoxHeight adds the same title parts, so
// the two must change together.
int TCustomChartLegend::ItemsTop() const {
  std::int64_t top = ShapeRect.Top;
  if (showTitle_) {
    top += static_cast<std::int64_t>(title_->Height()) + 2;
    if (!title_->Transparent()) top += std::abs(static_cast<std::int64_t>(title_->Shadow().VertSize()));
  }
  return ClampToInt(top);
}

// The values series as long as it is still one of the chart's; else the
// chart's first active series.
static TChartSeries* ValuesSeriesOf(const TCustomAxisPanel* Chart, TChartSeries* Chosen) {
  if (!Chart) return nullptr;
  if (Chosen && Chart->IndexOfSeries(Chosen) >= 0) return Chosen;
  return FirstActive(Chart);
}

// Counts the items from firstValue_ onwards: ten items with firstValue_ 4 leave six, and a start
// past the end gives 0. In the series styles inactive series count too when there are check boxes,
// matching the lookup by index in GetItemText.
int TCustomChartLegend::CountItems() const {
  const TCustomAxisPanel* chart = Chart();
  std::int64_t n = 0;
  if (resolvedStyle_ == lsValues) {
    const TChartSeries* s = ValuesSeriesOf(chart, valuesSeries_);
    if (s && s->ShowInLegend()) n = static_cast<std::int64_t>(s->LegendItemCount()) - firstValue_;
  } else if (chart) {
    for (const TChartSeries* s : chart->SeriesList())
      if (s->ShowInLegend() && (checkBoxes_ || s->Active())) ++n;
    n -= firstValue_;
  }
  return ClampToInt(std::max<std::int64_t>(n, 0));
}

// Text is left as it was when no series is found; LegendItemText passes in an empty string, so
// such an item comes out blank. For lsLastValues an empty series passes index -1, for which
// FormatPointText clears the text.
void TCustomChartLegend::GetItemText(int Index, std::string& Text) const {
  TCustomAxisPanel* chart = Chart();
  switch (resolvedStyle_) {
    case lsSeries: {
      Text = chart ? chart->LegendSeriesTitle(Index, !checkBoxes_) : std::string();
      break;
    }
    case lsValues:
      if (TChartSeries* s = ValuesSeriesOf(chart, valuesSeries_)) Text = chart->GetLegendText(*s, Index);
      break;
    case lsLastValues:
      if (TChartSeries* s = LegendSeriesOf(chart, Index, !checkBoxes_)) Text = chart->GetLegendText(*s, s->Count() - 1);
      break;
    case lsAuto:
      break;
  }
}

void TCustomChartLegend::FormatPointText(const TChartSeries& Series, int ValueIndex, std::string& Text) const {
  if (ValueIndex == -1) {
    Text.clear();
    return;
  }
  // Line breaks inside a label become spaces, because the layout gives each item a single row.
  Text = ReplaceCharInText(Series.GetLegendItemText(ValueIndex, textStyle_), LabelLineBreak, ' ');
}

std::string TCustomChartLegend::LegendItemText(int Index) {
  std::string text;
  // A hook replaces the standard text completely: it starts from an empty string and GetItemText
  // is not called.
  if (ItemTextHook)
    ItemTextHook(*this, Index, text);
  else
    GetItemText(Index, text);
  return text;
}

void TCustomChartLegend::FillItemTexts() {
  itemTexts_.clear();
  if (lastShown_ < firstValue_) return;
  const int count = lastShown_ - firstValue_ + 1;
  itemTexts_.resize(static_cast<std::size_t>(count));
  for (int p = 0; p < count; ++p) {
    // Position 0 is the top or first place. With items 2 to 5 shown, it holds item 2, or item 5
    // when inverted.
    const int item = inverted_ ? lastShown_ - p : firstValue_ + p;
    const std::string text = LegendItemText(item);
    auto& cols = itemTexts_[static_cast<std::size_t>(p)];
    const std::size_t first = text.find(LabelColumnBreak);
    if (first == std::string::npos) {
      cols[0] = text;
      continue;
    }
    cols[0] = text.substr(0, first);
    // The text has two columns at most: what follows a second column break is dropped, so three
    // parts "a", "b" and "c" keep "a" and "b".
    const std::size_t second = text.find(LabelColumnBreak, first + 1);
    cols[1] = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  }
}

// Finds the widest text in each column. It depends on filled itemTexts_, the legend font on the
// canvas and a current space_, and needs a panel. Columns of 30 and 20 with a space of 4 give a
// total of 2 * 4 - 1 + 50 = 57.
int TCustomChartLegend::MeasureTextColumns() {
  TCanvas3D& canvas = ParentPanel()->Canvas();
  textColumnWidths_ = {0, 0};
  // HTML items are as wide as their formatted text, not their markup.
  const bool html = TextFormat() == ttfHtml;
  for (const auto& cols : itemTexts_)
    for (int c = 0; c < 2; ++c) {
      const std::string& text = cols[static_cast<std::size_t>(c)];
      if (text.empty()) continue;
      TSize size;
      if (html) MeasureHtmlText(canvas, text, size);
      textColumnWidths_[static_cast<std::size_t>(c)] =
          std::max(textColumnWidths_[static_cast<std::size_t>(c)], html ? size.cx : canvas.TextWidth(text));
    }
  totalTextWidth_ = Add(static_cast<std::int64_t>(2) * space_ - 1, static_cast<std::int64_t>(textColumnWidths_[0]) + textColumnWidths_[1]);
  return totalTextWidth_;
}

int TCustomChartLegend::FitItems(int Start, int Pitch) const {
  const TCustomDezPanel* panel = ParentPanel();
  const TRect& r = panel->ChartRect();
  const bool side = IsSideLegend();
  const int limit = side ? r.Bottom : r.Right;
  const std::int64_t span = side ? panel->ChartHeight() : panel->ChartWidth();
  const std::int64_t offset = side ? r.Top : 0;
  // Nothing fits when the start is already at the limit; the pitch test also prevents a division
  // by zero.
  if (limit <= Start || Pitch <= 0) return 0;
  // Whole items only. For a side legend with chart top 10, height 300, frame 1, Start 40 and Pitch
  // 20 this is 268 / 20, so 13 fit, capped at the items available.
  const std::int64_t fit = (span - 2 * static_cast<std::int64_t>(frame_) - Start + offset) / Pitch;
  return ClampToInt(std::max<std::int64_t>(0, std::min<std::int64_t>(fit, availableItems_)));
}

// Distance between two columns of a top or bottom legend: text 57 and a symbol of 12 give 75, or
// 90 with check boxes. It is valid once the text and the symbol have been measured.
int TCustomChartLegend::ItemPitch() const {
  return Add(static_cast<std::int64_t>(totalTextWidth_) + symbolPixels_ + 6, ShowsCheckBoxes() ? 15 : 0);
}

void TCustomChartLegend::DrawLegend() {
  TCustomDezPanel* panel = ParentPanel();
  if (!panel) return;
  TCustomAxisPanel* chart = Chart();
  TCanvas3D& canvas = panel->Canvas();
  TRect& box = ShapeRect;

  ResolveLegendStyle();
  frame_ = FrameSize();

  if (CustomPosition() && positionUnits_ == muPercent) {
    // The size is taken before the corner moves, so a percentage position shifts the box without
    // resizing it. At 25 percent of a panel 400 wide, a box 80 wide runs from 100 to 180.
    const std::int64_t w = static_cast<std::int64_t>(box.Right) - box.Left;
    const std::int64_t h = static_cast<std::int64_t>(box.Bottom) - box.Top;
    box.Left = Round(leftPercent_ * static_cast<double>(panel->Width()) * 0.01);
    box.Top = Round(topPercent_ * static_cast<double>(panel->Height()) * 0.01);
    box.Right = ClampToInt(box.Left + w);
    box.Bottom = ClampToInt(box.Top + h);
  }

  const int perPage = chart ? chart->MaxPointsPerPage() : 0;
  const bool paged = resolvedStyle_ == lsValues && currentPage_ && perPage > 0;
  // Pages count from 1: page 3 with 10 points per page starts at item 20. Without paging by the
  // legend the start returns to 0, but a chart with no page size keeps the value that was set.
  if (paged)
    firstValue_ = ClampToInt(std::max<std::int64_t>(0, (static_cast<std::int64_t>(chart->Page()) - 1) * perPage));
  else if (perPage > 0)
    firstValue_ = 0;

  // Must follow the choice of firstValue_, which CountItems subtracts.
  availableItems_ = CountItems();
  if (paged) availableItems_ = std::min(availableItems_, perPage);

  if (chart) chart->SetLegendColor(Color());
  // The legend font has to be on the canvas before the space and the item height are measured.
  canvas.ApplyFont(Font());
  space_ = canvas.TextWidth(" ");
  itemHeight_ = ItemHeight();
  const int H = itemHeight_;

  showTitle_ = title_->Visible() && !title_->WholeText().empty();
  if (showTitle_) {
    MeasureTitleHeight();
    // Measuring the title left its font on the canvas; the item measurements need the legend font
    // back.
    canvas.ApplyFont(Font());
  }

  const TRect& chartRect = panel->ChartRect();
  const TRect& bounds = panel->ChartBounds();
  if (IsSideLegend()) {
    if (!CustomPosition())
      box.Top = Add(bounds.Top, Round(topPos_ * 1.0 * (static_cast<double>(bounds.Bottom) - bounds.Top) * 0.01));
    columnCount_ = 1;
    // Rows are fitted before the texts are read, so a side legend does not ask for texts it cannot
    // show.
    rowCount_ = FitItems(ItemsTop(), H);
    lastShown_ = Add(static_cast<std::int64_t>(std::min(availableItems_, rowCount_)) + firstValue_, -1);
    FillItemTexts();
  } else {
    lastShown_ = Add(static_cast<std::int64_t>(firstValue_) + availableItems_, -1);
    FillItemTexts();
    const int T = MeasureTextColumns();
    symbolPixels_ = symbol_->PixelWidth(T);
    if (!CustomPosition()) {
      // A bottom legend fixes its lower edge here, and CalcBoxHeight later works out the top from
      // it; a top legend does the reverse.
      if (alignment_ == laBottom)
        box.Bottom = Add(chartRect.Bottom, -(static_cast<std::int64_t>(panel->Shadow().VertSize()) + frame_ + 1));
      else
        box.Top = Add(chartRect.Top, static_cast<std::int64_t>(frame_) + 1);
    }
    columnCount_ = FitItems(8, Add(static_cast<std::int64_t>(symbolPixels_) + T + 8, ShowsCheckBoxes() ? 27 : 0));
    if (columnCount_ < 1) {
      rowCount_ = 0;
    } else {
      // Rounded up: seven items in three columns need three rows. If maxNumRows_ is 2, six items
      // are shown and the seventh is left out.
      rowCount_ = availableItems_ / columnCount_ + (availableItems_ % columnCount_ != 0 ? 1 : 0);
      rowCount_ = std::min(rowCount_, maxNumRows_);
    }
    const std::int64_t shown =
        std::min<std::int64_t>(availableItems_, static_cast<std::int64_t>(columnCount_) * std::max(rowCount_, 0));
    lastShown_ = Add(shown + firstValue_, -1);
  }

  // With no room for even one item, nothing is painted and the chart rectangle is left untouched.
  if (lastShown_ < firstValue_) {
    itemTexts_.clear();
    return;
  }
  // A side legend fills only the rows that fit; a top/bottom one filled
  // every available item to measure its columns, so the rows that do not
  // fit are dropped.
  const std::size_t shownCount = static_cast<std::size_t>(lastShown_ - firstValue_ + 1);
  if (itemTexts_.size() != shownCount) {
    // Inverted positions count from the last shown item: fill again.
    if (inverted_)
      FillItemTexts();
    else
      itemTexts_.resize(shownCount);
  }

  CalcBoxHeight(H);
  if (IsSideLegend())
    PlaceSideLegend();
  else
    PlaceTopBottomLegend();
  // The horizontal positions of texts and symbols are already fixed when the hook runs, whereas
  // ItemsTop reads the top of the box again while the items are drawn.
  if (LegendRectHook) LegendRectHook(box);

  // The box is painted first, since its background would otherwise cover the title and the items.
  PaintShape();
  if (showTitle_) {
    PlaceTitle();
    title_->PaintShape();
    DrawTitleText();
    canvas.ApplyFont(Font());
  }
  DrawItems();
  itemTexts_.clear();
  // Comes last because the placement above measures against the chart rectangle as it was before
  // the legend took its share.
  ResizeChartRect();
}

// Turns the row count into a box height: four rows of 15 give 62, and a transparent title of
// height 20 makes it 84.
void TCustomChartLegend::CalcBoxHeight(int H) {
  std::int64_t h = static_cast<std::int64_t>(H) * rowCount_ + 2;
  if (showTitle_) {
    h += static_cast<std::int64_t>(title_->Height()) + 2;
    if (!title_->Transparent()) h += std::abs(static_cast<std::int64_t>(title_->Shadow().VertSize()));
  }
  if (alignment_ == laBottom && !CustomPosition())
    ShapeRect.Top = ClampToInt(ShapeRect.Bottom - h);
  else
    ShapeRect.Bottom = ClampToInt(ShapeRect.Top + h);
}

void TCustomChartLegend::PlaceSideLegend() {
  const TCustomDezPanel* panel = ParentPanel();
  TRect& box = ShapeRect;
  // A percentage symbol width in a side legend refers to the text plus these 10 pixels of margin,
  // not to the text alone.
  const int base = Add(MeasureTextColumns(), 10);
  symbolPixels_ = symbol_->PixelWidth(base);
  int W = Add(base, symbolPixels_);
  if (showTitle_) {
    W = std::max(W, MeasureTitleWidth());
    panel->Canvas().ApplyFont(Font());
  }
  if (CustomPosition() || alignment_ == laLeft) {
    if (!CustomPosition()) box.Left = Add(panel->ChartRect().Left, static_cast<std::int64_t>(frame_) + 1);
  } else {
    // A right legend hangs from its right edge, inside the shadow and frame. With W 80, check
    // boxes and a right edge at 400, the left edge is 305 and the items start at 320, so the
    // common line at the end sets the right edge to 400 again.
    box.Right = Add(panel->ChartRect().Right, -(static_cast<std::int64_t>(Shadow().HorizSize()) + frame_ + 1));
    box.Left = Add(box.Right, -static_cast<std::int64_t>(W) - (ShowsCheckBoxes() ? 15 : 0));
  }
  itemStartX_ = box.Left;
  if (ShowsCheckBoxes()) {
    checkBoxX_ = Add(box.Left, 4);
    itemStartX_ = Add(box.Left, 15);
  }
  box.Right = Add(itemStartX_, W);
  SetItemColumns(itemStartX_);
}

void TCustomChartLegend::PlaceTopBottomLegend() {
  const TCustomDezPanel* panel = ParentPanel();
  TRect& box = ShapeRect;
  std::int64_t full = static_cast<std::int64_t>(columnCount_) *
                          (static_cast<std::int64_t>(totalTextWidth_) + symbolPixels_ + 6) + 10;
  if (ShowsCheckBoxes()) full += static_cast<std::int64_t>(columnCount_) * 13 + 8;
  // Limited to the chart's width. Three columns of text 57 and symbol 12 need 3 * 75 + 10 = 235;
  // halving gives 117, so the box becomes 234 wide.
  const std::int64_t half = std::min<std::int64_t>(panel->ChartWidth(), full) / 2;
  if (!CustomPosition()) {
    const TRect& bounds = panel->ChartBounds();
    // For top and bottom legends topPos_ moves the box sideways from the centre. With bounds 400
    // wide and half 100, 200 pixels are free, and a topPos_ of 10 shifts the box 20 to the right.
    const double free = static_cast<double>(bounds.Right) - bounds.Left - 2.0 * static_cast<double>(half);
    box.Left = ClampToInt(static_cast<std::int64_t>(Round(topPos_ * 1.0 * free * 0.01)) + panel->ChartXCenter() - half);
  }
  box.Right = ClampToInt(box.Left + 2 * half);
  itemStartX_ = box.Left;
  if (ShowsCheckBoxes()) {
    checkBoxX_ = Add(box.Left, 4);
    itemStartX_ = Add(box.Left, 15);
  }
  SetItemColumns(itemStartX_);
}

void TCustomChartLegend::SetItemColumns(int X) {
  // With X 100, a symbol 12 wide on the left starts at 106 and the text at 122. On the other side
  // the text starts at 106 and the symbol follows the total text width, at 163 for a width of 57.
  if (symbol_->Position() == spLeft) {
    symbolX_ = Add(X, 6);
    textX_ = Add(static_cast<std::int64_t>(X) + 6 + symbolPixels_, 4);
  } else {
    textX_ = Add(X, 6);
    symbolX_ = Add(static_cast<std::int64_t>(X) + 6, totalTextWidth_);
  }
}

void TCustomChartLegend::DrawItems() {
  TChartSeries* values = ValuesSeriesOf(Chart(), valuesSeries_);
  const int count = lastShown_ - firstValue_ + 1;
  for (int p = 0; p < count; ++p) DrawItem(values, inverted_ ? lastShown_ - p : firstValue_ + p, p);
  // A borrowed pointer to the symbol's pen, meant for the time the items are being drawn.
  symbolPen_ = nullptr;
}

void TCustomChartLegend::DrawItem(TChartSeries* Values, int Index, int P) {
  if (P >= availableItems_) return;
  TCustomDezPanel* panel = ParentPanel();
  TCustomAxisPanel* chart = Chart();
  TCanvas3D& canvas = panel->Canvas();
  const int H = itemHeight_;
  const bool checks = ShowsCheckBoxes();

  canvas.Brush().SetColor(Color());
  canvas.Brush().SetStyle(bsClear);
  symbolPen_ = symbol_->DefaultPen() ? nullptr : &symbol_->Pen();

  int X = textX_;
  int SX = symbolX_;
  int Y = Add(ItemsTop(), 1);
  int row = P;
  int C = 0;
  if (!IsSideLegend()) {
    // Items fill a row from left to right: with three columns, position 4 is in row 1, one pitch
    // from the left. columnCount_ is at least 1 here, as DrawLegend returns early when no column
    // fits.
    row = P / columnCount_;
    C = ClampToInt(static_cast<std::int64_t>(P % columnCount_) * ItemPitch());
    X = Add(X, C);
    SX = Add(SX, C);
  }
  Y = ClampToInt(static_cast<std::int64_t>(Y) + static_cast<std::int64_t>(H) * row + vertSpacing_ / 2);

  // X, Y and SX are worked out afresh for each item, so moving one item does not shift the next.
  if (LegendPosHook) LegendPosHook(Index, X, Y, SX);

  if (fontSeriesColor_) {
    if (resolvedStyle_ == lsValues) {
      if (Values) canvas.Font().SetColor(Values->LegendItemColor(Index));
    } else if (const TChartSeries* s = LegendSeriesOf(chart, Index, !checkBoxes_)) {
      canvas.Font().SetColor(s->SeriesColor());
    }
  }

  const auto& texts = itemTexts_[static_cast<std::size_t>(P)];
  std::int64_t x = X;
  for (int c = 0; c < 2; ++c) {
    bool right = false;
    // Series titles stay left-aligned; in the other styles the columns that hold figures are
    // aligned right, so that their ends line up.
    if (resolvedStyle_ != lsSeries) {
      switch (textStyle_) {
        case ltsLeftValue:
        case ltsLeftPercent:
        case ltsXValue:
        case ltsValue:
        case ltsPercent:
          right = c == 0;
          break;
        case ltsRightValue:
        case ltsRightPercent:
          right = c == 1;
          break;
        case ltsXAndValue:
        case ltsXAndPercent:
          right = true;
          break;
        case ltsPlain:
          break;
      }
    }
    const int width = textColumnWidths_[static_cast<std::size_t>(c)];
    canvas.SetTextAlign(right ? ta_Right : ta_Left);
    // Right-aligned text is anchored at its right edge, so the width is added before drawing
    // instead of after. From x 122 with width 30 the anchor is 152, and either way the next column
    // starts at 152 plus the space.
    if (right) x += width;
    const std::string& text = texts[static_cast<std::size_t>(c)];
    if (!text.empty())
      canvas.FormattedTextOut(ClampToInt(x), checks ? Add(Y, 1) : Y, text, TextFormat() == ttfHtml);
    if (!right) x += width;
    x += space_;
  }

  // The symbol's rectangle starts as the full row and is then trimmed. With Y 50, a height of 20
  // and no spacing it runs from 50 to 71, and the gaps cut it to 52 to 68.
  TRect R{SX, Y, Add(SX, symbolPixels_), Add(static_cast<std::int64_t>(Y) + H, 1)};
  const bool continuous = symbol_->Continuous();
  if (!(continuous && P > 0)) R.Top = Add(R.Top, 2);
  // Continuous symbols touch from row to row: only the last one keeps
  // its gap at the bottom.
  if (!continuous || P == lastShown_ - firstValue_) R.Bottom = Add(R.Bottom, -(static_cast<std::int64_t>(vertSpacing_) + 3));

  // Symbol and check box.
  TChartSeries* series = nullptr;
  int valueIndex = -1;
  // A value item needs the index of its point, which may differ from its place in the legend; the
  // series styles pass -1 because the symbol stands for the whole series.
  if (resolvedStyle_ == lsValues) {
    series = Values;
    valueIndex = Values ? Values->LegendItemToValueIndex(Index) : Index;
  } else if (checkBoxes_) {
    // Inactive series are included, so that they appear with an unticked box. The glyph is centred
    // in the row without its spacing: height 20, spacing 0 and Y 50 put it at 53.
    series = LegendSeriesOf(chart, Index, false);
    const int glyphY = ClampToInt((static_cast<std::int64_t>(H) - vertSpacing_ - 11) / 2 + Y - 1);
    DrawCheckGlyph(Add(checkBoxX_, C), glyphY, canvas, series && series->Active(), Color(), checkBoxesStyle_ == cbsCheck);
  } else {
    series = LegendSeriesOf(chart, Index, true);
  }
  if (symbolPixels_ > 0) {
    if (series)
      series->DrawLegendSymbol(valueIndex, R);
    else
      symbol_->PaintSymbol(clWhite, R);
  }
  // Runs even when the symbol has no width, and after the standard symbol, so its drawing lies on
  // top.
  if (symbol_->OnDraw) symbol_->OnDraw(symbol_.get(), series, valueIndex, R);

  // The first item gets no line. In a side legend the line lies half the spacing above the item's
  // Y, thus between two rows.
  if (P > 0 && dividingLines_->Visible()) {
    canvas.ApplyPen(*dividingLines_);
    canvas.SetBackgroundMode(cbmTransparent);
    if (IsSideLegend())
      canvas.HorizontalLine(ShapeRect.Left, ShapeRect.Right, Add(Y, -(vertSpacing_ / 2)));
    else
      canvas.VerticalLine(Add(static_cast<std::int64_t>(ShapeRect.Left) + C, 2), ShapeRect.Top, ShapeRect.Bottom);
  }
}

void TCustomChartLegend::ResizeChartRect() {
  TCustomDezPanel* panel = ParentPanel();
  // A legend placed by hand lies over the chart and takes no space from it; the rectangle is still
  // recalculated at the end.
  if (resizeChart_ && !CustomPosition()) {
    TRect r = panel->ChartRect();
    switch (alignment_) {
      case laLeft:
        r.Left = ShapeRect.Right;
        break;
      case laRight:
        r.Right = ShapeRect.Left;
        break;
      case laTop:
        r.Top = Add(ShapeRect.Bottom, panel->Shadow().VertSize());
        break;
      case laBottom:
        r.Bottom = ShapeRect.Top;
        break;
    }
    if (IsSideLegend()) {
      // A margin of 0 means a proportional one: 3 percent of the chart's width, so 12 for 400. Top
      // and bottom legends use 4 percent of the height in the same way.
      const int m = horizMargin_ != 0 ? horizMargin_ : ClampToInt(3 * static_cast<std::int64_t>(panel->ChartWidth()) / 100);
      if (alignment_ == laLeft)
        r.Left = Add(r.Left, m);
      else
        r.Right = Add(r.Right, -static_cast<std::int64_t>(m));
    } else {
      const int m = vertMargin_ != 0 ? vertMargin_ : ClampToInt(4 * static_cast<std::int64_t>(panel->ChartHeight()) / 100);
      if (alignment_ == laTop)
        r.Top = Add(r.Top, m);
      else
        r.Bottom = Add(r.Bottom, -static_cast<std::int64_t>(m));
    }
    panel->SetChartRect(r);
  }
  panel->RecalcChartRect();
}

// ---------------------------------------------------------------- title

static int TitleFrameWidth(const TLegendTitle& Title) { return Title.Pen().Visible() ? Title.Pen().Width() : 0; }

// Stores the height in the title, where ItemsTop, CalcBoxHeight and PlaceTitle read it. Two lines
// of font height 16 in an opaque title with a frame of 1 give 32 + 2 + 2 = 36. The title font is
// left on the canvas.
int TCustomChartLegend::MeasureTitleHeight() {
  TCanvas3D& canvas = ParentPanel()->Canvas();
  canvas.ApplyFont(title_->Font());
  std::int64_t h = static_cast<std::int64_t>(title_->Text().Count()) * canvas.FontHeight();
  if (!title_->Transparent()) h += 2 + 2 * static_cast<std::int64_t>(TitleFrameWidth(*title_));
  title_->SetHeight(ClampToInt(h));
  return title_->Height();
}

int TCustomChartLegend::MeasureTitleWidth() {
  TCanvas3D& canvas = ParentPanel()->Canvas();
  canvas.ApplyFont(title_->Font());
  std::int64_t w = 0;
  for (const std::string& line : title_->Text()) w = std::max<std::int64_t>(w, canvas.TextWidth(line));
  // One "W" of padding in all; DrawTitleText insets the text by half of it.
  w += canvas.TextWidth("W");
  if (!title_->Transparent()) w += 2 * static_cast<std::int64_t>(TitleFrameWidth(*title_)) + title_->Shadow().HorizSize();
  return ClampToInt(w);
}

void TCustomChartLegend::PlaceTitle() {
  TRect r{Add(ShapeRect.Left, 2), Add(ShapeRect.Top, 2), Add(ShapeRect.Right, -2),
          Add(static_cast<std::int64_t>(ShapeRect.Top) + 2, title_->Height())};
  // Room for the shadow is taken from the side it falls on: a horizontal size of 2 moves the right
  // edge in by 2, and -2 moves the left edge in by 2. A transparent title reserves none.
  if (!title_->Transparent()) {
    const int hs = title_->Shadow().HorizSize();
    if (hs < 1)
      r.Left = Add(r.Left, -static_cast<std::int64_t>(hs));
    else
      r.Right = Add(r.Right, -static_cast<std::int64_t>(hs));
    const int vs = title_->Shadow().VertSize();
    if (vs < 0) r.Top = Add(r.Top, -static_cast<std::int64_t>(vs));
  }
  title_->ShapeRect = r;
}

void TCustomChartLegend::DrawTitleText() {
  TCanvas3D& canvas = ParentPanel()->Canvas();
  canvas.ApplyFont(title_->Font());
  canvas.SetTextAlign(ta_Left);
  canvas.SetBackgroundMode(cbmTransparent);
  const int h = canvas.FontHeight();
  const int w = canvas.TextWidth("W");
  const TRect& r = title_->ShapeRect;
  const int leftX = Add(r.Left, w / 2);
  if (title_->TextFormat() == ttfHtml) {
    // Aligned HTML has no defined start: it starts where left-justified
    // text would.
    std::string whole = title_->WholeText();
    // Drops the line break that WholeText puts after the last line.
    if (whole.size() >= 2) whole.resize(whole.size() - 2);
    canvas.FormattedTextOut(leftX, Add(r.Top, 1), whole, true);
    return;
  }
  const TStringList& lines = title_->Text();
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines.Strings(i);
    int x = leftX;
    if (title_->TextAlignment() == taRightJustify)
      x = Add(static_cast<std::int64_t>(r.Right) - canvas.TextWidth(line), -(w / 2));
    else if (title_->TextAlignment() == taCenter)
      x = ClampToInt((static_cast<std::int64_t>(r.Left) + r.Right) / 2 - canvas.TextWidth(line) / 2);
    canvas.TextOut(x, ClampToInt(static_cast<std::int64_t>(i) * h + 1 + r.Top), line);
  }
}

// ---------------------------------------------------------------- copying

void TCustomChartLegend::Assign(const TPersistent& Source) {
  if (const auto* l = dynamic_cast<const TCustomChartLegend*>(&Source)) {
    if (l == this) return;
    // Copies the settings, not the results of a layout, which the next DrawLegend works out again.
    // The chosen values series is left out, as it belongs to the source's chart. Fields are
    // written directly, so copying radio style does not switch series off as SetCheckBoxesStyle
    // would.
    alignment_ = l->alignment_;
    checkBoxes_ = l->checkBoxes_;
    checkBoxesStyle_ = l->checkBoxesStyle_;
    currentPage_ = l->currentPage_;
    dividingLines_->Assign(*l->dividingLines_);
    firstValue_ = l->firstValue_;
    fontSeriesColor_ = l->fontSeriesColor_;
    horizMargin_ = l->horizMargin_;
    inverted_ = l->inverted_;
    leftPercent_ = l->leftPercent_;
    legendStyle_ = l->legendStyle_;
    maxNumRows_ = l->maxNumRows_;
    positionUnits_ = l->positionUnits_;
    resizeChart_ = l->resizeChart_;
    symbol_->Assign(*l->symbol_);
    textStyle_ = l->textStyle_;
    title_->Assign(*l->title_);
    topPos_ = l->topPos_;
    topPercent_ = l->topPercent_;
    vertMargin_ = l->vertMargin_;
    vertSpacing_ = l->vertSpacing_;
  }
  TDezCustomShapePosition::Assign(Source);
}

}  // namespace plotvane
