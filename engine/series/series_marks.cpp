/*
 * Measures, places and draws the text boxes beside a series' points, with their arrows, symbols
 * and per-point overrides. DrawAllMarks computes a box for a point and passes it through
 * DrawPointMark to DrawItem, which settles it against the stored position, then draws callout,
 * box, symbol and text. Positions are stored before projection to the screen, so hit tests and
 * overlap tests project them again. Overlap tests within one drawing pass share an index that
 * lives while a TOverlapPass is open. The canvas font is shared state and has to be set before
 * text is measured.
 */
#include "engine/series/series_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "canvas/DezHtml.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/draw_guards.h"
#include "engine/panel/exceptions.h"
#include "engine/panel/text_helpers.h"
#include "platform/base/rounding.h"
#include "platform/base/utf8.h"

namespace plotvane {

namespace {

// The sum is formed in 64 bits, so coordinates near the int limits cannot overflow before
// ClampToInt narrows them.
int Shifted(int A, std::int64_t B) { return ClampToInt(static_cast<std::int64_t>(A) + B); }

// Both rectangles share some area.
bool Intersects(const TRect& A, const TRect& B) {
  // Strict comparison: boxes that merely touch, such as one ending at 10 and one starting at 10,
  // do not intersect. AntiOverlap relies on this, as it moves a box until the edges meet.
  return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) &&
         std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

// The first Count code points of Text.
std::string FirstCharacters(std::string_view Text, std::size_t Count) {
  std::size_t pos = 0;
  // NextCodePoint moves pos forward, so the cut falls between code points and not inside a
  // multi-byte one. A shorter text comes back whole.
  for (std::size_t n = 0; n < Count && pos < Text.size(); ++n) NextCodePoint(Text, pos);
  return std::string(Text.substr(0, pos));
}

}  // namespace

// ---------------------------------------------------------------- positions

void TSeriesMarkPosition::Assign(const TSeriesMarkPosition& Source) {
  // Copies geometry only. Custom and ArrowFixed keep the values of the destination, so storing a
  // computed position does not change how the slot is treated.
  ArrowFrom = Source.ArrowFrom;
  ArrowTo = Source.ArrowTo;
  LeftTop = Source.LeftTop;
  Height = Source.Height;
  Width = Source.Width;
}

TRect TSeriesMarkPosition::Bounds() const {
  return TRect{LeftTop.X, LeftTop.Y, Shifted(LeftTop.X, Width), Shifted(LeftTop.Y, Height)};
}

// Null means either an index out of range or a slot that was never filled; callers have to expect
// both.
TSeriesMarkPosition* TSeriesMarksPositions::Get(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(Index)].get();
}

// Grows the list with empty slots and fills just the one asked for: Ensure(5) on an empty list
// leaves six slots, five of them null. Each position is its own heap object, so the reference
// survives later growth of the list.
TSeriesMarkPosition& TSeriesMarksPositions::Ensure(int Index) {
  if (Index < 0) throw ChartException("Mark position index out of bounds");
  if (Index >= Count()) items_.resize(static_cast<std::size_t>(Index) + 1);
  auto& slot = items_[static_cast<std::size_t>(Index)];
  if (!slot) slot = std::make_unique<TSeriesMarkPosition>();
  return *slot;
}

// Later positions move down by one, in step with the points of the series after a deletion.
void TSeriesMarksPositions::Delete(int Index) {
  if (Index >= 0 && Index < Count()) items_.erase(items_.begin() + Index);
}

void TSeriesMarksPositions::DeleteRange(int Start, int Quantity) {
  if (Start < 0 || Quantity <= 0 || Start >= Count()) return;
  // Added in 64 bits and capped at the count: Start 3, Quantity 10 in a list of 5 gives end 5, so
  // entries 3 and 4 go.
  const auto end = std::min<std::int64_t>(static_cast<std::int64_t>(Start) + Quantity, Count());
  items_.erase(items_.begin() + Start, items_.begin() + static_cast<std::ptrdiff_t>(end));
}

bool TSeriesMarksPositions::HasCustomPositions() const {
  return std::any_of(items_.begin(), items_.end(), [](const auto& p) { return p && p->Custom; });
}

// ---------------------------------------------------------------- items

TMarksItem::TMarksItem(TCustomDezPanel* Panel) : TDezCustomShape(Panel) {}

TMarksItem::~TMarksItem() = default;

// Creates the text on first use, so merely calling this gives the item a text of its own and makes
// ItemText return true. Use TextIfAny to look without creating. The change handler captures the
// panel pointer, which is why SetOwnerPanel has to bind it again.
TStringList& TMarksItem::Text() {
  if (!text_) {
    text_ = std::make_unique<TStringList>();
    if (TCustomDezPanel* panel = ParentPanel())
      text_->OnChange = [panel](TObject* Sender) { panel->PartChanged(Sender); };
  }
  return *text_;
}

// Null drops the item's own text, after which ItemText reports false; this differs from an empty
// list, which still counts as a text.
void TMarksItem::SetText(const TStringList* Value) {
  if (!Value) {
    text_.reset();
    return;
  }
  Text().Assign(*Value);
}

