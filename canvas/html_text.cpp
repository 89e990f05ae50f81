// HTML-subset text: one pass over the tokens lays each line out (runs
// measured in their fonts), then places the line by the alignment and,
// when drawing, writes it. Everything a text changes lives in the
// processor of one call.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas/DezHtml.h"
#include "canvas/canvas_contract.h"
#include "canvas/html_markup.h"
#include "platform/base/rounding.h"
#include "platform/base/streams.h"
#include "platform/base/strings.h"
#include "platform/gdi/picture.h"

namespace plotvane {

namespace {

// ---------------------------------------------------------------- hooks

std::mutex& HookMutex() {
  // A function-local static is built on first use and under the language's own lock, so the hooks
  // can be set even while other static objects are still being constructed.
  static std::mutex m;
  return m;
}
// Both slots are touched only by the four accessors at the end of the file, each holding
// HookMutex; a new use has to take that lock too.
TImageDecoderLookup& DecoderLookupSlot() {
  static TImageDecoderLookup slot;
  return slot;
}
TImageSourceLoader& SourceLoaderSlot() {
  static TImageSourceLoader slot;
  return slot;
}

// ---------------------------------------------------------------- fonts

// Point sizes and character heights as the class library converts them
// (96 pixels per inch, halves away from zero).
int MulDivAway(std::int64_t A, std::int64_t B, std::int64_t C) {
  // The product is formed in 64 bits. Half of C is added away from zero before the truncating
  // division, which needs C to be positive. Example: 10 points give (960 + 36) / 72 = 13.
  const std::int64_t p = A * B;
  return ClampToInt((p >= 0 ? p + C / 2 : p - C / 2) / C);
}
// The minus signs tie positive point sizes to negative font heights. Size 10 becomes height -13,
// and -13 comes back as (-936 - 48) / 96 = -10, so size 10 survives the round trip.
int SizeOfHeight(int Height) { return -MulDivAway(Height, 72, TFont::PixelsPerInch); }
int HeightOfSize(int Size) { return -MulDivAway(Size, TFont::PixelsPerInch, 72); }

// A plain value copy of the four font properties that markup can change. The running font, the
// saved fonts and the fonts of a line are all held this way, apart from the canvas's own font
// object.
struct TFontSpec {
  std::string Name;
  int Height = 0;
  TFontStyles Style;
  TColor Color = 0;

  static TFontSpec Of(const TFont& Font) { return TFontSpec{Font.Name(), Font.Height(), Font.Style(), Font.Color()}; }
  // Only what differs is set, so an unchanged font costs nothing.
  void ApplyTo(TFont& Font) const {
    Font.SetName(Name);
    Font.SetHeight(Height);
    Font.SetStyle(Style);
    Font.SetColor(Color);
  }
};

// ---------------------------------------------------------------- state guard

// What a call may change on the canvas, put back on every exit.
class TCanvasStateGuard {
 public:
  explicit TCanvasStateGuard(TDezCanvas& Canvas)
      : canvas_(Canvas), font_(TFontSpec::Of(Canvas.Font())), align_(Canvas.GetTextAlign()) {}
  TCanvasStateGuard(const TCanvasStateGuard&) = delete;
  TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;
  // Runs during stack unwinding too, so a malformed tag that throws halfway through a text still
  // leaves the canvas with its former font, pen, brush and alignment.
  ~TCanvasStateGuard() {
    font_.ApplyTo(canvas_.Font());
    if (pen_) canvas_.Pen().Assign(*pen_);
    if (brush_) canvas_.Brush().Assign(*brush_);
    if (canvas_.GetTextAlign() != align_) canvas_.SetTextAlign(align_);
  }

  int Align() const { return align_; }
  // Called before the pen or brush is first changed.
  void SavePenAndBrush() {
    // Only the first call takes the copies. A second placeholder or rule in the same text would
    // otherwise save the pen and brush that the first one had already altered.
    if (!pen_) {
      pen_ = std::make_unique<TPen>();
      pen_->Assign(canvas_.Pen());
      brush_ = std::make_unique<TBrush>();
      brush_->Assign(canvas_.Brush());
    }
  }

