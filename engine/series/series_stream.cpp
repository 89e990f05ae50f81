// The "Data" stream property of a series: its points, little-endian, field
// after field (flags, count, then per point the position, the value, the
// colour, the label, the extra values and the mark position, each only
// where the flags say).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/series/series_data.h"
#include "engine/series/series_marks.h"
#include "engine/series/series_stream_fields.h"
#include "platform/base/streams.h"

namespace plotvane {

namespace {

// A mark position as the "Data" property stores it (zeros for an empty slot).
TStoredMarkPosition StoredMarkPosition(const TSeriesMarkPosition* p) {
  if (!p) return {};
  return TStoredMarkPosition{p->ArrowFrom.X, p->ArrowFrom.Y, p->ArrowFixed, p->ArrowTo.X, p->ArrowTo.Y,
                             p->Custom,      p->Height,      p->LeftTop.X,  p->LeftTop.Y, p->Width};
}

// An empty slot was stored as zeros, so it comes back as an allocated position with zero fields
// and Custom off, not as a null one.
std::unique_ptr<TSeriesMarkPosition> MarkPositionFromStored(const TStoredMarkPosition& m) {
  auto p = std::make_unique<TSeriesMarkPosition>();
  p->ArrowFrom = TPoint{m.ArrowFromX, m.ArrowFromY};
  p->ArrowFixed = m.ArrowFixed;
  p->ArrowTo = TPoint{m.ArrowToX, m.ArrowToY};
  p->Custom = m.Custom;
  p->Height = m.Height;
  p->LeftTop = TPoint{m.LeftTopX, m.LeftTopY};
  p->Width = m.Width;
  return p;
}

// The flags are bits of one byte and can be combined: 5 means that positions and labels are
// stored. They are part of the stored format, so changing a value breaks data already saved.
constexpr std::uint8_t FlagPositions = 1;
constexpr std::uint8_t FlagColors = 2;
constexpr std::uint8_t FlagLabels = 4;
constexpr std::uint8_t FlagMarkPositions = 8;
// Eight 4-byte integers and two 1-byte booleans: 32 + 2. It must match what SaveValuesToStream
// writes for a mark, because the size check in ReadValuesFromStream relies on it.
constexpr std::size_t MarkPositionSize = 34;

void WriteUInt(TStream& Stream, std::uint64_t Value, std::size_t Size) { WriteLittleEndian(Stream, Value, Size); }

// The bits are copied as they are into an integer, so the value survives exactly, NaN included,
// and the byte order does not depend on the machine.
void WriteDouble(TStream& Stream, double Value) {
  std::uint64_t bits;
  std::memcpy(&bits, &Value, sizeof bits);
  WriteUInt(Stream, bits, 8);
}

// Negative numbers go out in two's complement: -1 becomes four FF bytes, which TDataReader::Int32
// turns back into -1.
void WriteInt32(TStream& Stream, std::int32_t Value) { WriteUInt(Stream, static_cast<std::uint32_t>(Value), 4); }

// Reads the fields of the property; a field cut short raises EReadError.
class TDataReader {
 public:
  explicit TDataReader(TStream& Stream) : stream_(Stream) {}
  std::uint64_t Left() const { return BytesLeft(stream_); }
  std::uint64_t UInt(std::size_t Size) { return ReadLittleEndian(stream_, Size); }
  std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(UInt(4))); }
  double Double() {
    const std::uint64_t bits = UInt(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string Text(std::size_t Size) {
    std::string s(Size, '\0');
    if (Size > 0) stream_.ReadBuffer(s.data(), Size);
    return s;
  }

 private:
  TStream& stream_;
};

// One point held in memory until the whole property has been read. The defaults stand for fields
// that the flags leave out: no label and the default colour.
struct TStoredPoint {
  double Position = 0;
  double Value = 0;
  TColor Colour = clDefault;
  std::string Label;
  TStoredMarkPosition Mark;
};

}  // namespace

// Positions need storing unless they are simply 0, 1, 2 and so on, which the reader can rebuild
// from the index. The two ends are compared first because that settles many cases without a scan:
// positions 0, 2, 2 pass the ends but fail at index 1.
bool HasXValues(const TChartSeries& Series) {
  const int count = Series.Count();
  if (!Series.HasXValuesOption() || count == 0) return false;
  const TChartValueList& positions = Series.PositionValues();
  if (positions.First() != 0 || positions.Last() != count - 1) return true;
  // The scan ends at index 10000 at the latest, which bounds its cost for a large series.
  const int last = std::min(10000, count - 1);
  for (int i = 0; i <= last; ++i)
    if (positions.Value(i) != i) return true;
  return false;
}

// A point has a colour of its own when it is neither clDefault nor the series' colour. An empty
// series gives a last index of -1, so the loop does not run and the answer is false.
bool HasColors(const TChartSeries& Series) {
  const int last = std::min(10000, Series.Count() - 1);
  for (int i = 0; i <= last; ++i) {
    const TColor c = Series.ValueColor(i);
    if (c != clDefault && c != Series.SeriesColor()) return true;
  }
  return false;
}

bool HasLabels(const TChartSeries& Series) {
  if (Series.Labels().Count() == 0) return false;
  const int last = std::min(100, Series.Count() - 1);
  for (int i = 0; i <= last; ++i)
    if (!Series.Labels().GetLabel(i).empty()) return true;
  return false;
}

// The flags are settled once for the whole series, so every point has the same fields in the same
// order. ReadValuesFromStream must follow any change to this order.
void TChartSeries::SaveValuesToStream(TStream& Stream) const {
  std::uint8_t flags = 0;
  if (HasXValues(*this)) flags |= FlagPositions;
  if (HasColors(*this)) flags |= FlagColors;
  if (HasLabels(*this)) flags |= FlagLabels;
  if (marks_->Positions().HasCustomPositions()) flags |= FlagMarkPositions;
  WriteUInt(Stream, flags, 1);
  const int count = Count();
  WriteInt32(Stream, count);
  for (int i = 0; i < count; ++i) {
    if (flags & FlagPositions) WriteDouble(Stream, positionValues_->Value(i));
    WriteDouble(Stream, mainValues_->Value(i));
    if (flags & FlagColors) WriteUInt(Stream, ValueColor(i), 4);
    if (flags & FlagLabels) {
      const std::string label = labels_->GetLabel(i);
      const std::size_t length = label.size() % 256;
      WriteUInt(Stream, length, 1);
      if (length > 0) Stream.WriteBuffer(label.data(), length);
    }
    // Lists 0 and 1 are the positions and main values handled above; the rest are extra lists.
    // Their number is not stored, so the reading series must have as many lists as the writing
    // one.
    for (int k = 2; k < valueLists_.Count(); ++k) WriteDouble(Stream, valueLists_[k].Value(i));
    if (flags & FlagMarkPositions) {
      // Points without a mark position write zeros, which keeps the record of each point complete.
      const TStoredMarkPosition m = StoredMarkPosition(marks_->Positions().Get(i));
      WriteInt32(Stream, m.ArrowFromX);
      WriteInt32(Stream, m.ArrowFromY);
      WriteUInt(Stream, m.ArrowFixed ? 1 : 0, 1);
      WriteInt32(Stream, m.ArrowToX);
      WriteInt32(Stream, m.ArrowToY);
      WriteUInt(Stream, m.Custom ? 1 : 0, 1);
      WriteInt32(Stream, m.Height);
      WriteInt32(Stream, m.LeftTopX);
      WriteInt32(Stream, m.LeftTopY);
      WriteInt32(Stream, m.Width);
    }
  }
}

void TChartSeries::ReadValuesFromStream(TStream& Stream) {
  // Everything is read and checked first; the series changes only once the
  // whole property has been read. A count that the bytes left cannot hold
  // is refused before anything is allocated for it.
  TDataReader in(Stream);
  const auto flags = static_cast<std::uint8_t>(in.UInt(1));
  const std::int32_t count = in.Int32();
  const int extraLists = valueLists_.Count() - 2;
  // The fewest bytes one point can take; a label counts as its length byte alone, since it may be
  // empty. With flags 5 and no extra lists this is 8 + 8 + 1 = 17, so 100 points need at least
  // 1700 bytes.
  const std::size_t leastPerPoint = 8 + ((flags & FlagPositions) ? 8 : 0) + ((flags & FlagColors) ? 4 : 0) +
                                    ((flags & FlagLabels) ? 1 : 0) + 8 * static_cast<std::size_t>(extraLists) +
                                    ((flags & FlagMarkPositions) ? MarkPositionSize : 0);
  // The product is taken in 64 bits, where a 32-bit count cannot make it wrap. The flags and the
  // count have been read by now, so the bytes left are those of the points.
  if (count < 0 || static_cast<std::uint64_t>(count) * leastPerPoint > in.Left()) throw EReadError("Stream read error");
  std::vector<TStoredPoint> points(static_cast<std::size_t>(count));
  // One flat array, point after point: with 2 extra lists, the second value of point 3 is at 3 * 2
  // + 1 = 7.
  std::vector<double> extras(static_cast<std::size_t>(count) * static_cast<std::size_t>(extraLists));
  for (std::int32_t i = 0; i < count; ++i) {
    TStoredPoint& p = points[static_cast<std::size_t>(i)];
    // Without stored positions the index is the position, the counterpart of what HasXValues
    // tests.
    p.Position = (flags & FlagPositions) ? in.Double() : i;
    p.Value = in.Double();
    if (flags & FlagColors) p.Colour = static_cast<TColor>(in.UInt(4));
    if (flags & FlagLabels) p.Label = in.Text(static_cast<std::size_t>(in.UInt(1)));
    for (int k = 0; k < extraLists; ++k)
      extras[static_cast<std::size_t>(i) * static_cast<std::size_t>(extraLists) + static_cast<std::size_t>(k)] =
          in.Double();
    if (flags & FlagMarkPositions) {
      TStoredMarkPosition& m = p.Mark;
      m.ArrowFromX = in.Int32();
      m.ArrowFromY = in.Int32();
      m.ArrowFixed = in.UInt(1) != 0;
      m.ArrowToX = in.Int32();
      m.ArrowToY = in.Int32();
      m.Custom = in.UInt(1) != 0;
      m.Height = in.Int32();
      m.LeftTopX = in.Int32();
      m.LeftTopY = in.Int32();
      m.Width = in.Int32();
    }
  }

  // From here on the series changes. A read error above leaves its old points in place.
  RemoveAllPoints();
  for (std::int32_t i = 0; i < count; ++i) {
    const TStoredPoint& p = points[static_cast<std::size_t>(i)];
    // The extra values wait in TempValue before the point is added, because AddXY has no parameter
    // for them.
    for (int k = 0; k < extraLists; ++k)
      valueLists_[k + 2].TempValue =
          extras[static_cast<std::size_t>(i) * static_cast<std::size_t>(extraLists) + static_cast<std::size_t>(k)];
    // The stream holds position then value whatever the orientation, while AddXY takes X first, so
    // a series with horizontal main values swaps the two.
    if (mainIsY_)
      AddXY(p.Position, p.Value, p.Label, p.Colour);
    else
      AddXY(p.Value, p.Position, p.Label, p.Colour);
    // One entry is appended for each point, in point order, so that the entries line up with the
    // point indexes.
    if (flags & FlagMarkPositions) marks_->Positions().Append(MarkPositionFromStored(p.Mark));
  }
  // As manual data, the points are spared the final emptying in TDataSourcesList::Clear.
  manualData_ = true;
}

}  // namespace plotvane
