/*
 * Keeps the throw out of line; the inline check only branches here.
 */
#include "engine/panel/exceptions.h"

namespace plotvane {

void EngineAssertionFailed(const std::string& text) {
  throw EAssertionFailed(text + " (" + EngineUnitName + ")");
}

}  // namespace plotvane
