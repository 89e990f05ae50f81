#include "platform/ui/signal_end.h"

#include <errno.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cstdlib>

namespace plotvane::platform::ui {

namespace {

constexpr int kSignals[EndOnSignals::kCount] = {SIGTERM, SIGHUP, SIGINT};

// The one process-wide piece: where the handler writes. A signal handler
// can reach nothing else, and only one EndOnSignals exists at a time.
std::atomic<int> writeEnd{-1};

extern "C" void OnSignal(int signal) {
  // Only async-signal-safe calls: the event loop does the rest.
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  const int fd = writeEnd.load();
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(fd, &number, 1);
  }
  errno = savedErrno;
}

}  // namespace

EndOnSignals::EndOnSignals() {
  if (writeEnd.load() >= 0) std::abort();  // one per program
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) return;
  writeEnd.store(fds_[1]);
  notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] {
    unsigned char number = 0;
    if (::read(fds_[0], &number, 1) != 1 || received_ != 0) return;
    received_ = number;
    // Every event loop of the thread ends, a dialog's as well.
    QCoreApplication::exit(128 + received_);
  });
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction current {};
    if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    handled_[i] = ::sigaction(kSignals[i], &action, &previous_[i]) == 0;
  }
}

EndOnSignals::~EndOnSignals() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (handled_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  writeEnd.store(-1);
  delete notifier_;
  for (int fd : fds_) {
    if (fd >= 0) ::close(fd);
  }
}

int EndOnSignals::Finish(int status) {
  if (received_ == 0) return status;
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(received_, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, received_);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(received_);
  return 128 + received_;
}

}  // namespace plotvane::platform::ui
