#pragma once
// Helpers for tests of the component runtime and its clients: a private
// registry file per test, and running programs (the registration tool).

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace plotvane::test {

// A temporary folder whose "registry" file is this process's registry (and
// that of the programs it starts) while the object lives.
class TempRegistry {
 public:
  TempRegistry() {
    char pattern[] = "/tmp/pv-com-test-XXXXXX";
    dir_ = mkdtemp(pattern);
    path_ = dir_ + "/registry";
    setenv("PLOTVANE_REGISTRY", path_.c_str(), 1);
  }
  TempRegistry(const TempRegistry&) = delete;
  TempRegistry& operator=(const TempRegistry&) = delete;
  ~TempRegistry() {
    unsetenv("PLOTVANE_REGISTRY");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& Dir() const { return dir_; }
  const std::string& Path() const { return path_; }

 private:
  std::string dir_;
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts a program with this process's environment; its process id or -1.
inline pid_t StartProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Exit status of a started program, -1 when it did not exit normally.
inline int WaitProgram(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline int RunProgram(const std::vector<std::string>& args) { return WaitProgram(StartProgram(args)); }

}  // namespace plotvane::test
