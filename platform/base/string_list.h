#pragma once
// The class library's string list: an ordered list of lines with a change
// event. Text joins the lines, each followed by a carriage return and a line
// feed; SetText splits at CR LF, CR or LF.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/object.h"

namespace plotvane {

class TStringList : public TPersistent {
 public:
  TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  // Fired after every change, unless inside BeginUpdate/EndUpdate; the
  // outermost EndUpdate fires it once when something changed meanwhile.
  TNotifyEvent OnChange;

  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  // Index outside 0..Count-1 raises EListError "List index out of bounds (<index>)".
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void SetStrings(int index, std::string value);

  int Add(std::string line);              // returns the new line's index
  void Insert(int index, std::string line);  // index 0..Count
  void Delete(int index);
  void Exchange(int index1, int index2);
  void Clear();
  void AddStrings(const TStringList& other);
  // First line equal to `s` ignoring ASCII case, or -1.
  int IndexOf(std::string_view s) const;

  std::string Text() const;
  void SetText(std::string_view text);

  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  // Copies the lines of another string list.
  void Assign(const TPersistent& source) override;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string>::const_iterator begin() const { return lines_.begin(); }
  std::vector<std::string>::const_iterator end() const { return lines_.end(); }

 private:
  void CheckIndex(int index, int limit) const;
  void Changed();

  std::vector<std::string> lines_;
  int updating_ = 0;
  bool pendingChange_ = false;
};

}  // namespace plotvane
