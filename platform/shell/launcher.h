#pragma once
// The shell actions of the project's window programs, behind one small
// interface so that tests can put a recording launcher in its place.

#include <string>
#include <vector>

namespace plotvane::platform::shell {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Opens a full address (https://..., mailto:...) with the desktop's URL
  // handler. Answers whether the handler could be started; what it does
  // with the address is its own affair.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Runs the script at an absolute path with /bin/sh, detached from the
  // caller, with its standard input from /dev/null (a script that asks
  // something gets end of file instead of waiting for ever). Answers
  // whether the shell could be started; a relative path is refused, since
  // a bare name would be looked for on PATH.
  virtual bool RunScript(const std::string& absolutePath) = 0;
};

// The desktop's launcher: xdg-open for addresses, /bin/sh for scripts.
class DesktopLauncher : public Launcher {
 public:
  bool OpenUrl(const std::string& url) override;
  bool RunScript(const std::string& absolutePath) override;
};

// Starts program (an absolute path) with argv, detached: in a session of
// its own, not a child of the caller (so no zombie waits for a reap), with
// its standard input from /dev/null and the caller's standard output and
// error. Answers whether the program was started.
bool StartDetached(const std::string& program, const std::vector<std::string>& argv);

}  // namespace plotvane::platform::shell
