/*
 * Holds one process-wide text in a function-local static; both functions take the same mutex, and
 * reading returns a copy made while it is held.
 */
#include "platform/base/clipboard.h"

#include <mutex>
#include <utility>

namespace plotvane::platform {

namespace {

std::mutex gClipboardMutex;

std::string& ClipboardStore() {
  static std::string text;
  return text;
}

}  // namespace

void SetClipboardText(std::string text) {
  std::lock_guard lock(gClipboardMutex);
  ClipboardStore() = std::move(text);
}

std::string ClipboardText() {
  std::lock_guard lock(gClipboardMutex);
  return ClipboardStore();
}

}  // namespace plotvane::platform
