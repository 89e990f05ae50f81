#pragma once
// TScopeExit: runs a closing action once, explicitly through Finish() or on
// leaving the scope, so that state changed for a drawing (a clip, a blend,
// a pen) is put back even when an exception leaves half-way.
//
// On the normal path Finish() runs the action and its errors reach the
// caller. When the scope is left by an exception the destructor runs the
// action instead and drops any error of its own: the first error is the one
// reported.

#include <utility>

namespace plotvane {

template <typename F>
class TScopeExit {
 public:
  explicit TScopeExit(F Action) : action_(std::move(Action)) {}
  ~TScopeExit() {
    if (!active_) return;
    try {
      action_();
    } catch (...) {
      // Leaving by an exception already: that one is reported.
    }
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

  // Runs the action now; its errors propagate.
  void Finish() {
    if (!active_) return;
    active_ = false;
    action_();
  }
  // Forgets the action.
  void Dismiss() { active_ = false; }

 private:
  F action_;
  bool active_ = true;
};

}  // namespace plotvane
