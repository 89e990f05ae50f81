/*
 * Holds the message texts in one process-wide array indexed by DezMessage, filled from a
 * compile-time list plus four texts joined around the file extension. Start-up and shut-down
 * change the array under a mutex, while DezMsg reads it without locking, so neither the first
 * start-up nor the last shut-down may overlap a read.
 */
#include "canvas/DezConst.h"

#include <array>
#include <mutex>
#include <string_view>

namespace plotvane {
namespace {

constexpr std::string_view kConstantTexts[] = {
#define PV_DEZ_TEXT(name, text) text,
    PV_DEZ_CONSTANT_MESSAGES(PV_DEZ_TEXT)
#undef PV_DEZ_TEXT
};

constexpr int kConstantCount = static_cast<int>(std::size(kConstantTexts));
// Texts and identities expand from the same list in the same order, so index i in one is index i
// in the other.
static_assert(kConstantCount == static_cast<int>(DezMessage::ChartFileExtension),
              "every constant entry has exactly one text");
// The read entries: 17 errors, 4 formats, 15 names and labels, 1 gallery
// page, 2 font entries, 2 VML texts and 32 gallery sub-styles.
static_assert(kConstantCount == 73, "the table holds every entry the system reads");
static_assert(DezMessageCount == kConstantCount + 5, "extension and its four joined texts follow the constants");

constexpr std::string_view kDefaultExtension = "dez";

struct Table {
  std::mutex mutex;  // guards start-up and shut-down only
  int starts = 0;
  std::array<std::string, DezMessageCount> entries;
  // Set at construction, so the extension reads "dez" before any start-up.
  Table() { entries[static_cast<std::size_t>(DezMessage::ChartFileExtension)] = kDefaultExtension; }
};

Table& TheTable() {
  static Table table;
  return table;
}

std::string& Entry(Table& t, DezMessage id) { return t.entries[static_cast<std::size_t>(id)]; }

}  // namespace

const std::string& DezMsg(DezMessage id) {
  static const std::string empty;
  const int index = static_cast<int>(id);
  // Also rejects Count itself, which is one past the last entry.
  if (index < 0 || index >= DezMessageCount) return empty;
  return TheTable().entries[static_cast<std::size_t>(index)];
}

void DezConstInitialize() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  // A second start-up sees 1, leaves 2 and returns; two shut-downs are then needed to clear the
  // table.
  if (t.starts++ > 0) return;
  for (int i = 0; i < kConstantCount; ++i) t.entries[static_cast<std::size_t>(i)] = kConstantTexts[i];
  std::string& ext = Entry(t, DezMessage::ChartFileExtension);
  if (ext.empty()) ext = kDefaultExtension;  // cleared by an earlier shut-down
  Entry(t, DezMessage::InvalidChartFile) = "Invalid Chart in *." + ext + " file";
  Entry(t, DezMessage::WrongFileFormat) = "Wrong *." + ext + " file format";
  Entry(t, DezMessage::EmptyFile) = "Empty *." + ext + " file";
  Entry(t, DezMessage::ChartFileFilter) = "Chart files (*." + ext + ")|*." + ext;
}

void DezConstFinalize() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  // An unmatched shut-down is ignored, keeping the count from going negative.
  if (t.starts == 0) return;
  if (--t.starts > 0) return;
  // Only the contents go: references handed out by DezMsg stay valid but read as empty.
  for (std::string& e : t.entries) e.clear();
}

}  // namespace plotvane
