// The member guard: which result code and error information an exception
// leaving a member turns into.

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/com/error_info.h"
#include "platform/com/call_error.h"
#include "server/component/member_guard.h"
#include "server/plotvane_interface.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

// Drives MemberGuard with callables that throw, then reads the error record it left through
// TakeErrorRecord. Each table row pairs a throwing body with the HRESULT and record fields it must
// yield. A platform exception keeps its failure code and help context, while a success code inside
// an exception, like the other exception kinds, comes back as E_UNEXPECTED. The last test covers
// the quiet path, S_OK and no record.
struct GuardCase {
  const char* name;
  std::function<void()> body;
  HRESULT result;
  std::string description;
  DWORD helpContext;
};

TEST(MemberGuard, ExceptionsBecomeResultsWithErrorInformation) {
  const GuardCase cases[] = {
      {"platform failure", [] { throw EPlatformCallError("access denied", E_ACCESSDENIED, 7); }, E_ACCESSDENIED,
       "access denied", 7},
      {"success code", [] { throw EPlatformCallError("odd", S_FALSE, 3); }, E_UNEXPECTED, "odd", 3},
      {"own exception", [] { throw EInterfaceMissing("Interface not supported"); }, E_UNEXPECTED,
       "Interface not supported", 0},
      {"standard exception", [] { throw std::out_of_range("index"); }, E_UNEXPECTED, "index", 0},
      {"out of memory", [] { throw std::bad_alloc(); }, E_UNEXPECTED, "Out of memory", 0},
      {"anything else", [] { throw 42; }, E_UNEXPECTED, "Unexpected failure", 0},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MemberGuard(c.body), c.result);
    ErrorRecord record;
    ASSERT_TRUE(TakeErrorRecord(&record));
    // Interface id and source are the same for all six rows: they name the component's object, not
    // the kind of exception.
    EXPECT_EQ(record.guid, IID_IPlotvaneObject);
    EXPECT_EQ(record.source, "Plotvane.PlotvaneObject");
    EXPECT_EQ(record.description, c.description);
    EXPECT_EQ(record.helpFile, "");
    EXPECT_EQ(record.helpContext, c.helpContext);
  }
}

TEST(MemberGuard, ASucceedingMemberLeavesNoErrorInformation) {
  EXPECT_EQ(MemberGuard([] {}), S_OK);
  ErrorRecord record;
  EXPECT_FALSE(TakeErrorRecord(&record));
}

}  // namespace
}  // namespace plotvane::test
