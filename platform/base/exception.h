#pragma once
// The one exception base of the system and the class library's own
// exception classes. Engine and image exceptions derive from Exception too.

#include <stdexcept>
#include <string>

namespace plotvane {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

#define PV_DECLARE_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                              \
   public:                                                                \
    explicit Name(const std::string& message) : Base(message) {}          \
  }

PV_DECLARE_EXCEPTION(EConvertError, Exception);
PV_DECLARE_EXCEPTION(EListError, Exception);
PV_DECLARE_EXCEPTION(EStreamError, Exception);
PV_DECLARE_EXCEPTION(EFOpenError, EStreamError);
PV_DECLARE_EXCEPTION(EFCreateError, EStreamError);
PV_DECLARE_EXCEPTION(EReadError, EStreamError);
PV_DECLARE_EXCEPTION(EWriteError, EStreamError);
PV_DECLARE_EXCEPTION(EInvalidOperation, Exception);
PV_DECLARE_EXCEPTION(EOutOfResources, Exception);
PV_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
PV_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
PV_DECLARE_EXCEPTION(EAssertionFailed, Exception);

}  // namespace plotvane
