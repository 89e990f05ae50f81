/*
 * Keeps a process-wide list of export format classes behind one mutex, and gives a format its
 * filter index and default size. Registering a class twice leaves one entry.
 */
#include <algorithm>
#include <mutex>

#include "engine/panel/dez_panel.h"
#include "server/DezExport.h"

namespace plotvane {

namespace {

std::mutex gFormatsMutex;

// Callers hold gFormatsMutex. The list is built on first use, so registration during static
// initialization finds it ready.
std::vector<TDezExportFormatClass>& Formats() {
  static std::vector<TDezExportFormatClass> formats;
  return formats;
}

}  // namespace

void TDezExportFormat::AssignFilterIndex(int& Counter) {
  ++Counter;
  filterIndex_ = Counter;
}

void TDezExportFormat::FillSizeFromPanel() {
  if (!panel_) return;
  if (width_ == 0) width_ = panel_->Width();
  if (height_ == 0) height_ = panel_->Height();
}

void RegisterDezExportFormat(TDezExportFormatClass FormatClass) {
  std::lock_guard lock(gFormatsMutex);
  auto& formats = Formats();
  if (std::find(formats.begin(), formats.end(), FormatClass) == formats.end()) formats.push_back(FormatClass);
}

void UnRegisterDezExportFormat(TDezExportFormatClass FormatClass) {
  std::lock_guard lock(gFormatsMutex);
  auto& formats = Formats();
  formats.erase(std::remove(formats.begin(), formats.end(), FormatClass), formats.end());
}

// Answers a copy, so the caller can walk it without the lock.
std::vector<TDezExportFormatClass> DezExportFormats() {
  std::lock_guard lock(gFormatsMutex);
  return Formats();
}

}  // namespace plotvane