void TMarksItem::SetOwnerPanel(TCustomDezPanel* Panel) {
  TDezCustomShape::SetOwnerPanel(Panel);
  if (text_) {
    // Cleared first, so that with a null Panel no handler is left holding the former panel's
    // pointer.
    text_->OnChange = nullptr;
    if (Panel) text_->OnChange = [Panel](TObject* Sender) { Panel->PartChanged(Sender); };
  }
}

void TMarksItem::Assign(const TPersistent& Source) {
  if (const auto* s = dynamic_cast<const TMarksItem*>(&Source)) {
    if (s == this) return;
    SetText(s->text_.get());
  }
  // Reached for other source types too; the base class then decides what can be copied.
  TDezCustomShape::Assign(Source);
}

// Creates the item when missing, and from then on MarkItem returns it in place of the common marks
// shape. Get is the way to look without adding an override. A new item starts with the same colour
// and shadow values that the marks' constructor sets.
TMarksItem& TMarksItems::Item(int Index) {
  if (Index < 0) throw ChartException("Marks item index out of bounds");
  if (Index >= Count()) items_.resize(static_cast<std::size_t>(Index) + 1);
  auto& slot = items_[static_cast<std::size_t>(Index)];
  if (!slot) {
    slot = std::make_unique<TMarksItem>(marks_.ParentPanel());
    slot->SetColor(clInfoBk);
    marks_.SetShadowDefaults(slot->Shadow());
  }
  return *slot;
}

TMarksItem* TMarksItems::Get(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(Index)].get();
}

// Items behind Index move down by one, so each stays with its point when that point's row number
// drops.
void TMarksItems::Delete(int Index) {
  if (Index >= 0 && Index < Count()) items_.erase(items_.begin() + Index);
}

void TMarksItems::Clear() {
  items_.clear();
  marks_.RequestRepaint();
}

// ---------------------------------------------------------------- callout

TCallout::TCallout(TChartSeries* Series) : TSeriesPointer(Series), arrow_(std::make_unique<TWhitePen>()) {
  arrow_->OnChange = AttributeHandler();
  // Class defaults for the pointer drawn at the arrow's start: flat, and filled black until
  // changed.
  SetKeepGradientColors(true);
  SetDraw3D(false);
  Brush().SetColor(clBlack);
}

TCallout::~TCallout() = default;

void TCallout::SetArrowHead(TArrowHeadStyle Value) {
  if (Value == arrowHead_) return;
  arrowHead_ = Value;
  RequestRepaint();
}

// Draws the arrow line and, where no arrow head is chosen, the pointer shape at From. Both parts
// have their own visibility, so either can appear alone. Without a panel there is no canvas and
// nothing happens.
void TCallout::Draw(TColor Colour, const TPoint& From, const TPoint& To, int Z) {
  TCustomDezPanel* panel = ParentPanel();
  if (!panel) return;
  TCanvas3D& canvas = panel->Canvas();
  if (arrow_->Visible()) {
    canvas.Brush().SetStyle(bsClear);
    ApplyToCanvas(canvas, Colour);
    // Applied after ApplyToCanvas, so the line is drawn with the arrow's pen and not with a pen
    // set by the pointer's attributes.
    canvas.ApplyPen(*arrow_);
    switch (arrowHead_) {
      // The ends are passed in reverse, To before From, unlike the plain line in the ahNone case.
      case ahLine: canvas.DrawArrow(false, To, From, arrowHeadSize_, arrowHeadSize_, Z); break;
      case ahSolid: canvas.DrawArrow(true, To, From, arrowHeadSize_, arrowHeadSize_, Z); break;
      case ahNone:
        if (panel->View3D())
          canvas.LineBetween3D(From, To, Z);
        else
          canvas.LineBetween(From, To);
        break;
    }
  }
  if (arrowHead_ == ahNone && Visible()) {
    // DrawPointer is given plain X and Y without a depth, so in a 3D view the point is projected
    // at Z beforehand.
    const TPoint at = panel->View3D() ? canvas.ProjectTPoint(From, Z) : From;
    // Applied again because the arrow above may have left its own pen and a clear brush on the
    // canvas.
    ApplyToCanvas(canvas, Colour);
    DrawPointer(canvas, false, at.X, at.Y, HorizSize(), VertSize(), Colour, Style());
  }
}

void TCallout::Assign(const TPersistent& Source) {
  if (const auto* s = dynamic_cast<const TCallout*>(&Source)) {
    if (s == this) return;
    distance_ = s->distance_;
    // Copies into the existing pen object, so both callouts keep owning separate pens.
    arrow_->Assign(*s->arrow_);
    arrowHead_ = s->arrowHead_;
    arrowHeadSize_ = s->arrowHeadSize_;
  }
  TSeriesPointer::Assign(Source);
}

TMarksCallout::TMarksCallout(TChartSeries* Series) : TCallout(Series) {
  // Hides the pointer shape only. The arrow has its own Visible flag, and DrawItem calls Draw when
  // either of the two is on.
  SetVisible(false);
  Arrow().SetColor(clWhite);
}

// With a series the change goes through ChangeValue on that series; a callout without one just
// stores the number.
void TMarksCallout::SetLength(int Value) {
  if (TChartSeries* series = Series())
    series->ChangeValue(length_, Value);
  else
    length_ = Value;
}

