// TCustomAxisPanel: construction, the series and axes lists, colours,
// properties, paging and the axes' questions about their series.

#include "engine/axis_panel/axis_panel.h"

#include <algorithm>
#include <cstdint>

#include "canvas/DezConst.h"
#include "engine/panel/color_table.h"
#include "engine/panel/exceptions.h"
#include "engine/panel/label_text.h"
#include "engine/series/series_data.h"
#include "engine/series/series_marks.h"
#include "engine/series/series_routines.h"
#include "engine/series/series_source.h"
#include "platform/base/float_format.h"
#include "platform/base/exception.h"
#include "platform/base/strings.h"

namespace plotvane {

// ---------------------------------------------------------------- tools

TChartTools::~TChartTools() { Clear(); }

// Tool must not be null, since it is used at once. The raw pointer is taken before the move
// empties Tool, and SetParentChart runs while the tool is not yet counted in items_.
TChartTool* TChartTools::Add(std::unique_ptr<TChartTool> Tool) {
  TChartTool* raw = Tool.get();
  raw->SetParentChart(chart_);
  items_.push_back(std::move(Tool));
  return raw;
}

void TChartTools::Clear() {
  for (auto& tool : items_) tool->SetParentChart(nullptr);
  items_.clear();
}

// ---------------------------------------------------------------- axes lists

int TChartAxes::IndexOf(const TChartAxis* Axis) const {
  const auto it = std::find(items_.begin(), items_.end(), Axis);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Only takes the pointer out of the list and frees nothing, so a dying axis can be passed. An axis
// that is not listed is ignored.
void TChartAxes::Remove(const TChartAxis* Axis) {
  const auto it = std::find(items_.begin(), items_.end(), Axis);
  if (it != items_.end()) items_.erase(it);
}

TChartAxis* TChartAxes::Adopt(std::unique_ptr<TChartAxis> Axis) {
  owned_.push_back(std::move(Axis));
  return owned_.back().get();
}

// An axis found in items_ but not in owned_ is left alone, as only owned_ decides what may be
// freed here.
void TChartAxes::Free(TChartAxis* Axis) {
  const auto it = std::find_if(owned_.begin(), owned_.end(), [Axis](const auto& a) { return a.get() == Axis; });
  if (it == owned_.end()) return;
  // Out of the vector first: the dying axis calls back into the lists.
  std::unique_ptr<TChartAxis> dying = std::move(*it);
  // The slot erased here is already empty. The axis itself dies when dying leaves scope at the end
  // of the method, so its calls back find owned_ in a settled state.
  owned_.erase(it);
}

void TChartAxes::Clear() {
  // Last made first, so that custom axes go before the standard ones.
  while (!owned_.empty()) {
    std::unique_ptr<TChartAxis> dying = std::move(owned_.back());
    // The entry goes before the axis does: dying is destroyed at the closing brace of the loop
    // body, and the loop then looks at owned_ afresh.
    owned_.pop_back();
  }
}

int TChartCustomAxes::IndexOf(const TChartAxis* Axis) const {
  const auto it = std::find(items_.begin(), items_.end(), Axis);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TChartAxis& TChartCustomAxes::Add() {
  // Construction is what lists the axis: a new axis reports itself to AxisCreated, which appends
  // it to the list of all axes and, with six already there, to this one. Adopt then only stores
  // the ownership, so appending here as well would list it twice.
  auto axis = std::make_unique<TChartAxis>(*chart_, chart_);
  return *chart_->Axes().Adopt(std::move(axis));
}

// A negative Index becomes a huge size_t in the cast, so at() throws for it just as for one beyond
// the end.
void TChartCustomAxes::Delete(int Index) { chart_->Axes().Free(items_.at(static_cast<std::size_t>(Index))); }

// Nothing is popped here. The loop ends because freeing an axis leads to AxisDestroyed, which
// takes it out of items_. Every axis in this list must therefore be owned by the chart's axes
// list.
void TChartCustomAxes::Clear() {
  while (!items_.empty()) chart_->Axes().Free(items_.back());
}

void TChartCustomAxes::Assign(const TChartCustomAxes& Source) {
  // Without this test, assigning a list to itself would free the axes that are about to be copied.
  if (&Source == this) return;
  Clear();
  for (const TChartAxis* axis : Source.items_) Add().Assign(*axis);
}

void TChartCustomAxes::Remove(const TChartAxis* Axis) {
  const auto it = std::find(items_.begin(), items_.end(), Axis);
  if (it != items_.end()) items_.erase(it);
}

// ---------------------------------------------------------------- life

TCustomAxisPanel::TCustomAxisPanel(TComponent* Owner) : TCustomDezPanelExtended(Owner) {
  TRepaintSwitch quiet(*this);
  tools_ = std::make_unique<TChartTools>(this);
  // Both lists must exist before the first axis is made, because AxisCreated already uses them
  // while the axes below are being constructed.
  allAxes_ = std::make_unique<TChartAxes>(this);
  customAxes_ = std::make_unique<TChartCustomAxes>(*this);

  auto make = [this](bool Depth) -> TChartAxis* {
    std::unique_ptr<TChartAxis> axis = Depth ? std::make_unique<TChartDepthAxis>(*this, this)
                                             : std::make_unique<TChartAxis>(*this, this);
    return allAxes_->Adopt(std::move(axis));
  };
  // The order of the six make calls is the order of the axes in the list, and AxisCreated counts
  // on it: whatever is made after the sixth is a custom axis. A further make call placed before
  // these would push one of the standard axes into the custom list.
  TChartAxis* bottom = make(false);
  bottom->SetHorizontal(true);
  TChartAxis* top = make(false);
  top->SetHorizontal(true);
  top->SetOtherSide(true);
  top->SetZPosition(100);
  top->Grid().SetZPosition(100);
  TChartAxis* left = make(false);
  left->Title().SetAngle(90);
  TChartAxis* right = make(false);
  right->Title().SetAngle(270);
  right->SetOtherSide(true);
  right->SetZPosition(100);
  right->Grid().SetZPosition(100);
  TChartAxis* depth = make(true);
  depth->SetOtherSide(true);
  TChartAxis* depthTop = make(true);
  // The indexes must agree with the accessors BottomAxis to DepthTopAxis, and with the list order.
  // Until these lines run, the accessors return null.
  standard_[0] = bottom;
  standard_[1] = top;
  standard_[2] = left;
  standard_[3] = right;
  standard_[4] = depth;
  standard_[5] = depthTop;
}

TCustomAxisPanel::~TCustomAxisPanel() {
  // Series that leave now see a chart being destroyed.
  SetState(csDestroying, true);
  // The series go before the axes, while the axes they may refer to still exist.
  FreeAllSeries();
  // Owned series that left for another chart still belong to this one.
  while (!ownedSeries_.empty()) {
    std::unique_ptr<TChartSeries> dying = std::move(ownedSeries_.back());
    ownedSeries_.pop_back();
  }
  // The axes are freed here and not left to the member destructors. A dying axis calls
  // AxisDestroyed, which needs customAxes_, and that member is declared after allAxes_ and so
  // would be destroyed before it.
  allAxes_->Clear();
  tools_->Clear();
}

void TCustomAxisPanel::Assign(const TPersistent& Source) {
  // Series, tools and colorPaletteIndex_ are not copied in this block. A source of another type,
  // or the panel itself, skips the block and goes straight to the inherited Assign.
  if (const auto* p = dynamic_cast<const TCustomAxisPanel*>(&Source); p && p != this) {
    chart3DPercent_ = p->chart3DPercent_;
    axisBehind_ = p->axisBehind_;
    axisVisible_ = p->axisVisible_;
    clipPoints_ = p->clipPoints_;
    paletteColors_ = p->paletteColors_;
    // The present custom axes are freed and new ones made, so pointers to the old ones become
    // invalid. Listed series that used one are released from it by AxisDestroyed. The standard
    // axes below are copied in place and keep their addresses.
    customAxes_->Assign(*p->customAxes_);
    for (int i = 0; i < 6; ++i) standard_[i]->Assign(*p->standard_[i]);
    maxPointsPerPage_ = p->maxPointsPerPage_;
    // The page is stored directly, not through SetPage, so it is not limited to this chart's own
    // page count and this line broadcasts no page change.
    page_ = p->page_;
    scaleLastPage_ = p->scaleLastPage_;
    view3DWalls_ = p->view3DWalls_;
  }
  TCustomDezPanelExtended::Assign(Source);
}

// ---------------------------------------------------------------- series list

int TCustomAxisPanel::IndexOfSeries(const TChartSeries* Series) const {
  const auto it = std::find(seriesList_.begin(), seriesList_.end(), Series);
  return it == seriesList_.end() ? -1 : static_cast<int>(it - seriesList_.begin());
}

TChartSeries* TCustomAxisPanel::AddSeries(TChartSeries* Series) {
  Series->SetParentChart(this);
  return Series;
}

TChartSeries* TCustomAxisPanel::AddSeries(std::unique_ptr<TChartSeries> Series) {
  TChartSeries* raw = Series.get();
  if (!OwnsSeries(raw)) ownedSeries_.push_back(std::move(Series));
  return AddSeries(raw);
}

bool TCustomAxisPanel::OwnsSeries(const TChartSeries* Series) const {
  return std::any_of(ownedSeries_.begin(), ownedSeries_.end(), [Series](const auto& s) { return s.get() == Series; });
}

void TCustomAxisPanel::InsertSeries(TChartSeries* Series) {
  // Makes a repeated call harmless: no second entry and no second seAdd.
  if (IndexOfSeries(Series) >= 0) return;
  // The qualified name calls the base class version, so any override in the series, which is what
  // AddSeries goes through, is not run again from here.
  Series->TCustomChartElement::SetParentChart(this);
  // At this moment the series has its parent link but is not yet in the list, so IndexOfSeries
  // still gives -1. Listeners of seAdd, further down, do find it listed.
  Series->AddedToChart();
  seriesList_.push_back(Series);
  BroadcastSeriesEvent(Series, seAdd);
  Invalidate();
}

// A series that is not listed gives index -1, which RemoveSeriesAt ignores.
void TCustomAxisPanel::RemoveSeries(TChartSeries* Series) { RemoveSeriesAt(IndexOfSeries(Series)); }

void TCustomAxisPanel::RemoveSeriesAt(int Index) {
  if (Index < 0 || Index >= SeriesCount()) return;
  // The pointer is kept because Index may no longer fit once the listeners have run.
  TChartSeries* series = seriesList_[static_cast<std::size_t>(Index)];
  // Listeners are told while the series is still listed, so they can still look up its index.
  // RemovedFromChart also runs before the entry goes.
  BroadcastSeriesEvent(series, seRemove);
  series->RemovedFromChart();
  // A listener may have changed the list meanwhile: remove by identity.
  const int index = IndexOfSeries(series);
  if (index >= 0) seriesList_.erase(seriesList_.begin() + index);
  Invalidate();
}

void TCustomAxisPanel::FreeAllSeries(const std::function<bool(const TChartSeries&)>& IsOfClass) {
  std::size_t i = 0;
  // The index moves on only past a series that is kept, since a detached one leaves the list and
  // the next slides into its place. With A, B, C and only B kept: A goes at 0, B is then at 0 and
  // is skipped, C goes at 1, and the loop ends with B alone.
  while (i < seriesList_.size()) {
    TChartSeries* s = seriesList_[i];
    if (IsOfClass && !IsOfClass(*s)) {
      ++i;
      continue;
    }
    // Detaching comes before freeing, so that an owned series has left the chart by the time its
    // destructor runs.
    s->SetParentChart(nullptr);
    const auto it = std::find_if(ownedSeries_.begin(), ownedSeries_.end(), [s](const auto& o) { return o.get() == s; });
    if (it != ownedSeries_.end()) {
      // An owned series dies at the end of this block. The guard below then compares s only as an
      // address and does not touch the object.
      std::unique_ptr<TChartSeries> dying = std::move(*it);
      ownedSeries_.erase(it);
    }
    // Guards against a series that stays listed however it is detached.
    if (i < seriesList_.size() && seriesList_[i] == s) ++i;
  }
}

int TCustomAxisPanel::CountActiveSeries() const {
  return static_cast<int>(std::count_if(seriesList_.begin(), seriesList_.end(), [](const TChartSeries* s) { return s->Active(); }));
}

int TCustomAxisPanel::MaxActiveSeriesPoints() const {
  int most = 0;
  for (const TChartSeries* s : seriesList_)
    if (s->Active()) most = std::max(most, s->Count());
  return most;
}

// ---------------------------------------------------------------- colours

TColor TCustomAxisPanel::PaletteColor(int Index) const {
  if (paletteColors_.empty()) return DefaultColorAt(Index);
  // Signed 64-bit values hold any int Index and keep its sign. In size_t, a negative Index would
  // turn into a huge number before the remainder is taken.
  const auto length = static_cast<std::int64_t>(paletteColors_.size());
  std::int64_t i = static_cast<std::int64_t>(Index) % length;
  // The remainder has the sign of Index, so a negative one is mirrored into range. With ten
  // colours, 13 gives 3, and -13 gives -3 and then 3.
  if (i < 0) i = -i;
  return paletteColors_[static_cast<std::size_t>(i)];
}

bool TCustomAxisPanel::IsFreeSeriesColor(TColor Colour, bool CheckBackground, const TChartSeries* Series) const {
  (void)Colour, (void)CheckBackground, (void)Series;
  return true;
}

TColor TCustomAxisPanel::FreeSeriesColor(bool CheckBackground, const TChartSeries* Series) const {
  // One round of the palette in use is enough, because PaletteColor repeats itself after that. The
  // length must come from the same table PaletteColor reads: the chart's own palette, or the
  // default table when that is empty.
  std::size_t length = paletteColors_.size();
  if (length == 0) length = DefaultColorTable().size();
  const int candidates = static_cast<int>(length > 0 ? length : BuiltInDefaultColors.size());
  TColor colour = PaletteColor(0);
  for (int i = 0; i < candidates; ++i) {
    colour = PaletteColor(i);
    if (IsFreeSeriesColor(colour, CheckBackground, Series)) return colour;
  }
  return colour;
}

void TCustomAxisPanel::AssignFreeColors() {
  // A copy: a colour change reaches listeners, which may edit the list.
  const std::vector<TChartSeries*> series = seriesList_;
  // The colours are given one series at a time, so an override of IsFreeSeriesColor that looks at
  // the other series can take into account the colours handed out earlier in this loop.
  for (TChartSeries* s : series)
    if (s->SeriesColorValue() == clDefault) s->AssignInternalColor(FreeSeriesColor(true, s));
}

// ---------------------------------------------------------------- hooks with neutral answers

void TCustomAxisPanel::AdjustRectForWalls() { CalcSize3D(); }

int TCustomAxisPanel::GetAxisWallSize(const TChartAxis* Axis) const {
  (void)Axis;
  return 0;
}

void TCustomAxisPanel::DrawTitlesAndLegend(bool BeforeSeries) { (void)BeforeSeries; }

void TCustomAxisPanel::DrawWalls() {}

void TCustomAxisPanel::RefreshSeriesData(TChartSeries* Series) {
  if (!Series || Series->HasState(csLoading)) return;
  // A null source, or one of neither type below, fails both casts and leaves the series' values as
  // they are.
  TComponent* source = Series->DataSource();
  if (auto* series = dynamic_cast<TChartSeries*>(source))
    Series->LoadFromSeries(series);
  else if (auto* component = dynamic_cast<TDezSeriesSource*>(source))
    component->Refresh();
}

std::string TCustomAxisPanel::GetLegendText(TChartSeries& Series, int ValueIndex) const {
  (void)Series, (void)ValueIndex;
  return {};
}

void TCustomAxisPanel::DataSourceRemoved(TChartSeries* Series, TComponent* Component) {
  // A source component that fed the series no longer does.
  if (auto* source = dynamic_cast<TDezSeriesSource*>(Component); source && Series) source->DetachSeries(*Series);
}

bool TCustomAxisPanel::AcceptsDataSource(TChartSeries* Series, TComponent* Component) const {
  // A series never feeds itself. With no Series given, any source series is accepted, because
  // there is nothing to ask. A null Component fails both casts and is refused.
  if (const auto* source = dynamic_cast<const TChartSeries*>(Component))
    return source != Series && (!Series || Series->AcceptsSourceSeries(*source));
  if (const auto* source = dynamic_cast<const TDezSeriesSource*>(Component)) return source->Available(this);
  return false;
}

void TCustomAxisPanel::CheckSourceLoop(const TChartSeries* Dest, const TChartSeries* Source) const {
  // Every source of every series on the way counts, not only the first.
  if (Dest && Source && SourceChainReaches(*Source, *Dest)) throw ChartException(DezMsg(DezMessage::CircularSeries));
}

int TCustomAxisPanel::MaxSeriesMarkWidth() const {
  int widest = 0;
  for (TChartSeries* s : seriesList_)
    if (s->Active() && s->Marks().Visible()) widest = std::max(widest, s->MaxMarkWidth());
  return widest;
}

bool TCustomAxisPanel::SeriesMarksVisible(const TChartSeries& Series) const { return Series.Marks().Visible(); }

bool TCustomAxisPanel::SeriesMarksClip(const TChartSeries& Series) const { return Series.Marks().Clip(); }

void TCustomAxisPanel::DrawSeriesMarkTexts(TChartSeries& Series) { Series.DrawAllMarks(); }

// ---------------------------------------------------------------- events

void TCustomAxisPanel::DoAfterDraw() {
  if (OnAfterDraw) OnAfterDraw(this);
}

void TCustomAxisPanel::DoBeforeDrawAxes() {
  if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
}

void TCustomAxisPanel::DoBeforeDrawChart() {
  if (OnBeforeDrawChart) OnBeforeDrawChart(this);
}

void TCustomAxisPanel::DoBeforeDrawSeries() {
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
}

void TCustomAxisPanel::NotifyTools(TChartToolEvent Stage) {
  // The count is read on each turn, so a tool that a handler adds during the loop is told of this
  // stage too.
  for (int i = 0; i < tools_->Count(); ++i) {
    TChartTool* tool = tools_->Items(i);
    if (tool->Active()) tool->ChartEvent(Stage);
  }
}

void TCustomAxisPanel::BroadcastSeriesEvent(TCustomChartSeries* Series, TDezSeriesEventKind Kind) {
  // The event lives only until this method returns, so a listener must not keep a pointer to it.
  TDezSeriesEvent event;
  event.Event = Kind;
  event.Series = Series;
  BroadcastEvent(event);
}

void TCustomAxisPanel::GetAxisLabel(TChartAxis& Axis, TChartSeries* Series, int Index, std::string& Text) const {
  // HasGetAxisLabel is asked instead of the handler alone, so that HoldGetAxisLabel can silence
  // it. Holds are counted: two holds need two releases before the handler is called again. While
  // it is silent, Text stays as the caller set it.
  if (HasGetAxisLabel()) OnGetAxisLabel(&Axis, Series, Index, Text);
}

void TCustomAxisPanel::GetNextAxisLabel(TChartAxis& Axis, int LabelIndex, double& LabelValue, bool& Stop) const {
  if (OnGetNextAxisLabel) OnGetNextAxisLabel(&Axis, LabelIndex, LabelValue, Stop);
}

// ---------------------------------------------------------------- legend

void TCustomAxisPanel::PaintLegendSymbol(const TRect& Rect) {
  TCanvas3D& canvas = Canvas();
  canvas.DrawRectangle(Rect);
  if (canvas.Brush().Color() != legendColor_) return;
  const TColor penColor = canvas.Pen().Color();
  if (canvas.Brush().Color() == 0) canvas.Pen().SetColor(0xFFFFFF);
  // The second rectangle draws only the outline, since the clear brush leaves the fill painted
  // above in place.
  canvas.Brush().SetStyle(bsClear);
  canvas.DrawRectangle(Rect);
  canvas.Pen().SetColor(penColor);
}

TChartSeries* TCustomAxisPanel::LegendSeries(int Index, bool OnlyActive) const {
  int n = 0;
  for (TChartSeries* s : seriesList_) {
    if (!s->ShowInLegend() || (OnlyActive && !s->Active())) continue;
    // Only series that pass the test above are counted. When the second of four is not shown in
    // the legend, Index 1 gives the third. A negative Index never matches and ends in null.
    if (n++ == Index) return s;
  }
  return nullptr;
}

std::string TCustomAxisPanel::LegendSeriesTitle(int Index, bool OnlyActive) const {
  const TChartSeries* s = LegendSeries(Index, OnlyActive);
  return s ? SeriesTitleOrName(*s) : std::string();
}

// ---------------------------------------------------------------- properties

void TCustomAxisPanel::SetChart3DPercent(int Value) {
  if (Value < 1 || Value > 100) throw Exception(Format(DezMsg(DezMessage::Chart3DPercent), {1, 100}));
  ChangeInteger(chart3DPercent_, Value);
}

void TCustomAxisPanel::SetPage(int Value) {
  // The outer max keeps the page at 1 or more whatever an override of CountPages returns. With 25
  // points and 10 per page there are three pages, so 7 becomes 3 and 0 becomes 1.
  Value = std::max(1, std::min(Value, CountPages()));
  // The test follows the limiting, so a request that ends up on the current page, such as going
  // past the last one, tells nobody.
  if (Value == page_) return;
  ChangeInteger(page_, Value);
  // page_ is already set, so listeners and the handler that read Page() get the new number.
  BroadcastPanelEvent<TChartChangePage>();
  if (OnPageChange) OnPageChange(this);
}

void TCustomAxisPanel::SetMaxPointsPerPage(int Value) {
  if (Value < 0) throw ChartException(DezMsg(DezMessage::MaxPointsPerPage));
  ChangeInteger(maxPointsPerPage_, Value);
  // The count must be taken after the new limit is stored. With 100 points, 10 per page and page 8
  // showing, a limit of 25 leaves four pages, and the page moves to 4.
  const int pages = CountPages();
  if (pages < page_) SetPage(pages);
  // This goes out even when the page stays the same, because the points on it may differ.
  // OnPageChange fires only through SetPage.
  BroadcastPanelEvent<TChartChangePage>();
}

int TCustomAxisPanel::AxisPageCount(const TChartAxis& Axis) const {
  int n = 0;
  for (const TChartSeries* s : seriesList_)
    if (s->Active() && s->UsesAxis(Axis)) n = std::max(n, s->Count());
  if (n <= 0 || maxPointsPerPage_ <= 0) return 1;
  // Rounds up: 25 points at 10 per page give 2 + 1 = 3 pages, and 20 points give 2. Testing the
  // remainder avoids adding the limit to n, which could overflow int when the limit is very large.
  return n / maxPointsPerPage_ + (n % maxPointsPerPage_ != 0 ? 1 : 0);
}

int TCustomAxisPanel::CountPages() const {
  if (maxPointsPerPage_ < 1 || seriesList_.empty()) return 1;
  // The first listed series, active or not, decides the direction of paging for the whole chart.
  // Only standard axes are asked, so points on a custom axis do not add pages. AxisPageCount
  // counts active series only and gives at least 1.
  if (seriesList_.front()->MainIsY())
    return std::max(AxisPageCount(*TopAxis()), AxisPageCount(*BottomAxis()));
  return std::max(AxisPageCount(*LeftAxis()), AxisPageCount(*RightAxis()));
}

// ---------------------------------------------------------------- the axes list

void TCustomAxisPanel::AxisCreated(TChartAxis& Axis) {
  // The count is taken before the append: with six axes listed, the seventh is the first custom
  // one.
  const bool custom = allAxes_->Count() >= 6;
  allAxes_->Append(&Axis);
  if (custom) customAxes_->Append(&Axis);
}

void TCustomAxisPanel::AxisDestroyed(TChartAxis& Axis) {
  // Series let go of the axis first, so that none keeps a pointer to freed memory. The axis is
  // already dying when it calls this, so the lists only forget it and must not free it.
  ReleaseAxisFromSeries(Axis);
  allAxes_->Remove(&Axis);
  customAxes_->Remove(&Axis);
  // After this the accessor of a freed standard axis returns null instead of a stale pointer.
  for (TChartAxis*& a : standard_)
    if (a == &Axis) a = nullptr;
}

void TCustomAxisPanel::ReleaseAxisFromSeries(const TChartAxis& Axis) {
  for (TChartSeries* s : seriesList_) {
    if (s->CustomHorizAxis() == &Axis) s->SetCustomHorizAxis(nullptr);
    if (s->CustomVertAxis() == &Axis) s->SetCustomVertAxis(nullptr);
  }
}

TChartAxis* TCustomAxisPanel::StandardAxis(TStandardAxis Which) const {
  switch (Which) {
    case saBottom: return BottomAxis();
    case saTop: return TopAxis();
    case saLeft: return LeftAxis();
    case saRight: return RightAxis();
    case saDepth: return DepthAxis();
    case saDepthTop: return DepthTopAxis();
  }
  // Reached only for a value outside the enumeration.
  return nullptr;
}

// ---------------------------------------------------------------- series on an axis

bool TCustomAxisPanel::CalcIsAxisVisible(const TChartAxis& Axis) const {
  if (!axisVisible_ || !Axis.Visible()) return false;
  return Axis.IsDepth() ? View3D() : AxisHasSeries(Axis);
}

bool TCustomAxisPanel::AxisHasSeries(const TChartAxis& Axis) const {
  bool anyActive = false;
  for (const TChartSeries* s : seriesList_) {
    if (!s->Active()) continue;
    anyActive = true;
    // An active series that has axes but not this one settles nothing, and the search goes on, so
    // list order matters. With A on the left axis followed by B without axes, the left axis shows
    // because A is met first, but the right axis is hidden by B.
    if (!s->HasAxes()) return false;
    if (s->UsesAxis(Axis)) return true;
  }
  return !anyActive;
}

bool TCustomAxisPanel::NoActiveSeriesOnAxis(const TChartAxis& Axis) const {
  return std::none_of(seriesList_.begin(), seriesList_.end(),
                      [&Axis](const TChartSeries* s) { return s->Active() && s->UsesAxis(Axis); });
}

// NoActive must be the answer of NoActiveSeriesOnAxis for the same axis. Callers work it out once
// before their loop. It lets inactive series in only when no active one uses the axis.
bool TCustomAxisPanel::SeriesOnAxisCounts(const TChartSeries& S, const TChartAxis& Axis, bool NoActive) const {
  return S.UsesAxis(Axis) && (S.Active() || NoActive);
}

TChartSeries* TCustomAxisPanel::FirstSeriesOfAxis(const TChartAxis& Axis) const {
  const bool noActive = NoActiveSeriesOnAxis(Axis);
  for (TChartSeries* s : seriesList_)
    if (SeriesOnAxisCounts(*s, Axis, noActive)) return s;
  return nullptr;
}

TChartSeries* TCustomAxisPanel::LargestSeriesOfAxis(const TChartAxis& Axis) const {
  const bool noActive = NoActiveSeriesOnAxis(Axis);
  TChartSeries* largest = nullptr;
  for (TChartSeries* s : seriesList_)
    if (SeriesOnAxisCounts(*s, Axis, noActive) && (!largest || s->Count() > largest->Count())) largest = s;
  return largest;
}

std::vector<TChartSeries*> TCustomAxisPanel::ActiveSeriesOfAxis(const TChartAxis& Axis) const {
  std::vector<TChartSeries*> list;
  for (TChartSeries* s : seriesList_)
    if (s->Active() && s->UsesAxis(Axis)) list.push_back(s);
  return list;
}

bool TCustomAxisPanel::IsPagedAxis(const TChartAxis& Axis) const {
  if (maxPointsPerPage_ <= 0 || Axis.IsDepth()) return false;
  const TChartSeries* first = FirstSeriesOfAxis(Axis);
  // With no series on the axis, points are taken to lie along the horizontal, so only horizontal
  // axes count as paged.
  const bool pointsAlongX = !first || first->MainIsY();
  // Both true or both false: an ordinary series pages its horizontal axes, a horizontal series its
  // vertical ones. The value axis across the points keeps its full range.
  return Axis.Horizontal() == pointsAlongX;
}

double TCustomAxisPanel::PagedMinMax(const TChartAxis& Axis, bool IsMinimum) const {
  const TChartSeries* s = LargestSeriesOfAxis(Axis);
  if (!s || s->Count() == 0) return 0;
  int first = 0;
  int last = 0;
  s->CalcPageRange(first, last);
  if (first < 0 || last < first) return 0;
  const TChartValueList& values = Axis.Horizontal() ? s->XValues() : s->YValues();
  // The ends come from the first and last point of the page, not from a search for extremes, so
  // they follow the order of the points.
  const double a = values.Value(first);
  if (IsMinimum) return a;
  const double b = values.Value(last);
  const int n = last - first + 1;
  if (scaleLastPage_ || n >= maxPointsPerPage_) return b;
  // The last page keeps the spacing of a full page.
  if (a == b) return a + static_cast<double>(maxPointsPerPage_) / n;
  // With 10 points per page and a last page of five points from 20 to 24, the maximum is 20 + 4 *
  // 10 / 5 = 28. When both ends are equal, the line above is used: a single point at 5 gives a
  // range from 5 to 15.
  return a + (b - a) * maxPointsPerPage_ / n;
}

double TCustomAxisPanel::CalcSeriesMinMax(const TChartAxis& Axis, bool IsMinimum, bool IsHorizontal) const {
  if (Axis.IsDepth()) {
    if (Axis.EffectiveLabelStyle() == talValue) {
      bool any = false;
      double result = 0;
      for (const TChartSeries* s : seriesList_) {
        if (!s->Active()) continue;
        const double v = IsMinimum ? s->GetMinZ() : s->GetMaxZ();
        if (!any || (IsMinimum ? v < result : v > result)) result = v;
        any = true;
      }
      return result;
    }
    // Without value labels the range is counted in depth slots, with half a slot to spare at
    // either end. A last slot of 2 gives -0.5 to 2.5.
    return IsMinimum ? -0.5 : lastDepthSlot_ + 0.5;
  }
  // On this path IsHorizontal plays no part, as PagedMinMax chooses the value list by the axis'
  // own direction.
  if (IsPagedAxis(Axis)) return PagedMinMax(Axis, IsMinimum);
  const bool noActive = NoActiveSeriesOnAxis(Axis);
  // The flag marks whether result holds a real value yet. Comparing with the starting 0 instead
  // would make the minimum of 5 and 8 come out as 0. The 0 is returned only when no series
  // contributes.
  bool any = false;
  double result = 0;
  for (const TChartSeries* s : seriesList_) {
    if (s->Count() == 0 || !(s->Active() || noActive)) continue;
    // A series set to both axes is taken without comparing axis objects; any other must be bound
    // to exactly this axis.
    const bool bound = IsHorizontal ? s->HorizAxis() == aBothHorizAxis || s->HorizAxisObject() == &Axis
                                    : s->VertAxis() == aBothVertAxis || s->VertAxisObject() == &Axis;
    if (!bound) continue;
    const double v = IsHorizontal ? (IsMinimum ? s->GetMinX() : s->GetMaxX())
                                  : (IsMinimum ? s->GetMinY() : s->GetMaxY());
    if (!any || (IsMinimum ? v < result : v > result)) result = v;
    any = true;
  }
  return result;
}

bool TCustomAxisPanel::IsDateTimeAxis(const TChartAxis& Axis) const {
  for (const TChartSeries* s : seriesList_) {
    if (!s->Active() || !s->UsesAxis(Axis)) continue;
    const TChartValueList* list = s->AxisValueList(Axis);
    // The first active series on the axis decides alone, and later ones are not asked. A series
    // without a value list for the axis counts as not being dates.
    return list && list->DateTime();
  }
  return false;
}

namespace {

// The series lays its points out along the axis: an ordinary series on a
// horizontal axis, a horizontal series on a vertical one.
bool LiesAlong(const TChartSeries& S, const TChartAxis& Axis) { return S.MainIsY() == Axis.Horizontal(); }

}  // namespace

// One series that fits is enough, even beside a longer one on the same axis. A series lying across
// the axis is not considered, since its points do not mark positions there.
bool TCustomAxisPanel::PointsFitLabels(const TChartAxis& Axis, int MaxLabels) const {
  return std::any_of(seriesList_.begin(), seriesList_.end(), [&](const TChartSeries* s) {
    return s->Active() && LiesAlong(*s, Axis) && s->UsesAxis(Axis) && s->Count() <= MaxLabels;
  });
}

TAxisLabelStyle TCustomAxisPanel::AutoLabelStyle(const TChartAxis& Axis) const {
  bool any = false;
  for (const TChartSeries* s : seriesList_) {
    if (!s->Active() || !s->UsesAxis(Axis)) continue;
    any = true;
    // A series lying across the axis has already set any, so the axis still gets value labels, but
    // its point labels do not belong to positions along this axis and are not looked at.
    if (!LiesAlong(*s, Axis)) continue;
    const TLabelsList& labels = s->Labels();
    for (int i = 0; i < labels.Count(); ++i)
      if (!labels.GetLabel(i).empty()) return talText;
  }
  return any ? talValue : talNone;
}

bool TCustomAxisPanel::SeriesSpanDepth() const {
  return std::any_of(seriesList_.begin(), seriesList_.end(),
                     [](const TChartSeries* s) { return s->Active() && s->GetMaxZ() != s->GetMinZ(); });
}

bool TCustomAxisPanel::VisiblePointRange(const TChartAxis& Axis, int& First, int& Last) const {
  First = -1;
  Last = -1;
  for (TChartSeries* s : ActiveSeriesOfAxis(Axis)) {
    // Refreshes the visible indexes read below. PointLabelAt reads the same indexes without
    // refreshing them, so it relies on this step having run for the current axis range.
    s->CalcVisibleRange();
    if (s->FirstVisibleIndex() == -1) continue;
    // The result spans all the ranges: 3 to 8 and 5 to 12 give 3 to 12. The starting -1 must be
    // replaced, not compared, or it would win every minimum.
    First = First == -1 ? s->FirstVisibleIndex() : std::min(First, s->FirstVisibleIndex());
    Last = std::max(Last, s->LastVisibleIndex());
  }
  return First != -1 && Last >= First;
}

bool TCustomAxisPanel::PointLabelAt(const TChartAxis& Axis, TAxisLabelStyle Style, int Index, double& Value,
                                    std::string& Text) const {
  for (TChartSeries* s : ActiveSeriesOfAxis(Axis)) {
    // Index may come from the joint range of several series, so it can lie outside this one's own
    // visible points.
    if (s->FirstVisibleIndex() == -1 || Index < s->FirstVisibleIndex() || Index > s->LastVisibleIndex()) continue;
    std::string text = Style == talMark ? s->GetMarkText(Index) : s->Labels().GetLabel(Index);
    // The handler is asked even when the point has no text, so it can supply one. It can also
    // empty the text, and then the next series gets its turn. Text and Value are written only once
    // a label is found.
    GetAxisLabel(const_cast<TChartAxis&>(Axis), s, Index, text);
    if (text.empty()) continue;
    Text = std::move(text);
    Value = Axis.Horizontal() ? s->XValues().Value(Index) : s->YValues().Value(Index);
    return true;
  }
  return false;
}

int TCustomAxisPanel::MultiLineTextWidth(const std::string& Text, int& LineCount) const {
  // The qualified name selects the free function of the namespace. Unqualified, the name would
  // find this member, which takes no canvas.
  return plotvane::MultiLineTextWidth(Canvas(), Text, LineCount);
}

int TCustomAxisPanel::MaxSeriesLabelWidth() const {
  int widest = 0;
  // Only there because the measuring call needs somewhere to put the line count; it is not used.
  int lines = 0;
  for (const TChartSeries* s : seriesList_) {
    const TLabelsList& labels = s->Labels();
    for (int i = 0; i < labels.Count(); ++i) widest = std::max(widest, MultiLineTextWidth(labels.GetLabel(i), lines));
  }
  return widest;
}

}  // namespace plotvane
