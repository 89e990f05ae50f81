/*
 * Turns result codes into text for people. HResultText looks a code up in a constant table and
 * falls back to HResultHex for codes without an entry, so it returns a non-empty text for any
 * value. FillException in the dispatcher and CheckResult both depend on that when they have no
 * better description.
 */
#include "platform/com/hresult.h"

#include <cstdint>
#include <cstdio>

namespace plotvane::platform::com {

std::string HResultHex(HRESULT hr) {
  char text[16];
  // The cast shows the bit pattern instead of a signed number: E_FAIL prints as 0x80004005 and
  // S_FALSE as 0x00000001. The ten characters and the zero fit the buffer with room to spare.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<std::uint32_t>(hr));
  return text;
}

std::string HResultText(HRESULT hr) {
  static constexpr struct {
    HRESULT code;
    const char* text;
  } kTexts[] = {
      {S_OK, "The operation completed successfully."},
      {S_FALSE, "The operation completed with a negative answer."},
      {E_NOTIMPL, "Not implemented."},
      {E_NOINTERFACE, "No such interface supported."},
      {E_POINTER, "Invalid pointer."},
      {E_ABORT, "Operation aborted."},
      {E_FAIL, "Unspecified error."},
      {E_UNEXPECTED, "Catastrophic failure."},
      {E_ACCESSDENIED, "Access is denied."},
      {E_OUTOFMEMORY, "Not enough memory."},
      {E_INVALIDARG, "The parameter is incorrect."},
      {CLASS_E_NOAGGREGATION, "Class does not support aggregation."},
      {CLASS_E_CLASSNOTAVAILABLE, "The class factory cannot supply the requested class."},
      {REGDB_E_READREGDB, "Could not read the registry file."},
      {REGDB_E_WRITEREGDB, "Could not write the registry file."},
      {REGDB_E_KEYMISSING, "The registry key does not exist."},
      {REGDB_E_INVALIDVALUE, "Invalid value in the registry."},
      {REGDB_E_CLASSNOTREG, "Class not registered."},
      {CO_E_CLASSSTRING, "Invalid class string."},
      {CO_E_DLLNOTFOUND, "The library of the class could not be loaded."},
      {CO_E_ERRORINDLL, "The library of the class lacks an entry point."},
      {SELFREG_E_TYPELIB, "The type library could not be registered."},
      {SELFREG_E_CLASS, "The class could not be registered."},
      {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
      {DISP_E_MEMBERNOTFOUND, "Member not found."},
      {DISP_E_PARAMNOTFOUND, "Parameter not found."},
      {DISP_E_TYPEMISMATCH, "Type mismatch."},
      {DISP_E_UNKNOWNNAME, "Unknown name."},
      {DISP_E_NONAMEDARGS, "No named arguments."},
      {DISP_E_BADVARTYPE, "Bad variable type."},
      {DISP_E_EXCEPTION, "Exception occurred."},
      {DISP_E_OVERFLOW, "Out of present range."},
      {DISP_E_BADINDEX, "Invalid index."},
      {DISP_E_ARRAYISLOCKED, "Memory is locked."},
      {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
      {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
      {TYPE_E_REGISTRYACCESS, "Error accessing the registry."},
      {TYPE_E_LIBNOTREGISTERED, "Library not registered."},
      {TYPE_E_ELEMENTNOTFOUND, "Element not found."},
  };
  // Codes are compared whole and are distinct, so the order of the rows does not matter and a new
  // one can go anywhere.
  for (const auto& t : kTexts) {
    if (t.code == hr) return t.text;
  }
  // For example, 0x80070002 has no row and becomes "Error 0x80070002".
  return "Error " + HResultHex(hr);
}

}  // namespace plotvane::platform::com
