// GUID text, automation strings and the UTF-8/UTF-16 conversions.

#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/utf.h"

namespace plotvane::platform::com {
namespace {

// Checks the text layer: GUIDs to and from their braced form, length-counted BSTR strings with
// their owner BStr, and conversion between UTF-8 and UTF-16. Most tests run a table of inputs
// through one function and compare exact results, including what malformed input turns into. Raw
// strings from SysAllocStringLen are freed by hand, while BStr frees what it holds.
TEST(Guid, TextFormRoundTripsInUpperCase) {
  constexpr GUID g = MakeGuid("{6b2e94d3-3a7c-4f05-8e61-a9d4c7b23e50}");
  EXPECT_EQ(g.Data1, 0x6B2E94D3u);
  EXPECT_EQ(g.Data4[7], 0x50);
  EXPECT_EQ(GuidToString(g), "{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50}");
  GUID back;
  ASSERT_TRUE(TryParseGuid(GuidToString(g), &back));
  EXPECT_EQ(back, g);
}

TEST(Guid, MalformedTextsAreRefused) {
  // In turn: empty, no braces, a digit short, a digit too many, a wrong separator, a letter that
  // is no hex digit, and the wrong brackets.
  const char* texts[] = {
      "",
      "6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50",
      "{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E5}",
      "{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E500}",
      "{6B2E94D3+3A7C-4F05-8E61-A9D4C7B23E50}",
      "{6B2E94G3-3A7C-4F05-8E61-A9D4C7B23E50}",
      "(6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50)",
  };
  for (const char* text : texts) {
    // Starts from a value with a nonzero last byte, so that an output cleared on failure would be
    // noticed.
    GUID g = MakeGuid("{00000000-0000-0000-0000-000000000001}");
    EXPECT_FALSE(TryParseGuid(text, &g)) << text;
    EXPECT_EQ(g.Data4[7], 1) << "left unchanged: " << text;
  }
}

TEST(Bstr, KeepsLengthEmbeddedZerosAndTerminator) {
  BSTR s = SysAllocStringLen(u"a\0b", 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  // Three units of two bytes; the terminator at s[3] is not counted.
  EXPECT_EQ(SysStringByteLen(s), 6u);
  EXPECT_EQ(s[1], 0);
  EXPECT_EQ(s[3], 0);
  SysFreeString(s);

  // Without a source the call still allocates, and the units read as zero.
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(zeros[0], 0);
  EXPECT_EQ(SysStringLen(zeros), 2u);
  SysFreeString(zeros);

  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  // In 32 bits, 0x7FFFFFFF units of two bytes plus the terminator come to exactly 2^32 and would
  // wrap to 0.
  EXPECT_EQ(SysAllocStringLen(u"x", 0x7FFFFFFF), nullptr);  // too long: refused, not overflowed
  SysFreeString(nullptr);
  EXPECT_EQ(BstrToUtf8(nullptr), "");
}

TEST(Utf, ConvertsBothWays) {
  // The hex escapes are split from the "b" that follows, which would otherwise be read as another
  // hex digit. The strings with an inner zero need the explicit length 10, or they would end after
  // "nul".
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"Plotvane", u"Plotvane"},
      {"统计图表 Plotvane 统计图组件", u"统计图表 Plotvane 统计图组件"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // U+1F600 as a surrogate pair
      {"a\xE2\x82\xAC" "b", u"a\x20AC" "b"},
      {std::string("nul\0inside", 10), std::u16string(u"nul\0inside", 10)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    BStr b(c.utf8);
    // The length counts UTF-16 units, so U+1F600 has length 2 although it takes four bytes in
    // UTF-8.
    EXPECT_EQ(b.Length(), c.utf16.size());
    EXPECT_EQ(b.Utf8(), c.utf8);
  }
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  // In the last case the first high surrogate is replaced alone and the second still pairs with
  // the low one, so the unit after a broken one must be looked at afresh.
  const struct {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"a\xD83D", "a" + fffd},                 // high surrogate at the end
      {u"\xDE00z", fffd + "z"},                 // low surrogate alone
      {u"\xD83D\x0041", fffd + "A"},            // high surrogate before a non-surrogate
      {u"\xDE00\xD83D", fffd + fffd},           // a pair in the wrong order
      {u"\xD83D\xD83D\xDE00", fffd + "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
}

TEST(Utf, MalformedUtf8BecomesReplacementCharacters) {
  // A cut-off but valid start gives one replacement: E2 82 before z. Where the second byte cannot
  // follow the first, as in ED A0 80, each byte gives its own.
  const struct {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"\xFF", u"\xFFFD"},
      {"\xC0\xAF", u"\xFFFD\xFFFD"},               // overlong form
      {"a\xE2\x82z", u"a\xFFFDz"},                 // truncated sequence
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},     // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
      {"\xE7\xBB", u"\xFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out);
}

TEST(Bstr, OwnerMovesAndFrees) {
  BStr a("统计");
  BSTR raw = a.Get();
  BStr b = std::move(a);
  EXPECT_EQ(b.Get(), raw);
  // The source must let go of the pointer, or both owners would free it.
  EXPECT_EQ(a.Get(), nullptr);
  BSTR detached = b.Detach();
  EXPECT_EQ(b.Get(), nullptr);
  // After Detach nobody owns the string; Attach takes it over without copying, and again frees it.
  BStr again = BStr::Attach(detached);
  EXPECT_EQ(again.Utf8(), "统计");
}

}  // namespace
}  // namespace plotvane::platform::com
