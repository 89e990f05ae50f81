#pragma once
// The library's start-up sequence: each unit's start-up step once, in a
// fixed order, when the library is loaded; the finalisations in reverse
// order when it is unloaded. Process-wide tables filled by the steps are
// read-only in between.
//
// Adding a unit: write its start-up and finalisation functions in the
// unit's chief header and fill its slot in the table of library_startup.cpp.

#include <span>
#include <string>

namespace plotvane {

struct UnitStep {
  const char* name;
  void (*startup)();
  void (*finalization)();
};

// Runs a table of steps with a use count: the first Startup runs every
// start-up step in order, the matching last Shutdown every finalisation in
// reverse. A start-up step that throws has the steps before it finalised
// (in reverse) and the exception passed on; the count stays unchanged.
class StartupSequence {
 public:
  explicit StartupSequence(std::span<const UnitStep> steps) : steps_(steps) {}
  void Startup();
  void Shutdown();
  int Count() const;

 private:
  std::span<const UnitStep> steps_;
  int count_ = 0;
};

// The unit steps of this library, in order.
std::span<const UnitStep> LibraryUnitSteps();

// Counted start-up and shutdown of this library (thread-safe). The server
// library calls them on load and unload; programs that link the layers
// directly (tests) call them themselves.
void LibraryStartup();
void LibraryShutdown();

}  // namespace plotvane
