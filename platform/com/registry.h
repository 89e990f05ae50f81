#pragma once
// The registry of class registrations: keys below HKEY_CLASSES_ROOT holding
// named string values, kept in one text file. Its path comes from
// PLOTVANE_REGISTRY, else $XDG_CONFIG_HOME/plotvane/registry, else
// ~/.config/plotvane/registry. Every change reads, edits and rewrites the
// whole file under an exclusive lock, writing a temporary file beside it and
// renaming it over the old one (which keeps its owner and mode): two
// processes changing it at once lose nothing, and a crash leaves the old
// file whole.
//
// The lock is the file "<registry>.lock", the process's own and closed to
// every other account (mode 0600), so that no other account can hold it; a
// change waits kRegistryLockWaitSeconds for it at most, then fails. Links
// on the way to either file are followed as a picture save follows them: a
// link that another account planted in a sticky folder that every account
// may write is refused.
//
// Key paths are key names joined by backslashes ("CLSID\{...}\InprocServer32");
// names compare without regard to ASCII case and keep the case they were
// created with. The empty value name is the key's default value.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/com_types.h"

namespace plotvane::platform::com {

// The registry's content; keys and values keep the order they were made in.
class RegistryData {
 public:
  struct Value {
    std::string name;
    std::string data;
  };
  struct Key {
    std::string path;
    std::vector<Value> values;
  };

  // Reads the file form. On failure returns false with a message naming the
  // line; out is then unchanged.
  static bool Parse(std::string_view text, RegistryData* out, std::string* error);
  std::string Serialize() const;

  // Non-empty names without control characters, joined by single
  // backslashes, no backslash at either end.
  static bool ValidKeyPath(std::string_view path);

  const std::vector<Key>& Keys() const { return keys_; }
  const Key* FindKey(std::string_view path) const;
  bool HasKey(std::string_view path) const { return FindKey(path) != nullptr; }
  // Creates the key and any missing parents, parents first.
  Key& CreateKey(std::string_view path);
  void SetValue(std::string_view path, std::string_view name, std::string_view data);
  const std::string* GetValue(std::string_view path, std::string_view name) const;
  bool DeleteValue(std::string_view path, std::string_view name);
  // Names (last path component) of the direct subkeys, in order.
  std::vector<std::string> Subkeys(std::string_view path) const;
  bool HasSubkeys(std::string_view path) const;
  // Removes one key; the caller checks that it has no subkeys.
  bool DeleteKey(std::string_view path);
  // Removes a key with all keys below it; the number removed.
  std::size_t DeleteTree(std::string_view path);

  friend bool operator==(const RegistryData& a, const RegistryData& b);

 private:
  void Reindex();
  std::vector<Key> keys_;
  std::unordered_map<std::string, std::size_t> index_;  // lower-case path -> position
};

// Where the registry file is.
std::string RegistryFilePath();

// The current content. A missing file is an empty registry.
// REGDB_E_READREGDB when the file cannot be read or is not a registry file.
HRESULT RegistryRead(RegistryData* out);

// How long a change waits for the lock that another process holds.
inline constexpr int kRegistryLockWaitSeconds = 5;

// Runs edit on the current content under the lock and writes the result
// unless edit fails (or answers S_FALSE: nothing changed); an edit that
// raises writes nothing either. Returns edit's failure, or
// REGDB_E_READREGDB / REGDB_E_WRITEREGDB with a sentence saying why in *why
// (when given).
HRESULT RegistryEdit(const std::function<HRESULT(RegistryData&)>& edit, std::string* why = nullptr);

// The single steps below on content in memory, with the same answers.
HRESULT RegistrySetValueIn(RegistryData& data, std::string_view key, std::string_view name, std::string_view value);
HRESULT RegistryDeleteKeyIn(RegistryData& data, std::string_view key);

// Single steps, each one atomic edit. E_INVALIDARG for a malformed path.
HRESULT RegistrySetValue(std::string_view key, std::string_view name, std::string_view data);
// REGDB_E_KEYMISSING when the key or the value is absent.
HRESULT RegistryGetValue(std::string_view key, std::string_view name, std::string* data);
// REGDB_E_KEYMISSING when absent, E_ACCESSDENIED while the key has subkeys.
HRESULT RegistryDeleteKey(std::string_view key);
HRESULT RegistryDeleteTree(std::string_view key);
bool RegistryKeyExists(std::string_view key);

}  // namespace plotvane::platform::com
