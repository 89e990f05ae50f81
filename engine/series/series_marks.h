#pragma once
// Series marks: the small framed labels a series draws beside its points
// (value, percent, label ...), with an optional connector (line, arrow or a
// small marker at the point) and an optional colour box inside the label.
//
// Every series owns one TSeriesMarks: the look shared by all its marks, the
// text style, the per-point look overrides (Items) and the remembered mark
// boxes (Positions), both indexed by point with empty slots allowed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/panel/custom_shape.h"
#include "engine/series/series_data.h"
#include "engine/series/series_pointer.h"
#include "platform/base/string_list.h"

namespace plotvane {

class TStream;

// One remembered mark box: where its connector starts and ends and where
// the box lies. Custom positions are set by the user and replace the
// computed ones on every drawing.
class TSeriesMarkPosition {
 public:
  TPoint ArrowFrom{};
  // With a custom position applied, the computed ArrowFrom stays.
  bool ArrowFixed = false;
  TPoint ArrowTo{};
  bool Custom = false;
  int Height = 0;
  TPoint LeftTop{};
  int Width = 0;

  // ArrowFrom, ArrowTo, LeftTop, Height and Width (not ArrowFixed, Custom).
  void Assign(const TSeriesMarkPosition& Source);
  // From LeftTop, Width wide and Height high (saturating).
  TRect Bounds() const;
};

// Mark positions by point; owns its entries.
class TSeriesMarksPositions {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // None past the end or for an empty slot.
  TSeriesMarkPosition* Get(int Index) const;
  // The entry of Index, made (not custom) with the slots before it.
  TSeriesMarkPosition& Ensure(int Index);
  // Appends an entry (a position read back from a stored chart).
  void Append(std::unique_ptr<TSeriesMarkPosition> Position) { items_.push_back(std::move(Position)); }
  // Frees the entries of the slots (nothing for slots past the end).
  void Delete(int Index);
  void DeleteRange(int Start, int Quantity);
  void Clear() { items_.clear(); }
  bool HasCustomPositions() const;

 private:
  std::vector<std::unique_ptr<TSeriesMarkPosition>> items_;
};

// The look of one point's mark, and optionally its own text.
class TMarksItem : public TDezCustomShape {
 public:
  explicit TMarksItem(TCustomDezPanel* Panel);
  ~TMarksItem() override;

  // Created on first access; a change repaints the panel.
  TStringList& Text();
  const TStringList* TextIfAny() const { return text_.get(); }
  // None frees the text; otherwise copies the lines.
  void SetText(const TStringList* Value);
  void SetOwnerPanel(TCustomDezPanel* Panel) override;
  // The shape's settings and the text.
  void Assign(const TPersistent& Source) override;

 private:
  std::unique_ptr<TStringList> text_;
};

class TSeriesMarks;

// Per-point looks; owns its items.
class TMarksItems {
 public:
  explicit TMarksItems(TSeriesMarks& Marks) : marks_(Marks) {}
  int Count() const { return static_cast<int>(items_.size()); }
  // The item of Index, made with the slots before it. A negative index
  // raises ChartException (the list has no such slot).
  TMarksItem& Item(int Index);
  // None past the end or for an empty slot; never makes an item.
  TMarksItem* Get(int Index) const;
  void Delete(int Index);
  // Frees every item and repaints.
  void Clear();
  // Items are being read back from a stored chart.
  bool Loading() const { return loading_; }
  void SetLoading(bool Value) { loading_ = Value; }

 private:
  friend class TSeriesMarks;
  TSeriesMarks& marks_;
  std::vector<std::unique_ptr<TMarksItem>> items_;
  bool loading_ = false;
};

enum TArrowHeadStyle : int { ahNone, ahLine, ahSolid };

// The connector from a point to a box: a line or arrow in the Arrow pen,
// or (without arrow head) the pointer shape at the point.
class TCallout : public TSeriesPointer {
 public:
  explicit TCallout(TChartSeries* Series);
  ~TCallout() override;

  TChartPen& Arrow() const { return *arrow_; }
  void SetArrow(const TChartPen& Value) { arrow_->Assign(Value); }
  TArrowHeadStyle ArrowHead() const { return arrowHead_; }
  void SetArrowHead(TArrowHeadStyle Value);
  int ArrowHeadSize() const { return arrowHeadSize_; }
  void SetArrowHeadSize(int Value) { ChangeInt(arrowHeadSize_, Value); }
  int Distance() const { return distance_; }
  void SetDistance(int Value) { ChangeInt(distance_, Value); }

