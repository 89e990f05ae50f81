#pragma once
// TGraphic, the class library's abstract picture, and TPicture, which holds
// one graphic of any kind and loads files through a registry of formats.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/base/types.h"

namespace plotvane {

class TBitmap;
class TCanvas;

// A picture file being read, for the kinds of graphic that take its bytes
// as they use them instead of reading it whole first.
class TGraphicFileReader {
 public:
  virtual ~TGraphicFileReader() = default;
  // The file's length when it was opened (at most TGraphic::MaxFileBytes).
  virtual std::uint64_t Size() const = 0;
  // Up to size bytes from offset; fewer only where the file ends (it may
  // have shrunk meanwhile). Throws EReadError.
  virtual std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) = 0;
};

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  virtual bool Empty() const = 0;
  // Draws the picture stretched into rect of canvas.
  virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
  // A new graphic of the same kind holding the same picture.
  virtual std::unique_ptr<TGraphic> Clone() const = 0;

  // The file form of this kind of graphic, whole, in memory.
  virtual void LoadFromBytes(const std::uint8_t* data, std::size_t size) = 0;
  virtual std::vector<std::uint8_t> SaveToBytes() const = 0;

  // Largest file read (EReadError beyond it).
  static constexpr std::uint64_t MaxFileBytes = std::uint64_t{1} << 30;
  // Bytes of a file looked at before the rest is read.
  static constexpr std::size_t FileHeadBytes = 64 * 1024;
  // How many bytes of a file that begins with head (its first FileHeadBytes
  // bytes, or the whole of a shorter file) a graphic of this kind can use;
  // 0 when no file of this kind begins so. Kinds that cannot tell answer
  // MaxFileBytes.
  virtual std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const;

  // Files go through the byte forms; a written file is complete or absent.
  // Reading looks at the head first: a file that cannot be of this kind is
  // refused (EInvalidGraphic) before the rest is read, and no more than
  // UsableFileBytes is read.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  // The reading of a file whose head this kind accepted (usable is what
  // UsableFileBytes answered). By default the file's first usable bytes
  // are read and handed to LoadFromBytes; kinds whose files cannot tell
  // their length up front read the file as they decode instead, so that
  // memory follows what the file really holds.
  virtual void LoadFromFileReader(TGraphicFileReader& file, std::uint64_t usable);

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { if (value != transparent_) { transparent_ = value; Changed(); } }
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }

  TNotifyEvent OnChange;

 protected:
  void Changed() {
    modified_ = true;
    if (OnChange) OnChange(this);
  }

 private:
  bool transparent_ = false;
  bool modified_ = false;
};

// Makes an empty graphic of one registered kind.
using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  // The held graphic, or null.
  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of value (null empties the picture).
  void SetGraphic(const TGraphic* value);
  // Takes value over.
  void SetGraphic(std::unique_ptr<TGraphic> value);
  // Hands the held graphic over (null when none); the picture is left
  // empty without a change notification.
  std::unique_ptr<TGraphic> TakeGraphic();

  // The held bitmap. When the picture holds another kind of graphic or
  // none, it is first replaced by an empty bitmap, as the class library does.
  TBitmap& Bitmap();
  // A new bitmap with the held graphic drawn at its own size (null when
  // the picture is empty); the picture is unchanged.
  std::shared_ptr<TBitmap> ToBitmap() const;

  int Width() const;
  int Height() const;
  bool Empty() const;

  // Copies a TPicture or a TGraphic; null content empties the picture.
  void Assign(const TPersistent& Source) override;

  // Chooses the graphic kind by the file's extension (registry below).
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  // Registry of file formats: extension (without dot, any case),
  // description, factory. Filled at start-up; guarded, so late
  // registration is safe too. A registered extension is replaced.
  static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                 TGraphicFactory factory);
  static void UnregisterFileFormat(const std::string& extension);
  // Null for an unknown extension.
  static std::unique_ptr<TGraphic> CreateForExtension(const std::string& extension);
  static std::vector<std::string> RegisteredExtensions();

  TNotifyEvent OnChange;

 private:
  void Changed();
  void Hook();

  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace plotvane
