#pragma once
// A folder of one run's own: made fresh under the temporary folder, readable
// and writable by its owner only, and removed with everything in it when the
// run ends. A picture file under a fixed name in a shared folder could be
// overwritten by another user's run, or planted as a link that makes this
// run write somewhere else.

#include <filesystem>
#include <string>

namespace plotvane::demo {

class PrivateFolder {
 public:
  // prefix names the folder ("plotvane-image" gives /tmp/plotvane-image-XXXXXX).
  explicit PrivateFolder(const std::string& prefix);
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();

  // False when the folder could not be made (then File gives "").
  bool Ok() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return Ok() ? (path_ / name).string() : std::string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace plotvane::demo
