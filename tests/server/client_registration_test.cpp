// The built server library registered and unregistered by the registration
// tool as administrators run it: many at once, twice over, and while
// another account holds the registry's lock.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/registry.h"
#include "tests/platform/com/test_support.h"
#include "tests/support/unprivileged.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;

std::set<std::string> KeysOf(const RegistryData& r) {
  std::set<std::string> keys;
  for (const auto& key : r.Keys()) keys.insert(key.path);
  return keys;
}

RegistryData Current() {
  RegistryData r;
  EXPECT_EQ(RegistryRead(&r), S_OK);
  return r;
}

// Registrations and unregistrations run at once, each one change of the
// file under its lock: whatever their order, the registry ends with the
// component registered whole (every key, every value) or not at all, and
// every run succeeds (unregistering what is already gone too).
TEST(RegistrationTool, RegistrationsAndUnregistrationsAtOnceLeaveTheRegistryWhole) {
  TempRegistry registry;
  ASSERT_EQ(RunProgram({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}), 0);
  const RegistryData registered = Current();
  ASSERT_EQ(registered.Keys().size(), 18u);
  ASSERT_EQ(RunProgram({PV_REGSVR, "-u", "-s", PV_PLOTVANE_LIBRARY}), 0);
  ASSERT_EQ(RunProgram({PV_REGSVR, "-u", "-s", PV_PLOTVANE_LIBRARY}), 0);  // already gone: still success
  const std::set<std::string> left = KeysOf(Current());
  // The component's own keys: those that unregistration removes.
  std::set<std::string> own;
  for (const std::string& key : KeysOf(registered))
    if (!left.count(key)) own.insert(key);
  ASSERT_EQ(own.size(), 15u);

  constexpr int kRounds = 20;
  constexpr int kEach = 5;
  int whole = 0, none = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Half the rounds start registered, half not.
    std::vector<std::string> first = {PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY};
    if (round % 2) first.insert(first.begin() + 1, "-u");
    ASSERT_EQ(RunProgram(first), 0);
    std::vector<pid_t> runs;
    for (int i = 0; i < kEach; ++i) {
      runs.push_back(StartProgram({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}));
      runs.push_back(StartProgram({PV_REGSVR, "-u", "-s", PV_PLOTVANE_LIBRARY}));
    }
    for (const pid_t run : runs) EXPECT_EQ(WaitProgram(run), 0);
    const RegistryData now = Current();
    const std::set<std::string> keys = KeysOf(now);
    std::size_t present = 0;
    for (const std::string& key : own) present += keys.count(key);
    if (present == own.size()) {
      ++whole;
      for (const auto& key : registered.Keys()) {
        const auto* found = now.FindKey(key.path);
        ASSERT_NE(found, nullptr) << key.path;
        ASSERT_EQ(found->values.size(), key.values.size()) << key.path;
        for (const auto& value : key.values) {
          const std::string* data = now.GetValue(key.path, value.name);
          ASSERT_NE(data, nullptr) << key.path << " " << value.name;
          EXPECT_EQ(*data, value.data) << key.path << " " << value.name;
        }
      }
    } else {
      ++none;
      EXPECT_EQ(present, 0u) << now.Serialize();
    }
  }
  EXPECT_EQ(whole + none, kRounds);
}

// An account that could open the lock file could hold its lock for ever:
// one that opened an old lock file (made readable by every account) before
// this version closed it holds it here. The registration waits a bounded
// time, fails with a message that says why, changes nothing, and the lock
// file is closed to other accounts from then on.
TEST(RegistrationTool, ALockHeldByAnotherAccountFailsAfterABoundedWait) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, and another account to hold the lock";
  if (!ChildCanBecomeNobody()) GTEST_SKIP() << "a child cannot become nobody here";
  TempRegistry registry;
  ASSERT_EQ(::chmod(registry.Dir().c_str(), 0755), 0);
  const std::string lock = registry.Path() + ".lock";
  {
    const int made = ::open(lock.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(made, 0);
    ::fchmod(made, 0644);
    ::close(made);
  }
  int ready[2], release[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = BecomeNobody() ? ::open(lock.c_str(), O_RDONLY) : -1;
    const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    char ignored;
    while (::read(release[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char held = 'n';
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(held, 'y');

  const std::string errors = registry.Dir() + "/errors";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProgramWithErrors({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}, errors), 5);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(kRegistryLockWaitSeconds));
  const std::string said = ReadFile(errors);
  EXPECT_NE(said.find("is locked: another process has held \"" + lock + "\" for more than"), std::string::npos)
      << said;
  EXPECT_FALSE(std::filesystem::exists(registry.Path()));
  struct stat st {};
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  ::close(release[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  // Now no other account can open the lock file, and registration works.
  const pid_t prober = ::fork();
  ASSERT_GE(prober, 0);
  if (prober == 0) ::_exit(BecomeNobody() && ::open(lock.c_str(), O_RDONLY) < 0 && errno == EACCES ? 0 : 1);
  ASSERT_EQ(::waitpid(prober, &status, 0), prober);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(RunProgram({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}), 0);
  EXPECT_EQ(Current().Keys().size(), 18u);
}

// A registry in a sticky folder that every account may write, where
// another account planted a link to nothing at the lock's name: root's
// registration fails, says why, and makes no file where the link points.
TEST(RegistrationTool, APlantedLockLinkIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, and another account to plant the link";
  if (!ChildCanBecomeNobody()) GTEST_SKIP() << "a child cannot become nobody here";
  TempRegistry registry;
  ASSERT_EQ(::chmod(registry.Dir().c_str(), 0755), 0);
  const std::string shared = registry.Dir() + "/shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string made = registry.Dir() + "/made";
  ASSERT_TRUE(PlantLinkAsNobody(made, shared + "/registry.lock"));
  setenv("PLOTVANE_REGISTRY", (shared + "/registry").c_str(), 1);
  const std::string errors = registry.Dir() + "/errors";
  EXPECT_EQ(RunProgramWithErrors({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}, errors), 5);
  EXPECT_NE(ReadFile(errors).find("belongs to another account"), std::string::npos) << ReadFile(errors);
  EXPECT_FALSE(std::filesystem::exists(made));
  EXPECT_FALSE(std::filesystem::exists(shared + "/registry"));
}

}  // namespace
}  // namespace plotvane::test
