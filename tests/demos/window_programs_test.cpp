// The window programs as a user starts them, offscreen: options take their
// value after "=" or as the next argument, an incomplete option ends the
// program at once with its usage line, and a demo ended by SIGTERM, SIGHUP
// or SIGINT removes its private folder with the picture in it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demos/demo_test_support.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace plotvane::test {
namespace {

namespace fs = std::filesystem;

// Far beyond what starting a small Qt program and building one chart take
// on a loaded two-core machine; only a program that hangs reaches it.
constexpr auto kGiveUp = std::chrono::seconds(60);

// A program started offscreen with its standard error in a file, and with
// the default handling of the three signals whatever this process has (a
// test run in the background ignores SIGINT).
class Program {
 public:
  Program(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& errors)
      : errors_(errors) {
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&signals, s);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (posix_spawn(&pid_, argv[0], &files, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ > 0; }
  void Signal(int signal) const { kill(pid_, signal); }
  // Whether it has ended; its wait status then in Status().
  bool Ended() {
    int status = 0;
    if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }
  // Waits until it has ended, or until kGiveUp; false when it has not.
  bool WaitForEnd() { return WaitFor([this] { return Ended(); }); }
  int Status() const { return *status_; }
  std::string Errors() const { return FileBytes(errors_); }

  template <typename Condition>
  static bool WaitFor(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

 private:
  std::string errors_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

class WindowPrograms : public RegisteredComponent {
 protected:
  std::string Temp(const std::string& name) const { return registry_.Dir() + "/" + name; }
};

TEST_F(WindowPrograms, AnIncompleteOrUnknownOptionEndsAtOnceWithTheUsageLine) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    std::string usage;
  };
  const Case cases[] = {
      {PV_SETUP, {"--pv-screenshot"}, "usage: pv-setup [--pv-screenshot=<file.png>] [--pv-about]"},
      {PV_SETUP, {"--pv-about=1"}, "usage: pv-setup"},
      {PV_IMAGE_DEMO, {"--pv-screenshot="}, "usage: pv-image-demo [--pv-screenshot=<file.png>] [--pv-picture=<file>]"},
      {PV_IMAGE_DEMO, {"--pv-picture", "--pv-screenshot", "x.png"}, "usage: pv-image-demo"},
      {PV_SAMPLE_DEMO, {"--pv-screenshot"}, "usage: pv-sample-demo [--pv-screenshot=<file.png>] [--pv-picture=<file>]"},
      {PV_SAMPLE_DEMO, {"--pv-screenshoot=x.png"}, "usage: pv-sample-demo"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {c.program};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(args.back());
    Program program(args, {}, Temp("errors.txt"));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForEnd()) << "still running";
    ASSERT_TRUE(WIFEXITED(program.Status()));
    EXPECT_EQ(WEXITSTATUS(program.Status()), 2);
    EXPECT_NE(program.Errors().find(c.usage), std::string::npos) << program.Errors();
  }
  EXPECT_FALSE(fs::exists(Temp("x.png")));
}

TEST_F(WindowPrograms, TheScreenshotFileMayFollowAsTheNextArgument) {
  const struct {
    const char* program;
    int width, height;
  } cases[] = {{PV_SETUP, 600, 380}, {PV_IMAGE_DEMO, 392, 341}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string shot = Temp("shot.png");
    fs::remove(shot);
    Program program({c.program, "--pv-screenshot", shot}, {}, Temp("errors.txt"));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForEnd()) << "still running";
    ASSERT_TRUE(WIFEXITED(program.Status()));
    EXPECT_EQ(WEXITSTATUS(program.Status()), 0) << program.Errors();
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    stbi_image_free(pixels);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

// The demos' private folders under a temporary folder (where Qt, without
// XDG_RUNTIME_DIR, makes a folder of its own as well).
std::vector<fs::path> PrivateFolders(const std::string& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("plotvane-")) entries.push_back(entry.path());
  }
  return entries;
}

TEST_F(WindowPrograms, ADemoEndedByASignalRemovesItsFolder) {
  const struct {
    const char* program;
    const char* picture;  // the file of its private folder
  } demos[] = {{PV_IMAGE_DEMO, "tmp.jpg"}, {PV_SAMPLE_DEMO, "PlotvaneBmp.bmp"}};
  for (const auto& demo : demos) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(demo.program) + " " + strsignal(signal));
      const std::string tmp = Temp("tmp");
      fs::remove_all(tmp);
      fs::create_directory(tmp);
      const std::string copy = Temp("copy");
      fs::remove(copy);
      // The copy of its picture is made after the click, and before the
      // window waits for its user: then its folder holds the picture.
      Program program({demo.program, "--pv-picture", copy}, {"TMPDIR=" + tmp}, Temp("errors.txt"));
      ASSERT_TRUE(program.Started());
      ASSERT_TRUE(Program::WaitFor([&] { return fs::exists(copy) || program.Ended(); })) << "no picture";
      ASSERT_FALSE(program.Ended()) << program.Errors();
      const std::vector<fs::path> folders = PrivateFolders(tmp);
      ASSERT_EQ(folders.size(), 1u);
      EXPECT_TRUE(fs::exists(folders[0] / demo.picture));
      program.Signal(signal);
      ASSERT_TRUE(program.WaitForEnd()) << "still running after the signal";
      // Ended by that very signal, as its parent should learn...
      ASSERT_TRUE(WIFSIGNALED(program.Status())) << program.Errors();
      EXPECT_EQ(WTERMSIG(program.Status()), signal);
      // ...and nothing left behind.
      EXPECT_TRUE(PrivateFolders(tmp).empty());
    }
  }
}

}  // namespace
}  // namespace plotvane::test
