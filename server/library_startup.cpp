#include "server/library_startup.h"

#include <iterator>
#include <mutex>

#include "canvas/DezCanvas.h"
#include "canvas/DezConst.h"
#include "engine/Chart.h"
#include "engine/DezEngine.h"
#include "engine/DezProcs.h"
#include "platform/picture/picture_formats.h"
#include "server/DezVMLCanvas.h"
#include "server/U_Chart.h"

namespace plotvane {
namespace {

// The units in the order their start-up steps run. Units that are not part
// of the build yet keep their slots as comments.
constexpr UnitStep kUnitSteps[] = {
    {"message table", DezConstInitialize, DezConstFinalize},
    {"panel unit", DezProcsInitialize, DezProcsFinalize},
    {"canvas unit", [] { DezCanvasInitialize(); }, DezCanvasFinalize},
    {"chart engine", DezEngineInitialize, DezEngineFinalize},
    {"VML export", DezVMLCanvasInitialize, DezVMLCanvasFinalize},
    // {"image units", ImageUnitsInitialize, ImageUnitsFinalize},      PNG "PNG", GIF "gif", TIFF, PCX formats
    {"chart unit", InitChartUnit, DoneChartUnit},
    // {"polar unit", DezPolarInitialize, DezPolarFinalize},           engine/DezPolar.h
    {"JPEG picture", [] { RegisterPictureFormats(); }, nullptr},
    {"component unit", ComponentUnitInitialize, ComponentUnitFinalize},
};

std::mutex g_startupMutex;

StartupSequence& LibrarySequence() {
  static StartupSequence sequence(kUnitSteps);
  return sequence;
}

}  // namespace

void StartupSequence::Startup() {
  if (count_ == 0) {
    std::size_t done = 0;
    try {
      for (; done < steps_.size(); ++done) {
        if (steps_[done].startup) steps_[done].startup();
      }
    } catch (...) {
      while (done > 0) {
        --done;
        if (steps_[done].finalization) steps_[done].finalization();
      }
      throw;
    }
  }
  ++count_;
}

void StartupSequence::Shutdown() {
  if (count_ == 0) return;
  if (--count_ > 0) return;
  for (std::size_t i = steps_.size(); i > 0; --i) {
    if (steps_[i - 1].finalization) steps_[i - 1].finalization();
  }
}

int StartupSequence::Count() const { return count_; }

std::span<const UnitStep> LibraryUnitSteps() { return kUnitSteps; }

void LibraryStartup() {
  std::lock_guard lock(g_startupMutex);
  LibrarySequence().Startup();
}

void LibraryShutdown() {
  std::lock_guard lock(g_startupMutex);
  LibrarySequence().Shutdown();
}

}  // namespace plotvane
