#pragma once
// What the demo clients of the built library share: registering it into the
// private registry with the registration tool, and stopping at the first
// member that fails. Each client defines PV_REGSVR and PV_PLOTVANE_LIBRARY.

#include <spawn.h>
#include <sys/wait.h>

#include "platform/com/hresult.h"

extern char** environ;

namespace plotvane::demo {

// The registration tool's exit status, or -1 when it could not run.
inline int Register() {
  char* argv[] = {const_cast<char*>(PV_REGSVR), const_cast<char*>("-s"), const_cast<char*>(PV_PLOTVANE_LIBRARY),
                  nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, PV_REGSVR, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A member that failed, with its result.
struct Failed {
  const char* member;
  platform::com::HRESULT hr;
};

inline void Check(const char* member, platform::com::HRESULT hr) {
  if (platform::com::FAILED(hr)) throw Failed{member, hr};
}

}  // namespace plotvane::demo