  // The connector of a point of colour Colour from From to To at depth Z.
  void Draw(TColor Colour, const TPoint& From, const TPoint& To, int Z);
  // Distance, Arrow, ArrowHead, ArrowHeadSize, then the pointer's settings.
  void Assign(const TPersistent& Source) override;

 private:
  std::unique_ptr<TChartPen> arrow_;
  TArrowHeadStyle arrowHead_ = ahNone;
  int arrowHeadSize_ = 8;
  int distance_ = 0;
};

// The marks' connector: hidden by default, a white arrow pen, a length.
class TMarksCallout : public TCallout {
 public:
  static constexpr int DefaultLength = 8;

  explicit TMarksCallout(TChartSeries* Series);

  int Length() const { return length_; }
  void SetLength(int Value);
  bool IsLengthStored() const { return length_ != DefaultLength; }
  // The box and the arrow end move up by Length + Distance, the arrow start
  // by Distance.
  void ApplyLength(TSeriesMarkPosition& Position) const;
  // Length, then the callout's settings.
  void Assign(const TPersistent& Source) override;

 private:
  int length_ = DefaultLength;
};

// A small box in the point's colour drawn inside the mark.
class TSeriesMarksSymbol : public TDezCustomShape {
 public:
  explicit TSeriesMarksSymbol(TCustomDezPanel* Panel);
  bool ShouldDraw() const { return Visible() && !Transparent(); }
};

// The marks' gradient: right to left from silver to white.
class TSeriesMarksGradient : public TDezGradient {
 public:
  explicit TSeriesMarksGradient(TNotifyEvent ChangeHandler = {});
};

class TSeriesMarks : public TDezCustomShape {
 public:
  explicit TSeriesMarks(TChartSeries* Series);
  ~TSeriesMarks() override;

  TChartSeries* Series() const { return series_; }

  // ---- properties ----
  TSeriesMarksStyle Style() const { return style_; }
  void SetStyle(TSeriesMarksStyle Value);
  // Only points whose index is a multiple of it get a mark. Stored as
  // given; a value of 0 or below selects every point, like 1.
  int DrawEvery() const { return drawEvery_; }
  void SetDrawEvery(int Value) { ChangeSeriesValue(drawEvery_, Value); }
  int Angle() const { return angle_; }
  void SetAngle(int Value) { ChangeSeriesValue(angle_, Value); }
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool Value) { ChangeSeriesValue(multiLine_, Value); }
  bool Clip() const { return clip_; }
  void SetClip(bool Value) { ChangeSeriesValue(clip_, Value); }
  TColor BackColor() const { return Color(); }
  void SetBackColor(TColor Value) { SetColor(Value); }
  // The callout's arrow pen and length (the callout is made on first use).
  TChartPen& Arrow() { return Callout().Arrow(); }
  void SetArrow(const TChartPen& Value) { Callout().SetArrow(Value); }
  int ArrowLength() { return Callout().Length(); }
  void SetArrowLength(int Value) { Callout().SetLength(Value); }
  // Made on first use.
  TMarksCallout& Callout();
  TMarksCallout* CalloutIfAny() const { return callout_.get(); }
  // None frees the callout; otherwise copies into the owned one.
  void SetCallout(const TMarksCallout* Value);
  TSeriesMarksSymbol& Symbol();
  TSeriesMarksSymbol* SymbolIfAny() const { return symbol_.get(); }
  void SetSymbol(const TSeriesMarksSymbol* Value);
  TChartPen& Frame() const { return Pen(); }

  TSeriesMarksPositions& Positions() { return positions_; }
  const TSeriesMarksPositions& Positions() const { return positions_; }
  TMarksItems& Items() { return items_; }
  const TMarksItems& Items() const { return items_; }
  // The depth the marks are drawn at (the series' middle depth).
  int ZPosition() const { return zPosition_; }
  void SetZPosition(int Value) { zPosition_ = Value; }

