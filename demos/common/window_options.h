#pragma once
// The command-line option the demo windows share besides the screenshot
// option: --pv-picture=<file> copies the picture a click built to that file,
// so that `make demo` can keep it after the run's private folder is gone.

#include "platform/ui/options.h"

namespace plotvane::demo {

inline constexpr platform::ui::Option kPictureOption{"--pv-picture", "<file>"};

}  // namespace plotvane::demo
