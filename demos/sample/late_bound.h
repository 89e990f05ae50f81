#pragma once
// Calling an object the way a page script does: every member by its name
// through IDispatch (GetIDsOfNames, then Invoke), with variant arguments.

#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/variant.h"

namespace plotvane::demo {

// A late-bound call that failed: the member, its result and the platform's
// text for it (the error information the object left, else the code).
struct LateBoundError {
  std::string member;
  platform::com::HRESULT hr;
  std::string text;
};

class LateBoundObject {
 public:
  // Creates the object by its ProgID; throws LateBoundError.
  explicit LateBoundObject(const std::string& progId);

  // obj.Name args...  (a method, or a property read with arguments)
  platform::com::Variant Call(const std::string& name, const std::vector<platform::com::Variant>& args = {});
  // obj.Name = value
  void Put(const std::string& name, const platform::com::Variant& value);
  // Drops the object (the script's `Set obj = Nothing`).
  void Release() { object_.Reset(); }

 private:
  platform::com::DISPID Id(const std::string& name);
  platform::com::Variant Invoke(const std::string& name, platform::com::WORD flags,
                                std::vector<platform::com::Variant> reversedArgs, bool put);

  platform::com::InterfacePtr<platform::com::IDispatch> object_;
};

}  // namespace plotvane::demo
