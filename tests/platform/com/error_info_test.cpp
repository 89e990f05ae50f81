// Error information: one record per thread, taken once.

#include <thread>

#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/error_info.h"

namespace plotvane::platform::com {
namespace {

// Checks how an error record is set, taken and kept apart between threads, both as the plain
// ErrorRecord and through the COM interfaces. Both ways share one slot per thread: taking a record
// empties it, and setting null clears it.
const GUID kSomeIid = MakeGuid("{11111111-2222-3333-4444-555555555555}");

TEST(ErrorInfo, RecordRoundTripsAndIsTakenOnce) {
  ASSERT_EQ(SetErrorRecord({kSomeIid, "Plotvane.PlotvaneObject", "统计 failed", "help.chm", 12}), S_OK);
  ErrorRecord r;
  ASSERT_TRUE(TakeErrorRecord(&r));
  EXPECT_EQ(r.guid, kSomeIid);
  EXPECT_EQ(r.source, "Plotvane.PlotvaneObject");
  EXPECT_EQ(r.description, "统计 failed");
  EXPECT_EQ(r.helpFile, "help.chm");
  EXPECT_EQ(r.helpContext, 12u);
  EXPECT_FALSE(TakeErrorRecord(&r));
  // Starts as a non-null dummy, so the null check proves that GetErrorInfo wrote the pointer even
  // though it had nothing to give.
  IErrorInfo* none = reinterpret_cast<IErrorInfo*>(1);
  EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
  EXPECT_EQ(none, nullptr);
}

TEST(ErrorInfo, EachThreadHasItsOwn) {
  SetErrorRecord({kSomeIid, "main", "main thread", "", 0});
  bool otherSawNone = false;
  std::thread other([&] {
    ErrorRecord r;
    otherSawNone = !TakeErrorRecord(&r);
    SetErrorRecord({kSomeIid, "other", "other thread", "", 0});  // freed when the thread ends
  });
  // The join puts the other thread's write before the main thread's read, so a shared slot would
  // show up as the wrong description.
  other.join();
  EXPECT_TRUE(otherSawNone);
  ErrorRecord r;
  ASSERT_TRUE(TakeErrorRecord(&r));
  EXPECT_EQ(r.description, "main thread");
}

TEST(ErrorInfo, InterfacesAndArguments) {
  InterfacePtr<ICreateErrorInfo> create;
  ASSERT_EQ(CreateErrorInfo(create.Put()), S_OK);
  // A null description is allowed and reads back as an empty string.
  EXPECT_EQ(create->SetDescription(nullptr), S_OK);
  InterfacePtr<IErrorInfo> info;
  ASSERT_EQ(create.As(&info), S_OK);
  BStr text;
  EXPECT_EQ(info->GetDescription(text.Put()), S_OK);
  EXPECT_EQ(text.Utf8(), "");
  EXPECT_EQ(info->GetSource(nullptr), E_POINTER);

  // The first argument is reserved and must be 0.
  EXPECT_EQ(SetErrorInfo(1, info.Get()), E_INVALIDARG);
  EXPECT_EQ(SetErrorInfo(0, info.Get()), S_OK);
  EXPECT_EQ(SetErrorInfo(0, nullptr), S_OK);  // clears
  EXPECT_FALSE(TakeErrorRecord(nullptr));
  EXPECT_EQ(GetErrorInfo(0, nullptr), E_POINTER);
  EXPECT_EQ(CreateErrorInfo(nullptr), E_POINTER);
}

}  // namespace
}  // namespace plotvane::platform::com
