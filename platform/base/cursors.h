#pragma once
// The class library's cursor list: cursor numbers mapped to cursor
// resources by name. Units register their cursors at start-up and remove
// them at shut-down; a server draws no cursors, so the list only records
// which resource a number stands for. Guarded, as start-up may race with a
// reader in tests.

#include <string>

namespace plotvane {

using TCursor = int;
inline constexpr TCursor crDefault = 0;

// An empty resource name removes the cursor ("no cursor").
void SetScreenCursor(TCursor cursor, const std::string& resourceName);
// The resource name registered for the number, or empty.
std::string ScreenCursor(TCursor cursor);

}  // namespace plotvane
