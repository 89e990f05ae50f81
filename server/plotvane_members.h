/*
 * Keeps the interface's members as one macro list and expands it here into a constexpr table of
 * names, identifiers, kinds and parameter counts. The helpers in detail read that table while the
 * program compiles, and the assertions at the end stop the build when the list and the expected
 * identifiers part. Data goes one way, from list to table to checks, with no work left for run
 * time. A change to the members therefore touches the list and, where the totals or the identifier
 * ranges move, the numbers in the checks as well.
 */
#pragma once
// The 92 members of IPlotvaneObject, once, in the order of the interface's
// slots (behind the seven of IDispatch), with their dispatch identifiers,
// kinds, results and parameters. Everything else about the members (the
// C++ interface, the plain methods of TPlotvaneObject, the dispatch table
// and the type information) is generated from this list; see
// member_macros.h for the notation.

#include <cstddef>
#include <iterator>

#include "server/component/member_macros.h"

// clang-format off
#define PV_PLOTVANE_MEMBERS(X) \
  X(OnStartPage, 1, Method, None, Unknown(PlotvaneScriptingContent)) \
  X(OnEndPage, 2, Method, None) \
  X(Title, 5, Put, None, String(Value)) \
  X(Foot, 6, Put, None, String(Value)) \
  X(View3D, 7, Put, None, Boolean(Value)) \
  X(BgColor, 8, Put, None, String(Value)) \
  X(BackImage, 9, Put, None, String(Value)) \
  X(SaveJpgToFile, 10, Get, VariantBoolean, String(FilePath), Int32(MyCompressionQuality)) \
  X(AddSeries, 12, Method, None, Int32(SeriesType), String(SeriesName), String(SeriesColor)) \
  X(AddValue, 13, Method, None, Double(ValueNum), String(ValueName), String(ValueColor)) \
  X(Percent3D, 11, Put, None, Int32(Value)) \
  X(SetFootFont, 16, Method, None, Int32(FontSize), String(FontName), Int32(FontStyle), String(FontColor)) \
  X(SetTitleFont, 17, Method, None, Int32(FontSize), String(FontName), Int32(FontStyle), String(FontColor)) \
  X(SetLegendFont, 18, Method, None, Int32(FontSize), String(FontName), Int32(FontStyle), String(FontColor)) \
  X(SetLegendShadow, 19, Method, None, Int32(ShadowSize), String(ShadowColor)) \
  X(HText, 20, Put, None, String(Value)) \
  X(VText, 21, Put, None, String(Value)) \
  X(SetHLabelFont, 22, Method, None, Int32(FontSize), String(FontName), Int32(FontStyle), String(FontColor)) \
  X(SetVLabelFont, 23, Method, None, Int32(FontSize), String(FontName), Int32(FontStyle), String(FontColor)) \
  X(SetGradientColor, 24, Method, None, Int32(GradientDirection), String(StartColor), String(EndColor)) \
  X(SetFrameStyle, 25, Method, None, Int32(FrameWidth), String(FrameColor)) \
  X(SetMarksFont, 26, Method, None, Int32(FontSize), String(FontName), Int32(FontStyle), String(FontColor), \
    String(ValueBgColor)) \
  X(SetHTextFont, 15, Method, None, Int32(FontSize), String(FontName), Int32(FontStyle), String(FontColor)) \
  X(SetVTextFont, 27, Method, None, Int32(FontSize), String(FontName), Int32(FontStyle), String(FontColor)) \
  X(Close, 203, Method, None) \
  X(SetVWallColor, 202, Method, None, String(WallColor)) \
  X(SetHWallColor, 205, Method, None, String(WallColor)) \
  X(SaveBmpToFile, 206, Get, VariantBoolean, String(FilePath)) \
  X(SavePngToFile, 208, Get, VariantBoolean, String(FilePath)) \
  X(SetHLabelStyle, 212, Method, None, Int32(StyleType), Boolean(GirdCentered)) \
  X(SetMarksStyle, 213, Method, None, Int32(StyleType), Boolean(Transparent)) \
  X(SetVLabelStyle, 214, Method, None, Int32(StyleType), Boolean(GirdCentered)) \
  X(SetVNum, 215, Method, None, Double(MinNum), Double(MaxNum)) \
  X(SetHNum, 216, Method, None, Double(MinNum), Double(MaxNum)) \
  X(AddNullValue, 217, Method, None, String(ValueName)) \
  X(SetLegendColor, 218, Method, None, String(LegendColor)) \
  X(ViewLegend, 220, Put, None, Boolean(Value)) \
  X(LegendAlign, 221, Put, None, Int32(Value)) \
  X(LegendStyle, 222, Put, None, Int32(Value)) \
  X(ViewAxis, 223, Put, None, Boolean(Value)) \
  X(ViewMarks, 219, Put, None, Boolean(Value)) \
  X(ViewClipped, 225, Put, None, Boolean(Value)) \
  X(TitleAlign, 226, Put, None, Int32(Value)) \
  X(FootAlign, 227, Put, None, Int32(Value)) \
  X(Clear, 228, Method, None) \
  X(SetMarksBorderStyle, 230, Method, None, Int32(BorderWidth), String(BorderColor)) \
  X(SetBarStyle, 232, Method, None, Int32(ShapeType), Int32(PatternType), String(PatternColor)) \
  X(SetPointStyle, 231, Method, None, Int32(PointType), Int32(PointWidth), Int32(PointHeight)) \
  X(ViewStairs, 233, Put, None, Boolean(Value)) \
  X(SetMultipleStyle, 234, Method, None, Int32(MultipleType)) \
  X(SetVAxisStyle, 235, Method, None, Int32(AxisWidth), String(AxisColor)) \
  X(SetHAxisStyle, 236, Method, None, Int32(AxisWidth), String(AxisColor)) \
  X(SetVGridStyle, 237, Method, None, Int32(GirdBorderWidth), String(GirdBorderColor)) \
  X(SetHGridStyle, 238, Method, None, Int32(GirdBorderWidth), String(GirdBorderColor)) \
  X(SetBorderStyle, 224, Method, None, Int32(BorderWidth), Int32(BorderType), String(BorderColor)) \
  X(SetHue, 239, Method, None, Int32(MyHueChange)) \
  X(SetGray, 240, Method, None, Boolean(MyIsGray)) \
  X(SetSaturation, 241, Method, None, Int32(MySaturationChange)) \
  X(SetBrightness, 242, Method, None, Int32(MyBrightnessChange)) \
  X(SetTextOut, 243, Method, None, Int32(XDot), Int32(YDot), String(TextString), Int32(FontSize), \
    String(FontName), Int32(FontStyle), String(FontColor), String(FontBgColor)) \
  X(SaveGifToFile, 245, Get, VariantBoolean, String(FilePath)) \
  X(SetValueColorEach, 246, Method, None, Boolean(MyIsValueColorEach)) \
  X(SetSeriesColorEach, 247, Method, None, Boolean(MyIsSeriesColorEach)) \
  X(SetMarksLineStyle, 204, Method, None, Int32(intWidth), Int32(intHeight), String(strColor)) \
  X(SetVAxisLabelFormat, 207, Method, None, String(strFormatString)) \
  X(SetHAxisLabelFormat, 229, Method, None, String(strFormatString)) \
  X(SubTitle, 248, Put, None, String(Value)) \
  X(SubFoot, 249, Put, None, String(Value)) \
  X(SetVAxisLabelAngle, 250, Method, None, Int32(intAngleType)) \
  X(SetHAxisLabelAngle, 251, Method, None, Int32(intAngleType)) \
  X(SetVAxisIncrement, 252, Method, None, Double(dblValue)) \
  X(SetHAxisIncrement, 253, Method, None, Double(dblValue)) \
  X(CreateObject, 254, Method, None) \
  X(Width, 255, Get, Int32) \
  X(Width, 255, Put, None, Int32(Value)) \
  X(Height, 256, Get, Int32) \
  X(Height, 256, Put, None, Int32(Value)) \
  X(Author, 201, Get, VariantString) \
  X(Software, 257, Get, VariantString) \
  X(Website, 258, Get, VariantString) \
  X(Version, 259, Get, VariantString) \
  X(SetSubTitleFont, 260, Method, None, Int32(intFontSize), String(strFontName), Int32(intFontStyle), \
    String(strFontColor)) \
  X(SetSubFootFont, 261, Method, None, Int32(intFontSize), String(strFontName), Int32(intFontStyle), \
    String(strFontColor)) \
  X(SaveJpgToPage, 262, Method, None, Int32(intCompressionQuality)) \
  X(SaveBmpToPage, 263, Method, None) \
  X(SavePngToPage, 264, Method, None) \
  X(SaveGifToPage, 265, Method, None) \
  X(SubTitleAlign, 209, Put, None, Int32(Value)) \
  X(SubFootAlign, 210, Put, None, Int32(Value)) \
  X(VML, 211, Get, VariantString) \
  X(SetSkin, 244, Method, None, Int32(p_intSkinID)) \
  X(LineWidth, 266, Put, None, Int32(Value))
