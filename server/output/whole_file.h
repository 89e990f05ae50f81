#pragma once
// Writing a picture file at a path a page names, whole or not at all.
//
// - A new file, or a regular file that is there, is written as a file
//   without a name in the target's folder, flushed to the disk, given a
//   temporary name beside the target and at once renamed over it, so that
//   a process killed meanwhile leaves no temporary file (where the file
//   system has no unnamed files, a named temporary file is written
//   instead). The old file's mode is kept, and its owner where the process
//   may set it.
// - A file that is there and that the process may not write (by its
//   effective user and groups) is refused and left as it was, even where
//   the folder would allow the rename.
// - A symbolic link is followed (also through several links, relative ones
//   from the link's folder) and the file it names is replaced that way; a
//   link to nothing creates the file it names. Every link on the path, in
//   its folder parts as well as at its end, is judged before it is
//   followed: one standing in a sticky folder that every account may write
//   is followed only when it belongs to the process's effective user or to
//   the folder's owner (as the kernel's fs.protected_symlinks would, but
//   whatever the host sets there); any other is refused.
// - Where the folder allows no new file (or no rename over the target, as
//   in a sticky folder), an existing regular file is written in place: room
//   is reserved first, the old bytes are kept in memory while the new ones
//   go in, and they are put back when writing fails. A file the process may
//   write but not read cannot be kept that way and is refused before
//   anything is written. A process killed in the middle of such a write
//   can leave the file torn.
// - A target that is not a regular file (a FIFO, a device) is written into
//   directly. It is opened without blocking, so a FIFO without a reader is
//   refused at once; the writing then waits for the reader, but a reader
//   that takes nothing for WriteStallSeconds fails the write, and a reader
//   that goes away fails it too (no signal reaches the process).
// - A write that would pass the process's file-size limit fails (no signal
//   ends the process) and leaves no temporary file.
//
// Paths are UTF-8 bytes. The caller is trusted: the file is written wherever
// the process may write.

#include <cstdint>
#include <span>
#include <string>

namespace plotvane {

inline constexpr int WriteStallSeconds = 10;

// Throws EFCreateError "Cannot create file "<path>". <reason>" when the file
// was not written; the target is then as it was (a FIFO or device may have
// taken part of the bytes).
void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace plotvane
