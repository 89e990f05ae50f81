// The C header seen from C++: its own types (char16_t text, references for
// identifiers) reach the same exported functions and data.

#include "platform/com/automation.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(AutomationHeader, ServesCxxClientsToo) {
  static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*) && offsetof(VARIANT, pRecInfo) == 8 + sizeof(void*));
  BSTR text = SysAllocString(u"abc");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);

  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text;
  VARIANT flag;
  VariantInit(&flag);
  EXPECT_EQ(VariantChangeType(&flag, &v, 0, VT_BOOL), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantClear(&v), S_OK);

  CLSID clsid;
  ASSERT_EQ(CLSIDFromString(u"{00000000-0000-0000-C000-000000000046}", &clsid), S_OK);
  EXPECT_EQ(std::memcmp(&clsid, &IID_IUnknown, sizeof clsid), 0);
  OLECHAR back[39];
  EXPECT_EQ(StringFromGUID2(IID_IUnknown, back, 39), 39);
  EXPECT_EQ(std::u16string(back), u"{00000000-0000-0000-C000-000000000046}");
}

}  // namespace