// Screen Y grows downward, so subtracting moves up. With length 8 and distance 2, the box and the
// arrow's end rise by 10 and its start by 2. Where start and end were the same point, an arrow 8
// pixels long results, beginning 2 pixels off the point.
void TMarksCallout::ApplyLength(TSeriesMarkPosition& Position) const {
  const std::int64_t up = static_cast<std::int64_t>(length_) + Distance();
  Position.LeftTop.Y = Shifted(Position.LeftTop.Y, -up);
  Position.ArrowTo.Y = Shifted(Position.ArrowTo.Y, -up);
  Position.ArrowFrom.Y = Shifted(Position.ArrowFrom.Y, -static_cast<std::int64_t>(Distance()));
}

void TMarksCallout::Assign(const TPersistent& Source) {
  if (const auto* s = dynamic_cast<const TMarksCallout*>(&Source)) {
    if (s == this) return;
    length_ = s->length_;
  }
  TCallout::Assign(Source);
}

// ---------------------------------------------------------------- symbol, gradient

TSeriesMarksSymbol::TSeriesMarksSymbol(TCustomDezPanel* Panel) : TDezCustomShape(Panel) {
  SetVisible(false);
  InitTransparent(false);
  // The handler is taken out while the shadow defaults are set and then put back, so building a
  // symbol sends no change notice.
  TNotifyEvent handler = std::exchange(Shadow().ChangeHandler(), TNotifyEvent{});
  Shadow().SetSize(1);
  Shadow().SetFactorySize(1);
  Shadow().ChangeHandler() = std::move(handler);
}

TSeriesMarksGradient::TSeriesMarksGradient(TNotifyEvent ChangeHandler) {
  // Quietly: these are the class's own defaults.
  SetDirection(gdRightLeft);
  SetStartColor(clSilver);
  SetEndColor(clWhite);
  // Attached last, after the setters above have run. The parameter hides the method of the same
  // name, hence the explicit this.
  this->ChangeHandler() = std::move(ChangeHandler);
}

// ---------------------------------------------------------------- overlap index

// The stored mark boxes of one drawing pass, bucketed by cells of the
// screen (columns and rows) so that an overlap query looks only at boxes
// near the new one. Marks crowd a few columns (round a pie's rim, above a
// bar series' points); buckets by column alone would make each query walk
// most earlier boxes. Boxes are re-entered when their stored position
// changes; an entry whose version is out of date is skipped.
class TSeriesMarks::TOverlapIndex {
 public:
  static constexpr int CellShift = 6;  // 64 x 64-pixel cells
  // A box over more cells than this is kept in one list of wide boxes.
  static constexpr std::int64_t MaxCells = 64;

  // False until the stored positions have been entered, and again after points are deleted or
  // cleared; AntiOverlap then rebuilds the index.
  bool built = false;
  // Number of open TOverlapPass objects; the index is freed when it drops to zero.
  int depth = 0;

  // Enters or replaces the box of Index. Older entries of the same index are not searched for;
  // raising the version makes them stale, and they stay in their buckets until the whole index is
  // discarded. The three vectors keep equal lengths, so one bounds test serves them all.
  void Put(int Index, const TRect& Box) {
    if (Index >= static_cast<int>(boxes_.size())) {
      boxes_.resize(static_cast<std::size_t>(Index) + 1);
      versions_.resize(static_cast<std::size_t>(Index) + 1, 0);
      present_.resize(static_cast<std::size_t>(Index) + 1, 0);
    }
    const auto i = static_cast<std::size_t>(Index);
    boxes_[i] = Box;
    present_[i] = 1;
    const std::uint32_t version = ++versions_[i];
    const TCells c = CellsOf(Box);
    if (c.Wide()) {
      wide_.push_back({Index, version});
      return;
    }
    for (std::int64_t col = c.c0; col <= c.c1; ++col)
      for (std::int64_t row = c.r0; row <= c.r1; ++row) cells_[Key(col, row)].push_back({Index, version});
  }

  void Remove(int Index) {
    if (Index < 0 || Index >= static_cast<int>(boxes_.size())) return;
    present_[static_cast<std::size_t>(Index)] = 0;
    ++versions_[static_cast<std::size_t>(Index)];
  }

