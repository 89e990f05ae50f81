/*
 * Keeps one process-wide map from cursor numbers to resource names, with a mutex held around each
 * read and write.
 */
#include "platform/base/cursors.h"

#include <map>
#include <mutex>

namespace plotvane {
namespace {

struct CursorList {
  std::mutex mutex;
  std::map<TCursor, std::string> names;
};

CursorList& List() {
  // Built on first use, so registration also works from another unit's static initialisers.
  static CursorList list;
  return list;
}

}  // namespace

void SetScreenCursor(TCursor cursor, const std::string& resourceName) {
  CursorList& list = List();
  std::lock_guard lock(list.mutex);
  if (resourceName.empty()) list.names.erase(cursor);
  else list.names[cursor] = resourceName;
}

std::string ScreenCursor(TCursor cursor) {
  CursorList& list = List();
  std::lock_guard lock(list.mutex);
  auto it = list.names.find(cursor);
  // The name is copied out while the lock is still held, so a later change cannot touch it.
  return it == list.names.end() ? std::string() : it->second;
}

}  // namespace plotvane
