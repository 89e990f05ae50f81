// The desktop launcher: scripts through /bin/sh by absolute path, with
// standard input from /dev/null, reporting how they ended and what they
// said; addresses through xdg-open, detached.

#include "platform/shell/launcher.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace plotvane::test {
namespace {

using platform::shell::DesktopLauncher;
using platform::shell::ScriptEnd;

class DesktopLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pv-shell-test-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }

  // Waits for the detached program's marker file to be complete (its last
  // line "done"). Sixty seconds is far beyond starting a shell on a loaded
  // two-core machine; only a script that never ran reaches it.
  std::string WaitForMarker(const std::string& name) {
    const std::string path = dir_ + "/" + name;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("done\n") != std::string::npos) return text.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

  std::string dir_;
};

// Runs a script through the launcher and waits, in the event loop, for its
// report. A minute is far beyond starting a shell on a loaded two-core
// machine; only a report that never comes reaches it.
ScriptEnd RunAndWait(const std::string& path) {
  DesktopLauncher launcher;
  std::optional<ScriptEnd> reported;
  int reports = 0;
  launcher.RunScript(path, [&](const ScriptEnd& end) {
    reported = end;
    ++reports;
  });
  // Never from inside the call.
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return reported.has_value(); }, 60000));
  // Once only.
  QTest::qWait(50);
  EXPECT_EQ(reports, 1);
  return reported.value_or(ScriptEnd{});
}

TEST_F(DesktopLaunch, AScriptRunsByAbsolutePathWithInputFromDevNull) {
  // Not executable, as a script copied without its mode would be: the shell
  // reads it. It says its own path, and what reading a line of input gives
  // (end of file at once when the input is /dev/null).
  Write("job.sh",
        "echo \"script $0\"\n"
        "if read line; then echo \"read $line\"; else echo 'input ended'; fi\n");
  const ScriptEnd end = RunAndWait(dir_ + "/job.sh");
  EXPECT_TRUE(end.Succeeded());
  EXPECT_EQ(end.output, "script " + dir_ + "/job.sh\ninput ended\n");
}

TEST_F(DesktopLaunch, HowAScriptEndedAndWhatItSaidComeBack) {
  struct Case {
    const char* script;
    ScriptEnd::Way way;
    int code;
    std::string output;
  };
  const Case cases[] = {
      {"echo registered\n", ScriptEnd::Way::Exited, 0, "registered\n"},
      // Standard output and error as they were written, in one.
      {"echo first\necho second >&2\necho third\nexit 3\n", ScriptEnd::Way::Exited, 3, "first\nsecond\nthird\n"},
      {"echo going\nkill -TERM $$\n", ScriptEnd::Way::Killed, SIGTERM, "going\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Write("job.sh", c.script);
    const ScriptEnd end = RunAndWait(dir_ + "/job.sh");
    EXPECT_EQ(end.way, c.way);
    EXPECT_EQ(end.code, c.code);
    EXPECT_EQ(end.output, c.output);
    EXPECT_EQ(end.Succeeded(), c.code == 0);
  }
}

TEST_F(DesktopLaunch, OfMuchOutputTheEndIsKept) {
  Write("job.sh", "i=0\nwhile [ $i -lt 20000 ]; do echo \"line $i\"; i=$((i+1)); done\necho last\n");
  const ScriptEnd end = RunAndWait(dir_ + "/job.sh");
  EXPECT_TRUE(end.Succeeded());
  EXPECT_LE(end.output.size(), 16u * 1024u);
  EXPECT_GE(end.output.size(), 8u * 1024u);
  EXPECT_TRUE(end.output.ends_with("line 19999\nlast\n"));
}

TEST_F(DesktopLaunch, AnAddressGoesToTheDesktopsUrlHandler) {
  // A stand-in for xdg-open, first on PATH, that writes down its arguments.
  Write("xdg-open",
        "#!/bin/sh\n"
        "out=\"$(dirname \"$0\")/marker\"\n"
        "printf '%s\\n' \"$@\" done > \"$out.tmp\"\n"
        "mv \"$out.tmp\" \"$out\"\n");
  std::filesystem::permissions(dir_ + "/xdg-open", std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (dir_ + ":/usr/bin:/bin").c_str(), 1);
  DesktopLauncher launcher;
  const bool started = launcher.OpenUrl("mailto:someone@plotvane.example");
  setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(started);
  EXPECT_EQ(WaitForMarker("marker"), "mailto:someone@plotvane.example\ndone\n");
}

TEST_F(DesktopLaunch, WithoutAUrlHandlerNothingStarts) {
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", dir_.c_str(), 1);
  DesktopLauncher launcher;
  const bool started = launcher.OpenUrl("https://www.plotvane.example/");
  setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(started);
}

TEST_F(DesktopLaunch, AScriptByRelativePathIsRefused) {
  for (const std::string path : {"job.sh", ""}) {
    const ScriptEnd end = RunAndWait(path);
    EXPECT_EQ(end.way, ScriptEnd::Way::NotStarted);
    EXPECT_FALSE(end.detail.empty());
  }
  EXPECT_FALSE(platform::shell::StartDetached("sh", {"sh", "-c", "true"}));
}

TEST_F(DesktopLaunch, AProgramThatCannotStartIsReported) {
  EXPECT_FALSE(platform::shell::StartDetached(dir_ + "/no-such-program", {"x"}));
}

}  // namespace
}  // namespace plotvane::test
