// The desktop launcher: scripts through /bin/sh by absolute path, detached,
// with standard input from /dev/null; addresses through xdg-open.

#include "platform/shell/launcher.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace plotvane::test {
namespace {

using platform::shell::DesktopLauncher;

class DesktopLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pv-shell-test-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }

  // Waits for the detached script's marker file to be complete (its last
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

TEST_F(DesktopLaunch, AScriptRunsByAbsolutePathWithInputFromDevNull) {
  // Not executable, as a script copied without its mode would be: the shell
  // reads it. It records its own path, and what reading a line of input
  // gives (end of file at once when the input is /dev/null).
  Write("job.sh",
        "out=\"$(dirname \"$0\")/marker\"\n"
        "echo \"script $0\" > \"$out.tmp\"\n"
        "if read line; then echo \"read $line\"; else echo 'input ended'; fi >> \"$out.tmp\"\n"
        "echo done >> \"$out.tmp\"\n"
        "mv \"$out.tmp\" \"$out\"\n");
  DesktopLauncher launcher;
  ASSERT_TRUE(launcher.RunScript(dir_ + "/job.sh"));
  const std::string marker = WaitForMarker("marker");
  EXPECT_EQ(marker, "script " + dir_ + "/job.sh\ninput ended\ndone\n");
}

TEST_F(DesktopLaunch, AScriptIsDetachedInASessionOfItsOwn) {
  Write("job.sh",
        "out=\"$(dirname \"$0\")/marker\"\n"
        "cut -d' ' -f6 /proc/$$/stat > \"$out.tmp\"\n"
        "echo $PPID >> \"$out.tmp\"\n"
        "echo done >> \"$out.tmp\"\n"
        "mv \"$out.tmp\" \"$out\"\n");
  DesktopLauncher launcher;
  ASSERT_TRUE(launcher.RunScript(dir_ + "/job.sh"));
  std::istringstream marker(WaitForMarker("marker"));
  std::string session, parent;
  marker >> session >> parent;
  // Not in our session, and not our child.
  ASSERT_FALSE(parent.empty());
  EXPECT_NE(std::stol(session), static_cast<long>(getsid(0)));
  EXPECT_NE(std::stol(parent), static_cast<long>(getpid()));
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
  DesktopLauncher launcher;
  EXPECT_FALSE(launcher.RunScript("job.sh"));
  EXPECT_FALSE(launcher.RunScript(""));
  EXPECT_FALSE(platform::shell::StartDetached("sh", {"sh", "-c", "true"}));
}

TEST_F(DesktopLaunch, AProgramThatCannotStartIsReported) {
  EXPECT_FALSE(platform::shell::StartDetached(dir_ + "/no-such-program", {"x"}));
}

}  // namespace
}  // namespace plotvane::test
