// The registry: its text form, and the file with its lock and atomic writes.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/com/registry.h"
#include "tests/platform/com/test_support.h"
#include "tests/support/kill_points.h"
#include "tests/support/unprivileged.h"

namespace plotvane::platform::com {
namespace {

// Exercises the registry at two levels. RegistryData is the in-memory tree with its text form; the
// Registry functions work on the file named by the environment, each write being a read, a change
// and a replacement of the file under a lock file beside it. The file tests set PLOTVANE_REGISTRY,
// mostly through TempRegistry, and then check return codes, file contents, modes and leftovers.
// Several fork child processes or need root, and skip or shorten themselves where the system does
// not permit that.
TEST(RegistryData, KeysKeepOrderAndCaseButMatchWithoutCase) {
  RegistryData r;
  // Setting a value creates the missing parent keys, each ahead of its child, which is why one
  // path yields three keys. The first spelling is kept: the later lower-case writes reach the same
  // key and replace the same value.
  r.SetValue("CLSID\\{X}\\InprocServer32", "", "/lib/a.so");
  r.SetValue("clsid\\{x}\\InprocServer32", "ThreadingModel", "Apartment");
  r.SetValue("CLSID\\{X}\\inprocserver32", "threadingmodel", "Both");
  ASSERT_EQ(r.Keys().size(), 3u);
  EXPECT_EQ(r.Keys()[0].path, "CLSID");
  EXPECT_EQ(r.Keys()[1].path, "CLSID\\{X}");
  EXPECT_EQ(r.Keys()[2].path, "CLSID\\{X}\\InprocServer32");
  ASSERT_EQ(r.Keys()[2].values.size(), 2u);
  EXPECT_EQ(r.Keys()[2].values[1].name, "ThreadingModel");
  EXPECT_EQ(*r.GetValue("CLSID\\{X}\\INPROCSERVER32", "THREADINGMODEL"), "Both");
  EXPECT_EQ(r.GetValue("CLSID\\{X}", "missing"), nullptr);

  r.SetValue("CLSID\\{Y}", "", "y");
  EXPECT_EQ(r.Subkeys("clsid"), (std::vector<std::string>{"{X}", "{Y}"}));
  EXPECT_EQ(r.Subkeys(""), (std::vector<std::string>{"CLSID"}));
  EXPECT_TRUE(r.HasSubkeys("CLSID\\{X}"));
  EXPECT_FALSE(r.HasSubkeys("CLSID\\{Y}"));
  EXPECT_TRUE(r.DeleteValue("CLSID\\{Y}", ""));
  EXPECT_FALSE(r.DeleteValue("CLSID\\{Y}", ""));
  // Counts the keys removed, here {X} and its InprocServer32. CLSID stays behind as the one key
  // left at the end.
  EXPECT_EQ(r.DeleteTree("Clsid\\{x}"), 2u);
  EXPECT_TRUE(r.DeleteKey("CLSID\\{Y}"));
  EXPECT_FALSE(r.DeleteKey("CLSID\\{Y}"));
  EXPECT_EQ(r.Keys().size(), 1u);
}

TEST(RegistryData, TextFormRoundTrips) {
  RegistryData r;
  r.SetValue("A\\B with blank", "", "/path with blank/lib.so");
  r.SetValue("A\\B with blank", "quote\"and\\slash", "line\nbreak\rtab\tbell\x07 del\x7f");
  r.SetValue("中文\\键", "名", "统计图表");
  // The unnamed value is written as a bare @, so a value really named @ has to come out
  // differently for the two not to be confused.
  r.SetValue("A", "@", "a value named @");
  // The bracket in the name must not be taken for the end of the key line.
  r.CreateKey("Empty\\Key]");
  // The 17 line ends expected below are one for the header, two for each of the six keys (a blank
  // line and the key line) and one for each of the four values. The six include A, 中文 and Empty,
  // which are parents of the other keys.
  const std::string text = r.Serialize();
  RegistryData back;
  std::string error;
  ASSERT_TRUE(RegistryData::Parse(text, &back, &error)) << error << "\n" << text;
  EXPECT_TRUE(back == r) << text;
  EXPECT_EQ(back.Serialize(), text);
  // One value per line, whatever the data holds.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
}

TEST(RegistryData, MalformedTextsAreRefusedWithTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 1: not a registry file"},
      {"REGEDIT4\n", "line 1: not a registry file"},
      {"PLOTVANE REGISTRY 1\n@=\"x\"\n", "line 2: value before any key"},
      {"PLOTVANE REGISTRY 1\n[A]\n@=\"x\\q\"\n", "line 3: malformed value data"},
      {"PLOTVANE REGISTRY 1\n[A]\n@=\"x\\x4\"\n", "line 3: malformed value data"},
      {"PLOTVANE REGISTRY 1\n[A]\n@\"x\"\n", "line 3: '=' expected"},
      {"PLOTVANE REGISTRY 1\n[A]\n@=\"x\" tail\n", "line 3: malformed value data"},
      {"PLOTVANE REGISTRY 1\n[A]\n\"name=\"x\"\n", "line 3: '=' expected"},
      {"PLOTVANE REGISTRY 1\n[A]\n@=\"unterminated\n", "line 3: malformed value data"},
      {"PLOTVANE REGISTRY 1\n[A]\n[a]\n", "line 3: key listed twice"},
      {"PLOTVANE REGISTRY 1\n[A]\n\"V\"=\"1\"\n\"v\"=\"2\"\n", "line 4: value listed twice"},
      {"PLOTVANE REGISTRY 1\n[A\\\\B]\n", "line 2: malformed key path"},
      {"PLOTVANE REGISTRY 1\n[]\n", "line 2: malformed key path"},
      {"PLOTVANE REGISTRY 1\n[A\n", "line 2: key line without ']'"},
      {"PLOTVANE REGISTRY 1\nstray\n", "line 2: value before any key"},
      {"PLOTVANE REGISTRY 1\n[A]\nstray\n", "line 3: malformed value name"},
  };
  for (const auto& c : cases) {
    RegistryData r;
    // A failed parse must leave the target as it was, so each case starts with a key that has to
    // survive.
    r.SetValue("Kept", "", "unchanged");
    std::string error;
    EXPECT_FALSE(RegistryData::Parse(c.text, &r, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_TRUE(r.HasKey("Kept"));
  }
  RegistryData r;
  // Carriage returns before the line end and blank lines are accepted, and the error pointer may
  // be null.
  EXPECT_TRUE(RegistryData::Parse("PLOTVANE REGISTRY 1\r\n\r\n[A]\r\n@=\"x\"\r\n", &r, nullptr));
  EXPECT_EQ(*r.GetValue("A", ""), "x");
}

TEST(RegistryData, ValidKeyPaths) {
  for (const char* good : {"A", "A\\B", "CLSID\\{6B2E94D3}\\InprocServer32", "with blank\\中文"})
    EXPECT_TRUE(RegistryData::ValidKeyPath(good)) << good;
  // The doubled backslash stands for an empty component, as does one at either end. Control
  // characters are refused as well.
  for (const char* bad : {"", "\\A", "A\\", "A\\\\B", "A\nB", "A\tB"})
    EXPECT_FALSE(RegistryData::ValidKeyPath(bad)) << bad;
}

TEST(RegistryFile, PathComesFromTheEnvironment) {
  test::TempRegistry registry;
  EXPECT_EQ(RegistryFilePath(), registry.Path());
  // Without its own variable the path falls back to XDG_CONFIG_HOME, and then to .config under
  // HOME.
  unsetenv("PLOTVANE_REGISTRY");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied, because the setenv that follows may invalidate the pointer getenv returned.
  const std::string savedConfig = oldConfig ? oldConfig : "";
  setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  EXPECT_EQ(RegistryFilePath(), "/xdg/config/plotvane/registry");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(RegistryFilePath(), std::string(home) + "/.config/plotvane/registry");
  }
  // Unset and empty are different states, so a variable that was missing is removed again and not
  // set to "".
  if (oldConfig) {
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(RegistryFile, ValuesAndKeys) {
  test::TempRegistry registry;
  std::string value;
  EXPECT_EQ(RegistryGetValue("A", "", &value), REGDB_E_KEYMISSING);  // no file yet: empty
  ASSERT_EQ(RegistrySetValue("A\\B", "", "b"), S_OK);
  ASSERT_EQ(RegistrySetValue("A\\B", "Named", "n"), S_OK);
  ASSERT_EQ(RegistryGetValue("a\\b", "named", &value), S_OK);
  EXPECT_EQ(value, "n");
  EXPECT_TRUE(RegistryKeyExists("A"));
  // A key with subkeys cannot be deleted this way. B has to go first, and A, made as its parent,
  // remains until it is deleted itself.
  EXPECT_EQ(RegistryDeleteKey("A"), E_ACCESSDENIED);
  EXPECT_EQ(RegistryDeleteKey("A\\B"), S_OK);
  EXPECT_EQ(RegistryDeleteKey("A\\B"), REGDB_E_KEYMISSING);
  EXPECT_EQ(RegistryDeleteKey("A"), S_OK);
  EXPECT_EQ(RegistryDeleteTree("A"), REGDB_E_KEYMISSING);
  EXPECT_EQ(RegistrySetValue("A\\\\B", "", "x"), E_INVALIDARG);
  EXPECT_EQ(RegistrySetValue("", "", "x"), E_INVALIDARG);
  // Only the registry and its lock remain: no temporary files.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(registry.Dir())) {
    ++files;
    EXPECT_TRUE(entry.path().filename() == "registry" || entry.path().filename() == "registry.lock")
        << entry.path();
  }
  EXPECT_EQ(files, 2);
}

TEST(RegistryFile, ACorruptFileIsNeitherReadNorOverwritten) {
  test::TempRegistry registry;
  const std::string junk = "this is not a registry\n";
  std::ofstream(registry.Path()) << junk;
  std::string value;
  EXPECT_EQ(RegistryGetValue("A", "", &value), REGDB_E_READREGDB);
  // A write has to read the file first, so it fails with the read error and does not replace
  // contents it cannot parse.
  EXPECT_EQ(RegistrySetValue("A", "", "x"), REGDB_E_READREGDB);
  EXPECT_EQ(test::ReadFile(registry.Path()), junk);

  std::ofstream(registry.Path(), std::ios::trunc).flush();  // an empty file is an empty registry
  EXPECT_EQ(RegistrySetValue("A", "", "x"), S_OK);
}

TEST(RegistryFile, MissingFoldersAreMadeAndUnwritablePlacesFail) {
  test::TempRegistry registry;
  const std::string nested = registry.Dir() + "/one/two/registry";
  // The variable is looked up at each call, so the test can move the registry within one process.
  // The two missing folders are created on the way.
  setenv("PLOTVANE_REGISTRY", nested.c_str(), 1);
  EXPECT_EQ(RegistrySetValue("A", "", "x"), S_OK);
  EXPECT_TRUE(std::filesystem::exists(nested));
  const std::string underFile = nested + "/registry";  // a folder path through a regular file
  setenv("PLOTVANE_REGISTRY", underFile.c_str(), 1);
  EXPECT_EQ(RegistrySetValue("A", "", "x"), REGDB_E_WRITEREGDB);
  setenv("PLOTVANE_REGISTRY", registry.Dir().c_str(), 1);  // a folder is no registry file
  std::string value;
  EXPECT_EQ(RegistryGetValue("A", "", &value), REGDB_E_READREGDB);
}

TEST(RegistryFile, ProcessesWritingAtOnceLoseNothing) {
  test::TempRegistry registry;
  constexpr int kProcesses = 8;
  constexpr int kValues = 20;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int v = 0; v < kValues; ++v) {
        // Each call rewrites the whole file, so without a lock held from read to replacement one
        // process would drop what another had just added. Every writer uses its own key and its
        // values are distinct: writer 3 stores 3007 under Key7.
        ok &= SUCCEEDED(RegistrySetValue("Writer" + std::to_string(p) + "\\Key" + std::to_string(v), "",
                                         std::to_string(p * 1000 + v)));
      }
      // Leaves without running the destructors and exit handlers the child inherited from the test
      // process, which belong to the parent.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) EXPECT_EQ(test::WaitProgram(pid), 0);
  RegistryData r;
  // All children have ended by now, so this one read has to show all 8 * 20 = 160 values.
  ASSERT_EQ(RegistryRead(&r), S_OK);
  for (int p = 0; p < kProcesses; ++p) {
    for (int v = 0; v < kValues; ++v) {
      const std::string* value = r.GetValue("Writer" + std::to_string(p) + "\\Key" + std::to_string(v), "");
      ASSERT_NE(value, nullptr) << p << " " << v;
      EXPECT_EQ(*value, std::to_string(p * 1000 + v));
    }
  }
}

// A registration killed (SIGKILL) at any point of its write leaves the
// registry whole, with the value before or after, and no temporary file
// (but at the instant between naming the new file and renaming it over the
// registry, a whole one). The child is killed at each system-call stop of
// the write in turn, under ptrace, so no point depends on timing.
TEST(RegistryFile, AWriterKilledAnywhereLeavesTheRegistryWholeAndNoFile) {
  test::TempRegistry registry;
  // Puts all 2000 values in with a single edit, so the file is rewritten once and not 2000 times.
  ASSERT_EQ(RegistryEdit([](RegistryData& data) {
              for (int v = 0; v < 2000; ++v) data.SetValue("Many\\Key" + std::to_string(v), "", "value");
              return S_OK;
            }),
            S_OK);
  ASSERT_EQ(RegistrySetValue("Target", "", "old"), S_OK);
  // The exact bytes with the value "old", used to reset the file before each round.
  const std::string before = test::ReadFile(registry.Path());
  auto write = [] { ::_exit(SUCCEEDED(RegistrySetValue("Target", "", "new")) ? 0 : 1); };
  // The first run is not killed. It shows whether tracing works and counts the stops that the loop
  // then goes through.
  const test::KillPointRun whole = test::RunKilledAt(write, std::nullopt);
  if (!whole.Traced) GTEST_SKIP() << "the system refuses ptrace here";
  // Guards against a run with hardly any stops, in which the loop would prove nothing.
  ASSERT_GT(whole.Stops, 10);
  int leftBehind = 0;
  bool callsKnown = true;
  for (long stop = 0; stop < whole.Stops; ++stop) {
    SCOPED_TRACE("killed at stop " + std::to_string(stop));
    // The counting run and any round killed late enough have already stored "new", so every round
    // starts again from the old contents.
    std::ofstream(registry.Path(), std::ios::trunc) << before;
    const test::KillPointRun run = test::RunKilledAt(write, stop);
    // One round without recorded calls is enough to switch to the count of leftovers at the end.
    callsKnown &= !run.Calls.empty();
    std::string value;
    ASSERT_EQ(RegistryGetValue("Target", "", &value), S_OK);
    EXPECT_TRUE(value == "old" || value == "new") << value;
    for (const auto& entry : std::filesystem::directory_iterator(registry.Dir())) {
      const std::string name = entry.path().filename().string();
      if (name == "registry" || name == "registry.lock") continue;
      ++leftBehind;
      EXPECT_EQ(name.rfind("registry.", 0), 0u) << name;
      EXPECT_TRUE(test::KilledBetweenNamingAndRenaming(run)) << name << " was left behind elsewhere";
      RegistryData left;
      EXPECT_TRUE(RegistryData::Parse(test::ReadFile(entry.path().string()), &left, nullptr)) << name;
      // Being parsable is not enough, as a file cut short at a line end could pass. Target was
      // added last, so its presence speaks for a complete copy.
      EXPECT_NE(left.GetValue("Target", ""), nullptr) << name << " was left behind and is not whole";
      // Removed so that the next round does not count the same file again.
      std::filesystem::remove(entry.path());
    }
  }
  // Where the calls are not told, the stops: the instant spans two.
  if (!callsKnown) {
    EXPECT_LE(leftBehind, 2) << "files were left behind at more points than the one between naming and renaming";
  }
}


// Uses lstat, so a symbolic link would be described itself and not its target. On failure the
// expectation is reported and a zeroed structure returned. The word struct is needed because stat
// also names a function.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// A rewritten registry keeps its owner and mode, as a replaced picture
// does; a new one is readable by every account; the lock is closed to
// every other account, also one made open by an older version.
TEST(RegistryFile, ARewrittenRegistryKeepsItsOwnerAndModeAndTheLockIsPrivate) {
  test::TempRegistry registry;
  // Fixes the mask for the first write, so the expected mode does not depend on the account
  // running the test: 0666 without 022 is 0644.
  const mode_t mask = ::umask(022);
  ASSERT_EQ(RegistrySetValue("A", "", "1"), S_OK);
  ::umask(mask);
  // The mask 07777 drops the file type bits of st_mode and leaves the permissions with the set-id
  // and sticky bits.
  EXPECT_EQ(StatOf(registry.Path()).st_mode & 07777, 0644u);
  EXPECT_EQ(StatOf(registry.Path() + ".lock").st_mode & 07777, 0600u);

  // 0600 differs from the 0644 of a new file, so the check after the rewrite can tell a kept mode
  // from a fresh one. The lock goes the opposite way: it is opened to 0644 and must come back
  // closed.
  ASSERT_EQ(::chmod(registry.Path().c_str(), 0600), 0);
  const bool root = ::geteuid() == 0;
  // Giving the file to another account takes root. Any other user just checks that the file is
  // still its own.
  if (root) {
    ASSERT_EQ(::chown(registry.Path().c_str(), test::kNobody, test::kNobody), 0);
  }
  ASSERT_EQ(::chmod((registry.Path() + ".lock").c_str(), 0644), 0);
  ASSERT_EQ(RegistrySetValue("A", "", "2"), S_OK);
  const struct stat st = StatOf(registry.Path());
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, root ? test::kNobody : ::geteuid());
  EXPECT_EQ(st.st_gid, root ? test::kNobody : ::getegid());
  EXPECT_EQ(StatOf(registry.Path() + ".lock").st_mode & 07777, 0600u);
  std::string value;
  ASSERT_EQ(RegistryGetValue("A", "", &value), S_OK);
  EXPECT_EQ(value, "2");
}

// A lock file that is not the process's own plain file could be held by
// another account, or stand for another file: it is refused at once, with
// the reason, and the registry stays as it was.
TEST(RegistryFile, ALockFileThatIsNotOurOwnIsRefused) {
  test::TempRegistry registry;
  ASSERT_EQ(RegistrySetValue("A", "", "old"), S_OK);
  const std::string before = test::ReadFile(registry.Path());
  const std::string lock = registry.Path() + ".lock";
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  };
  // A second hard link makes the lock a file with two names, and a folder is no regular file at
  // all. The callbacks hold lock and registry by reference and run later, in the loop.
  std::vector<Case> cases = {
      {"a second name", [&] { ASSERT_EQ(::link(lock.c_str(), (registry.Dir() + "/other").c_str()), 0); },
       "not a plain file"},
      {"a folder", [&] { ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0); }, "not a plain file"},
  };
  if (::geteuid() == 0) {
    cases.push_back({"another account's",
                     [&] { ASSERT_EQ(::chown(lock.c_str(), test::kNobody, test::kNobody), 0); },
                     "belongs to another account"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the previous case, then puts a new empty lock file in place for make to alter.
    // Removing a path that does not exist is no error.
    std::filesystem::remove(lock);
    std::filesystem::remove(registry.Dir() + "/other");
    std::ofstream(lock).flush();
    // mkdir fails on an existing name, so this case needs the place empty. The std::string makes
    // the comparison go by text and not by address.
    if (c.what == std::string("a folder")) std::filesystem::remove(lock);
    // A failed ASSERT inside make leaves just the callback, and the loop goes on to the checks.
    c.make();
    std::string why;
    EXPECT_EQ(RegistryEdit(
                  [](RegistryData& r) {
                    r.SetValue("A", "", "new");
                    return S_OK;
                  },
                  &why),
              REGDB_E_WRITEREGDB);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    // The message has to name the lock file besides the reason, so that the user knows which file
    // to look at.
    EXPECT_NE(why.find(lock), std::string::npos) << why;
    EXPECT_EQ(test::ReadFile(registry.Path()), before);
  }
}

// With the registry in a sticky folder that every account may write, links
// that another account planted on the way to the registry or its lock are
// not followed (whatever the host's fs.protected_symlinks says): root would
// otherwise make or replace a file where they point. The writer's own
// links, and links in other folders, are followed as before.
TEST(RegistryFile, LinksPlantedInASharedFolderAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, and another account to plant the links";
  if (!test::ChildCanBecomeNobody()) GTEST_SKIP() << "a child cannot become nobody here";
  test::TempRegistry registry;
  const std::string dir = registry.Dir();
  // Nobody has to be able to pass through this folder to plant links in the ones below.
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  for (const char* folder : {"/shared", "/plain", "/private", "/private/conf"})
    ASSERT_EQ(::mkdir((dir + folder).c_str(), 0700), 0);
  // Set with chmod because the mode given to mkdir is cut by the umask, which would usually take
  // away the write permission for others.
  ASSERT_EQ(::chmod((dir + "/shared").c_str(), 01777), 0);
  ASSERT_EQ(::chmod((dir + "/plain").c_str(), 0777), 0);  // world-writable, not sticky
  const std::string privateRegistry = "PLOTVANE REGISTRY 1\n\n[Private]\n@=\"kept\"\n";
  std::ofstream(dir + "/private/registry") << privateRegistry;
  // One registry per case, each in its own folder of the shared one.
  for (const char* folder : {"/shared/lock", "/shared/file", "/shared/own"}) {
    ASSERT_EQ(::mkdir((dir + folder).c_str(), 0700), 0);
    ASSERT_EQ(::chmod((dir + folder).c_str(), 01777), 0);
  }
  // The target does not exist, so opening the lock through this link would create it. The check
  // for /private/made after the loop looks for that.
  ASSERT_TRUE(test::PlantLinkAsNobody(dir + "/private/made", dir + "/shared/lock/registry.lock"));
  ASSERT_TRUE(test::PlantLinkAsNobody(dir + "/private/registry", dir + "/shared/file/registry"));
  // Here the link is not the file itself but a folder on the way to it. The same link also goes
  // into /plain, so the two differ only in the sticky bit.
  ASSERT_TRUE(test::PlantLinkAsNobody(dir + "/private/conf", dir + "/shared/conf"));
  ASSERT_TRUE(test::PlantLinkAsNobody(dir + "/private/conf", dir + "/plain/conf"));
  // Made by the test as root, in a sticky folder like the refused ones, so only the owner of the
  // link sets this case apart.
  ASSERT_EQ(::symlink((dir + "/private/conf").c_str(), (dir + "/shared/own/conf").c_str()), 0);

  struct Case {
    const char* registry;
    bool followed;
  };
  const Case cases[] = {
      {"/shared/lock/registry", false},
      {"/shared/file/registry", false},
      {"/shared/conf/registry", false},
      {"/shared/own/conf/registry", true},
      {"/plain/conf/registry", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registry);
    // Both followed cases end up in this file. Removing it first means that finding it afterwards
    // proves the current case wrote it.
    std::filesystem::remove(dir + "/private/conf/registry");
    setenv("PLOTVANE_REGISTRY", (dir + c.registry).c_str(), 1);
    std::string why;
    const HRESULT hr = RegistryEdit(
        [](RegistryData& r) {
          r.SetValue("Written", "", "yes");
          return S_OK;
        },
        &why);
    if (!c.followed) {
      EXPECT_EQ(hr, REGDB_E_WRITEREGDB);
      EXPECT_NE(why.find("belongs to another account"), std::string::npos) << why;
      continue;
    }
    EXPECT_EQ(hr, S_OK) << why;
    RegistryData r;
    ASSERT_EQ(RegistryRead(&r), S_OK);
    EXPECT_TRUE(r.HasKey("Written"));
    // The file has to appear at the target of the link, which shows the path was followed and the
    // link not replaced.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/private/conf/registry"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/private/made"));
  // The refused write must have left the target of the planted registry link unchanged to the
  // byte.
  EXPECT_EQ(test::ReadFile(dir + "/private/registry"), privateRegistry);
  // Reading through a planted link fails as well.
  setenv("PLOTVANE_REGISTRY", (dir + "/shared/file/registry").c_str(), 1);
  RegistryData r;
  EXPECT_EQ(RegistryRead(&r), REGDB_E_READREGDB);
}

}  // namespace
}  // namespace plotvane::platform::com
