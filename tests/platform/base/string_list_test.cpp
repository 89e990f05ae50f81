/*
 * Checks a list of strings as joined text, as an indexed container and as a source of change
 * events. Joining ends each item with CR LF, while splitting accepts CR LF, CR or LF. Edits fire
 * OnChange at once unless an update block is open.
 */
#include "platform/base/string_list.h"

#include <gtest/gtest.h>

#include "platform/base/exception.h"

namespace plotvane {
namespace {

TEST(StringList, TextJoinsWithLineBreaksAndSplitsBack) {
  TStringList list;
  list.Add("Title");
  list.Add("");
  list.Add("Second");
  EXPECT_EQ(list.Text(), "Title\r\n\r\nSecond\r\n");
  TStringList other;
  other.SetText("a\r\nb\rc\nd");
  ASSERT_EQ(other.Count(), 4);
  EXPECT_EQ(other[3], "d");
  other.SetText("one\r\n");
  EXPECT_EQ(other.Count(), 1);
  other.SetText("");
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(other.Text(), "");
}

TEST(StringList, EditingAndBounds) {
  TStringList list;
  list.Add("b");
  list.Insert(0, "a");
  list.Add("c");
  list.Exchange(0, 2);
  EXPECT_EQ(list.Text(), "c\r\nb\r\na\r\n");
  list.Delete(1);
  // The list is now "c", "a", and the search ignores case, so "A" is found at index 1.
  EXPECT_EQ(list.IndexOf("A"), 1);
  EXPECT_EQ(list.IndexOf("x"), -1);
  try {
    list.Strings(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Insert(-1, "x"), EListError);
  EXPECT_THROW(list.Delete(5), EListError);
  // Adding a list to itself doubles it from 2 to 4 rather than chasing its own growing end.
  list.AddStrings(list);
  EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, ChangeEventsAndUpdates) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changes;
  };
  list.Add("a");
  list.SetStrings(0, "b");
  EXPECT_EQ(changes, 2);
  list.BeginUpdate();
  list.Add("c");
  list.Add("d");
  list.BeginUpdate();
  list.Clear();
  // The inner EndUpdate stays silent; the outer one fires a single event for the whole block.
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  list.EndUpdate();
  EXPECT_EQ(changes, 3);
  list.Clear();  // already empty: nothing changes
  EXPECT_EQ(changes, 3);

  TStringList copy;
  list.Add("x");
  copy.Assign(list);
  EXPECT_EQ(copy.Text(), "x\r\n");
  EXPECT_FALSE(copy.OnChange);
}

}  // namespace
}  // namespace plotvane
