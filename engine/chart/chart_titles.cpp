/*
 * Lays out and paints the chart's titles, each of which takes a strip from the chart rectangle.
 * DrawTitle reads the panel's rectangle, sizes ShapeRect from the font and the number of lines,
 * paints the frame, writes the lines and then hands the panel a smaller rectangle. Titles
 * therefore stack in the order they are drawn, and ContainsPoint answers from the ShapeRect that
 * the last drawing left behind.
 */
#include "engine/chart/chart_titles.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <string>

#include "platform/base/rounding.h"

namespace plotvane {

TChartTitle::TChartTitle(TCustomDezPanel* Panel) : TChartTitle(Panel, true) {}

TChartTitle::TChartTitle(TCustomDezPanel* Panel, bool AtTop)
    : TDezCustomShapePosition(Panel), text_(std::make_unique<TStringList>()), atTop_(AtTop) {
  InitTransparent(true);
  TDezFont& font = Font();
  // The font's handler is taken out while the defaults are set, so that building a title sends no
  // change notice to a panel that may itself still be under construction.
  const TNotifyEvent handler = std::exchange(font.OnChange, TNotifyEvent{});
  font.SetColor(clBlue);
  font.SetFactoryColor(clBlue);
  font.OnChange = handler;
  text_->OnChange = [this](TObject* Sender) {
    // The panel is looked up at each change, so a title without a panel takes new text silently.
    if (TCustomDezPanel* panel = ParentPanel()) panel->PartChanged(Sender);
  };
}

TChartTitle::~TChartTitle() = default;

TChartFootTitle::TChartFootTitle(TCustomDezPanel* Panel) : TChartTitle(Panel, false) {
  TDezFont& font = Font();
  // The base constructor has already put the handler back, so it is taken out a second time for
  // the foot's own defaults.
  const TNotifyEvent handler = std::exchange(font.OnChange, TNotifyEvent{});
  font.SetColor(clRed);
  font.SetFactoryColor(clRed);
  font.SetStyle(TFontStyles{fsItalic});
  font.SetFactoryStyle(TFontStyles{fsItalic});
  font.OnChange = handler;
}

void TChartTitle::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  RequestRepaint();
}

void TChartTitle::SetText(const TStringList& Value) {
  // Text() hands out this very list, so a caller can pass it back; nothing changes then and no
  // repaint is asked for.
  if (&Value == text_.get()) return;
  {
    // One repaint for the whole list, asked for below.
    const TNotifyEvent handler = std::exchange(text_->OnChange, TNotifyEvent{});
    text_->Assign(Value);
    text_->OnChange = handler;
  }
  RequestRepaint();
}

bool TChartTitle::ContainsPoint(int X, int Y) const {
  return Visible() && X >= ShapeRect.Left && X <= ShapeRect.Right && Y >= ShapeRect.Top && Y <= ShapeRect.Bottom;
}

void TChartTitle::Assign(const TPersistent& Source) {
  if (const auto* t = dynamic_cast<const TChartTitle*>(&Source)) {
    if (t == this) return;
    // atTop_ is not copied: a foot assigned from a top title stays at the bottom.
    adjustFrame_ = t->adjustFrame_;
    alignment_ = t->alignment_;
    const TNotifyEvent handler = std::exchange(text_->OnChange, TNotifyEvent{});
    text_->Assign(*t->text_);
    text_->OnChange = handler;
  }
  TDezCustomShapePosition::Assign(Source);
}