  // Calls Visit(Box) once for every current box of First .. Current - 1
  // that intersects Box.
  template <class F>
  void ForOverlaps(int First, int Current, const TRect& Box, F&& Visit) const {
    // Filters by index range, then drops stale entries, then tests the real rectangles, since
    // sharing a cell does not yet mean overlapping.
    auto check = [&](const Entry& e) {
      if (e.index < First || e.index >= Current) return;
      const auto i = static_cast<std::size_t>(e.index);
      if (!present_[i] || versions_[i] != e.version) return;
      if (Intersects(Box, boxes_[i])) Visit(boxes_[i]);
    };
    // Wide boxes are in no cell, so each query has to go through them separately.
    for (const Entry& e : wide_) check(e);
    const TCells q = CellsOf(Box);
    if (q.Wide()) {
      // A very wide box: look at every current boxed entry once.
      for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (!present_[i]) continue;
        const int index = static_cast<int>(i);
        if (index < First || index >= Current) continue;
        // Visited already through wide_ above; taking it here would report the box twice and
        // double its shift.
        if (CellsOf(boxes_[i]).Wide()) continue;
        if (Intersects(Box, boxes_[i])) Visit(boxes_[i]);
      }
      return;
    }
    for (std::int64_t col = q.c0; col <= q.c1; ++col) {
      for (std::int64_t row = q.r0; row <= q.r1; ++row) {
        auto it = cells_.find(Key(col, row));
        if (it == cells_.end()) continue;
        for (const Entry& e : it->second) {
          // An entry spans several cells: take it only in the first cell it
          // shares with the query.
          const TCells b = CellsOf(boxes_[static_cast<std::size_t>(e.index)]);
          // For a box in columns 0 to 2 and a query over 1 to 3, only column 1 passes; rows work
          // alike. Without this test AntiOverlap would add the same box's shift once per shared
          // cell. The cells come from the current box, and check then rejects entries left from an
          // older one.
          if (col != std::max(q.c0, b.c0) || row != std::max(q.r0, b.r0)) continue;
          check(e);
        }
      }
    }
  }

 private:
  struct Entry {
    int index;
    std::uint32_t version;
  };
  struct TCells {
    std::int64_t c0, c1, r0, r1;
    bool Wide() const { return (c1 - c0 + 1) * (r1 - r0 + 1) > MaxCells; }
  };
  // Dividing by 64 with a shift: coordinate 130 lies in cell 2.
  static std::int64_t Cell(int V) { return static_cast<std::int64_t>(V) >> CellShift; }
  // The edges are sorted, so a rectangle with swapped sides still gives a valid cell range for the
  // loops, although Intersects never matches it.
  static TCells CellsOf(const TRect& Box) {
    return {Cell(std::min(Box.Left, Box.Right)), Cell(std::max(Box.Left, Box.Right)), Cell(std::min(Box.Top, Box.Bottom)),
            Cell(std::max(Box.Top, Box.Bottom))};
  }
  // Column in the upper half, row in the lower. Cell numbers come from int coordinates shifted
  // right, so they fit in 32 bits and different cells get different keys. The mask keeps a
  // negative row from spilling into the column half.
  static std::uint64_t Key(std::int64_t Col, std::int64_t Row) {
    return (static_cast<std::uint64_t>(Col) << 32) ^ (static_cast<std::uint64_t>(Row) & 0xFFFFFFFFu);
  }

  std::vector<TRect> boxes_;
  std::vector<std::uint32_t> versions_;
  std::vector<char> present_;
  std::unordered_map<std::uint64_t, std::vector<Entry>> cells_;
  std::vector<Entry> wide_;
};

// Passes may nest. The outermost one creates the index and inner ones only raise the depth, so an
// inner pass ending early leaves the index in place for the outer one.
TSeriesMarks::TOverlapPass::TOverlapPass(TSeriesMarks& Marks) : marks_(Marks), outer_(!Marks.overlap_) {
  if (outer_) marks_.overlap_ = std::make_unique<TOverlapIndex>();
  ++marks_.overlap_->depth;
}

TSeriesMarks::TOverlapPass::~TOverlapPass() {
  if (--marks_.overlap_->depth == 0) marks_.overlap_.reset();
}

// ---------------------------------------------------------------- marks

TSeriesMarks::TSeriesMarks(TChartSeries* Series)
    : TDezCustomShape(nullptr), series_(Series), items_(*this) {
  // There is no panel at this point; SetOwnerPanel supplies it later. Marks start out hidden.
  SetShadowDefaults(Shadow());
  SetColor(clInfoBk);
  SetVisible(false);
}

TSeriesMarks::~TSeriesMarks() = default;

std::unique_ptr<TDezGradient> TSeriesMarks::ChooseGradientClass() { return std::make_unique<TSeriesMarksGradient>(); }

// Used for the marks' own shadow and for that of each new item. The change handler is set aside
// during the calls, so applying defaults does not notify it.
void TSeriesMarks::SetShadowDefaults(TDezShadow& Shadow) {
  TNotifyEvent handler = std::exchange(Shadow.ChangeHandler(), TNotifyEvent{});
  Shadow.SetColor(clGray);
  Shadow.SetSize(1);
  Shadow.SetFactoryColor(clGray);
  Shadow.SetFactorySize(1);
  Shadow.ChangeHandler() = std::move(handler);
}

void TSeriesMarks::SetStyle(TSeriesMarksStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  if (series_) series_->RedrawChart();
}

// Created on first use. As long as none exists, marks are drawn without an arrow and
// ApplyArrowLength leaves positions alone.
TMarksCallout& TSeriesMarks::Callout() {
  if (!callout_) {
    callout_ = std::make_unique<TMarksCallout>(series_);
    callout_->SetOwnerPanel(ParentPanel());
  }
  return *callout_;
}

void TSeriesMarks::SetCallout(const TMarksCallout* Value) {
  if (!Value) {
    callout_.reset();
    return;
  }
  Callout().Assign(*Value);
}

