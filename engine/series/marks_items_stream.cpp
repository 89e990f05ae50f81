// The stored "Items" property of series marks: the per-point looks.
//
// Layout (little-endian): a 32-bit slot count, then per slot a list begin
// byte (1), when the slot holds an item an item byte (2) and the item's
// properties, and a list end byte (0). The properties, in order: Bevel (1 byte), BevelWidth (4),
// Color (4), font name (1-byte length and bytes), font height (4), font
// colour (4), font styles (1 byte of bits), gradient visible (1), direction
// (1), start colour (4), end colour (4), shadow colour (4), horizontal and
// vertical size (4 + 4), ShapeStyle (1), Transparency (1), Transparent (1),
// the text line count (4) and per line a 4-byte length and the bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/series/series_marks.h"
#include "engine/series/series_stream_fields.h"
#include "platform/base/exception.h"
#include "platform/base/streams.h"

namespace plotvane {

namespace {

constexpr std::uint8_t ListBegin = 1;
constexpr std::uint8_t ListEnd = 0;
constexpr std::uint8_t ItemFollows = 2;
// The smallest stored item: every fixed field, an empty name, no lines.
constexpr std::uint64_t MinItemSize = 1 + 4 + 4 + 1 + 4 + 4 + 1 + 1 + 1 + 4 + 4 + 4 + 4 + 4 + 1 + 1 + 1 + 4;

void Put(TStream& Stream, std::uint64_t Value, std::size_t Size) { WriteLittleEndian(Stream, Value, Size); }

class TItemsReader {
 public:
  explicit TItemsReader(TStream& Stream) : stream_(Stream) {}
  std::uint64_t Left() const { return BytesLeft(stream_); }
  std::uint64_t Get(std::size_t Size) { return ReadLittleEndian(stream_, Size); }
  int Int() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Get(4))); }
  TColor Colour() { return static_cast<TColor>(Get(4)); }
  // An enumeration value, refused outside 0..Last.
  int Code(int Last) {
    const int value = static_cast<int>(Get(1));
    if (value > Last) Fail();
    return value;
  }
  std::string Text(std::uint64_t Length) {
    if (Length > Left()) Fail();
    std::string text(static_cast<std::size_t>(Length), '\0');
    if (Length > 0) stream_.ReadBuffer(text.data(), text.size());
    return text;
  }
  [[noreturn]] static void Fail() { throw EReadError("Invalid marks items data"); }

 private:
  TStream& stream_;
};

void WriteItem(TStream& Stream, const TMarksItem& Item) {
  Put(Stream, static_cast<std::uint8_t>(Item.Bevel()), 1);
  Put(Stream, static_cast<std::uint32_t>(Item.BevelWidth()), 4);
  Put(Stream, Item.Color(), 4);
  const std::string name = Item.Font().Name().substr(0, 255);
  Put(Stream, name.size(), 1);
  Stream.WriteBuffer(name.data(), name.size());
  Put(Stream, static_cast<std::uint32_t>(Item.Font().Height()), 4);
  Put(Stream, Item.Font().Color(), 4);
  std::uint8_t styles = 0;
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (Item.Font().Style().Contains(s)) styles = static_cast<std::uint8_t>(styles | (1u << s));
  Put(Stream, styles, 1);
  const TDezGradient* gradient = Item.GradientIfAny();
  Put(Stream, gradient && gradient->Visible() ? 1 : 0, 1);
  Put(Stream, static_cast<std::uint8_t>(gradient ? gradient->Direction() : gdTopBottom), 1);
  Put(Stream, gradient ? gradient->StartColor() : TCustomDezGradient::DefaultStartColor, 4);
  Put(Stream, gradient ? gradient->EndColor() : TCustomDezGradient::DefaultEndColor, 4);
  Put(Stream, Item.Shadow().Color(), 4);
  Put(Stream, static_cast<std::uint32_t>(Item.Shadow().HorizSize()), 4);
  Put(Stream, static_cast<std::uint32_t>(Item.Shadow().VertSize()), 4);
  Put(Stream, static_cast<std::uint8_t>(Item.ShapeStyle()), 1);
  Put(Stream, static_cast<std::uint8_t>(Item.Transparency()), 1);
  Put(Stream, Item.Transparent() ? 1 : 0, 1);
  const TStringList* text = Item.TextIfAny();
  Put(Stream, text ? static_cast<std::uint32_t>(text->Count()) : 0u, 4);
  if (text) {
    for (const std::string& line : *text) {
      Put(Stream, static_cast<std::uint32_t>(line.size()), 4);
      Stream.WriteBuffer(line.data(), line.size());
    }
  }
}

