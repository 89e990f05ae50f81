/*
 * Serves a picture's bytes in order from a memory block or from a file of which only one window is
 * kept. Byte and Take, and At through Take, have Holds bring the wanted bytes into the window,
 * then find them at pos_ - base_. Read copies from the window but sends large requests directly to
 * the file. A short file read lowers size_, which ends later reads there.
 */
#include "platform/gdi/picture_bytes.h"

#include <algorithm>
#include <cstring>

#include "platform/base/exception.h"

namespace plotvane {

// The whole block acts as a window that is already full, so nothing is ever loaded; a null block
// counts as empty.
TPictureBytes::TPictureBytes(const std::uint8_t* data, std::size_t size)
    : data_(data), size_(data ? size : 0), filled_(data ? size : 0) {}

TPictureBytes::TPictureBytes(TGraphicFileReader& file, std::size_t window)
    : file_(&file), window_(std::max<std::size_t>(window, 1)), size_(file.Size()) {}

// A reload starts the window at the position and overwrites the buffer, which is why earlier
// pointers expire. With 65536 bytes held from 0, asking for 10 at 65530 would end at 65540, so the
// window is read again from 65530.
bool TPictureBytes::Holds(std::size_t count) {
  if (pos_ >= base_ && pos_ + count <= base_ + filled_) return true;
  if (!file_ || count > MaxTake || count > Remaining()) return false;
  const std::size_t room = std::max(window_, count);
  if (buffer_.size() < room) buffer_.resize(room);
  base_ = pos_;
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, size_ - base_));
  filled_ = file_->ReadAt(base_, buffer_.data(), want);
  data_ = buffer_.data();
  if (filled_ < want) size_ = base_ + filled_;  // shrank meanwhile: it ends where it ends
  return pos_ + count <= base_ + filled_;
}

int TPictureBytes::Byte() {
  if (AtEnd() || !Holds(1)) return -1;
  Note(pos_ + 1);
  return data_[pos_++ - base_];
}

const std::uint8_t* TPictureBytes::Take(std::size_t count) {
  if (count > Remaining() || !Holds(count)) return nullptr;
  const std::uint8_t* p = data_ + (pos_ - base_);
  pos_ += count;
  Note(pos_);
  return p;
}

// Borrows the position for one Take and puts it back. The window may stay at offset, so the next
// sequential read may have to load again.
const std::uint8_t* TPictureBytes::At(std::uint64_t offset, std::size_t count) {
  if (offset > size_) return nullptr;
  const std::uint64_t keep = pos_;
  pos_ = offset;
  const std::uint8_t* p = Take(count);
  pos_ = keep;
  return p;
}

std::size_t TPictureBytes::Read(void* buffer, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count && !AtEnd()) {
    if (pos_ >= base_ && pos_ < base_ + filled_) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, base_ + filled_ - pos_));
      std::memcpy(out + done, data_ + (pos_ - base_), n);
      pos_ += n;
      done += n;
    } else if (file_ && count - done >= window_) {
      // A large read goes straight to its place.
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, Remaining()));
      const std::size_t n = file_->ReadAt(pos_, out + done, want);
      pos_ += n;
      done += n;
      // Moves the end to the position, so the loop stops instead of asking again.
      if (n < want) size_ = pos_;
    } else if (!Holds(1)) {
      break;
    }
  }
  Note(pos_);
  return done;
}

std::size_t TPictureBytes::Write(const void*, std::size_t) { return 0; }

// Compares before adding, so extreme offsets cannot overflow. With size 100 and position 40,
// moving by 80 exceeds the 60 left and gives 100; moving by -50 gives 0.
std::int64_t TPictureBytes::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t size = static_cast<std::int64_t>(size_);
  const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? static_cast<std::int64_t>(pos_) : size;
  const std::int64_t target = offset > size - base ? size : offset < -base ? 0 : base + offset;
  pos_ = static_cast<std::uint64_t>(target);
  return target;
}

void TPictureBytes::SetSize(std::int64_t) { throw EStreamError("The stream is read-only"); }

}  // namespace plotvane