 private:
  TDezCanvas& canvas_;
  TFontSpec font_;
  int align_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
};

// ---------------------------------------------------------------- processor

enum class THorizontal { Left, Right, Center };

THorizontal HorizontalOf(int Flags) {
  // Masking with ta_Center drops the alignment flags outside its bits, so only the horizontal part
  // is compared.
  switch (Flags & ta_Center) {
    case ta_Right: return THorizontal::Right;
    case ta_Center: return THorizontal::Center;
    default: return THorizontal::Left;
  }
}

// The style tags the open-tag stack holds, with what they set.
struct TStyleTag {
  // Both spellings keep their angle brackets because they are compared with the whole tag, from
  // "<" to ">".
  std::string_view Open;
  std::string_view Close;
  TFontStyle Style;
};
// Styles are flags, not counts: in "<B><STRONG>x</B>y</STRONG>" the first closing tag already ends
// bold, so y is written without it.
constexpr std::array<TStyleTag, 6> kStyleTags{{{"<B>", "</B>", fsBold},
                                               {"<BOLD>", "</BOLD>", fsBold},
                                               {"<STRONG>", "</STRONG>", fsBold},
                                               {"<I>", "</I>", fsItalic},
                                               {"<U>", "</U>", fsUnderline},
                                               {"<STRIKE>", "</STRIKE>", fsStrikeOut}}};

// Point sizes indexed by the heading digit minus one: H1 gives 48 and H6 gives 8.
constexpr std::array<int, 6> kHeadingSizes{48, 36, 24, 18, 12, 8};

class THtmlProcessor {
 public:
  THtmlProcessor(TDezCanvas& Canvas, int X, int Y, bool Drawing, TCanvasStateGuard& Guard)
      : canvas_(Canvas),
        guard_(Guard),
        drawing_(Drawing),
        startX_(X),
        startY_(Y),
        horizontal_(HorizontalOf(Guard.Align())),
        font_(TFontSpec::Of(Canvas.Font())) {}

  // Text alternates between tags and the stretches between them. Lines are drawn as they end, so
  // when a later tag throws, the lines before it are already on the canvas.
  void Run(std::string_view Text) {
    std::size_t pos = 0;
    while (pos < Text.size()) {
      if (Text[pos] == '<') {
        // The first ">" ends the tag, even one inside a quoted attribute value.
        const std::size_t close = Text.find('>', pos + 1);
        if (close == std::string_view::npos)
          throw HtmlParserException("Missing > at " + QuoteHtmlRest(Text.substr(pos + 1)));
        ApplyTag(Text.substr(pos, close - pos + 1));
        pos = close + 1;
      } else {
        const std::size_t open = std::min(Text.find('<', pos), Text.size());
        WriteText(Text.substr(pos, open - pos));
        pos = open;
      }
    }
    // The last line ends without a break, so if it is empty it adds no height: "A<BR>" is one line
    // high, while "A<BR><BR>" is two.
    EndLine(false);
  }

  TSize Extent() const { return TSize{ClampToInt(extentWidth_), ClampToInt(extentHeight_)}; }

 private:
  // One piece of the current line, kept until the line ends, because neither its left edge nor its
  // baseline is known before all pieces are measured.
  struct TItem {
    enum class TKind { Run, Image, Placeholder } Kind = TKind::Run;
    std::int64_t X = 0;  // from the line's start
    int Width = 0;
    int Height = 0;
    std::int64_t Shift = 0;  // down from the baseline
    // An index rather than a pointer, since lineFonts_ may reallocate while the line grows. It is
    // filled in only when drawing.
    std::size_t Font = 0;    // into lineFonts_
    std::string Text;
    std::unique_ptr<TGraphic> Graphic;
  };
  struct TSavedFont {
    TFontSpec Font;
    std::int64_t Shift = 0;
  };

  // ---- tags

