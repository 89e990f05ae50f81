/*
 * Keeps the points of a series as parallel lists: the value lists, the optional colours and the
 * optional labels share one index per point. AddXY lets the X list choose that index and inserts
 * into the others there; deletions take the same index or range out of each list. Once the data
 * have changed, fed series are notified first and the chart is repainted or told after them. An
 * update count above zero holds back the per-point notices of AddXY and the data refresh until the
 * outermost EndUpdate. Joining a chart supplies a colour, resolves the axes and refreshes the
 * data, in that order.
 */
#include "engine/series/series_data.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "canvas/DezConst.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/color_table.h"
#include "engine/series/dez_function.h"
#include "engine/panel/exceptions.h"
#include "engine/series/series_routines.h"
#include "engine/series/series_source.h"
#include "engine/series/series_marks.h"
#include "platform/base/strings.h"

namespace plotvane {

TChartSeries::TChartSeries(TComponent* Owner)
    : TCustomChartSeries(Owner),
      percentFormat_(DezMsg(DezMessage::DefPercentFormat)),
      valueFormat_(DezMsg(DezMessage::DefValueFormat)),
      labels_(std::make_unique<TLabelsList>()),
      marks_(std::make_unique<TSeriesMarks>(this)),
      dataSources_(std::make_unique<TDataSourcesList>(*this)) {
  // X must be added first and Y second: AddXY and ValueListByName treat index 2 and up as the
  // extra lists of a series class.
  xValues_ = &AddValueList(std::make_unique<TChartValueList>(this, DezMsg(DezMessage::ValuesX)));
  xValues_->SetOrder(loAscending);
  yValues_ = &AddValueList(std::make_unique<TChartValueList>(this, DezMsg(DezMessage::ValuesY)));
  mainValues_ = yValues_;
  positionValues_ = xValues_;
}

// The order matters. The function goes first, so the later clearing has none to call, and the
// links to other series are cut while the point lists still exist.
TChartSeries::~TChartSeries() {
  SetState(csDestroying, true);
  dezFunction_.reset();
  // Leave the chart while the series is still whole, so that nothing the
  // chart tells its listeners finds half a series.
  SetParentChart(nullptr);
  UnlinkFromSources();
  dataSources_->Forget();
  // The series fed by this one lose it as a source (a main source takes
  // their points with it).
  std::vector<TChartSeries*> fed;
  // Swapping leaves the member empty, so the walk is not disturbed if a series unlinks itself
  // meanwhile, and RemoveAllPoints below finds no fed series to notify. Slots may be null, hence
  // the test.
  fed.swap(linkedSeries_);
  for (TChartSeries* s : fed)
    if (s) s->SourceFreed(*this);
  RemoveAllPoints();
  // Sources that feed this series forget it.
  const std::vector<TDezSeriesSource*> watching = std::move(watchingSources_);
  // The walk runs over a moved-out copy, so a source that calls UnwatchSource here does not
  // invalidate it.
  for (TDezSeriesSource* source : watching) source->SeriesFreed(*this);
}

bool TChartSeries::IsClassOf(const TChartSeries& Other) const {
  (void)Other;
  return true;  // every series is a TChartSeries
}

TChartValueList& TChartSeries::AddValueList(std::unique_ptr<TChartValueList> List) {
  return valueLists_.Add(std::move(List));
}

// Swaps the roles of the lists, not their contents. XValues keeps its ascending order, and Add
// then takes its value as X and the count as Y.
void TChartSeries::SetHorizontal() {
  mainValues_ = xValues_;
  positionValues_ = yValues_;
  mainIsY_ = false;
}

void TChartSeries::RepaintIfActive() {
  if (Active()) RedrawChart();
}

// ---- element overrides ----

void TChartSeries::SetActive(bool Value) {
  StoreActive(Value);
  // Sent even when the value stored is the one already held.
  if (TCustomAxisPanel* chart = ParentChart()) chart->BroadcastSeriesEvent(this, seChangeActive);
}

void TChartSeries::SetParentChart(TCustomAxisPanel* Value) {
  if (Value == ParentChart()) return;
  if (TCustomAxisPanel* old = ParentChart()) old->RemoveSeries(this);
  TCustomChartElement::SetParentChart(Value);
  marks_->SetOwnerPanel(Value);
  if (Value) Value->InsertSeries(this);
}

void TChartSeries::AddedToChart() {
  // Only a series without its own colour asks the chart for one. The broadcast is explicit because
  // SetSeriesColor returns early for an automatic colour.
  if (seriesColorValue_ == clDefault) {
    if (TCustomAxisPanel* chart = ParentChart()) AssignInternalColor(chart->FreeSeriesColor(true, nullptr));
    BroadcastColorChange();
  }
  ResolveAxes();
  CheckDataSource();
}

// Clears the link through the base class, because this class's SetParentChart would ask the chart
// to remove the series again.
void TChartSeries::RemovedFromChart() {
  if (TCustomAxisPanel* chart = ParentChart()) {
    if (chart->Cursor() == cursor_) chart->SetCursor(chart->SavedCursor());
  }
  // The links to sources and fed series stay whole: a source may belong to
  // another chart, and a link cut on one side only would dangle.
  TCustomChartElement::SetParentChart(nullptr);
}

// ---- colours ----

TColor TChartSeries::ValueColor(int Index) const {
  if (!colors_ || Index < 0 || Index >= static_cast<int>(colors_->size())) return clDefault;
  return (*colors_)[static_cast<std::size_t>(Index)];
}

TColor TChartSeries::PointColor(int Index) const {
  const TColor own = ValueColor(Index);
  if (own != clDefault) return own;
  if (!colorEachPoint_) return GetSeriesColor();
  if (const TCustomAxisPanel* chart = ParentChart()) return chart->PaletteColor(Index);
  return DefaultColorAt(Index);
}

void TChartSeries::SetSeriesColor(TColor Value) {
  // Choosing the colour the chart already assigned keeps the series automatic: with clDefault
  // stored and red as internal colour, setting red changes nothing, so red is not stored as an own
  // colour.
  if (seriesColorValue_ == clDefault && Value == internalColor_) return;
  ChangeValue(seriesColorValue_, Value);
  internalColor_ = seriesColorValue_;
  BroadcastColorChange();
}

void TChartSeries::AssignInternalColor(TColor Value) {
  // Must precede SetSeriesColor: an automatic series then matches its internal colour and stays
  // automatic, while a series with its own colour has it replaced.
  internalColor_ = Value;
  SetSeriesColor(Value);
}

void TChartSeries::BroadcastColorChange() {
  if (TCustomAxisPanel* chart = ParentChart()) chart->BroadcastSeriesEvent(this, seChangeColor);
}

// ---- adding ----

int TChartSeries::Add(double Value, const std::string& Label, TColor Colour) {
  // The new position is the number of points, not the last position plus one: with three points,
  // Add(7) on a vertical series becomes AddXY(3, 7).
  if (mainIsY_) return AddXY(xValues_->Count(), Value, Label, Colour);
  return AddXY(Value, yValues_->Count(), Label, Colour);
}

// A null point is an ordinary point coloured clNone; its value 0 still sits in the main list.
int TChartSeries::AddNullPoint(const std::string& Label) { return Add(0, Label, clNone); }

int TChartSeries::AddNullPointXY(double X, double Y, const std::string& Label) {
  return AddXY(X, Y, Label, clNone);
}

int TChartSeries::AddXY(double X, double Y, const std::string& Label, TColor Colour) {
  // Set before OnBeforeAdd so that the handler can read the candidate point. X and Y are inserted
  // from the arguments, so a handler changing these two has no effect; the extra lists do insert
  // their TempValue.
  xValues_->TempValue = X;
  yValues_->TempValue = Y;
  if (OnBeforeAdd && !OnBeforeAdd(this)) return -1;
  const int index = xValues_->InsertOrdered(X);
  yValues_->InsertValueAt(index, Y);
  for (int i = 2; i < valueLists_.Count(); ++i) {
    TChartValueList& list = valueLists_[i];
    list.InsertValueAt(index, list.TempValue);
  }
  // Once colours exist, each new point gets an entry, even clDefault, or the colours of later
  // points would slip by one.
  if (colors_) {
    colors_->insert(colors_->begin() + index, Colour);
  } else if (Colour != clDefault) {
    // Count() already includes the new point here, so the vector needs no further insertion.
    colors_ = std::make_unique<std::vector<TColor>>(static_cast<std::size_t>(Count()), clDefault);
    (*colors_)[static_cast<std::size_t>(index)] = Colour;
  }
  // An empty label is inserted too once labels exist, to keep the later ones on their points.
  if (!Label.empty() || labels_->Count() > 0) labels_->InsertLabel(index, Label);
  // During an update OnAfterAdd is skipped as well, not just the notice and the repaint.
  if (updateCount_ <= 0) PointAdded(this, index);
  return index;
}

void TChartSeries::PointAdded(TChartSeries* Sender, int Index) {
  if (OnAfterAdd) OnAfterAdd(Sender, Index);
  NotifyLinkedSeries(lscInserted, Index);
  RepaintIfActive();
}

// ---- deleting ----

void TChartSeries::DeletePoint(int Index) {
  // Checked before any list is touched, so a refused index leaves the lists in step.
  if (Index < 0 || Index >= Count())
    throw ChartException(Format(DezMsg(DezMessage::SeriesDeleteOutOfBounds), {Index, Count() - 1}));
  for (const auto& list : valueLists_) list->DeleteValueAt(Index);
  if (colors_ && Index < static_cast<int>(colors_->size())) colors_->erase(colors_->begin() + Index);
  labels_->DeleteLabel(Index);
  marks_->PointDeleted(Index);
  NotifyLinkedSeries(lscDeleted, Index);
  RepaintIfActive();
}

void TChartSeries::DeletePoints(int Start, int Quantity, bool RemoveGap) {
  if (Quantity <= 0) EngineAssertionFailed("Quantity of data points to delete must be greater than zero.");
  // In 64 bits, so that an end past the integer range is refused too.
  const std::int64_t last = static_cast<std::int64_t>(Start) + Quantity - 1;
  // For example, Start 2147483647 with Quantity 2 gives 2147483648, which no int could hold, and
  // is refused.
  if (Start < 0 || last >= Count()) EngineAssertionFailed("Quantity of data to delete must be less than Count.");
  for (const auto& list : valueLists_) list->DeleteRange(Start, Quantity);
  if (colors_ && Start < static_cast<int>(colors_->size())) {
    // Colours may end before the points do. With Start 3, Quantity 4 and five colours, last is 6
    // and end is min(7, 5) = 5, so entries 3 and 4 go.
    const auto end = std::min<std::int64_t>(last + 1, static_cast<std::int64_t>(colors_->size()));
    colors_->erase(colors_->begin() + Start, colors_->begin() + static_cast<std::ptrdiff_t>(end));
    // Null is how the class records that no point has its own colour.
    if (colors_->empty()) colors_.reset();
  }
  labels_->DeleteLabels(Start, Quantity);
  marks_->PointsDeleted(Start, Quantity);
  // Index -1 stands for a range rather than a single point.
  NotifyLinkedSeries(lscDeleted, -1);
  RepaintIfActive();
  if (RemoveGap) positionValues_->FillSequence();
}

void TChartSeries::EmptyLists() {
  for (const auto& list : valueLists_) list->ClearValues();
  colors_.reset();
  labels_->Clear();
  marks_->Clear();
}

void TChartSeries::RemoveAllPoints() {
  // Reset first, so that handlers called below do not see a visible range pointing at removed
  // points.
  firstVisibleIndex_ = -1;
  lastVisibleIndex_ = -1;
  EmptyLists();
  if (OnClearValues) OnClearValues(this);
  NotifyLinkedSeries(lscCleared, 0);
  FunctionDataCleared();
  TCustomAxisPanel* chart = ParentChart();
  // A chart being destroyed is not asked to redraw.
  if (Active() && chart && !chart->HasState(csDestroying)) RedrawChart();
}

// ---- lists ----

TChartValueList& TChartSeries::ValueListByName(const std::string& Name) const {
  // The search skips the two standard lists, so even the name of XValues yields YValues.
  for (int i = 2; i < valueLists_.Count(); ++i)
    if (SameText(valueLists_[i].Name(), Name)) return valueLists_[i];
  return *yValues_;
}

void TChartSeries::SetXValues(const TChartValueList& Value) {
  xValues_->Assign(Value);
  RedrawChart();
}

void TChartSeries::SetYValues(const TChartValueList& Value) {
  yValues_->Assign(Value);
  RedrawChart();
}

// ---- updates ----

void TChartSeries::EndUpdate() {
  // An unmatched call is ignored, so the count cannot go negative. After two BeginUpdate calls the
  // first EndUpdate only lowers the count to 1; the second refreshes.
  if (updateCount_ <= 0) return;
  if (--updateCount_ == 0) RefreshSeries();
}

void TChartSeries::RefreshSeries() {
  NotifyLinkedSeries(lscReload, 0);
  if (TCustomAxisPanel* chart = ParentChart()) chart->BroadcastSeriesEvent(this, seDataChanged);
}

// ---- axes ----

bool TChartSeries::UsesAxis(const TChartAxis& Axis) const {
  if (!HasAxes()) return false;
  // The "both" setting accepts any horizontal axis; otherwise the axis must be the very object
  // ResolveAxes chose.
  if (Axis.Horizontal()) return horizAxis_ == aBothHorizAxis || &Axis == horizAxisObject_;
  return vertAxis_ == aBothVertAxis || &Axis == vertAxisObject_;
}

TChartValueList* TChartSeries::AxisValueList(const TChartAxis& Axis) const {
  if (!UsesAxis(Axis)) return nullptr;
  return Axis.Horizontal() ? xValues_ : yValues_;
}

// Must run after any change of chart, axis kind or custom axis, since the resolved pointers are
// cached. "Both" and a custom kind without an axis fall back to the bottom or left axis.
void TChartSeries::ResolveAxes() {
  const TCustomAxisPanel* chart = ParentChart();
  if (!chart) {
    horizAxisObject_ = nullptr;
    vertAxisObject_ = nullptr;
    return;
  }
  if (horizAxis_ == aTopAxis)
    horizAxisObject_ = chart->TopAxis();
  else if (horizAxis_ == aCustomHorizAxis && customHorizAxis_)
    horizAxisObject_ = customHorizAxis_;
  else
    horizAxisObject_ = chart->BottomAxis();
  if (vertAxis_ == aRightAxis)
    vertAxisObject_ = chart->RightAxis();
  else if (vertAxis_ == aCustomVertAxis && customVertAxis_)
    vertAxisObject_ = customVertAxis_;
  else
    vertAxisObject_ = chart->LeftAxis();
}

void TChartSeries::SetHorizAxis(THorizAxis Value) {
  if (horizAxis_ == Value) return;
  horizAxis_ = Value;
  // While loading, a custom axis that is already set survives a change of kind.
  if (Value != aCustomHorizAxis && !HasState(csLoading)) customHorizAxis_ = nullptr;
  ResolveAxes();
  RedrawChart();
}

void TChartSeries::SetVertAxis(TVertAxis Value) {
  if (vertAxis_ == Value) return;
  vertAxis_ = Value;
  if (Value != aCustomVertAxis && !HasState(csLoading)) customVertAxis_ = nullptr;
  ResolveAxes();
  RedrawChart();
}

void TChartSeries::SetCustomHorizAxis(TChartAxis* Axis) {
  customHorizAxis_ = Axis;
  // Written directly, because SetHorizAxis returns early when the kind is already custom and would
  // leave the previous axis resolved.
  horizAxis_ = Axis ? aCustomHorizAxis : aBottomAxis;
  ResolveAxes();
  RedrawChart();
}

void TChartSeries::SetCustomVertAxis(TChartAxis* Axis) {
  customVertAxis_ = Axis;
  vertAxis_ = Axis ? aCustomVertAxis : aLeftAxis;
  ResolveAxes();
  RedrawChart();
}

// ---- data sources ----

void TChartSeries::CheckDataSource() {
  if (updateCount_ > 0) return;
  if (TCustomAxisPanel* chart = ParentChart()) chart->RefreshSeriesData(this);
}

TComponent* TChartSeries::DataSource() const {
  return dataSources_->Count() > 0 ? dataSources_->Items(0) : nullptr;
}

bool TChartSeries::AcceptsSourceSeries(const TChartSeries& Source) const {
  return !dezFunction_ || dezFunction_->IsValidSource(Source);
}

void TChartSeries::WatchSource(TDezSeriesSource* Source) {
  // Listing a source once ensures the destructor calls its SeriesFreed once.
  if (std::find(watchingSources_.begin(), watchingSources_.end(), Source) == watchingSources_.end())
    watchingSources_.push_back(Source);
}

void TChartSeries::UnwatchSource(TDezSeriesSource* Source) { std::erase(watchingSources_, Source); }

void TChartSeries::SetDezFunction(std::unique_ptr<TDezFunction> Function) {
  if (Function.get() == dezFunction_.get()) return;
  // The assignment frees the old function. Setting none still refreshes the data but leaves
  // ManualData as it was.
  dezFunction_ = std::move(Function);
  if (dezFunction_) {
    dezFunction_->parentSeries_ = this;
    manualData_ = false;
  }
  CheckDataSource();
}

// The caller becomes the owner. The parent link is cleared before the move, and unlike
// SetDezFunction no data refresh follows.
std::unique_ptr<TDezFunction> TChartSeries::ReleaseDezFunction() {
  if (dezFunction_) dezFunction_->parentSeries_ = nullptr;
  return std::move(dezFunction_);
}

void TChartSeries::FunctionDataCleared() {
  if (dezFunction_) dezFunction_->Clear();
}

// The full qualification reaches the free function; the bare name would find this method and
// recurse.
void TChartSeries::ShowErrorMessage(const std::string& Text) const { ::plotvane::ShowErrorMessage(Text); }

void TChartSeries::SetColorSource(const std::string& Value) {
  if (colorSource_ == Value) return;
  colorSource_ = Value;
  CheckDataSource();
}

void TChartSeries::SetXLabelsSource(const std::string& Value) {
  if (xLabelsSource_ == Value) return;
  xLabelsSource_ = Value;
  CheckDataSource();
}

// Compares with the current default text, so a format explicitly set to that text counts as not
// stored.
bool TChartSeries::IsValueFormatStored() const { return valueFormat_ != DezMsg(DezMessage::DefValueFormat); }

bool TChartSeries::IsPercentFormatStored() const { return percentFormat_ != DezMsg(DezMessage::DefPercentFormat); }

}  // namespace plotvane
