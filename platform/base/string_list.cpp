/*
 * Edits a vector of lines and reports changes through one event. An edit at a given position
 * checks its index first, then alters the vector, then calls Changed, so a bad index neither
 * alters the list nor fires OnChange. While updates are nested, Changed only records that
 * something happened, and the EndUpdate that closes the outermost level reports it once. Text and
 * SetText convert between the lines and a single string.
 */
#include "platform/base/string_list.h"

#include <utility>

#include "platform/base/exception.h"
#include "platform/base/strings.h"

namespace plotvane {

void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

void TStringList::Changed() {
  if (updating_ > 0) {
    pendingChange_ = true;
    return;
  }
  if (OnChange) OnChange(this);
}

void TStringList::EndUpdate() {
  // A surplus EndUpdate is ignored, so the nesting count never drops below zero.
  if (updating_ == 0) return;
  if (--updating_ == 0 && pendingChange_) {
    // Reset before firing: a handler that runs its own BeginUpdate/EndUpdate pair would otherwise
    // find the flag set and fire again.
    pendingChange_ = false;
    Changed();
  }
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return lines_[static_cast<std::size_t>(index)];
}

void TStringList::SetStrings(int index, std::string value) {
  CheckIndex(index, Count());
  lines_[static_cast<std::size_t>(index)] = std::move(value);
  Changed();
}

int TStringList::Add(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
  return Count() - 1;
}

void TStringList::Insert(int index, std::string line) {
  CheckIndex(index, Count() + 1);
  lines_.insert(lines_.begin() + index, std::move(line));
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  lines_.erase(lines_.begin() + index);
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  std::swap(lines_[static_cast<std::size_t>(index1)], lines_[static_cast<std::size_t>(index2)]);
  Changed();
}

void TStringList::Clear() {
  if (lines_.empty()) return;
  lines_.clear();
  Changed();
}

void TStringList::AddStrings(const TStringList& other) {
  if (other.lines_.empty()) return;
  if (&other == this) {
    // Inserting a vector's own range into itself is undefined, so the lines are copied first.
    const std::vector<std::string> copy = lines_;
    lines_.insert(lines_.end(), copy.begin(), copy.end());
  } else {
    lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
  }
  Changed();
}

int TStringList::IndexOf(std::string_view s) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (SameText(lines_[i], s)) return static_cast<int>(i);
  }
  return -1;
}

std::string TStringList::Text() const {
  std::size_t size = 0;
  for (const auto& l : lines_) size += l.size() + 2;
  std::string r;
  r.reserve(size);
  for (const auto& l : lines_) {
    r += l;
    r += "\r\n";
  }
  return r;
}

void TStringList::SetText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // A CR LF pair counts as one break: "a\r\n\nb" gives "a", "" and "b".
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // A final break adds no empty line, so the result of Text splits back into the same lines if
  // none contains a break.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  // Replaced only now, because text may view one of the current lines.
  lines_ = std::move(lines);
  Changed();
}

void TStringList::Assign(const TPersistent& source) {
  if (auto* other = dynamic_cast<const TStringList*>(&source)) {
    if (other != this) lines_ = other->lines_;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

}  // namespace plotvane