TSeriesMarksSymbol& TSeriesMarks::Symbol() {
  if (!symbol_) symbol_ = std::make_unique<TSeriesMarksSymbol>(ParentPanel());
  return *symbol_;
}

void TSeriesMarks::SetSymbol(const TSeriesMarksSymbol* Value) {
  if (!Value) {
    symbol_.reset();
    return;
  }
  Symbol().Assign(*Value);
}

// Passes the panel on to the parts that exist now. Callout, symbol and items created later take it
// from ParentPanel at that moment, so either order of calls works.
void TSeriesMarks::SetOwnerPanel(TCustomDezPanel* Panel) {
  TDezCustomShape::SetOwnerPanel(Panel);
  if (callout_) callout_->SetOwnerPanel(Panel);
  if (symbol_) symbol_->SetOwnerPanel(Panel);
  for (int i = 0; i < items_.Count(); ++i)
    if (TMarksItem* item = items_.Get(i)) item->SetOwnerPanel(Panel);
}

void TSeriesMarks::Assign(const TPersistent& Source) {
  if (const auto* s = dynamic_cast<const TSeriesMarks*>(&Source)) {
    // Needed for more than speed: the clear below would destroy the very items that are to be
    // copied.
    if (s == this) return;
    angle_ = s->angle_;
    SetCallout(s->callout_.get());
    clip_ = s->clip_;
    drawEvery_ = s->drawEvery_;
    style_ = s->style_;
    multiLine_ = s->multiLine_;
    SetSymbol(s->symbol_.get());
    // Clears the vector directly, because TMarksItems::Clear would also request a repaint halfway
    // through the copy. Empty slots in the source are skipped below, so copied items keep their
    // point numbers.
    items_.items_.clear();
    for (int i = 0; i < s->items_.Count(); ++i)
      if (const TMarksItem* item = s->items_.Get(i)) items_.Item(i).Assign(*item);
  }
  TDezCustomShape::Assign(Source);
}

void TSeriesMarks::Clear() {
  positions_.Clear();
  if (overlap_) overlap_->built = false;
  // Items are kept while loading, so clearing the points then does not throw away their overrides.
  if (!items_.Loading()) items_.Clear();
}

void TSeriesMarks::PointDeleted(int Index) {
  positions_.Delete(Index);
  items_.Delete(Index);
  // The index is keyed by point number, and the numbers after Index have just changed, so the next
  // AntiOverlap has to rebuild it.
  if (overlap_) overlap_->built = false;
}

void TSeriesMarks::PointsDeleted(int Start, int Quantity) {
  positions_.DeleteRange(Start, Quantity);
  if (overlap_) overlap_->built = false;
}

// Falls back to the marks object itself, which acts as the common shape. Changing the result for a
// point without an item therefore changes all such points.
TDezCustomShape& TSeriesMarks::MarkItem(int Index) {
  if (TMarksItem* item = items_.Get(Index)) return *item;
  return *this;
}

const TDezCustomShape& TSeriesMarks::MarkItem(int Index) const {
  if (const TMarksItem* item = items_.Get(Index)) return *item;
  return *this;
}

// On false, Text is left untouched. An item created only for its colours has no text and also
// gives false.
bool TSeriesMarks::ItemText(int Index, std::string& Text) const {
  const TMarksItem* item = items_.Get(Index);
  if (!item || !item->TextIfAny()) return false;
  Text = item->TextIfAny()->Text();
  return true;
}

// ---------------------------------------------------------------- geometry

TCanvas3D* TSeriesMarks::ChartCanvas() const {
  TCustomDezPanel* panel = ParentPanel();
  return panel ? &panel->Canvas() : nullptr;
}

// True when the view is 3D but the canvas can write text only flat; boxes then have to be moved to
// the projected place.
bool TSeriesMarks::ConvertsTo2D() const {
  TCustomDezPanel* panel = ParentPanel();
  return panel && panel->View3D() && !panel->Canvas().DrawsText3D();
}

// Reconciles the computed position with the stored one. Normally the stored slot is overwritten,
// but a Custom slot wins and its geometry replaces the computed one. It has to run before
// projection, since Clicked and MarkBounds project stored positions themselves.
void TSeriesMarks::ApplyPosition(int Index, TSeriesMarkPosition& Computed) {
  TSeriesMarkPosition& stored = positions_.Ensure(Index);
  if (!stored.Custom) {
    stored.Assign(Computed);
  } else {
    const TPoint from = Computed.ArrowFrom;
    Computed.Assign(stored);
    if (Computed.ArrowFixed) Computed.ArrowFrom = from;
  }
  // Enters the settled box at once, so marks drawn later in this pass test against where this one
  // really went.
  if (overlap_ && overlap_->built) overlap_->Put(Index, MarkBounds(Index, stored));
}

// Projects ArrowTo and keeps the box at the same pixel offset from it, so its size does not
// change. With ArrowTo (100, 50) projected to (120, 60), a LeftTop of (80, 30) becomes (100, 40).
TPoint TSeriesMarks::ConvertTo2D(const TSeriesMarkPosition& Position, const TPoint& LeftTop) const {
  if (!ConvertsTo2D()) return LeftTop;
  const TPoint to = ChartCanvas()->ProjectTPoint(Position.ArrowTo, zPosition_);
  return TPoint{Shifted(to.X, static_cast<std::int64_t>(LeftTop.X) - Position.ArrowTo.X),
                Shifted(to.Y, static_cast<std::int64_t>(LeftTop.Y) - Position.ArrowTo.Y)};
}

