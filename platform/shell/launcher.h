#pragma once
// The shell actions of the project's window programs, behind one small
// interface so that tests can put a recording launcher in its place.

#include <functional>
#include <string>
#include <vector>

namespace plotvane::platform::shell {

// How a script run ended.
struct ScriptEnd {
  enum class Way {
    NotStarted,  // the shell could not be started (detail says why)
    Exited,      // it exited with code
    Killed,      // a signal (code) ended it
  };
  Way way = Way::NotStarted;
  int code = 0;
  // What the script wrote to its standard output and error, interleaved as
  // written; only the end when there was much.
  std::string output;
  std::string detail;
  bool Succeeded() const { return way == Way::Exited && code == 0; }
};
using ScriptDone = std::function<void(const ScriptEnd&)>;

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Opens a full address (https://..., mailto:...) with the desktop's URL
  // handler. Answers whether the handler could be started; what it does
  // with the address is its own affair.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Runs the script at an absolute path with /bin/sh, with its standard
  // input from /dev/null (a script that asks something gets end of file
  // instead of waiting for ever) and its output captured, and returns at
  // once; done is called from the event loop when the script has ended, or
  // could not start (a relative path is refused, since a bare name would be
  // looked for on PATH).
  virtual void RunScript(const std::string& absolutePath, ScriptDone done) = 0;
};

// The desktop's launcher: xdg-open for addresses, /bin/sh for scripts.
// Scripts run as children of the caller, watched by Qt's event loop; one
// still running when the program ends is left to finish.
class DesktopLauncher : public Launcher {
 public:
  bool OpenUrl(const std::string& url) override;
  void RunScript(const std::string& absolutePath, ScriptDone done) override;
};

// Starts program (an absolute path) with argv, detached: in a session of
// its own, not a child of the caller (so no zombie waits for a reap), with
// its standard input from /dev/null and the caller's standard output and
// error. Answers whether the program was started.
bool StartDetached(const std::string& program, const std::vector<std::string>& argv);

}  // namespace plotvane::platform::shell
