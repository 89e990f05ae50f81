// The registry file's text form:
//
//   PLOTVANE REGISTRY 1
//
//   [CLSID\{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50}]
//   @="Plotvane Object"
//   "ThreadingModel"="Apartment"
//
// "@" is the default value. In quoted text a backslash escapes '\\', '"',
// 'n', 'r', 't' and 'xHH'; every other byte stands for itself.

#include <algorithm>
#include <unordered_set>

#include "platform/com/registry.h"

namespace plotvane::platform::com {
namespace {

// Turns registry text into keys in memory and back, and looks up and edits those keys. Parse
// checks the text line by line and builds a fresh object, and Serialize writes the form that Parse
// reads. The keys stand in file order in keys_, while index_ maps each lower-cased path to its
// position there. The two must change together: adding a key appends it and enters its position,
// and removing keys rebuilds the index.
constexpr std::string_view kHeader = "PLOTVANE REGISTRY 1";

// Changes A to Z only, whatever the locale, so UTF-8 bytes pass untouched and the result has the
// same length as the input. Subkeys relies on that when it cuts a path at the length of a lowered
// prefix.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The sizes are compared first, which spares the two lowered copies for most unequal names.
bool SameName(std::string_view a, std::string_view b) { return a.size() == b.size() && Lower(a) == Lower(b); }

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Other control bytes become two hex digits: 0x1B gives 1 and 11, written as \x1B. This
        // keeps each value on one line. Bytes from 0x80 up are written as they are.
        if (IsControl(c)) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at line[pos]; pos ends after the closing quote.
bool ReadQuoted(std::string_view line, std::size_t& pos, std::string* out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  ++pos;
  out->clear();
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == '"') return true;
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    // A backslash as the last character has nothing to escape.
    if (pos >= line.size()) return false;
    const char e = line[pos++];
    switch (e) {
      case '\\': out->push_back('\\'); break;
      case '"': out->push_back('"'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'x': {
        if (pos + 2 > line.size()) return false;
        const int hi = HexDigit(line[pos]), lo = HexDigit(line[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        // For \x41 this is 4 * 16 + 1 = 65, the letter A.
        out->push_back(static_cast<char>(hi * 16 + lo));
        pos += 2;
        break;
      }
      default: return false;
    }
  }
  return false;
}

}  // namespace

// Serialize writes paths without escaping, so a line break in one would split its key line.
// CreateKey and SetValue do not check for this themselves; their callers must.
bool RegistryData::ValidKeyPath(std::string_view path) {
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsControl(static_cast<unsigned char>(path[i]))) return false;
    if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') return false;
  }
  return true;
}

bool RegistryData::Parse(std::string_view text, RegistryData* out, std::string* error) {
  RegistryData data;
  const auto fail = [&](std::size_t lineNo, const char* what) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  std::size_t lineNo = 0;
  Key* current = nullptr;
  std::unordered_set<std::string> currentNames;  // lower case, against duplicates
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // A line break that was found lies before text.size(), so equality means that none was left.
    const bool last = end == text.size();
    start = end + 1;
    ++lineNo;
    // Accepts files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1) {
      if (line != kHeader) return fail(lineNo, "not a registry file");
      if (last) break;
      continue;
    }
    if (line.empty()) {
      if (last) break;
      continue;
    }
    if (line.front() == '[') {
      // A lone "[" fails here too, so the line has at least two characters and size() - 2 below
      // cannot wrap.
      if (line.back() != ']') return fail(lineNo, "key line without ']'");
      const std::string_view path = line.substr(1, line.size() - 2);
      if (!ValidKeyPath(path)) return fail(lineNo, "malformed key path");
      if (data.HasKey(path)) return fail(lineNo, "key listed twice");
      data.keys_.push_back({std::string(path), {}});
      data.index_.emplace(Lower(path), data.keys_.size() - 1);
      // push_back may move the keys, so the pointer is taken anew after each one.
      current = &data.keys_.back();
      currentNames.clear();
    } else {
      if (!current) return fail(lineNo, "value before any key");
      std::size_t pos = 0;
      std::string name;
      // "@" leaves name empty, the same as a quoted empty name, so listing both under one key
      // counts as a duplicate.
      if (line.front() == '@') {
        pos = 1;
      } else if (!ReadQuoted(line, pos, &name)) {
        return fail(lineNo, "malformed value name");
      }
      if (pos >= line.size() || line[pos] != '=') return fail(lineNo, "'=' expected");
      ++pos;
      std::string value;
      if (!ReadQuoted(line, pos, &value) || pos != line.size()) return fail(lineNo, "malformed value data");
      // Must come before name is moved from on the next line.
      if (!currentNames.insert(Lower(name)).second) return fail(lineNo, "value listed twice");
      current->values.push_back({std::move(name), std::move(value)});
    }
    if (last) break;
  }
  *out = std::move(data);
  return true;
}