  void ApplyTag(std::string_view Tag) {
    // Cleared for each tag and set by PushFontState, then copied to previousFontPushed_ at the
    // end. This is how "</>" learns whether the tag directly before it pushed a font.
    fontPushed_ = false;
    const auto is = [&](std::string_view Name) { return SameTextAscii(Tag, Name); };
    if (is("<BR>") || is("<P>")) {
      EndLine(true);
    } else if (is("<BIG>")) {
      // Widened before the addition so that an extreme size cannot overflow; SetSize then brings
      // the result into range.
      PushFontWithSize(static_cast<std::int64_t>(Size()) + 2);
    } else if (is("<SMALL>")) {
      PushFontWithSize(static_cast<std::int64_t>(Size()) - 2);
    } else if (is("</SUB>") || is("</SUPER>")) {
      PopFontState();
    } else if (is("<SUB>")) {
      // The size is halved first, so the shift that follows is measured in the smaller font: a
      // subscript drops by its full height, a superscript rises by half of it.
      PushFontWithSize(Size() / 2);
      shift_ += FontHeight();
    } else if (is("<SUPER>")) {
      PushFontWithSize(Size() / 2);
      shift_ -= FontHeight() / 2;
    } else if (Tag.size() == 4 && StartsWithTextAscii(Tag, "<H") && Tag[2] >= '1' && Tag[2] <= '6' && Tag[3] == '>') {
      PushFontWithSize(kHeadingSizes[static_cast<std::size_t>(Tag[2] - '1')]);
    } else if (is("<PRE>")) {
      PushFontState();
      SetFontName("COURIER NEW");
    } else if (is("<CENTER>")) {
      // Takes effect through the pieces added from here on: a line is centred as a whole once one
      // piece joins it while this is set.
      centring_ = true;
    } else if (const TStyleTag* open = FindStyleTag(Tag, true)) {
      SetStyle(open->Style, true);
      PushStyleTag(open);
    } else if (StartsWithTextAscii(Tag, "<IMG ")) {
      ApplyImageTag(Tag);
    } else if (const TStyleTag* close = FindStyleTag(Tag, false)) {
      SetStyle(close->Style, false);
    } else if (StartsWithTextAscii(Tag, "</FONT") || is("</PRE>")) {
      // Closing tags that pop the font are not matched with their opener. Each takes back the
      // newest saved state, be it from a heading, <BIG>, <PRE> or <FONT>.
      PopFontState();
    } else if (is("</CENTER>")) {
      centring_ = false;
    } else if (StartsWithTextAscii(Tag, "<FONT ")) {
      PushFontState();
      ApplyFontTag(Tag);
    } else if (is("</>")) {
      // After a tag that pushed a font, "</>" restores that font; otherwise it ends the newest
      // style tag. "<BIG>x</>" returns to the old size, "<B>x</>" switches bold off.
      if (previousFontPushed_) {
        PopFontState();
      } else if (const TStyleTag* last = PopStyleTag()) {
        SetStyle(last->Style, false);
      }
    } else if (is("<HR>")) {
      Rule();
    } else {
      // A tag that matches nothing above is shown as text, brackets included.
      WriteText(Tag);
    }
    previousFontPushed_ = fontPushed_;
  }

  // The result points into the static table, so it can stay on tagStack_ without being owned.
  static const TStyleTag* FindStyleTag(std::string_view Tag, bool Open) {
    for (const TStyleTag& t : kStyleTags)
      if (SameTextAscii(Tag, Open ? t.Open : t.Close)) return &t;
    return nullptr;
  }

  void ApplyFontTag(std::string_view Tag) {
    // "<FONT " and ">" off; the rest in capitals (ASCII only, so names in
    // other scripts survive).
    const std::string body =
        UpperCase(Tag.substr(6, std::min(Tag.size() - 7, html_limits::MaxTagScan)));
    for (const THtmlAttribute& a : ReadHtmlAttributes(body)) {
      // Plain comparison is enough here because the body is already in capitals. The names and
      // values are views into that string, which has to outlive the loop.
      if (a.Name == "NAME" || a.Name == "FAMILY") {
        SetFontName(a.Value);
      } else if (a.Name == "SIZE") {
        const std::int64_t n = StrToInt(a.Value);
        // A sign makes the size relative to the running one: at 10 points, "+4" gives 14 and "-2"
        // gives 8, while "4" gives 4.
        SetSize(!a.Value.empty() && (a.Value[0] == '+' || a.Value[0] == '-') ? Size() + n : n);
      } else if (a.Name == "COLOR") {
        font_.Color = HtmlColorToColor(a.Value);
      } else if (a.Name == "WEIGHT") {
        // WEIGHT replaces the whole style set, so BOLD inside italic text gives bold alone.
        if (a.Value == "BOLD") font_.Style = TFontStyles{fsBold};
        else if (a.Value == "ITALIC") font_.Style = TFontStyles{fsItalic};
        else if (a.Value == "NORMAL") font_.Style = TFontStyles{};
        else if (a.Value == "STRIKE") font_.Style = TFontStyles{fsStrikeOut};
        else if (a.Value == "UNDERLINE") font_.Style = TFontStyles{fsUnderline};
        else throw Exception("Unknown field in FONT WEIGHT=" + std::string(a.Value));
      } else {
        throw Exception("Unknown field in FONT: " + std::string(a.Name));
      }
      // The colour and weight branches write font_ directly, without a setter, so the change is
      // flagged here for the next run.
      fontChanged_ = true;
    }
  }

