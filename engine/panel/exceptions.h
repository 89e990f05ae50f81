#pragma once
// The engine's exception classes and its internal consistency checks.
// Axis and legend errors are chart errors too, so a caller may catch either.

#include <string>

#include "platform/base/exception.h"

namespace plotvane {

PV_DECLARE_EXCEPTION(ChartException, Exception);
PV_DECLARE_EXCEPTION(AxisException, ChartException);
PV_DECLARE_EXCEPTION(LegendException, ChartException);

inline constexpr const char* EngineUnitName = "DezEngine";

// A failed consistency check of the engine's own code: raises
// EAssertionFailed with the check's text followed by " (DezEngine)".
[[noreturn]] void EngineAssertionFailed(const std::string& text);

inline void EngineAssert(bool condition, const char* text) {
  if (!condition) EngineAssertionFailed(text);
}

}  // namespace plotvane