void ReadItem(TItemsReader& In, TMarksItem& Item) {
  Item.SetBevel(static_cast<TBevelCut>(In.Code(bvSpace)));
  Item.SetBevelWidth(In.Int());
  Item.SetColor(In.Colour());
  Item.Font().SetName(In.Text(In.Get(1)));
  Item.Font().SetHeight(In.Int());
  Item.Font().SetColor(In.Colour());
  const auto styles = static_cast<std::uint8_t>(In.Get(1));
  TFontStyles fontStyles;
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (styles & (1u << s)) fontStyles.Include(s);
  Item.Font().SetStyle(fontStyles);
  const bool gradientVisible = In.Code(1) != 0;
  const auto direction = static_cast<TGradientDirection>(In.Code(gdDiagonalDown));
  const TColor start = In.Colour();
  const TColor end = In.Colour();
  if (gradientVisible) {
    TDezGradient& gradient = Item.Gradient();
    gradient.SetDirection(direction);
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetVisible(true);
  }
  Item.Shadow().SetColor(In.Colour());
  Item.Shadow().SetHorizSize(In.Int());
  Item.Shadow().SetVertSize(In.Int());
  Item.SetShapeStyle(static_cast<TChartObjectShapeStyle>(In.Code(fosRoundRectangle)));
  Item.SetTransparency(In.Code(100));
  Item.SetTransparent(In.Code(1) != 0);
  const std::uint64_t lines = In.Get(4);
  // Each line takes at least its 4-byte length.
  if (lines > In.Left() / 4) TItemsReader::Fail();
  for (std::uint64_t n = 0; n < lines; ++n) Item.Text().Add(In.Text(In.Get(4)));
}

}  // namespace

void TSeriesMarks::WriteItems(TStream& Stream) const {
  Put(Stream, static_cast<std::uint32_t>(items_.Count()), 4);
  for (int i = 0; i < items_.Count(); ++i) {
    Put(Stream, ListBegin, 1);
    if (const TMarksItem* item = items_.Get(i)) {
      Put(Stream, ItemFollows, 1);
      WriteItem(Stream, *item);
    }
    Put(Stream, ListEnd, 1);
  }
}

void TSeriesMarks::ReadItems(TStream& Stream) {
  TItemsReader in(Stream);
  const std::uint64_t count = in.Get(4);
  // Each slot takes at least its two list bytes.
  if (count > in.Left() / 2) TItemsReader::Fail();
  // Read into a list of their own first: a damaged property leaves the
  // marks' items as they were.
  TSeriesMarks staged(nullptr);
  for (std::uint64_t i = 0; i < count; ++i) {
    if (in.Get(1) != ListBegin) TItemsReader::Fail();
    // A slot that ends at once is empty; otherwise the item is created
    // before its properties are read.
    const std::uint64_t next = in.Get(1);
    if (next == ListEnd) continue;
    if (next != ItemFollows || in.Left() < MinItemSize) TItemsReader::Fail();
    ReadItem(in, staged.items_.Item(static_cast<int>(i)));
    if (in.Get(1) != ListEnd) TItemsReader::Fail();
  }
  staged.items_.items_.resize(static_cast<std::size_t>(count));
  items_.SetLoading(true);
  items_.items_ = std::move(staged.items_.items_);
  for (auto& item : items_.items_)
    if (item) item->SetOwnerPanel(ParentPanel());
  items_.SetLoading(false);
  RequestRepaint();
}

}  // namespace plotvane