std::string RegistryData::Serialize() const {
  std::string out(kHeader);
  out += '\n';
  for (const Key& key : keys_) {
    out += "\n[";
    out += key.path;
    out += "]\n";
    for (const Value& v : key.values) {
      if (v.name.empty()) {
        out += '@';
      } else {
        AppendQuoted(out, v.name);
      }
      out += '=';
      AppendQuoted(out, v.data);
      out += '\n';
    }
  }
  return out;
}

const RegistryData::Key* RegistryData::FindKey(std::string_view path) const {
  const auto it = index_.find(Lower(path));
  return it == index_.end() ? nullptr : &keys_[it->second];
}

// Walks the path one backslash at a time: for A\B\C it makes sure of A, then A\B, then A\B\C. Keys
// already there keep their spelling. The returned reference holds only until keys are next added
// or removed.
RegistryData::Key& RegistryData::CreateKey(std::string_view path) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t cut = path.find('\\', from);
    const std::string_view prefix = cut == std::string_view::npos ? path : path.substr(0, cut);
    if (!HasKey(prefix)) {
      keys_.push_back({std::string(prefix), {}});
      index_.emplace(Lower(prefix), keys_.size() - 1);
    }
    if (cut == std::string_view::npos) break;
    from = cut + 1;
  }
  // Looked up rather than taken from the back, since the key may have existed before.
  return keys_[index_.at(Lower(path))];
}

void RegistryData::SetValue(std::string_view path, std::string_view name, std::string_view data) {
  Key& key = CreateKey(path);
  for (Value& v : key.values) {
    if (SameName(v.name, name)) {
      // Only the data changes; the name keeps its first spelling and place.
      v.data = data;
      return;
    }
  }
  key.values.push_back({std::string(name), std::string(data)});
}

const std::string* RegistryData::GetValue(std::string_view path, std::string_view name) const {
  const Key* key = FindKey(path);
  if (!key) return nullptr;
  for (const Value& v : key->values) {
    // Points into this object, so it must be copied before the content changes.
    if (SameName(v.name, name)) return &v.data;
  }
  return nullptr;
}

bool RegistryData::DeleteValue(std::string_view path, std::string_view name) {
  const auto it = index_.find(Lower(path));
  if (it == index_.end()) return false;
  auto& values = keys_[it->second].values;
  const auto v = std::find_if(values.begin(), values.end(), [&](const Value& x) { return SameName(x.name, name); });
  if (v == values.end()) return false;
  // The key stays even without values, and no key moves, so index_ still holds.
  values.erase(v);
  return true;
}

std::vector<std::string> RegistryData::Subkeys(std::string_view path) const {
  const std::string prefix = path.empty() ? std::string() : Lower(path) + "\\";
  std::vector<std::string> names;
  for (const Key& key : keys_) {
    // The prefix ends in a backslash, so for A the key A\B matches but AB\C does not. An empty
    // path gives an empty prefix and thus the top-level names.
    if (key.path.size() <= prefix.size() || Lower(key.path.substr(0, prefix.size())) != prefix) continue;
    const std::string_view rest = std::string_view(key.path).substr(prefix.size());
    const std::string name(rest.substr(0, rest.find('\\')));
    // A\B and A\B\C both yield B, which is listed once. B is also found when only the deeper key
    // is listed.
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); }))
      names.push_back(name);
  }
  return names;
}

bool RegistryData::HasSubkeys(std::string_view path) const { return !Subkeys(path).empty(); }

bool RegistryData::DeleteKey(std::string_view path) {
  const auto it = index_.find(Lower(path));
  if (it == index_.end()) return false;
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(it->second));
  // Every key behind the erased one has moved down by one position.
  Reindex();
  return true;
}

std::size_t RegistryData::DeleteTree(std::string_view path) {
  const std::string lower = Lower(path);
  const std::string prefix = lower + "\\";
  const std::size_t before = keys_.size();
  std::erase_if(keys_, [&](const Key& key) {
    const std::string k = Lower(key.path);
    // Compares whole components: deleting A takes A and A\B but leaves AB.
    return k == lower || k.compare(0, prefix.size(), prefix) == 0;
  });
  Reindex();
  return before - keys_.size();
}

void RegistryData::Reindex() {
  index_.clear();
  for (std::size_t i = 0; i < keys_.size(); ++i) index_.emplace(Lower(keys_[i].path), i);
}

// Stricter than lookup: letter case and order count here. index_ is left out because it follows
// from keys_.
bool operator==(const RegistryData& a, const RegistryData& b) {
  if (a.keys_.size() != b.keys_.size()) return false;
  for (std::size_t i = 0; i < a.keys_.size(); ++i) {
    const auto& x = a.keys_[i];
    const auto& y = b.keys_[i];
    if (x.path != y.path || x.values.size() != y.values.size()) return false;
    for (std::size_t j = 0; j < x.values.size(); ++j) {
      if (x.values[j].name != y.values[j].name || x.values[j].data != y.values[j].data) return false;
    }
  }
  return true;
}

}  // namespace plotvane::platform::com
