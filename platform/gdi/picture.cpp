// TGraphic file access, TPicture and the registry of picture file formats.

#include "platform/gdi/picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/base/exception.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace plotvane {

namespace {

// The dot counts only when it follows the last slash, so "/a.b/c" (dot at 2, slash at 4) gives ""
// while "x/Photo.BMP" gives "bmp". A name that ends in a dot also gives "".
std::string LowerExtension(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  const auto dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = fileName.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Brings an extension to its registry key: one leading dot is dropped and the case folded, so
// ".BMP" and "bmp" meet at the same entry. The lambda takes unsigned char because tolower is
// undefined for negative char values.
std::string Lower(std::string s) {
  if (!s.empty() && s.front() == '.') s.erase(0, 1);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

struct Format {
  std::string description;
  TGraphicFactory factory;
};

// The lock guards formats; callers take it for each access. The bitmap entry is made in the
// constructor, so it is there before the first lookup or registration.
struct Registry {
  std::mutex lock;
  std::map<std::string, Format> formats;
  Registry() {
    formats["bmp"] = Format{"Bitmaps", [] { return std::make_unique<TBitmap>(); }};
  }
};

// Built on the first call, so code that registers a format from a static initialiser works
// whatever the order in which source files are initialised.
Registry& Formats() {
  static Registry registry;
  return registry;
}

// One open picture file, closed on every path.
class PictureFile final : public TGraphicFileReader {
 public:
  // Only regular files are read: opening a FIFO or a device named like a
  // picture would block or never end. The open itself must not wait either
  // (a FIFO's open blocks until a writer comes), so it is non-blocking and
  // the kind of file is checked on the open descriptor.
  // A name holding a zero byte is refused: the system would see it cut
  // there and open another file.
  explicit PictureFile(const std::string& fileName)
      : name_(fileName),
        fd_(fileName.find('\0') == std::string::npos
                ? ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)
                : -1) {
    // A name with a zero byte ends here too, since it left -1 as the descriptor.
    if (!fd_) throw EFOpenError("Cannot open file \"" + fileName + "\"");
    struct stat info {};
    if (::fstat(fd_.Get(), &info) != 0) throw EFOpenError("Cannot open file \"" + fileName + "\"");
    if (!S_ISREG(info.st_mode)) throw EFOpenError("Cannot open file \"" + fileName + "\": not a regular file");
    // The limit also keeps later sizes within what std::size_t can hold, which the casts when
    // reading rely on.
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > TGraphic::MaxFileBytes) {
      throw EReadError("Cannot read file \"" + fileName + "\"");
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
  }
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  std::uint64_t Size() const override { return size_; }

  // Reads by absolute offset, so calls do not depend on one another's position. The length noted
  // at opening is the bound, even if the file has grown: with 100 bytes, a request for 20 at
  // offset 90 returns 10, and one at or beyond 100 returns 0.
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size && offset + done < size_) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, size_ - offset - done));
      const ssize_t n = ::pread(fd_.Get(), data + done, want, static_cast<off_t>(offset + done));
      // An interrupted call has moved no bytes, so the same request is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EReadError("Cannot read file \"" + name_ + "\"");
      if (n == 0) break;  // shrank under us
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  // Fills data with the bytes from data.size() up to count (the file's
  // first count bytes in all); fewer when the file is shorter than it said.
  void ReadUpTo(std::vector<std::uint8_t>& data, std::uint64_t count) {
    // What data already holds is kept and reading resumes behind it. The maximum stops a smaller
    // count from cutting it: with 10 bytes held and a count of 4, nothing is read and 10 remain.
    std::size_t done = data.size();
    data.resize(static_cast<std::size_t>(std::max<std::uint64_t>(count, done)));
    while (done < data.size()) {
      const ssize_t n = ::pread(fd_.Get(), data.data() + done, data.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EReadError("Cannot read file \"" + name_ + "\"");
      if (n == 0) break;  // shrank under us: the reader sees what is there
      done += static_cast<std::size_t>(n);
    }
    data.resize(done);
  }

 private:
  std::string name_;
  // Closed also when the constructor throws.
  FileDescriptor fd_;
  std::uint64_t size_ = 0;
};

}  // namespace

// The default for kinds that cannot judge a head: the file's own size then decides how much is
// read.
std::uint64_t TGraphic::UsableFileBytes(const std::uint8_t*, std::size_t) const { return MaxFileBytes; }

// Head and body come from one open descriptor, so both belong to the same file even if the name is
// replaced in between. The head is released before the body is read, and the default reader starts
// again at offset 0.
void TGraphic::LoadFromFile(const std::string& fileName) {
  PictureFile file(fileName);
  std::vector<std::uint8_t> data;
  file.ReadUpTo(data, std::min<std::uint64_t>(file.Size(), FileHeadBytes));
  const std::uint64_t usable = UsableFileBytes(data.data(), data.size());
  if (usable == 0) throw EInvalidGraphic("The file \"" + fileName + "\" is not a picture of its kind");
  data = {};
  LoadFromFileReader(file, usable);
}

