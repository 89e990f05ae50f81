/*
 * Creates a uniquely named folder on construction, under TMPDIR or else /tmp, and deletes it on
 * destruction.
 */
#include "demos/common/private_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace plotvane::demo {

PrivateFolder::PrivateFolder(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::path base;
  if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') base = tmp;
  if (base.empty() || !std::filesystem::is_directory(base, ec)) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name nobody could
  // have prepared.
  if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace plotvane::demo
