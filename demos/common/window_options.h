#pragma once
// What the demo windows' programs share: the option --pv-picture=<file>,
// which copies the picture a click built to that file (so that `make demo`
// can keep it after the run's private folder is gone), and the way a run
// starts and ends.

#include <functional>

#include "platform/ui/options.h"
#include "platform/ui/signal_end.h"

namespace plotvane::demo {

inline constexpr platform::ui::Option kPictureOption{"--pv-picture", "<file>"};

// Called by main once the application is made: reads the options (the
// screenshot option and kPictureOption) and runs the window with them,
// ending on SIGTERM, SIGHUP and SIGINT by way of run's return, so that its
// private folder goes with it. The program's exit status.
inline int RunDemo(const std::function<int(const platform::ui::ProgramOptions&)>& run) {
  const auto options = platform::ui::ReadProgramOptions({platform::ui::kScreenshotOption, kPictureOption});
  if (!options) return platform::ui::kUsageStatus;
  platform::ui::EndOnSignals ending;
  const int status = run(*options);
  return ending.Finish(status);
}

}  // namespace plotvane::demo