void TChartTitle::DrawTitle() {
  if (!Visible() || text_->Count() == 0) return;
  TCustomDezPanel* panel = ParentPanel();
  if (!panel) return;
  TCanvas3D& canvas = panel->Canvas();
  const int lines = text_->Count();

  int F = 0;
  if (Frame().Visible() && Frame().Color() != clDefault) F = Frame().Width();
  // The bevel's width replaces the pen's and is not added to it: a pen of 3 with a bevel of 2
  // gives F = 2.
  if (Bevel() != bvNone) F = BevelWidth();

  const bool custom = CustomPosition();
  // R is ShapeRect itself, so each adjustment below is what PaintShape and ContainsPoint see.
  TRect& R = ShapeRect;
  if (!custom) {
    R = panel->ChartRect();
    if (atTop_) R.Top = ClampToInt(static_cast<std::int64_t>(R.Top) + F);
  }
  canvas.ApplyFont(Font());
  canvas.SetTextAlign(ta_Left);
  const int H = canvas.FontHeight();
  const std::int64_t linesHeight = static_cast<std::int64_t>(lines) * H;
  // A title placed by the user keeps its Top and grows downwards, even when it is a foot.
  if (atTop_ || custom) {
    R.Bottom = ClampToInt(R.Top + linesHeight);
  } else {
    R.Top = ClampToInt(R.Bottom - linesHeight);
  }
  if (!custom) {
    R = TRect{ClampToInt(static_cast<std::int64_t>(R.Left) - F), ClampToInt(static_cast<std::int64_t>(R.Top) - F),
              ClampToInt(static_cast<std::int64_t>(R.Right) + F), ClampToInt(static_cast<std::int64_t>(R.Bottom) + F)};
  }
  const int Q = canvas.TextWidth("W");
  if (adjustFrame_) {
    std::int64_t widest = 0;
    for (const std::string& line : *text_) widest = std::max<std::int64_t>(widest, canvas.TextWidth(line));
    // Half the width of a W is the text margin on either side. With Q = 10, F = 2 and a longest
    // line of 100 the frame is 112 wide.
    const std::int64_t A = static_cast<std::int64_t>(Q) + F + widest;
    switch (alignment_) {
      case taLeftJustify:
        R.Right = ClampToInt(R.Left + A);
        break;
      case taRightJustify:
        R.Left = ClampToInt(R.Right - A);
        break;
      case taCenter: {
        // Right is set from Left first, so the centre comes from the user's Left and not from an
        // old Right: Left 50 and A 112 give 162, centre 106, and again 50 to 162.
        if (custom) R.Right = ClampToInt(R.Left + A);
        const std::int64_t C = (static_cast<std::int64_t>(R.Left) + R.Right) / 2;
        const std::int64_t half = A / 2;
        R.Left = ClampToInt(C - half);
        R.Right = ClampToInt(C + half);
        break;
      }
    }
  }

  // The frame goes first, because the lines are written on top of it.
  PaintShape();

  canvas.SetBackgroundMode(cbmTransparent);
  // A foot writes from its bottom edge upwards: its first line is lowest.
  auto rowY = [&](std::int64_t D) {
    return ClampToInt(atTop_ ? R.Top + D : static_cast<std::int64_t>(R.Bottom) - H - D);
  };
  const int halfQ = Q / 2;
  if (TextFormat() == ttfHtml) {
    std::string joined;
    for (int i = 0; i < lines; ++i) {
      if (i > 0) joined += "\r\n";
      joined += text_->Strings(i);
    }
    canvas.FormattedTextOut(ClampToInt(static_cast<std::int64_t>(R.Left) + halfQ), rowY(F), joined, true);
  } else {
    for (int i = 0; i < lines; ++i) {
      const std::string& line = text_->Strings(i);
      const int y = rowY(static_cast<std::int64_t>(i) * H + F);
      std::int64_t x = 0;
      switch (alignment_) {
        case taLeftJustify:
          x = static_cast<std::int64_t>(R.Left) + halfQ;
          break;
        case taRightJustify:
          x = static_cast<std::int64_t>(R.Right) - canvas.TextWidth(line) - halfQ;
          break;
        case taCenter:
          x = (static_cast<std::int64_t>(R.Left) + R.Right) / 2 - canvas.TextWidth(line) / 2;
          break;
      }
      canvas.TextOut(ClampToInt(x), y, line);
    }
  }

  if (!custom) {
    // Chart top 10, F = 2 and two lines of 15 give a frame from 10 to 44; without a shadow the
    // chart then starts at 44 + 5 + 2 = 51.
    std::int64_t gap = static_cast<std::int64_t>(TitleGap) + F;
    if (!Transparent()) gap += Shadow().VertSize();
    TRect chart = panel->ChartRect();
    if (atTop_) {
      chart.Top = ClampToInt(R.Bottom + gap);
    } else {
      chart.Bottom = ClampToInt(R.Bottom - gap - linesHeight);
    }
    panel->SetChartRect(chart);
    panel->RecalcChartRect();
  }
}

}  // namespace plotvane
