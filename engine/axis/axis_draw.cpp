// Drawing an axis and taking its room: title and label bands, the line,
// ticks, grid, minor ticks and minor grid, and the custom items.
//
// Positions are summed in 64 bits and saturated, so lengths and positions
// at the ends of the int range never overflow; minor marks are bounded by
// the pixels between two ticks, however large MinorTickCount is.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas/geometry.h"
#include "engine/axis/axis.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"

namespace plotvane {
namespace {

// Works in two phases that share the fields titlePos_, labelsPos_ and axisLinePos_. ReserveRoom
// cuts bands off the chart rectangle from the outside in, or stacks them outward from the axis
// line, and stores where title and labels go. DrawAxis then draws the title, lets the label or
// custom item step gather tickPositions_, and finally draws line, ticks, grid and minor marks from
// that list, so labels must come before ticks. DrawAtPositions and DrawAtPositionsWithRange feed
// caller positions, and for the latter a temporary range, into the same drawing path.
int Sum(std::int64_t A, std::int64_t B) { return ClampToInt(A + B); }

}  // namespace

// ---- sizes and positions across the axis ----

int TChartAxis::TickAxisSize() const {
  // Line and major ticks add up, but minor ticks only compete with that sum. Pen width 2 and tick
  // length 4 give 3 + 4 = 7; a minor length of 9 raises it to 9, not 16.
  std::int64_t size = axisPen_->Visible() ? static_cast<std::int64_t>(axisPen_->Width()) + 1 : 0;
  if (ticks_->Visible()) size += tickLength_;
  if (minorTicks_->Visible()) size = std::max<std::int64_t>(size, minorTickLength_);
  return ClampToInt(size);
}

// Gives the thickness of a text band across the axis. A nonzero FixedSize wins unmeasured. Text
// running along the axis needs just the font height; at other angles, slanted ones included, its
// full width is taken. A null Text means the labels, measured by their widest one.
int TChartAxis::TextBandSize(TDezFont& Font, int Angle, int FixedSize, const std::string* Text) {
  if (FixedSize != 0) return FixedSize;
  TCanvas3D& canvas = chart_->Canvas();
  canvas.ApplyFont(Font);
  const bool linesAlong = horizontal_ ? (Angle == 0 || Angle == 180) : (Angle == 90 || Angle == 270);
  if (linesAlong) return canvas.FontHeight();
  return Text ? canvas.TextWidth(*Text) : WidestLabel();
}

// Alternating labels take two rows, so a band of 12 becomes 24. A fixed labelsSize_ is doubled
// too, as it counts per row.
int TChartAxis::LabelsBandSize() {
  const int size = TextBandSize(LabelsFont(), labelsAngle_, labelsSize_, nullptr);
  return labelsAlternate_ ? ClampToInt(static_cast<std::int64_t>(size) * 2) : size;
}

// Outward is towards smaller coordinates for a left or top axis and larger ones otherwise. A is
// widened before the minus sign because the lowest int has no positive counterpart.
int TChartAxis::MoveOutward(int P, int A) const {
  return IsLeftOrTop() ? Sum(P, -static_cast<std::int64_t>(A)) : Sum(P, A);
}

// Moves only the edge the axis sits on: otherSide_ picks top over bottom, or right over left.
void TChartAxis::ShrinkRectForAxis(TRect& R, int A) const {
  if (horizontal_) {
    if (otherSide_) {
      R.Top = Sum(R.Top, A);
    } else {
      R.Bottom = Sum(R.Bottom, -static_cast<std::int64_t>(A));
    }
  } else if (otherSide_) {
    R.Right = Sum(R.Right, -static_cast<std::int64_t>(A));
  } else {
    R.Left = Sum(R.Left, A);
  }
}

int TChartAxis::AxisEdge(const TRect& R) const {
  if (horizontal_) return otherSide_ ? R.Top : R.Bottom;
  return otherSide_ ? R.Right : R.Left;
}

// Shrinking first makes the result the inner edge of the band just taken, which is where the next
// band starts. With Bottom at 300 and A at 20, both the new edge and the result are 280.
int TChartAxis::ShrinkAndEdge(TRect& R, int A) const {
  ShrinkRectForAxis(R, A);
  return AxisEdge(R);
}

// A positive position moves the axis into the rectangle from whichever side it is on. For a bottom
// axis at 300 with extent 200, 10 percent gives d = 20 and a result of 280; a top axis flips d and
// moves down instead. In pixel units the extent plays no part.
int TChartAxis::ApplyPositionPercent(int P, const TRect& R) const {
  if (positionPercent_ == 0) return P;
  const std::int64_t extent = horizontal_ ? static_cast<std::int64_t>(R.Bottom) - R.Top
                                          : static_cast<std::int64_t>(R.Right) - R.Left;
  std::int64_t d = ClampToInt(positionUnits_ == muPixels
                                  ? Round64(positionPercent_)
                                  : Round64(positionPercent_ * 0.01 * static_cast<double>(extent)));
  if (otherSide_) d = -d;
  return horizontal_ ? Sum(P, -d) : Sum(P, d);
}

// ---- taking room ----

void TChartAxis::ReserveRoom(TRect& R, bool ShrinkRect) {
  dateTimeNow_ = IsDateTimeAxis();
  // Without shrinking, R stays untouched and the positions stack outward from the line: labels
  // beyond the ticks, title beyond the labels.
  if (!ShrinkRect) {
    axisLinePos_ = ApplyPositionPercent(AxisEdge(R), R);
    labelsPos_ = MoveOutward(axisLinePos_, TickAxisSize());
    titlePos_ = MoveOutward(labelsPos_, LabelsBandSize());
    return;
  }
  // A depth axis takes no room for its title; it is only anchored to the side of the rectangle.
  if (isDepth_) {
    titlePos_ = otherSide_ ? R.Right : R.Left;
  } else if (title_->Visible() && !title_->Caption().empty()) {
    const std::string& caption = title_->Caption();
    // The title is cut off first, then labels, then wall and ticks. This order keeps the title
    // outermost.
    titlePos_ = ShrinkAndEdge(R, TextBandSize(title_->Font(), title_->Angle(), titleSize_, &caption));
  }
  if (Labels()) labelsPos_ = ShrinkAndEdge(R, LabelsBandSize());
  const std::int64_t wall = static_cast<std::int64_t>(hooks_->GetAxisWallSize(this)) + TickAxisSize();
  if (wall > 0) ShrinkRectForAxis(R, ClampToInt(wall));
  // The shift comes after all shrinking, so a percentage refers to the room that is left, not to
  // the rectangle as passed in.
  titlePos_ = ApplyPositionPercent(titlePos_, R);
  labelsPos_ = ApplyPositionPercent(labelsPos_, R);
}

// ---- drawing ----

void TChartAxis::DrawAxis(bool CalcPosition) {
  alternateFlag_ = horizontal_;
  dateTimeNow_ = IsDateTimeAxis();
  // DrawAtPositions passes false so that the line position it was given is not recomputed from the
  // chart rectangle.
  if (CalcPosition) {
    const TRect& r = chart_->ChartRect();
    axisLinePos_ = ApplyPositionPercent(AxisEdge(r), r);
  }
  DrawAxisTitle();
  tickPositions_.clear();
  // A single custom item replaces the automatic labels altogether, even if its value lies outside
  // the range and nothing is drawn for it.
  if (items_->Count() > 0) {
    DrawCustomItems();
  } else {
    DrawLabels();
  }
  DrawTicksAndGrid();
}

// Draws the axis at positions chosen by the caller. These positions and the two pixel ends remain
// in the fields afterwards; just the grid visibility is put back.
void TChartAxis::DrawAtPositions(int LabelsPos, int TitlePos, int AxisLinePos, bool GridVisible, int StartPos,
                                 int EndPos) {
  labelsPos_ = LabelsPos;
  titlePos_ = TitlePos;
  axisLinePos_ = AxisLinePos;
  startPixel_ = StartPos;
  endPixel_ = EndPos;
  RecalcSizeAndCentre();
  // The grid shows or hides for this call only, without a repaint.
  const bool gridWasVisible = grid_->Visible();
  {
    TNotifyEvent handler = std::move(grid_->OnChange);
    // The handler is emptied explicitly, since a moved-from object may still hold something
    // callable. SetVisible then finds no listener to notify.
    grid_->OnChange = {};
    grid_->SetVisible(GridVisible);
    grid_->OnChange = std::move(handler);
  }
  // Held by a guard so that the grid state also returns if drawing leaves by an exception.
  TScopeExit restore([this, gridWasVisible] {
    TNotifyEvent handler = std::move(grid_->OnChange);
    grid_->OnChange = {};
    grid_->SetVisible(gridWasVisible);
    grid_->OnChange = std::move(handler);
  });
  DrawAxis(false);
}

// Draws with a temporary range by overwriting the axis fields and rerunning RecalcRange, then
// undoes both on exit.
void TChartAxis::DrawAtPositionsWithRange(int LabelsPos, int TitlePos, int AxisLinePos, bool GridVisible,
                                          double AMinimum, double AMaximum, double AIncrement, int StartPos,
                                          int EndPos) {
  const double oldMinimum = minimum_;
  const double oldMaximum = maximum_;
  const double oldIncrement = increment_;
  const bool oldAutomatic = automatic_;
  const double oldCurMinimum = curMinimum_;
  const double oldCurMaximum = curMaximum_;
  // The guard is set up before the first field changes. It captures by reference, which works
  // because the saved locals are declared earlier and so outlive it.
  TScopeExit restore([&] {
    minimum_ = oldMinimum;
    maximum_ = oldMaximum;
    increment_ = oldIncrement;
    automatic_ = oldAutomatic;
    curMinimum_ = oldCurMinimum;
    curMaximum_ = oldCurMaximum;
    RecalcRange();
  });
  automatic_ = false;
  minimum_ = AMinimum;
  maximum_ = AMaximum;
  increment_ = AIncrement;
  // The current ends are replaced as well, because logarithmic minor marks are filtered against
  // them rather than against minimum_ and maximum_.
  curMinimum_ = AMinimum;
  curMaximum_ = AMaximum;
  RecalcRange();
  DrawAtPositions(LabelsPos, TitlePos, AxisLinePos, GridVisible, StartPos, EndPos);
}

// titlePos_ is the coordinate across the axis and centerPixel_ the one along it, so they swap
// places between horizontal and vertical axes.
void TChartAxis::DrawAxisTitle() {
  if (!title_->Visible() || title_->Caption().empty()) return;
  if (isDepth_) {
    DrawTitleText(titlePos_, DepthLabelY());
  } else if (horizontal_) {
    DrawTitleText(centerPixel_, titlePos_);
  } else {
    DrawTitleText(titlePos_, centerPixel_);
  }
}

void TChartAxis::DrawTitleText(int X, int Y) {
  TCanvas3D& canvas = chart_->Canvas();
  canvas.ApplyFont(title_->Font());
  canvas.SetBackgroundMode(cbmTransparent);
  if (isDepth_) {
    canvas.SetTextAlign(DepthTextAlign());
    canvas.TextOut3D(X, Y, chart_->TotalDepth3D() / 2, title_->Caption());
    return;
  }
  // Exponent formatting belongs to the labels. It is switched off while the caption passes through
  // the shared label routine, and the guard brings it back.
  const bool exponent = labelsExponent_;
  labelsExponent_ = false;
  TScopeExit restore([this, exponent] { labelsExponent_ = exponent; });
  DrawLabelText(X, Y, title_->Angle(), title_->Caption(), nullptr);
}

void TChartAxis::DrawCustomItems() {
  for (int i = 0; i < items_->Count(); ++i) {
    TAxisItem& item = items_->ItemAt(i);
    const double v = item.Value();
    // The published ends, not the range widened for margins.
    if (!(minimum_ <= v && v <= maximum_)) continue;
    const int pos = ValueToPixel(v);
    // With tickOnLabelsOnly_ off, an item gets its tick even when its label is hidden.
    if (!tickOnLabelsOnly_) AddTick(pos);
    if (item.Visible()) PlaceLabel(pos, item.Text().empty() ? FormatLabelValue(v) : item.Text(), &item);
  }
}

int TChartAxis::WallSize(TStandardAxis Which) const {
  return hooks_->GetAxisWallSize(hooks_->StandardAxis(Which));
}

void TChartAxis::DrawTicksAndGrid() {
  TCanvas3D& canvas = chart_->Canvas();
  canvas.Brush().SetStyle(bsClear);
  canvas.SetBackgroundMode(cbmTransparent);
  if (axisPen_->Visible()) {
    canvas.ApplyPen(*axisPen_);
    DrawAxisLine();
  }
  DrawTickSet(*ticks_, 1, tickLength_);
  DrawGridLines();
  // Inner ticks reuse DrawTick with both direction and length negated. On a bottom axis at 300
  // without a wall, an outer tick of 4 runs from 301 to 305 and an inner one from 299 to 295.
  DrawTickSet(*ticksInner_, -1, ClampToInt(-static_cast<std::int64_t>(tickInnerLength_)));
  DrawMinorSet(*minorTicks_, false);
  DrawMinorSet(*minorGrid_, true);
  canvas.SetBackgroundMode(cbmOpaque);
}

void TChartAxis::DrawAxisLine() {
  TCanvas3D& canvas = chart_->Canvas();
  const TRect& r = chart_->ChartRect();
  const int wall = hooks_->GetAxisWallSize(this);
  if (isDepth_) {
    const int y = otherSide_ ? Sum(static_cast<std::int64_t>(r.Bottom) + WallSize(saBottom), -depthPixel_)
                             : Sum(r.Top, -static_cast<std::int64_t>(depthPixel_));
    canvas.MoveTo3D(axisLinePos_, y, startPixel_);
    canvas.LineTo3D(axisLinePos_, y, endPixel_);
  } else if (!horizontal_) {
    const int x = otherSide_ ? Sum(axisLinePos_, wall) : Sum(axisLinePos_, -static_cast<std::int64_t>(wall));
    canvas.VerticalLine3D(x, startPixel_, Sum(endPixel_, WallSize(saBottom)), depthPixel_);
  } else if (otherSide_) {
    canvas.HorizontalLine3D(startPixel_, endPixel_, axisLinePos_, depthPixel_);
  } else {
    // A bottom line is lengthened by the left and right wall sizes and lowered by its own wall, so
    // it spans the outside of the walls.
    canvas.HorizontalLine3D(Sum(startPixel_, -static_cast<std::int64_t>(WallSize(saLeft))),
                            Sum(endPixel_, WallSize(saRight)), Sum(axisLinePos_, wall), depthPixel_);
  }
}

void TChartAxis::DrawTickSet(TChartPen& Pen, int D, int Length) {
  if (!Pen.Visible()) return;
  chart_->Canvas().ApplyPen(Pen);
  for (const int p : tickPositions_) DrawTick(p, D, Length);
}

// P is the place along the axis, or the Z coordinate for a depth axis. D is a one-pixel step off
// the line, positive for outward, and Length must carry the same sign. Nothing here checks P
// against the axis ends; callers must.
void TChartAxis::DrawTick(int P, int D, int Length) {
  TCanvas3D& canvas = chart_->Canvas();
  const std::int64_t line = axisLinePos_;
  const std::int64_t wall = hooks_->GetAxisWallSize(this);
  if (isDepth_) {
    const int y = DepthLabelY();
    if (otherSide_) {
      canvas.HorizontalLine3D(Sum(line, D), Sum(line + D, Length), y, P);
    } else {
      canvas.HorizontalLine3D(Sum(line, -D), Sum(line - D, -static_cast<std::int64_t>(Length)), y, P);
    }
  } else if (horizontal_ && otherSide_) {
    canvas.VerticalLine3D(P, Sum(line, -D), Sum(line - D, -static_cast<std::int64_t>(Length)), depthPixel_);
  } else if (otherSide_) {
    const std::int64_t c = line + wall + D;
    canvas.HorizontalLine3D(ClampToInt(c), Sum(c, Length), P, depthPixel_);
  } else if (horizontal_) {
    const std::int64_t c = line + wall + D;
    if (chart_->View3D()) {
      canvas.VerticalLine3D(P, ClampToInt(c), Sum(c, Length), depthPixel_);
    } else {
      canvas.VerticalLine(P, ClampToInt(c), Sum(c, Length));
    }
  } else {
    const std::int64_t c = line - wall - D;
    if (chart_->View3D()) {
      canvas.HorizontalLine3D(ClampToInt(c), Sum(c, -static_cast<std::int64_t>(Length)), P, depthPixel_);
    } else {
      canvas.HorizontalLine(ClampToInt(c), Sum(c, -static_cast<std::int64_t>(Length)), P);
    }
  }
}

void TChartAxis::DrawGridLines() {
  if (!grid_->Visible()) return;
  TCanvas3D& canvas = chart_->Canvas();
  canvas.SetBackgroundMode(cbmTransparent);
  canvas.Brush().SetStyle(bsClear);
  canvas.ApplyPenColor(*grid_, grid_->Color() == clDefault ? TColor{0x808080} : grid_->Color());
  // Centered lines fall halfway between neighbouring ticks: ticks at 100 and 150 give one line at
  // 125. A single tick therefore yields none. The cast to double keeps the sum from overflowing.
  if (grid_->Centered()) {
    for (std::size_t i = 1; i < tickPositions_.size(); ++i) {
      DrawOneGridLine(Round((static_cast<double>(tickPositions_[i]) + tickPositions_[i - 1]) * 0.5));
    }
  } else {
    for (const int p : tickPositions_) DrawOneGridLine(p);
  }
}

void TChartAxis::DrawOneGridLine(int P) {
  // Both ends are excluded, so no grid line lands on the chart border. The test relies on
  // startPixel_ being the smaller end.
  if (!(startPixel_ < P && P < endPixel_)) return;
  TCanvas3D& canvas = chart_->Canvas();
  const TRect& r = chart_->ChartRect();
  const int depth = chart_->TotalDepth3D();
  // For a depth axis P is a Z coordinate, and the grid line is an L along the left side and the
  // bottom.
  if (isDepth_) {
    canvas.VerticalLine3D(r.Left, r.Top, r.Bottom, P);
    canvas.HorizontalLine3D(r.Left, r.Right, r.Bottom, P);
    return;
  }
  if (!chart_->View3D()) {
    if (horizontal_) {
      canvas.VerticalLine(P, Sum(r.Top, 1), r.Bottom);
    } else {
      canvas.HorizontalLine(Sum(r.Left, 1), r.Right, P);
    }
    return;
  }
  const auto wallLine = [&](int Z) {
    if (horizontal_) {
      canvas.VerticalLine3D(P, r.Top, r.Bottom, Z);
    } else {
      canvas.HorizontalLine3D(r.Left, r.Right, P, Z);
    }
  };
  if (!hooks_->AxisBehind()) {
    wallLine(0);
    return;
  }
  if (!skipBackGrid_) wallLine(depth);
  if (!skipSideGrid_) {
    const int z = Round(depth * grid_->ZPosition() * 0.01);
    // ZPosition is a percentage of the depth: with depth 40, a value of 25 gives z = 10 and a line
    // from 40 to 10. At 100 the line would have no length and is left out.
    if (z != depth) {
      if (horizontal_) {
        canvas.DepthLine(P, axisLinePos_, depth, z);
      } else {
        canvas.DepthLine(axisLinePos_, P, depth, z);
      }
    }
  }
}

void TChartAxis::DrawMinorAt(int Q, bool AsGrid) {
  // Minor marks are also generated beyond the outermost ticks, and DrawTick has no range test, so
  // the cut to the axis ends happens here.
  if (!(startPixel_ < Q && Q < endPixel_)) return;
  if (AsGrid) {
    DrawOneGridLine(Q);
  } else {
    DrawTick(Q, 1, minorTickLength_);
  }
}

void TChartAxis::DrawMinorSet(TChartPen& Pen, bool AsGrid) {
  const int count = TickCount();
  // No marks for a count below 1 (-1 would divide by zero).
  if (count <= 0 || !Pen.Visible() || minorTickCount_ < 1) return;
  TCanvas3D& canvas = chart_->Canvas();
  canvas.SetBackgroundMode(cbmTransparent);
  canvas.Brush().SetStyle(bsClear);
  canvas.ApplyPen(Pen);
  const int k = minorTickCount_;
  // The gap between two ticks splits into k + 1 parts. With k = 4 and ticks at 100 and 150 the
  // spacing is 10, giving marks at 140, 130, 120 and 110. Adding 1 as a double avoids overflow for
  // the largest int.
  const double f = 1.0 / (static_cast<double>(k) + 1);
  const std::vector<int>& p = tickPositions_;
  // However large the axis, one set draws a bounded number of marks.
  std::int64_t budget = MaxMinorMarks;

  if (!logarithmic_) {
    // Marks From - Round(j x S) for j = 1..k. Below a pixel apart they hit
    // every pixel from the first to the last mark: each is drawn once.
    const auto run = [&](std::int64_t From, double S) {
      if (std::abs(S) >= 1) {
        for (int j = 1; j <= k && budget-- > 0; ++j) DrawMinorAt(ClampToInt(From - Round64(j * S)), AsGrid);
        return;
      }
      // For k = 9 and S = 0.3 the offsets run from 0 to 3, so four pixels are drawn instead of
      // nine overlapping marks. S is negative when pixels fall from tick to tick, hence the min
      // and max.
      const std::int64_t a = Round64(S);
      const std::int64_t b = Round64(k * S);
      for (std::int64_t t = std::min(a, b); t <= std::max(a, b) && budget-- > 0; ++t) {
        DrawMinorAt(ClampToInt(From - t), AsGrid);
      }
    };
    // A spacing needs two ticks; a linear axis with just one gets no minor marks.
    if (count > 1) {
      const double s = (static_cast<double>(p[1]) - p[0]) * f;
      // Beyond the first and the last tick with the first spacing.
      run(p[0], s);
      run(p[static_cast<std::size_t>(count - 1)], -s);
    }
    for (int i = 1; i < count; ++i) {
      const double s = (static_cast<double>(p[static_cast<std::size_t>(i)]) - p[static_cast<std::size_t>(i - 1)]) * f;
      run(p[static_cast<std::size_t>(i)], s);
    }
    return;
  }

  // Logarithmic: k marks in each decade, each decade once. A decade has no
  // more distinct pixels than the axis, so larger counts are cut to that.
  const double b = logarithmicBase_;
  const int marks = std::min(k, std::max(1, std::abs(axisPixels_)));
  const double fl = 1.0 / (static_cast<double>(marks) + 1);
  std::vector<double> done;
  const auto decade = [&](double S0) {
    // Neighbouring ticks and the two extra decades can name the same start, which would draw marks
    // twice. The match is exact, so starts differing by rounding count as separate decades.
    if (std::find(done.begin(), done.end(), S0) != done.end()) return;
    done.push_back(S0);
    // Marks are evenly spaced in value, not in pixels: base 10, start 10 and 8 marks give a step
    // of 10, hence 20, 30 and on to 90.
    const double step = (S0 * b - S0) * fl;
    double v = S0;
    for (int j = 0; j < marks && budget-- > 0; ++j) {
      v += step;
      // Values outside the current range are dropped before being mapped to pixels, yet they still
      // use up budget.
      if (curMinimum_ <= v && v <= curMaximum_) DrawMinorAt(ValueToPixel(v), AsGrid);
    }
  };
  const double last = PixelToValue(p[static_cast<std::size_t>(count - 1)]);
  // The decades on either side of the last tick are added to those starting at the ticks. A lone
  // tick at 10 in base 10 thus covers starts 1, 10 and 100.
  decade(last / b);
  for (const int q : p) decade(PixelToValue(q));
  decade(last * b);
}

// Hit test on the band between labels and axis line, widened by 3 pixels past the line. With
// labels at 320 and the line at 300 it covers 297 to 320. An axis not currently shown is never
// hit.
bool TChartAxis::IsPointOnAxis(int X, int Y) const {
  if (!shownNow_) return false;
  const int lo = std::min(startPixel_, endPixel_);
  const int hi = std::max(startPixel_, endPixel_);
  int a0;
  int a1;
  if (labelsPos_ < axisLinePos_) {
    a0 = labelsPos_;
    a1 = Sum(axisLinePos_, 3);
  } else {
    a0 = Sum(axisLinePos_, -3);
    a1 = labelsPos_;
  }
  TRect r = horizontal_ ? TRect{lo, a0, hi, a1} : TRect{a0, lo, a1, hi};
  // In 3D the band is projected at the depth where the axis is taken to stand: full depth for the
  // other side, 0 otherwise. X and Y are thus compared in screen coordinates.
  if (chart_->View3D()) r = chart_->Canvas().ProjectRect(r, otherSide_ ? chart_->TotalDepth3D() : 0);
  return IsPointInsideRect(r, TPoint{X, Y});
}

}  // namespace plotvane
