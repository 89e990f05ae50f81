/*
 * Holds the rules that the GIF reading and coding parts share: extension labels and header
 * lengths, colour table lookups and sizes, and the row order of interlaced pictures. The encoder
 * and the decoder both step through rows with NextInterlacedRow, so a change there affects both
 * directions. Failures are thrown as EInvalidGraphicOperation through RaiseGifError.
 */
#include "server/picture/gif/gif_model.h"

#include <algorithm>

#include "platform/base/color_text.h"

namespace plotvane {

void RaiseGifError(const std::string& message) { throw EInvalidGraphicOperation(message); }

std::uint8_t GifExtensionLabel(TGifExtensionType type) {
  switch (type) {
    case etGraphicControl: return 0xF9;
    case etPlainText: return 0x01;
    case etApplication: return 0xFF;
    case etComment: return 0xFE;
  }
  return 0xFE;
}

TExtension::TExtension(TGifExtensionType type) : ExtensionType(type) {}

std::size_t TExtension::HeaderSize() const {
  switch (ExtensionType) {
    case etGraphicControl: return 6;
    case etPlainText: return 13;
    case etApplication: return 12;
    case etComment: return 0;
  }
  return 0;
}

// The new list is filled before it replaces Data, so if copying throws the old lines remain,
// though the type and header have already changed.
void TExtension::Assign(const TPersistent& Source) {
  if (auto* other = dynamic_cast<const TExtension*>(&Source)) {
    if (other == this) return;
    ExtensionType = other->ExtensionType;
    Header = other->Header;
    if (other->Data) {
      auto copy = std::make_unique<TStringList>();
      copy->Assign(*other->Data);
      Data = std::move(copy);
    } else {
      Data.reset();
    }
    return;
  }
  TPersistent::Assign(Source);
}

// Searches from the back, so a later block overrides an earlier one. The list keeps ownership of
// the result.
TExtension* FindExtensionOfType(const TExtensionList* list, TGifExtensionType type) {
  if (!list) return nullptr;
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (*it && (*it)->ExtensionType == type) return it->get();
  }
  return nullptr;
}

void FreeExtensionList(TExtensionList& list) { list.clear(); }

int FindGifColorIndex(const TGifColorTable& table, TColor color) {
  if (color == clNone) return -1;
  const TColor rgb = ColorToRGB(color);
  // Clamping keeps the loop inside the 256 entries whatever Count holds.
  const int count = std::clamp(table.Count, 0, 256);
  for (int i = 0; i < count; ++i) {
    if (GifEntryColor(table.Colors[i]) == rgb) return i;
  }
  return -1;
}

int BitsForColorCount(int count) {
  for (int bits = 1; bits <= 8; ++bits) {
    if (count == (1 << bits)) return bits;
  }
  RaiseGifError(kGifWrongColorCount);
}

int BitsForTableSize(int count) {
  // A count of 5 gives 3 bits; 0 gives 1, and counts above 256 stay at 8.
  int bits = 1;
  while (bits < 8 && (1 << bits) < count) ++bits;
  return bits;
}

void FillGifColorTable(TGifColorTable& table, const TRGBQuad* palette, int n) {
  // Clearing all the entries matters because table comparison also covers those beyond Count.
  table = TGifColorTable{};
  table.Count = std::clamp(n, 0, 256);
  for (int i = 0; i < table.Count; ++i) {
    table.Colors[i] = TGifRGB{palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue};
  }
}

// Callers start with row and pass at 0. For height 10 the rows are 0, 8, 4, 2, 6, 1, 3, 5, 7, 9,
// then 11, which ends the loop. A pass whose first row is outside a short picture falls through to
// the next: height 2 goes from row 0 straight to row 1.
void NextInterlacedRow(int& row, int height, int& pass) {
  row += (pass <= 1) ? 8 : (pass == 2 ? 4 : 2);
  if (row < height) return;
  if (pass == 0) {
    pass = 1;
    row = 4;
    if (row < height) return;
  }
  if (pass <= 1) {
    pass = 2;
    row = 2;
    if (row < height) return;
  }
  if (pass <= 2) {
    pass = 3;
    row = 1;
    if (row < height) return;
  }
  pass = 4;
  row = std::max(row, height);
}

}  // namespace plotvane