// The area a mark takes on screen: the box, the pen width on the right and bottom, and the shadow
// on whichever side its sign points to. A right edge at 50 with a pen of 1 and a shadow of 3
// becomes 54. The projection offset is then added to all four edges.
TRect TSeriesMarks::MarkBounds(int Index, const TSeriesMarkPosition& Position) const {
  const TDezCustomShape& shape = MarkItem(Index);
  TRect r = Position.Bounds();
  if (shape.Pen().Visible()) {
    r.Right = Shifted(r.Right, shape.Pen().Width());
    r.Bottom = Shifted(r.Bottom, shape.Pen().Width());
  }
  const int h = shape.Shadow().HorizSize(), v = shape.Shadow().VertSize();
  if (h > 0) r.Right = Shifted(r.Right, h);
  if (h < 0) r.Left = Shifted(r.Left, h);
  if (v > 0) r.Bottom = Shifted(r.Bottom, v);
  if (v < 0) r.Top = Shifted(r.Top, v);
  const TPoint moved = ConvertTo2D(Position, Position.LeftTop);
  const std::int64_t dx = static_cast<std::int64_t>(moved.X) - Position.LeftTop.X;
  const std::int64_t dy = static_cast<std::int64_t>(moved.Y) - Position.LeftTop.Y;
  return TRect{Shifted(r.Left, dx), Shifted(r.Top, dy), Shifted(r.Right, dx), Shifted(r.Bottom, dy)};
}

// Positive means up, as the caller subtracts the result. Box 10 to 30 against Other 20 to 40 gives
// 10 and lands on 0 to 20; Box 25 to 45 gives -15 and lands on 40 to 60.
std::int64_t TSeriesMarks::OverlapShift(const TRect& Box, const TRect& Other) {
  // Above the other box: up until its bottom meets the other's top; else
  // down until its top meets the other's bottom.
  return Box.Top < Other.Top ? static_cast<std::int64_t>(Box.Bottom) - Other.Top
                             : static_cast<std::int64_t>(Box.Top) - Other.Bottom;
}

// Moves Position vertically by the sum of the shifts from every earlier box it overlaps, each
// measured from the starting place. ArrowFrom stays, so the arrow stretches to follow the box.
// Nothing is stored here; that happens when DrawItem calls ApplyPosition.
void TSeriesMarks::AntiOverlap(int First, int Current, TSeriesMarkPosition& Position) {
  const TRect box = MarkBounds(Current, Position);
  std::int64_t shift = 0;
  const int first = std::max(First, 0);
  // Stops before Current, which keeps out the mark's own stored box and those of later points,
  // possibly left from an earlier drawing.
  const int last = std::min(Current, positions_.Count());
  if (overlap_) {
    if (!overlap_->built) {
      // The fresh index starts at depth 0. Without carrying the count over, the closing pass would
      // take it to -1 and never free the index.
      const int depth = overlap_->depth;
      *overlap_ = TOverlapIndex{};
      overlap_->depth = depth;
      for (int i = 0; i < positions_.Count(); ++i)
        if (const TSeriesMarkPosition* p = positions_.Get(i)) overlap_->Put(i, MarkBounds(i, *p));
      overlap_->built = true;
    }
    overlap_->ForOverlaps(first, last, box, [&](const TRect& other) { shift += OverlapShift(box, other); });
  } else {
    for (int i = first; i < last; ++i) {
      const TSeriesMarkPosition* p = positions_.Get(i);
      if (!p) continue;
      const TRect other = MarkBounds(i, *p);
      if (Intersects(box, other)) shift += OverlapShift(box, other);
    }
  }
  if (shift == 0) return;
  Position.LeftTop.Y = Shifted(Position.LeftTop.Y, -shift);
  Position.ArrowTo.Y = Shifted(Position.ArrowTo.Y, -shift);
}

void TSeriesMarks::ApplyArrowLength(TSeriesMarkPosition& Position) const {
  if (callout_) callout_->ApplyLength(Position);
}

// ---------------------------------------------------------------- drawing

std::vector<std::string> TSeriesMarks::TextLines(const std::string& Text) {
  // Yields at least one line, even for an empty text, and a trailing break adds an empty last
  // line. After each break the whole remaining text is cut to 255 code points before the search
  // goes on.
  std::vector<std::string> lines;
  std::string rest = Text;
  for (;;) {
    const std::size_t p = rest.find(LabelLineBreak);
    if (p == std::string::npos) break;
    lines.push_back(rest.substr(0, p));
    rest = FirstCharacters(std::string_view(rest).substr(p + 1), 255);
  }
  lines.push_back(std::move(rest));
  return lines;
}

