#pragma once
// Killing a child at a chosen point of its work, without timing: the child
// runs under ptrace and is stopped at every entry to and exit from a system
// call; it is killed (SIGKILL) at the n-th such stop. Counting the stops of
// a run that is not killed gives every point there is to kill at.

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

namespace plotvane::test {

struct KillPointRun {
  bool Traced = false;  // false: the system refuses ptrace here
  bool Killed = false;  // killed at the stop asked for (else it ended first)
  long Stops = 0;       // system-call stops the work went through
  // The system calls (numbers) the work entered up to its kill, the last
  // one the call it was killed in, at its exit (done) or its entry (not
  // done). Empty where the system does not tell them.
  std::vector<long> Calls;
  bool AtExit = false;

  // Whether the system call nr had been done when the work was killed.
  bool Done(long nr) const {
    for (std::size_t i = 0; i < Calls.size(); ++i)
      if (Calls[i] == nr && (i + 1 < Calls.size() || AtExit)) return true;
    return false;
  }
};

// Runs work in a traced child and kills it at its stop killAt (0 = the
// first stop after the work began); without killAt the child runs to its
// end. The child's own exit status is not looked at.
inline KillPointRun RunKilledAt(const std::function<void()>& work, std::optional<long> killAt) {
  KillPointRun run;
  const pid_t child = ::fork();
  if (child < 0) return run;
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(90);
    ::raise(SIGSTOP);
    work();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return run;
  if (!WIFSTOPPED(status)) return run;  // ended at once: ptrace refused
  if (::ptrace(PTRACE_SETOPTIONS, child, nullptr,
               reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL))) != 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return run;
  }
  run.Traced = true;
  int pass = 0;  // a signal the child met, handed on
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(pass))) != 0) break;
    pass = 0;
    if (::waitpid(child, &status, 0) != child) break;
    if (WIFEXITED(status) || WIFSIGNALED(status)) return run;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass = WSTOPSIG(status);
      continue;
    }
    if (killAt) {
      __ptrace_syscall_info info{};
      if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) > 0) {
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) run.Calls.push_back(static_cast<long>(info.entry.nr));
        run.AtExit = info.op == PTRACE_SYSCALL_INFO_EXIT;
      }
    }
    if (killAt && run.Stops == *killAt) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      run.Killed = true;
      return run;
    }
    ++run.Stops;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return run;
}

// Whether the run was killed at the one point where a writer through a file
// without a name may leave a file: after naming it (linkat) and before
// renaming it over its target. Where the system does not tell the calls,
// any point may be that one.
inline bool KilledBetweenNamingAndRenaming(const KillPointRun& run) {
  if (run.Calls.empty()) return true;
  return run.Done(SYS_linkat) && !run.Done(SYS_renameat) && !run.Done(SYS_renameat2);
}

}  // namespace plotvane::test