void TGraphic::LoadFromFileReader(TGraphicFileReader& file, std::uint64_t usable) {
  // The smallest of the three limits sizes the buffer; the resize after reading trims it when the
  // file turned out shorter, so the decoder never sees the zero filling.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(std::min({file.Size(), usable, MaxFileBytes})));
  data.resize(file.ReadAt(0, data.data(), data.size()));
  LoadFromBytes(data.data(), data.size());
}

// Whole or not at all, through the class library's atomic file write.
void TGraphic::SaveToFile(const std::string& fileName) const {
  // The bytes are complete before the file is touched, so an exception while encoding leaves an
  // existing file as it was.
  const std::vector<std::uint8_t> bytes = SaveToBytes();
  WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

// Passes the held graphic's changes on as the picture's own, replacing any handler the graphic
// had. It must run after every replacement of graphic_. The handler keeps a plain pointer to this
// picture, so it must be removed from a graphic that leaves it.
void TPicture::Hook() {
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
}

// The copy is made before the old graphic is destroyed, so passing the picture's own graphic
// works.
void TPicture::SetGraphic(const TGraphic* value) {
  SetGraphic(value ? value->Clone() : std::unique_ptr<TGraphic>());
}

// The notification comes last, when the new graphic is in place and hooked; it is sent for null as
// well.
void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) {
  graphic_ = std::move(value);
  Hook();
  Changed();
}

std::unique_ptr<TGraphic> TPicture::TakeGraphic() {
  // The graphic may outlive this picture, and its handler would then call into a destroyed object.
  if (graphic_) graphic_->OnChange = nullptr;
  return std::move(graphic_);
}

// Replacing another kind of graphic destroys it, so pointers obtained from Graphic() become
// invalid. The change is notified only in that case, not when a bitmap is already held.
TBitmap& TPicture::Bitmap() {
  if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return *b;
  graphic_ = std::make_unique<TBitmap>();
  Hook();
  Changed();
  return static_cast<TBitmap&>(*graphic_);
}

// A held bitmap is copied directly; other kinds are drawn onto a fresh bitmap of their own width
// and height.
std::shared_ptr<TBitmap> TPicture::ToBitmap() const {
  if (!graphic_ || graphic_->Empty()) return nullptr;
  if (auto* b = dynamic_cast<const TBitmap*>(graphic_.get())) return std::make_shared<TBitmap>(*b);
  auto bitmap = std::make_shared<TBitmap>(graphic_->Width(), graphic_->Height());
  graphic_->Draw(bitmap->Canvas(), TRect{0, 0, bitmap->Width(), bitmap->Height()});
  return bitmap;
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }
bool TPicture::Empty() const { return !graphic_ || graphic_->Empty(); }

// Sources that are neither a picture nor a graphic are left to the base class.
void TPicture::Assign(const TPersistent& Source) {
  if (auto* p = dynamic_cast<const TPicture*>(&Source)) {
    SetGraphic(p->graphic_.get());
    return;
  }
  if (auto* g = dynamic_cast<const TGraphic*>(&Source)) {
    SetGraphic(g);
    return;
  }
  TPersistent::Assign(Source);
}

// The file is decoded into a separate graphic, and only a successful load replaces the held one;
// after an exception the picture still shows what it did before. Only the extension picks the
// kind, not the content.
void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  std::unique_ptr<TGraphic> graphic = CreateForExtension(ext);
  if (!graphic) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  graphic->LoadFromFile(fileName);
  SetGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& fileName) const {
  // Without a graphic no file is written and no error is raised.
  if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  TGraphicFactory factory) {
  Registry& r = Formats();
  std::lock_guard<std::mutex> guard(r.lock);
  r.formats[Lower(extension)] = Format{description, std::move(factory)};
}

void TPicture::UnregisterFileFormat(const std::string& extension) {
  Registry& r = Formats();
  std::lock_guard<std::mutex> guard(r.lock);
  r.formats.erase(Lower(extension));
}

// The factory is copied under the lock but called after its release. A factory that itself uses
// the registry would otherwise block on the mutex, which is not recursive.
std::unique_ptr<TGraphic> TPicture::CreateForExtension(const std::string& extension) {
  TGraphicFactory factory;
  {
    Registry& r = Formats();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.formats.find(Lower(extension));
    if (it == r.formats.end()) return nullptr;
    factory = it->second.factory;
  }
  // An entry registered with an empty function answers null, just like an unknown extension.
  return factory ? factory() : nullptr;
}

// Returns a snapshot in the map's ascending key order; later registrations do not alter it.
std::vector<std::string> TPicture::RegisteredExtensions() {
  Registry& r = Formats();
  std::lock_guard<std::mutex> guard(r.lock);
  std::vector<std::string> out;
  for (const auto& [ext, format] : r.formats) out.push_back(ext);
  return out;
}

}  // namespace plotvane
