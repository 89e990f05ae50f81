/*
 * A constant table with one row for each accessor or method of the interface, for tests to compare
 * with the generated member list. The order of the rows is part of what it states, and it is not
 * the order of the identifiers: 11 follows 13, and 209 stands near the end. Identifiers have gaps
 * as well, so neither can be worked out from the other. A change to the interface has to be
 * entered here by hand.
 */
#pragma once
// The interface's members as its documentation lists them, written out
// independently of the member list the code is generated from, so that a
// slip in either shows.

namespace plotvane::test {

// One row is one slot, so a property that can be read and written takes two rows. Width and Height
// do, which makes 92 rows but 90 different identifiers.
struct ExpectedMember {
  // Not unique: "Width" finds both a get and a put, so a search needs the kind as well.
  const char* name;
  // Shared by the get and the put of one property, as with 255 for Width; the call's flags choose
  // between them.
  int dispId;
  // 'G' does not mean free of arguments or of effects: SaveJpgToFile is a get with two parameters.
  char kind;  // 'M' method, 'G' get, 'P' put
  // Counts what the caller passes, without the result pointer of the C++ method: get_Width takes a
  // pointer, yet its row says 0. Each put has 1, the new value; the largest count is 8, for
  // SetTextOut.
  int paramCount;
};

// In slot order.
inline constexpr ExpectedMember kExpectedMembers[] = {
    {"OnStartPage", 1, 'M', 1},       {"OnEndPage", 2, 'M', 0},          {"Title", 5, 'P', 1},
    {"Foot", 6, 'P', 1},              {"View3D", 7, 'P', 1},             {"BgColor", 8, 'P', 1},
    {"BackImage", 9, 'P', 1},         {"SaveJpgToFile", 10, 'G', 2},     {"AddSeries", 12, 'M', 3},
    {"AddValue", 13, 'M', 3},         {"Percent3D", 11, 'P', 1},         {"SetFootFont", 16, 'M', 4},
    {"SetTitleFont", 17, 'M', 4},     {"SetLegendFont", 18, 'M', 4},     {"SetLegendShadow", 19, 'M', 2},
    {"HText", 20, 'P', 1},            {"VText", 21, 'P', 1},             {"SetHLabelFont", 22, 'M', 4},
    {"SetVLabelFont", 23, 'M', 4},    {"SetGradientColor", 24, 'M', 3},  {"SetFrameStyle", 25, 'M', 2},
    {"SetMarksFont", 26, 'M', 5},     {"SetHTextFont", 15, 'M', 4},      {"SetVTextFont", 27, 'M', 4},
    {"Close", 203, 'M', 0},           {"SetVWallColor", 202, 'M', 1},    {"SetHWallColor", 205, 'M', 1},
    {"SaveBmpToFile", 206, 'G', 1},   {"SavePngToFile", 208, 'G', 1},    {"SetHLabelStyle", 212, 'M', 2},
    {"SetMarksStyle", 213, 'M', 2},   {"SetVLabelStyle", 214, 'M', 2},   {"SetVNum", 215, 'M', 2},
    {"SetHNum", 216, 'M', 2},         {"AddNullValue", 217, 'M', 1},     {"SetLegendColor", 218, 'M', 1},
    {"ViewLegend", 220, 'P', 1},      {"LegendAlign", 221, 'P', 1},      {"LegendStyle", 222, 'P', 1},
    {"ViewAxis", 223, 'P', 1},        {"ViewMarks", 219, 'P', 1},        {"ViewClipped", 225, 'P', 1},
    {"TitleAlign", 226, 'P', 1},      {"FootAlign", 227, 'P', 1},        {"Clear", 228, 'M', 0},
    {"SetMarksBorderStyle", 230, 'M', 2}, {"SetBarStyle", 232, 'M', 3},  {"SetPointStyle", 231, 'M', 3},
    {"ViewStairs", 233, 'P', 1},      {"SetMultipleStyle", 234, 'M', 1}, {"SetVAxisStyle", 235, 'M', 2},
    {"SetHAxisStyle", 236, 'M', 2},   {"SetVGridStyle", 237, 'M', 2},    {"SetHGridStyle", 238, 'M', 2},
    {"SetBorderStyle", 224, 'M', 3},  {"SetHue", 239, 'M', 1},           {"SetGray", 240, 'M', 1},
    {"SetSaturation", 241, 'M', 1},   {"SetBrightness", 242, 'M', 1},    {"SetTextOut", 243, 'M', 8},
    {"SaveGifToFile", 245, 'G', 1},   {"SetValueColorEach", 246, 'M', 1}, {"SetSeriesColorEach", 247, 'M', 1},
    {"SetMarksLineStyle", 204, 'M', 3}, {"SetVAxisLabelFormat", 207, 'M', 1}, {"SetHAxisLabelFormat", 229, 'M', 1},
    {"SubTitle", 248, 'P', 1},        {"SubFoot", 249, 'P', 1},          {"SetVAxisLabelAngle", 250, 'M', 1},
    {"SetHAxisLabelAngle", 251, 'M', 1}, {"SetVAxisIncrement", 252, 'M', 1}, {"SetHAxisIncrement", 253, 'M', 1},
    {"CreateObject", 254, 'M', 0},    {"Width", 255, 'G', 0},            {"Width", 255, 'P', 1},
    {"Height", 256, 'G', 0},          {"Height", 256, 'P', 1},           {"Author", 201, 'G', 0},
    {"Software", 257, 'G', 0},        {"Website", 258, 'G', 0},          {"Version", 259, 'G', 0},
    {"SetSubTitleFont", 260, 'M', 4}, {"SetSubFootFont", 261, 'M', 4},   {"SaveJpgToPage", 262, 'M', 1},
    {"SaveBmpToPage", 263, 'M', 0},   {"SavePngToPage", 264, 'M', 0},    {"SaveGifToPage", 265, 'M', 0},
    {"SubTitleAlign", 209, 'P', 1},   {"SubFootAlign", 210, 'P', 1},     {"VML", 211, 'G', 0},
    {"SetSkin", 244, 'M', 1},         {"LineWidth", 266, 'P', 1},
};

}  // namespace plotvane::test
