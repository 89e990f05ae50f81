#pragma once
// Helpers for tests of the component runtime and its clients: a private
// registry file per test, and running programs (the registration tool).

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"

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

// The argument array of one late-bound call.
class DispatchArgs {
 public:
  // Arguments in the order a script writes them; rgvarg holds them reversed.
  explicit DispatchArgs(const std::vector<platform::com::Variant>& args)
      : DispatchArgs(std::vector<platform::com::Variant>(args.rbegin(), args.rend()), {}, 0) {}
  // rgvarg exactly as given, named arguments first.
  static DispatchArgs Raw(const std::vector<platform::com::Variant>& rgvarg,
                          std::vector<platform::com::DISPID> named) {
    return DispatchArgs(rgvarg, std::move(named), 0);
  }
  // A put: the value as the named argument DISPID_PROPERTYPUT.
  static DispatchArgs Put(const platform::com::Variant& value) {
    return Raw({value}, {platform::com::DISPID_PROPERTYPUT});
  }
  DispatchArgs(const DispatchArgs&) = delete;
  DispatchArgs& operator=(const DispatchArgs&) = delete;
  ~DispatchArgs() {
    for (platform::com::VARIANT& v : args_) platform::com::VariantClear(&v);
  }
  platform::com::DISPPARAMS* Params() {
    params_ = {args_.data(), named_.data(), static_cast<platform::com::UINT>(args_.size()),
               static_cast<platform::com::UINT>(named_.size())};
    return &params_;
  }

 private:
  DispatchArgs(const std::vector<platform::com::Variant>& rgvarg, std::vector<platform::com::DISPID> named, int)
      : named_(std::move(named)) {
    args_.resize(rgvarg.size());
    for (std::size_t i = 0; i < rgvarg.size(); ++i) {
      platform::com::VariantInit(&args_[i]);
      platform::com::VariantCopy(&args_[i], rgvarg[i].Get());
    }
  }
  std::vector<platform::com::VARIANT> args_;
  std::vector<platform::com::DISPID> named_;
  platform::com::DISPPARAMS params_{};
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

// Runs a program with its standard error written to errorFile; its exit
// status, -1 when it did not exit normally.
inline int RunProgramWithErrors(const std::vector<std::string>& args, const std::string& errorFile) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return WaitProgram(started ? pid : -1);
}

}  // namespace plotvane::test