void TSeriesMarks::DrawItem(int Index, TColor Colour, TSeriesMarkPosition& Position, const std::string& Text) {
  TCanvas3D* canvas = ChartCanvas();
  if (!canvas) return;
  // Must come first: it may replace Position with a custom one, and the callout and box below both
  // use the result.
  ApplyPosition(Index, Position);
  TDezCustomShape& shape = MarkItem(Index);
  if (callout_ && (callout_->Visible() || callout_->Arrow().Visible()))
    callout_->Draw(Colour, Position.ArrowFrom, Position.ArrowTo, zPosition_);

  if (shape.Transparent()) {
    canvas->Brush().SetStyle(bsClear);
    canvas->SetBackgroundMode(cbmTransparent);
  } else {
    canvas->ApplyBrush(shape.Brush(), shape.Color());
  }
  canvas->ApplyPen(shape.Pen());
  // Done after the callout, which projects its own points. It alters the caller's Position but not
  // the stored one, which stays unprojected.
  Position.LeftTop = ConvertTo2D(Position, Position.LeftTop);

  TRect r = Position.Bounds();
  const int angle = angle_ % 360;
  shape.PaintRotated(r, angle, Shifted(zPosition_, 1));

  bool symbolDrawn = false;
  if (symbol_ && symbol_->ShouldDraw()) {
    // Depends on the font the caller has put on the canvas; DrawAllMarks applies it before
    // calling.
    const int h = canvas->FontHeight();
    {
      // Per-point settings of one drawing ask for no repaint.
      std::optional<TRepaintSwitch> hold;
      if (TCustomDezPanel* panel = ParentPanel()) hold.emplace(*panel, false);
      symbol_->SetColor(series_ ? series_->PointColor(Index) : clBlack);
      symbol_->SetTransparent(false);
    }
    // A square inset in the box's upper left corner: with LeftTop (100, 50) and font height 16 it
    // runs from (104, 53) to (115, 64).
    symbol_->ShapeRect = TRect{Shifted(Position.LeftTop.X, 4), Shifted(Position.LeftTop.Y, 3),
                               Shifted(Position.LeftTop.X, static_cast<std::int64_t>(h) - 1),
                               Shifted(Position.LeftTop.Y, static_cast<std::int64_t>(h) - 2)};
    symbol_->PaintRotated(symbol_->ShapeRect, angle, Shifted(zPosition_, 1));
    symbolDrawn = true;
  }

  // Painting the box or symbol may have left a fill behind, so the brush and background are
  // cleared again before the text is written.
  canvas->Brush().SetStyle(bsClear);
  canvas->SetBackgroundMode(cbmTransparent);
  canvas->SetTextAlign(ta_Center | ta_Top);
  r.Left = Shifted(r.Left, 2);
  // The text is centred in r, so moving its left edge past the symbol shifts the text right by
  // half that amount.
  if (symbolDrawn) r.Left = Shifted(r.Left, static_cast<std::int64_t>(symbol_->ShapeWidth()) + 4);
  DrawText(r, Text);
}

// Expects the font and centred alignment to be set already, as DrawItem does. HTML text goes out
// in one call; plain text is placed line by line around the centre of R.
void TSeriesMarks::DrawText(const TRect& R, const std::string& Text) {
  TCanvas3D* canvas = ChartCanvas();
  if (!canvas) return;
  const int cx = ClampToInt((static_cast<std::int64_t>(R.Left) + R.Right) / 2);
  const int cy = ClampToInt((static_cast<std::int64_t>(R.Top) + R.Bottom) / 2);
  if (TextFormat() == ttfHtml) {
    canvas->FormattedTextOut(cx, R.Top, Text, true);
    return;
  }
  const std::int64_t fontHeight = canvas->FontHeight();
  const bool in3D = canvas->DrawsText3D();
  const std::vector<std::string> lines = TextLines(Text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::int64_t advance = static_cast<std::int64_t>(n) * fontHeight;
    int x, y;
    if (angle_ == 0) {
      x = cx;
      y = Shifted(R.Top, advance + (Pen().Visible() ? Pen().Width() : 0));
    } else {
      const double a = angle_ * 3.14159265358979323846 / 180;
      // Distance of this line from the box's centre before turning. In a box 40 high with font
      // height 16, the lines get -20 and -4; at 90 degrees sine turns these into steps to the
      // right, at 180 degrees cosine puts the first line at the bottom.
      const double d = static_cast<double>(advance + cy - R.Bottom);
      x = Shifted(cx, Round64(std::sin(a) * d) + (angle_ == 90 ? 1 : 0));
      y = Shifted(cy, Round64(std::cos(a) * d));
    }
    const std::string& line = lines[n];
    if (in3D) {
      if (angle_ == 0)
        canvas->TextOut3D(x, y, zPosition_, line);
      else
        canvas->RotatedTextOut3D(x, y, zPosition_, line, angle_);
    } else if (angle_ == 0) {
      canvas->TextOut(x, y, line);
    } else {
      canvas->RotatedTextOut(x, y, line, angle_);
    }
  }
}

// Widest line in the font currently on the canvas, so the caller has to apply one first. Box
// padding, pen and symbol are not included.
int TSeriesMarks::MarkTextWidth(int Index) {
  TCanvas3D* canvas = ChartCanvas();
  if (!canvas || !series_) return 0;
  int widest = 0;
  for (const std::string& line : TextLines(series_->GetMarkText(Index)))
    widest = std::max(widest, canvas->TextWidth(line));
  return widest;
}

