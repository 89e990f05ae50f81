#include "platform/shell/launcher.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QProcess>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>

extern char** environ;

namespace plotvane::platform::shell {

namespace {

// The first executable file of that name in the folders of PATH; empty when
// there is none. Looked up before forking, where the child must not
// allocate.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// What a script said is shown to a person: the end of it is enough, and a
// script that writes without end must not fill the memory.
constexpr qsizetype kOutputKept = 16 * 1024;

// done, called from the event loop: also when the run ended before the
// caller's call returned.
void Report(ScriptDone done, ScriptEnd end) {
  QTimer::singleShot(0, [done = std::move(done), end = std::move(end)] { done(end); });
}

}  // namespace

bool StartDetached(const std::string& program, const std::vector<std::string>& argv) {
  if (program.empty() || program.front() != '/' || argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (devNull < 0) return false;
  // A pipe closed by the program's exec tells whether it started: the
  // grandchild writes its errno into it only when exec fails.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(devNull);
    return false;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls from here on: the caller may have threads.
    ::close(report[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    if (::dup2(devNull, STDIN_FILENO) < 0) ::_exit(127);
    ::execve(program.c_str(), args.data(), environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(devNull);
  ::close(report[1]);
  bool started = false;
  if (child > 0) {
    int status = 0;
    pid_t waited;
    do {
      waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      // End of file without an errno: exec succeeded.
      int error = 0;
      ssize_t n;
      do {
        n = ::read(report[0], &error, sizeof error);
      } while (n < 0 && errno == EINTR);
      started = n == 0;
    }
  }
  ::close(report[0]);
  return started;
}

bool DesktopLauncher::OpenUrl(const std::string& url) {
  if (url.empty()) return false;
  const std::string opener = FindOnPath("xdg-open");
  if (opener.empty()) return false;
  return StartDetached(opener, {opener, url});
}

void DesktopLauncher::RunScript(const std::string& absolutePath, ScriptDone done) {
  if (absolutePath.empty() || absolutePath.front() != '/') {
    Report(std::move(done), {ScriptEnd::Way::NotStarted, 0, {}, "not an absolute path"});
    return;
  }
  // Deletes itself once the script has ended; a script still running when
  // the program ends is not killed (the process object is never destroyed).
  auto* process = new QProcess;
  process->setProgram(QStringLiteral("/bin/sh"));
  process->setArguments({QString::fromStdString(absolutePath)});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::MergedChannels);
  auto output = std::make_shared<QByteArray>();
  QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process, output] {
    output->append(process->readAllStandardOutput());
    if (output->size() > kOutputKept) output->remove(0, output->size() - kOutputKept);
  });
  QObject::connect(process, &QProcess::finished, process,
                   [process, output, done](int exitCode, QProcess::ExitStatus exitStatus) {
                     output->append(process->readAllStandardOutput());
                     if (output->size() > kOutputKept) output->remove(0, output->size() - kOutputKept);
                     ScriptEnd end;
                     if (exitStatus == QProcess::NormalExit) {
                       end.way = ScriptEnd::Way::Exited;
                       end.code = exitCode;
                     } else {
                       end.way = ScriptEnd::Way::Killed;
                       end.code = exitCode;  // QProcess gives the signal's number here
                     }
                     end.output = output->toStdString();
                     process->deleteLater();
                     done(end);
                   });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
    // Only a failed start has no finished signal to follow.
    if (error != QProcess::FailedToStart) return;
    const std::string why = process->errorString().toStdString();
    process->deleteLater();
    Report(done, {ScriptEnd::Way::NotStarted, 0, {}, why});
  });
  process->start();
}

}  // namespace plotvane::platform::shell