// clang-format on

namespace plotvane {

// The enumerators are spelled exactly as the list's third column, because PV_IDENTITY pastes that
// word behind MemberKind::. An entry with any other word there does not compile.
enum class MemberKind { Method, Get, Put };

// An aggregate filled by position: PV_IDENTITY writes its braces in this field order, so
// reordering the fields means reordering the macro too. The entry for SetTextOut becomes
// {"SetTextOut", 243, MemberKind::Method, 8}.
struct MemberIdentity {
  const char* name;
  // Not a key on its own: the get and the put of Width both carry 255, so a lookup needs the kind
  // as well.
  int dispId;
  MemberKind kind;
  // Counts the parameters written behind the result kind. A get's result has a column of its own
  // and is not included, so SaveJpgToFile counts 2.
  int paramCount;
};

// Names, identifiers, kinds and parameter counts in slot order.
inline constexpr MemberIdentity kPlotvaneMemberIdentities[] = {
#define PV_IDENTITY(Name, Id, Kind, ResultKind, ...) {#Name, Id, MemberKind::Kind, PV_NARGS(__VA_ARGS__)},
    PV_PLOTVANE_MEMBERS(PV_IDENTITY)
#undef PV_IDENTITY
};

// Counts entries, not identifiers: Width and Height take two entries each for one identifier.
inline constexpr std::size_t kPlotvaneMemberCount = std::size(kPlotvaneMemberIdentities);

namespace detail {

// Compares character by character, since comparing the pointers of two literals would not tell
// whether their texts agree. Both pointers must be non-null. The loop stops at the end of a or at
// the first difference, and the last comparison settles it: "Foot" against "FootAlign" stops at
// a's terminator, finds 'A' in b and answers false.
constexpr bool SameText(const char* a, const char* b) {
  for (; *a && *a == *b; ++a) ++b;
  return *a == *b;
}

// The identifiers in use: 1, 2, 5 to 13, 15 to 27 and 201 to 266.
constexpr bool IsMemberDispId(int id) {
  // The gaps are deliberate parts of the test: 3, 4, 14 and 28 to 200 are refused, so an entry
  // given one of them fails the build.
  return id == 1 || id == 2 || (id >= 5 && id <= 27 && id != 14) || (id >= 201 && id <= 266);
}

// Each identifier in use names exactly one member, except the two
// properties Width and Height, whose get and put share theirs and stand
// next to each other, get first.
constexpr bool DispIdsAreExactlyTheTables() {
  // Works in two passes. The first takes each entry and checks that its identifier is allowed and
  // properly shared; the second takes each allowed identifier and checks that some entry has it.
  // Neither alone would do: the first misses a dropped member, the second a doubled one.
  const auto& m = kPlotvaneMemberIdentities;
  for (std::size_t i = 0; i < std::size(m); ++i) {
    if (!IsMemberDispId(m[i].dispId)) return false;
    int sharing = 0;
    // The entry counts itself, so 1 means that nobody else has the identifier.
    for (std::size_t j = 0; j < std::size(m); ++j) sharing += m[j].dispId == m[i].dispId ? 1 : 0;
    if (sharing == 1) continue;
    // The bound on i + 1 is tested before the neighbour is read; reading past the table would not
    // be a constant expression.
    const bool pairedGet = m[i].kind == MemberKind::Get && i + 1 < std::size(m) && m[i + 1].dispId == m[i].dispId &&
                           m[i + 1].kind == MemberKind::Put && SameText(m[i].name, m[i + 1].name);
    // The names are not compared again here: the get in front has already been held against this
    // put by pairedGet in the previous round.
    const bool pairedPut = m[i].kind == MemberKind::Put && i > 0 && m[i - 1].kind == MemberKind::Get &&
                           m[i - 1].dispId == m[i].dispId;
    // For Width, 255 occurs twice, the get passes through pairedGet and the put through pairedPut.
    // A third entry with 255 would make sharing 3 and fail even if two of them were a proper pair.
    if (sharing != 2 || !(pairedGet || pairedPut)) return false;
  }
  int used = 0;
  // The upper limit only has to lie above the highest identifier, 266 now. Identifiers above 300
  // would need a higher limit, or this pass would not look for them.
  for (int id = 0; id <= 300; ++id) {
    if (!IsMemberDispId(id)) continue;
    bool found = false;
    for (const auto& x : m) found |= x.dispId == id;
    if (!found) return false;
    ++used;
  }
  // 1 and 2 give 2, 5 to 13 give 9, 15 to 27 give 13 and 201 to 266 give 66, together 90. Widening
  // IsMemberDispId without changing this total fails the check.
  return used == 90;
}

// Compares each pair of entries once and objects only when one name stands for two identifiers. A
// name repeated under the same identifier passes here, because DispIdsAreExactlyTheTables already
// demands that such entries be a neighbouring get and put.
constexpr bool NamesAreUniqueButForProperties() {
  const auto& m = kPlotvaneMemberIdentities;
  for (std::size_t i = 0; i < std::size(m); ++i) {
    for (std::size_t j = i + 1; j < std::size(m); ++j) {
      if (SameText(m[i].name, m[j].name) && m[i].dispId != m[j].dispId) return false;
    }
  }
  return true;
}

}  // namespace detail

// The 90 identifiers plus the second entries of Width and Height. A new member needs its entry,
// this number, its identifier in IsMemberDispId and the total of 90 changed together.
static_assert(kPlotvaneMemberCount == 92, "IPlotvaneObject has 92 members");
static_assert(detail::DispIdsAreExactlyTheTables(), "dispatch identifiers differ from the interface's table");
static_assert(detail::NamesAreUniqueButForProperties(), "a member name is used twice");

}  // namespace plotvane