  void ApplyImageTag(std::string_view Tag) {
    int width = 0, height = 0;
    std::optional<std::string> source;
    // Unlike the font tag, the text keeps its case, since SRC may name something case-sensitive;
    // attribute names are therefore compared without case.
    const std::string_view body = Tag.substr(5, Tag.size() - 6);
    for (const THtmlAttribute& a : ReadHtmlAttributes(body)) {
      if (SameTextAscii(a.Name, "WIDTH")) width = std::clamp(StrToInt(a.Value), 0, html_limits::MaxImageSize);
      else if (SameTextAscii(a.Name, "HEIGHT")) height = std::clamp(StrToInt(a.Value), 0, html_limits::MaxImageSize);
      else if (SameTextAscii(a.Name, "SRC")) source = Trim(a.Value);
    }
    // Measuring never loads an image, and a placeholder takes no room.
    if (!source || !drawing_) return;
    if (std::unique_ptr<TGraphic> graphic = LoadImage(*source)) {
      // Zero stands for "not given" and takes the picture's own measure. The proportions are not
      // kept: WIDTH=50 on a picture of 200 by 100 gives 50 by 100.
      if (width == 0) width = std::clamp(graphic->Width(), 0, html_limits::MaxImageSize);
      if (height == 0) height = std::clamp(graphic->Height(), 0, html_limits::MaxImageSize);
      TItem item;
      item.Kind = TItem::TKind::Image;
      item.X = lineX_;
      item.Width = width;
      item.Height = height;
      item.Shift = shift_;
      item.Graphic = std::move(graphic);
      items_.push_back(std::move(item));
      lineX_ += width;
      lineHasContent_ = true;
      if (centring_) lineCentred_ = true;
      return;
    }
    TItem item;
    // lineX_ and lineHasContent_ stay untouched, so the next piece starts at the same place and a
    // line of placeholders alone counts as empty in height, though it is still drawn.
    item.Kind = TItem::TKind::Placeholder;
    item.X = lineX_;
    item.Width = width == 0 ? 40 : width;
    item.Height = height == 0 ? 40 : height;
    items_.push_back(std::move(item));
    if (centring_) lineCentred_ = true;
  }

  static std::unique_ptr<TGraphic> LoadImage(const std::string& Source) {
    const std::size_t dot = Source.rfind('.');
    // The extension keeps its dot and is put in capitals, so "logo.png" is looked up as ".PNG"; a
    // source without a dot is looked up as an empty string.
    const std::string extension = dot == std::string::npos ? std::string() : UpperCase(Source.substr(dot));
    const TImageDecoderLookup lookup = ImageDecoderLookup();
    std::unique_ptr<TGraphic> graphic = lookup ? lookup(extension) : nullptr;
    if (!graphic) return nullptr;
    const TImageSourceLoader loader = ImageSourceLoader();
    if (!loader) return nullptr;
    TMemoryStream stream;
    // A true result from the loader means failure. As with each other null return here, the caller
    // then draws a placeholder instead.
    if (loader(Source, stream) || stream.Size() == 0) return nullptr;
    try {
      graphic->LoadFromBytes(stream.Memory(), static_cast<std::size_t>(stream.Size()));
    } catch (const Exception&) {
      return nullptr;
    }
    return graphic;
  }

  // ---- fonts and styles

