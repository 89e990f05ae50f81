#pragma once
// The chart's titles: TChartTitle, a multi-line framed text at the top
// (Title, SubTitle), and TChartFootTitle, the same at the bottom (Foot,
// SubFoot). Unless placed by the user, a title lays itself out over the
// width of the chart rectangle, draws its frame and lines, and takes its
// height from the chart rectangle.

#include <memory>

#include "engine/panel/shape_position.h"
#include "platform/base/string_list.h"
#include "platform/controls/controls.h"

namespace plotvane {

class TChartTitle : public TDezCustomShapePosition {
 public:
  // Gap between a title and the chart rectangle, before frame and shadow.
  static constexpr int TitleGap = 5;

  explicit TChartTitle(TCustomDezPanel* Panel);
  ~TChartTitle() override;

  // True: the frame is as wide as the longest line.
  bool AdjustFrame() const { return adjustFrame_; }
  void SetAdjustFrame(bool Value) { ChangeBool(adjustFrame_, Value); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  // One string per line; a change repaints the panel.
  TStringList& Text() const { return *text_; }
  void SetText(const TStringList& Value);
  // True for a title at the top, False for a foot.
  bool AtTop() const { return atTop_; }
  // The frame pen (the shape's pen).
  TChartPen& Frame() const { return Pen(); }
  void SetFrame(const TChartPen& Value) { SetPen(Value); }

  // Lays out and draws the title; nothing when hidden or without lines.
  void DrawTitle();
  // Visible and (X, Y) inside ShapeRect, edges included.
  bool ContainsPoint(int X, int Y) const;

  // AdjustFrame, Alignment and Text, then the position and the shape.
  void Assign(const TPersistent& Source) override;

 protected:
  TChartTitle(TCustomDezPanel* Panel, bool AtTop);

 private:
  bool adjustFrame_ = true;
  TAlignment alignment_ = taCenter;
  std::unique_ptr<TStringList> text_;
  bool atTop_;
};

// A title at the bottom: red italic by default.
class TChartFootTitle : public TChartTitle {
 public:
  explicit TChartFootTitle(TCustomDezPanel* Panel);
};

}  // namespace plotvane
