#pragma once
// Ending a window program on SIGTERM, SIGHUP or SIGINT the ordinary way:
// the signal ends the application's event loops (a dialog's as well), main
// returns and every destructor runs, so that nothing a run made for itself
// (the demos' private folders) stays behind. The signal's own default
// action would end the process where it stands.

#include <signal.h>

#include <array>

class QSocketNotifier;

namespace plotvane::platform::ui {

class EndOnSignals {
 public:
  // Made after the QApplication and before anything that must be cleaned
  // up; one per program. A signal ignored when the program started (nohup,
  // or SIGINT of a background job) stays ignored.
  EndOnSignals();
  EndOnSignals(const EndOnSignals&) = delete;
  EndOnSignals& operator=(const EndOnSignals&) = delete;
  // Gives the signals their earlier handling back.
  ~EndOnSignals();

  // The signal that ended the run; 0 when none did.
  int Received() const { return received_; }

  // For main's last step, once everything else is gone: when a signal ended
  // the run, ends the process by that signal's default action, so that the
  // parent learns how the program ended; else answers status.
  int Finish(int status);

  static constexpr int kCount = 3;

 private:
  std::array<struct sigaction, kCount> previous_{};
  std::array<bool, kCount> handled_{};
  int fds_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
};

}  // namespace plotvane::platform::ui