  int Size() const { return SizeOfHeight(font_.Height); }
  void SetSize(std::int64_t Points) {
    // The clamp works on 64 bits before the cast, so a huge SIZE value is limited rather than
    // wrapped.
    font_.Height = HeightOfSize(
        static_cast<int>(std::clamp<std::int64_t>(Points, html_limits::MinFontSize, html_limits::MaxFontSize)));
    fontChanged_ = true;
  }
  void SetFontName(std::string_view Name) {
    font_.Name = std::string(CutUtf8(Name, html_limits::MaxFontNameBytes));
    fontChanged_ = true;
  }
  void SetStyle(TFontStyle Style, bool On) {
    if (On) font_.Style.Include(Style);
    else font_.Style.Exclude(Style);
    fontChanged_ = true;
  }
  void PushFontWithSize(std::int64_t Points) {
    PushFontState();
    SetSize(Points);
  }
  void PushFontState() {
    fontPushed_ = true;
    // At the depth limit pushes are only counted, and the same number of pops is later swallowed.
    // Stored states thus stay paired with their own tags, while the font changes of the uncounted
    // levels still apply.
    if (fontStack_.size() >= html_limits::MaxStackDepth) {
      ++fontOverflow_;
      return;
    }
    fontStack_.push_back(TSavedFont{font_, shift_});
  }
  void PopFontState() {
    if (fontOverflow_ > 0) {
      --fontOverflow_;
      return;
    }
    // A closing tag with nothing to close is ignored.
    if (fontStack_.empty()) return;
    font_ = std::move(fontStack_.back().Font);
    shift_ = fontStack_.back().Shift;
    fontStack_.pop_back();
    fontChanged_ = true;
  }
  void PushStyleTag(const TStyleTag* Tag) {
    if (tagStack_.size() >= html_limits::MaxStackDepth) {
      ++tagOverflow_;
      return;
    }
    tagStack_.push_back(Tag);
  }
  const TStyleTag* PopStyleTag() {
    if (tagOverflow_ > 0) {
      --tagOverflow_;
      // Null also covers a tag that was counted but not stored; its style then stays on.
      return nullptr;
    }
    if (tagStack_.empty()) return nullptr;
    const TStyleTag* t = tagStack_.back();
    tagStack_.pop_back();
    return t;
  }

  // The canvas font made the running font, for measuring.
  void UseRunningFont() { font_.ApplyTo(canvas_.Font()); }
  int FontHeight() {
    // Measuring changes the canvas font; the state guard puts the caller's font back at the end.
    UseRunningFont();
    return canvas_.FontHeight();
  }

  // ---- text

  // Line breaks (CR LF, CR, LF) end lines; the pieces between are runs.
  void WriteText(std::string_view Text) {
    std::size_t pos = 0;
    // The position may equal the size after a trailing break. That last round writes an empty run,
    // which adds nothing, and leaves the loop.
    while (pos <= Text.size()) {
      const std::size_t brk = std::min(Text.find_first_of("\r\n", pos), Text.size());
      WriteRun(Text.substr(pos, brk - pos));
      if (brk == Text.size()) break;
      EndLine(true);
      // CR LF is skipped as one break, so "A\r\nB" makes two lines, not three.
      pos = brk + (Text[brk] == '\r' && brk + 1 < Text.size() && Text[brk + 1] == '\n' ? 2 : 1);
    }
  }

  void WriteRun(std::string_view Run) {
    if (Run.empty()) return;
    // Entities are decoded after tags and breaks have been split off, so "&lt;B&gt;" appears as
    // text and never acts as a tag.
    std::string text = DecodeHtmlEntities(Run);
    UseRunningFont();
    TItem item;
    item.X = lineX_;
    item.Width = std::max(0, canvas_.TextWidth(text));
    item.Height = std::max(0, canvas_.TextHeight(text));
    item.Shift = shift_;
    if (drawing_) {
      // Neighbouring runs in an unchanged font share one entry; a new one is stored only after a
      // change or at the start of a line.
      if (fontChanged_ || lineFonts_.empty()) {
        lineFonts_.push_back(font_);
        fontChanged_ = false;
      }
      item.Font = lineFonts_.size() - 1;
      item.Text = std::move(text);
    }
    lineX_ += item.Width;
    items_.push_back(std::move(item));
    lineHasContent_ = true;
    if (centring_) lineCentred_ = true;
  }

