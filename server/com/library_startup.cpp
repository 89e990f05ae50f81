/*
 * Brings the library's units up in table order and takes them down in reverse, so a row may rely
 * on the rows above it both times. LibraryStartup and LibraryShutdown lock one mutex and pass on
 * to a single process-wide sequence. Its use count decides what happens: going from 0 to 1 runs
 * the start-up steps, going from 1 back to 0 the finalisations.
 */
#include "server/com/library_startup.h"

#include <iterator>
#include <mutex>

#include "canvas/DezCanvas.h"
#include "canvas/DezConst.h"
#include "engine/Chart.h"
#include "engine/DezEngine.h"
#include "engine/DezPolar.h"
#include "engine/DezProcs.h"
#include "platform/picture/picture_formats.h"
#include "server/DezVMLCanvas.h"
#include "server/PvDiGrph.h"
#include "server/PvPngGr.h"
#include "server/PvGIF.h"
#include "server/U_Chart.h"

namespace plotvane {
namespace {

// The units in the order their start-up steps run.
constexpr UnitStep kUnitSteps[] = {
    {"message table", DezConstInitialize, DezConstFinalize},
    {"panel unit", DezProcsInitialize, DezProcsFinalize},
    {"canvas unit", [] { DezCanvasInitialize(); }, DezCanvasFinalize},
    {"chart engine", DezEngineInitialize, DezEngineFinalize},
    {"VML export", DezVMLCanvasInitialize, DezVMLCanvasFinalize},
    // The image units register their formats with the picture loader.
    {"DIB graphic unit", PvDiGrphInitialize, PvDiGrphFinalize},
    {"PNG graphic unit", PvPngGrInitialize, PvPngGrFinalize},
    {"GIF unit", RegisterGifFormat, UnregisterGifFormat},
    {"TIFF and PCX pictures", RegisterTiffAndPcxFormats, UnregisterTiffAndPcxFormats},
    {"chart unit", InitChartUnit, DoneChartUnit},
    {"polar unit", DezPolarInitialize, DezPolarFinalize},
    {"JPEG picture", [] { RegisterPictureFormats(); }, nullptr},
    {"component unit", ComponentUnitInitialize, ComponentUnitFinalize},
};

// Held while the steps run, so a second caller waits until the units are ready. It is not
// recursive: a step must not call LibraryStartup or LibraryShutdown.
std::mutex g_startupMutex;

StartupSequence& LibrarySequence() {
  static StartupSequence sequence(kUnitSteps);
  return sequence;
}

}  // namespace

void StartupSequence::Startup() {
  if (count_ == 0) {
    // Counts completed steps. If the step at index 3 throws, done is 3 and the loop below
    // finalises 2, 1 and 0, not the step that threw.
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
  // A Shutdown without a matching Startup is ignored, so the count cannot go negative.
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
