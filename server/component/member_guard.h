#pragma once
// The one guard every interface member runs under: an exception that leaves
// the member becomes its result (E_UNEXPECTED, or the failure code that an
// exception of a failed platform call carries), and the calling thread gets
// error information: interface IPlotvaneObject, source the ProgID,
// description the exception's message. What the member's pictures took
// for drawing text goes back to the process's pool when the outermost
// member call of the thread ends, so that an idle thread holds none.

#include <exception>

#include "platform/com/com_types.h"
#include "platform/gdi/fonts.h"

namespace plotvane {

// Sets the error information for the exception being handled and answers
// its result code.
platform::com::HRESULT ReportMemberFailure(std::exception_ptr failure) noexcept;

template <class F>
platform::com::HRESULT MemberGuard(F&& body) noexcept {
  const platform::gdi::FontWorkspaceScope fonts;
  try {
    body();
    return platform::com::S_OK;
  } catch (...) {
    return ReportMemberFailure(std::current_exception());
  }
}

}  // namespace plotvane