  // ---- lines

  // The left end of a line Width wide.
  std::int64_t LineLeft(std::int64_t Width) const {
    if (lineCentred_) {
      const TRect& b = canvas_.Bounds();
      return (static_cast<std::int64_t>(b.Left) + b.Right) / 2 - Width / 2;
    }
    switch (horizontal_) {
      case THorizontal::Right: return startX_ - Width;
      case THorizontal::Center: return startX_ - Width / 2;
      case THorizontal::Left: break;
    }
    return startX_;
  }

  void EndLine(bool ByBreak) {
    std::int64_t above = 0, below = 0;
    for (const TItem& it : items_) {
      if (it.Kind == TItem::TKind::Placeholder) continue;
      // Unshifted pieces stand with their bottom on the baseline. A run 16 high with a subscript 8
      // high shifted by 8 gives 16 above and 8 below, so the line is 24 high.
      above = std::max(above, it.Height - it.Shift);
      below = std::max(below, it.Shift);
    }
    std::int64_t height = 0;
    // A break on an empty line still moves down by the height of the running font.
    if (lineHasContent_) height = above + below;
    else if (ByBreak) height = FontHeight();
    // Drawing has to come before the resets below: it reads the pieces, their fonts, the line
    // width and the old top.
    if (drawing_ && !items_.empty()) DrawLine(above);
    extentWidth_ = std::max(extentWidth_, lineX_);
    extentHeight_ += height;
    lineTop_ += height;
    items_.clear();
    lineFonts_.clear();
    // The stored fonts are gone, so the first run of the next line has to record its font again.
    fontChanged_ = true;
    lineX_ = 0;
    lineHasContent_ = false;
    lineCentred_ = false;
  }

  void DrawLine(std::int64_t Above) {
    const std::int64_t left = LineLeft(lineX_);
    const std::int64_t top = startY_ + lineTop_;
    const std::int64_t baseline = top + Above;
    // The alignment is already worked into each x, so the canvas must not apply it a second time.
    if (canvas_.GetTextAlign() != ta_Left) canvas_.SetTextAlign(ta_Left);
    for (const TItem& it : items_) {
      const int x = ClampToInt(left + it.X);
      const int y = ClampToInt(baseline - it.Height + it.Shift);
      switch (it.Kind) {
        case TItem::TKind::Run:
          lineFonts_[it.Font].ApplyTo(canvas_.Font());
          canvas_.TextOut(x, y, it.Text);
          break;
        case TItem::TKind::Image:
          // A picture at its natural size is drawn directly; any other size goes through the
          // stretching call.
          if (it.Graphic->Width() == it.Width && it.Graphic->Height() == it.Height)
            canvas_.DrawGraphic(x, y, it.Graphic.get());
          else
            canvas_.StretchDrawGraphic(TRect{x, y, ClampToInt(static_cast<std::int64_t>(x) + it.Width),
                                             ClampToInt(static_cast<std::int64_t>(y) + it.Height)},
                                       it.Graphic.get());
          break;
        case TItem::TKind::Placeholder:
          // Placeholders hang from the top of the line, while runs and images stand on the
          // baseline.
          DrawPlaceholder(x, ClampToInt(top), it.Width, it.Height);
          break;
      }
    }
  }

  void DrawPlaceholder(int X, int Y, int W, int H) {
    guard_.SavePenAndBrush();
    TPen& pen = canvas_.Pen();
    pen.SetStyle(psSolid);
    pen.SetColor(clRed);
    pen.SetWidth(1);
    canvas_.Brush().SetStyle(bsSolid);
    canvas_.Brush().SetColor(clWhite);
    const auto at = [](int V, int D) { return ClampToInt(static_cast<std::int64_t>(V) + D); };
    canvas_.Rectangle(X, Y, at(X, W), at(Y, H));
    // The two diagonals stop one unit short of the far edges so that they end inside the frame.
    canvas_.DrawLine(X, Y, at(X, W - 1), at(Y, H - 1));
    canvas_.DrawLine(X, at(Y, H - 1), at(X, W - 1), Y);
  }

