#include "server/component/member_guard.h"

#include <new>
#include <string>

#include "platform/com/error_info.h"
#include "platform/com/call_error.h"
#include "server/plotvane_interface.h"

namespace plotvane {

platform::com::HRESULT ReportMemberFailure(std::exception_ptr failure) noexcept {
  namespace com = platform::com;
  com::HRESULT code = com::E_UNEXPECTED;
  com::DWORD helpContext = 0;
  std::string message;
  try {
    try {
      std::rethrow_exception(failure);
    } catch (const com::EPlatformCallError& e) {
      // A success code carried by an exception must not read as success.
      if (com::FAILED(e.ErrorCode())) code = e.ErrorCode();
      helpContext = e.HelpContext();
      message = e.what();
    } catch (const std::bad_alloc&) {
      // Not a failed platform call: E_UNEXPECTED like any other failure.
      message = "Out of memory";
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      message = "Unexpected failure";
    }
    com::SetErrorRecord({IID_IPlotvaneObject, kPlotvaneProgId, message, "", helpContext});
  } catch (...) {
    // Recording the failure ran out of memory; the code still tells it.
  }
  return code;
}

}  // namespace plotvane
