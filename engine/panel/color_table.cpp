/*
 * Keeps one process-wide colour list behind a reader-writer lock. Table() creates it on first use;
 * readers share the lock and hand back copies, while the calls that change the list hold it alone.
 */
#include "engine/panel/color_table.h"

#include <mutex>
#include <shared_mutex>

namespace plotvane {
namespace {

struct ColorTable {
  std::shared_mutex mutex;
  std::vector<TColor> colors;
};

ColorTable& Table() {
  static ColorTable table;
  return table;
}

// Takes the remainder's distance from 0: with 20 colours, -23 gives -3 and then 3. length must not
// be 0.
int Wrap(int index, int length) {
  const int r = index % length;
  return r < 0 ? -r : r;
}

}  // namespace

TColor DefaultColorAt(int index) {
  ColorTable& t = Table();
  std::shared_lock lock(t.mutex);
  if (t.colors.empty()) {
    return BuiltInDefaultColors[static_cast<std::size_t>(Wrap(index, static_cast<int>(BuiltInDefaultColors.size())))];
  }
  return t.colors[static_cast<std::size_t>(Wrap(index, static_cast<int>(t.colors.size())))];
}

void ResetDefaultColors() { SetDefaultColors({}); }

void SetDefaultColors(std::span<const TColor> colors) {
  if (colors.empty()) colors = BuiltInDefaultColors;
  // Copied before the lock is taken, so readers wait only for the swap; the old colours are freed
  // after the unlock.
  std::vector<TColor> copy(colors.begin(), colors.end());
  ColorTable& t = Table();
  std::unique_lock lock(t.mutex);
  t.colors.swap(copy);
}

std::vector<TColor> DefaultColorTable() {
  ColorTable& t = Table();
  std::shared_lock lock(t.mutex);
  return t.colors;
}

void ClearDefaultColors() {
  ColorTable& t = Table();
  std::unique_lock lock(t.mutex);
  t.colors.clear();
}

}  // namespace plotvane