  // A rule: the line before it ends, and a fixed grey line is drawn at the
  // top of the next, taking no room.
  void Rule() {
    // A line without content is not ended, so a rule at the start of the text or right after a
    // break adds no blank line.
    if (lineHasContent_) EndLine(true);
    if (!drawing_) return;
    constexpr int kRuleLength = 100;
    guard_.SavePenAndBrush();
    TPen& pen = canvas_.Pen();
    pen.SetStyle(psSolid);
    pen.SetWidth(1);
    pen.SetColor(0x808080);
    std::int64_t x = startX_;
    // The current centring state decides here, not lineCentred_, which describes the pieces of a
    // line and was cleared if one has just ended.
    if (centring_) {
      const TRect& b = canvas_.Bounds();
      x = (static_cast<std::int64_t>(b.Left) + b.Right) / 2 - kRuleLength / 2;
    } else if (horizontal_ == THorizontal::Right) {
      x = startX_ - kRuleLength;
    } else if (horizontal_ == THorizontal::Center) {
      x = startX_ - kRuleLength / 2;
    }
    canvas_.HorizontalLine(ClampToInt(x), ClampToInt(x + kRuleLength), ClampToInt(startY_ + lineTop_));
  }

  TDezCanvas& canvas_;
  TCanvasStateGuard& guard_;
  const bool drawing_;
  const std::int64_t startX_;
  const std::int64_t startY_;
  const THorizontal horizontal_;

  TFontSpec font_;
  // Positive values move text down, negative ones up. It is saved and restored together with the
  // font.
  std::int64_t shift_ = 0;
  bool centring_ = false;
  bool fontPushed_ = false;
  bool previousFontPushed_ = false;
  std::vector<TSavedFont> fontStack_;
  std::size_t fontOverflow_ = 0;
  std::vector<const TStyleTag*> tagStack_;
  std::size_t tagOverflow_ = 0;

  // The line being laid out.
  std::vector<TItem> items_;
  std::vector<TFontSpec> lineFonts_;
  bool fontChanged_ = true;
  std::int64_t lineX_ = 0;
  bool lineHasContent_ = false;
  bool lineCentred_ = false;
  // Distance of the current line's top from startY_, the sum of the heights of the lines already
  // ended.
  std::int64_t lineTop_ = 0;

  std::int64_t extentWidth_ = 0;
  std::int64_t extentHeight_ = 0;
};

}  // namespace

void ProcessHtmlText(TDezCanvas& Canvas, int X, int Y, const std::string& Text, bool Drawing, TSize& Size) {
  // Cleared first, so a text that throws leaves an empty size rather than a stale one.
  Size = TSize{};
  // Declared before the processor, which keeps a reference to it and reads the original alignment
  // from it.
  TCanvasStateGuard guard(Canvas);
  THtmlProcessor processor(Canvas, X, Y, Drawing, guard);
  processor.Run(Text);
  Size = processor.Extent();
}

void MeasureHtmlText(TDezCanvas& Canvas, const std::string& Text, TSize& Size) {
  // The origin does not matter here, since the extent is built from widths and heights alone.
  ProcessHtmlText(Canvas, 0, 0, Text, false, Size);
}

void DrawHtmlText(TDezCanvas& Canvas, int X, int Y, const std::string& Text) {
  TSize scratch;
  ProcessHtmlText(Canvas, X, Y, Text, true, scratch);
}

void SetImageDecoderLookup(TImageDecoderLookup Lookup) {
  std::lock_guard lock(HookMutex());
  DecoderLookupSlot() = std::move(Lookup);
}

TImageDecoderLookup ImageDecoderLookup() {
  // The copy is made under the lock and called by LoadImage after its release, so a hook may
  // itself use these accessors without deadlock.
  std::lock_guard lock(HookMutex());
  return DecoderLookupSlot();
}

void SetImageSourceLoader(TImageSourceLoader Loader) {
  std::lock_guard lock(HookMutex());
  SourceLoaderSlot() = std::move(Loader);
}

TImageSourceLoader ImageSourceLoader() {
  std::lock_guard lock(HookMutex());
  return SourceLoaderSlot();
}

}  // namespace plotvane
