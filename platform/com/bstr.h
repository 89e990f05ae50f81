#pragma once
// Automation strings: UTF-16 text preceded by its length in bytes (32 bits)
// and followed by a terminating zero. A null BSTR is an empty string.

#include <string>
#include <string_view>
#include <utility>

#include "platform/com/com_types.h"

namespace plotvane::platform::com {

// With C linkage under their conventional names: clients in C or any
// language call these same functions (see automation.h).
extern "C" {
// Copies a zero-terminated string; null gives null.
BSTR SysAllocString(const OLECHAR* text);
// Copies len characters (embedded zeros kept); null text gives len zero
// characters. Null when the size is too large or memory runs out.
BSTR SysAllocStringLen(const OLECHAR* text, UINT len);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
}

// Conversions at the automation boundary (see utf.h for malformed input).
BSTR Utf8ToBstr(std::string_view text);  // null only when memory runs out
std::string BstrToUtf8(BSTR text);
std::u16string_view BstrView(BSTR text);
// A zero-terminated wide string (null is empty) in UTF-8.
std::string OleStrToUtf8(LPCOLESTR text);

// Owns one automation string.
class BStr {
 public:
  BStr() = default;
  explicit BStr(std::string_view utf8) : s_(Utf8ToBstr(utf8)) {}
  explicit BStr(std::u16string_view utf16);
  BStr(const BStr&) = delete;
  BStr& operator=(const BStr&) = delete;
  BStr(BStr&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
  BStr& operator=(BStr&& other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }
  ~BStr() { SysFreeString(s_); }

  static BStr Attach(BSTR s) {
    BStr result;
    result.s_ = s;
    return result;
  }
  BSTR Detach() { return std::exchange(s_, nullptr); }
  BSTR Get() const { return s_; }
  // For out-parameters: frees what is held and hands out the slot.
  BSTR* Put() {
    SysFreeString(std::exchange(s_, nullptr));
    return &s_;
  }
  UINT Length() const { return SysStringLen(s_); }
  std::string Utf8() const { return BstrToUtf8(s_); }

 private:
  BSTR s_ = nullptr;
};

}  // namespace plotvane::platform::com
