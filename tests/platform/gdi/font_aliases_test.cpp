// The search for the project's font aliases file: a candidate that cannot
// be looked at or read (a folder or file of another account, as for a copy
// of the library run away from its build) is passed over and said once, and
// the search goes on; a missing one passes quietly.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/gdi/fonts.h"
#include "tests/support/unprivileged.h"

namespace plotvane::platform::gdi {
namespace {

namespace fs = std::filesystem;

class FontAliases : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / ("pv-font-aliases-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    // The unprivileged child passes through, and reads what is meant for it.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    if (::geteuid() == 0 && !test::ChildCanBecomeNobody()) GTEST_SKIP() << "a child cannot become nobody here";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_ + "/closed", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, mode_t mode) {
    std::ofstream(Path(name)) << "<?xml version=\"1.0\"?>\n<fontconfig/>\n";
    ASSERT_EQ(::chmod(Path(name).c_str(), mode), 0);
  }

  // Runs the search in a child process, which as root first becomes an
  // unprivileged account (permissions do not bind root); the child sends
  // back the answer, the candidates handed to load and the warnings.
  std::string SearchInChild(const std::vector<std::string>& candidates) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child";
    if (child == 0) {
      ::close(channel[0]);
      if (::geteuid() == 0 && !test::BecomeNobody()) ::_exit(3);
      std::ostringstream warnings;
      std::string loaded;
      const std::string answer = LoadFirstFontAliasFile(
          candidates,
          [&](const std::string& path) {
            loaded += path + ";";
            return true;
          },
          warnings);
      const std::string report = "answer " + answer + "\nloaded " + loaded + "\n" + warnings.str();
      std::size_t done = 0;
      while (done < report.size()) {
        const ssize_t n = ::write(channel[1], report.data() + done, report.size() - done);
        if (n <= 0) ::_exit(4);
        done += static_cast<std::size_t>(n);
      }
      ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    for (;;) {
      const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed with status " + std::to_string(status);
    return report;
  }

  std::string dir_;
};

TEST_F(FontAliases, CandidatesThatCannotBeReadArePassedOverAndSaid) {
  ASSERT_TRUE(fs::create_directory(Path("closed")));
  Put("closed/fonts.conf", 0644);
  ASSERT_EQ(::chmod(Path("closed").c_str(), 0700), 0);
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(Path("closed").c_str(), 0), 0);  // closed to its owner too
  }
  Put("unreadable.conf", 0200);
  Put("good.conf", 0644);
  const std::vector<std::string> candidates = {"", Path("closed/fonts.conf"), Path("missing/fonts.conf"),
                                               Path("unreadable.conf"), Path("good.conf"), Path("later.conf")};
  const std::string report = SearchInChild(candidates);
  std::istringstream lines(report);
  std::string answer, loaded, line;
  std::vector<std::string> warnings;
  std::getline(lines, answer);
  std::getline(lines, loaded);
  while (std::getline(lines, line)) warnings.push_back(line);
  EXPECT_EQ(answer, "answer " + Path("good.conf")) << report;
  EXPECT_EQ(loaded, "loaded " + Path("good.conf") + ";") << report;
  // One line for each candidate passed over, none for the missing one.
  ASSERT_EQ(warnings.size(), 2u) << report;
  EXPECT_NE(warnings[0].find(Path("closed/fonts.conf")), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(std::error_code(EACCES, std::generic_category()).message()), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find(Path("unreadable.conf")), std::string::npos) << warnings[1];
}

TEST_F(FontAliases, ACandidateThatDoesNotLoadGivesWayToTheNext) {
  Put("broken.conf", 0644);
  Put("good.conf", 0644);
  std::ostringstream warnings;
  const std::string answer = LoadFirstFontAliasFile(
      {Path("broken.conf"), Path("good.conf")}, [&](const std::string& path) { return path == Path("good.conf"); },
      warnings);
  EXPECT_EQ(answer, Path("good.conf"));
  EXPECT_EQ(warnings.str(), "");
  EXPECT_EQ(LoadFirstFontAliasFile({Path("none.conf")}, [](const std::string&) { return true; }, warnings), "");
}

}  // namespace
}  // namespace plotvane::platform::gdi