int TSeriesMarks::Clicked(int X, int Y) const {
  const int every = EffectiveDrawEvery();
  // Backwards, because later marks are painted over earlier ones and the topmost should answer.
  // Right and bottom edges are outside the hit area.
  for (int i = positions_.Count() - 1; i >= 0; --i) {
    // These marks are skipped by DrawAllMarks as well and are not on screen, even if a position is
    // still stored.
    if (i % every != 0) continue;
    const TSeriesMarkPosition* p = positions_.Get(i);
    if (!p) continue;
    TSeriesMarkPosition screen = *p;
    screen.LeftTop = ConvertTo2D(*p, p->LeftTop);
    const TRect r = screen.Bounds();
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
  }
  return -1;
}

// ---------------------------------------------------------------- the series' marks

void TChartSeries::DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) {
  if (Position) marks_->DrawItem(ValueIndex, PointColor(ValueIndex), *Position, Text);
}

void TChartSeries::DrawAllMarks() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D& canvas = chart->Canvas();
  TSeriesMarks& marks = *marks_;
  const int every = marks.EffectiveDrawEvery();
  const TView3DOptions& view = chart->View3DOptions();
  // Flat text in a 3D view does not grow with the zoom by itself, so the font size is scaled by
  // hand.
  const bool zoomFont = chart->View3D() && !canvas.DrawsText3D() && view.ZoomText() && view.Zoom() != 100;
  // Held for the whole loop, so all AntiOverlap calls made while the marks are drawn share one
  // index.
  TSeriesMarks::TOverlapPass pass(marks);
  // Reused for each point. DrawItem changes it, so all five geometry fields are set again before
  // every call.
  TSeriesMarkPosition position;
  for (int i = std::max(FirstVisibleIndex(), 0); i <= LastVisibleIndex() && i < Count(); ++i) {
    if (i % every != 0 || IsNullPoint(i)) continue;
    const std::string text = GetMarkText(i);
    if (text.empty()) continue;
    TDezCustomShape& shape = marks.MarkItem(i);
    if (!shape.Visible()) continue;

    canvas.ApplyFont(shape.Font());
    // Size 10 at zoom 150 becomes 15. Only the canvas font is altered, and the minimum of 1 keeps
    // tiny zooms from giving size 0.
    if (zoomFont) canvas.Font().SetSize(std::max(1, Round(shape.Font().Size() * view.Zoom() / 100.0)));

    const int fontHeight = canvas.FontHeight();
    std::int64_t w = 0;
    std::int64_t h = 0;
    if (marks.TextFormat() == ttfHtml) {
      TSize size;
      MeasureHtmlText(canvas, text, size);
      w = size.cx;
      h = size.cy;
    } else {
      const std::vector<std::string> lines = TSeriesMarks::TextLines(text);
      for (const std::string& line : lines) w = std::max<std::int64_t>(w, canvas.TextWidth(line));
      h = static_cast<std::int64_t>(lines.size()) * fontHeight;
    }
    // The width of one W is the side padding, about half of it on either side of the centred text.
    w += canvas.TextWidth("W");
    const TSeriesMarksSymbol* symbol = marks.SymbolIfAny();
    if (symbol && symbol->ShouldDraw()) w += fontHeight - 4;
    canvas.ApplyPen(shape.Pen());
    if (shape.Pen().Visible()) {
      w += 2 * static_cast<std::int64_t>(shape.Pen().Width());
      h += 2 * static_cast<std::int64_t>(shape.Pen().Width());
    } else {
      w += 1;
      h += 1;
    }

    position.Width = ClampToInt(w);
    position.Height = ClampToInt(h);
    position.ArrowTo = TPoint{XScreenPos(i), YScreenPos(i)};
    position.ArrowFrom = position.ArrowTo;
    // Centres the box over the point and rests it there. Text 40 wide plus 9 for the W and a pen
    // of 1 gives 51; two lines of 16 give 34. For a point at (200, 100), LeftTop is (175, 67) and
    // the bottom edge is 101, so the last row is the point's own.
    position.LeftTop = TPoint{Shifted(position.ArrowTo.X, -(w / 2)), Shifted(position.ArrowTo.Y, 1 - h)};
    if (TSeriesMarksSymbol* s = marks.SymbolIfAny()) {
      const int left = Shifted(position.LeftTop.X, 2);
      const int top = Shifted(position.ArrowTo.Y, 3 - h);
      s->ShapeRect = TRect{left, top, Shifted(left, fontHeight), Shifted(top, fontHeight)};
    }
    DrawPointMark(i, text, &position);
  }
}

// The marks' font is applied once up front because MarkTextWidth measures with whatever the canvas
// holds. Goes through every point, not just the visible range, and leaves out hidden marks.
int TChartSeries::MaxMarkWidth() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return 0;
  chart->Canvas().ApplyFont(marks_->Font());
  int widest = 0;
  for (int i = 0; i < Count(); ++i)
    if (marks_->MarkItem(i).Visible()) widest = std::max(widest, marks_->MarkTextWidth(i));
  return widest;
}

void TChartSeries::SetMarks(const TSeriesMarks& Value) { marks_->Assign(Value); }

}  // namespace plotvane
