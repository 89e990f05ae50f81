#pragma once
// What the demo clients of the built library share: the output folder with
// the library registered into a private registry there, stopping at the
// first member that fails, and saying whether a picture file was written.
// Each client defines PV_REGSVR and PV_PLOTVANE_LIBRARY.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demos/common/member_check.h"
#include "platform/com/hresult.h"
#include "platform/com/variant.h"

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

// Makes the output folder named by the client's one argument and registers
// the library into a private registry inside it, so that a demo touches no
// registry of the user's. 0 with *out set, or the exit status after saying
// why not (2 for a wrong call, 1 when registering failed).
inline int PrepareOutput(int argc, char** argv, std::filesystem::path* out) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  *out = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(*out);
  const std::string registry = (*out / "registry").string();
  setenv("PLOTVANE_REGISTRY", registry.c_str(), 1);
  if (Register() != 0) {
    std::fprintf(stderr, "registering %s failed\n", PV_PLOTVANE_LIBRARY);
    return 1;
  }
  return 0;
}

// Whether a Save...ToFile member (result hr, answer result) wrote path;
// says which on the standard output.
inline bool Saved(const char* member, platform::com::HRESULT hr, const platform::com::Variant& result,
                  const std::string& path) {
  using namespace platform::com;
  Check(member, hr);
  const bool ok = result->vt == VT_BOOL && result->boolVal != VARIANT_FALSE;
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
  return ok;
}

}  // namespace plotvane::demo