  // Also gives the panel to the callout, the symbol and the items.
  void SetOwnerPanel(TCustomDezPanel* Panel) override;
  // Angle, Callout, Clip, DrawEvery, Style, MultiLine, Symbol, the items,
  // then the shape's settings.
  void Assign(const TPersistent& Source) override;
  // The stored "Items" property (written when there are items). Reading
  // replaces the items; data cut short or out of range raises EReadError
  // and leaves the items as they were.
  bool IsItemsStored() const { return items_.Count() > 0; }
  void WriteItems(TStream& Stream) const;
  void ReadItems(TStream& Stream);
  // Frees the positions, and the items unless they are being read back.
  void Clear();
  // The point forgets its position and its own look.
  void PointDeleted(int Index);
  void PointsDeleted(int Start, int Quantity);

  // DrawEvery as the mark selection and the hit test use it (at least 1).
  int EffectiveDrawEvery() const { return drawEvery_ > 0 ? drawEvery_ : 1; }
  // The point's own look when it has one, else the marks'.
  TDezCustomShape& MarkItem(int Index);
  const TDezCustomShape& MarkItem(int Index) const;
  // The point's own text (its lines joined by CR LF), when it has one.
  bool ItemText(int Index, std::string& Text) const;

  // ---- geometry ----
  // Stores a computed position, or replaces it with a custom one.
  void ApplyPosition(int Index, TSeriesMarkPosition& Computed);
  // The screen place of the box's top-left corner.
  TPoint ConvertTo2D(const TSeriesMarkPosition& Position, const TPoint& LeftTop) const;
  // The box with frame and shadow, on the screen.
  TRect MarkBounds(int Index, const TSeriesMarkPosition& Position) const;
  // Moves Position up or down by the overlaps of its box with the stored
  // boxes of points First .. Current - 1, each measured against the box
  // Position had on entry.
  void AntiOverlap(int First, int Current, TSeriesMarkPosition& Position);
  // The callout's length and distance applied, when there is a callout.
  void ApplyArrowLength(TSeriesMarkPosition& Position) const;

  // ---- drawing ----
  void DrawItem(int Index, TColor Colour, TSeriesMarkPosition& Position, const std::string& Text);
  void DrawText(const TRect& R, const std::string& Text);
  // The widest line of the point's mark text in the canvas font.
  int MarkTextWidth(int Index);
  // The point whose mark box holds (X, Y), last first; -1 when none.
  int Clicked(int X, int Y) const;

  // The lines of a mark text: cut at LabelLineBreak, and after each break
  // only the next 255 characters of the rest kept.
  static std::vector<std::string> TextLines(const std::string& Text);

  // While a pass is open, AntiOverlap looks stored boxes up in an index
  // kept for the pass instead of walking every earlier point (the series'
  // mark drawing opens one). The index follows ApplyPosition, Clear and
  // point deletion; an entry edited directly through Positions() while a
  // pass is open is not seen until the next pass.
  class TOverlapPass {
   public:
    explicit TOverlapPass(TSeriesMarks& Marks);
    ~TOverlapPass();
    TOverlapPass(const TOverlapPass&) = delete;
    TOverlapPass& operator=(const TOverlapPass&) = delete;

   private:
    TSeriesMarks& marks_;
    bool outer_;
  };

 protected:
  std::unique_ptr<TDezGradient> ChooseGradientClass() override;
  void SetShadowDefaults(TDezShadow& Shadow) override;

 private:
  class TOverlapIndex;
  friend class TMarksItems;

  template <class T>
  void ChangeSeriesValue(T& Variable, const T& Value) {
    if (series_)
      series_->ChangeValue(Variable, Value);
    else
      Variable = Value;
  }
  TCanvas3D* ChartCanvas() const;
  bool ConvertsTo2D() const;
  // The shift of one stored box against the unshifted box.
  static std::int64_t OverlapShift(const TRect& Box, const TRect& Other);

  TChartSeries* series_;
  TSeriesMarksStyle style_ = smsLabel;
  int drawEvery_ = 1;
  int angle_ = 0;
  bool multiLine_ = false;
  bool clip_ = false;
  std::unique_ptr<TMarksCallout> callout_;
  std::unique_ptr<TSeriesMarksSymbol> symbol_;
  TSeriesMarksPositions positions_;
  TMarksItems items_;
  int zPosition_ = 0;
  std::unique_ptr<TOverlapIndex> overlap_;
};

}  // namespace plotvane
