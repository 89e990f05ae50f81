// Type changes of the values a page script passes, decimals and decimal
// text above all: every conversion must answer, a success must carry the
// type asked for, and a decimal written as text must read back as the same
// decimal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/com/variant.h"

namespace com = plotvane::platform::com;

namespace {

// The text of a decimal, or empty when it cannot be written.
std::string DecimalText(const com::VARIANT& dec) {
  com::VARIANT text;
  com::VariantInit(&text);
  std::string out;
  if (com::VariantChangeType(&text, &dec, 0, com::VT_BSTR) == com::S_OK) out = com::BstrToUtf8(text.bstrVal);
  com::VariantClear(&text);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  com::VARIANT source;
  com::VariantInit(&source);
  const std::uint8_t* rest = data + 1;
  const std::size_t restSize = size - 1;
  switch (data[0] % 4) {
    case 0:
      com::VariantSetString(&source,
                            std::string_view(reinterpret_cast<const char*>(rest), restSize < 96 ? restSize : 96));
      break;
    case 1:
      std::memcpy(&source.decVal, rest, restSize < sizeof source.decVal ? restSize : sizeof source.decVal);
      source.vt = com::VT_DECIMAL;
      break;
    case 2:
      source.vt = com::VT_R8;
      std::memcpy(&source.dblVal, rest, restSize < sizeof(double) ? restSize : sizeof(double));
      break;
    default:
      source.vt = com::VT_I8;
      std::memcpy(&source.llVal, rest, restSize < sizeof(std::int64_t) ? restSize : sizeof(std::int64_t));
      break;
  }

  static constexpr com::VARTYPE kTargets[] = {
      com::VT_I1,  com::VT_UI1,  com::VT_I2, com::VT_UI2, com::VT_I4,   com::VT_UI4,  com::VT_I8,   com::VT_UI8,
      com::VT_INT, com::VT_UINT, com::VT_R4, com::VT_R8,  com::VT_DATE, com::VT_BOOL, com::VT_BSTR, com::VT_DECIMAL};
  for (const com::VARTYPE vt : kTargets) {
    com::VARIANT out;
    com::VariantInit(&out);
    if (com::SUCCEEDED(com::VariantChangeType(&out, &source, 0, vt)) && out.vt != vt) std::abort();
    com::VariantClear(&out);
  }

  com::VARIANT dec;
  com::VariantInit(&dec);
  // A decimal source is copied as it is, even a record no conversion can
  // read; anything else converted must be a decimal that can be written.
  if (com::VariantChangeType(&dec, &source, 0, com::VT_DECIMAL) == com::S_OK) {
    const std::string text = DecimalText(dec);
    if (text.empty() && source.vt != com::VT_DECIMAL) std::abort();
    com::VARIANT again, back;
    com::VariantInit(&again);
    com::VariantInit(&back);
    if (!text.empty() && (com::VariantSetString(&again, text) != com::S_OK ||
                          com::VariantChangeType(&back, &again, 0, com::VT_DECIMAL) != com::S_OK ||
                          DecimalText(back) != text))
      std::abort();
    com::VariantClear(&again);
    com::VariantClear(&back);
  }
  com::VariantClear(&dec);
  com::VariantClear(&source);
  return 0;
}
