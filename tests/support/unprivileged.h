#pragma once
// Tests of permissions run as root in CI, where permissions do not bind:
// they fork a child that becomes an unprivileged account and reports
// through its exit status or a pipe.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace plotvane::test {

// The account a child becomes (nobody, with the group nogroup).
inline constexpr uid_t kNobody = 65534;

// In a child process: drops every privilege and becomes kNobody with
// groups as its supplementary groups. False when the system refuses.
inline bool BecomeNobody(const std::vector<gid_t>& groups = {}) {
  return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Whether a child can become kNobody here (some containers refuse).
inline bool ChildCanBecomeNobody() {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) ::_exit(BecomeNobody() ? 0 : 1);
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes the symbolic link link to target as kNobody, in a child; whether
// that worked.
inline bool PlantLinkAsNobody(const std::string& target, const std::string& link) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) ::_exit(BecomeNobody() && ::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1);
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace plotvane::test
