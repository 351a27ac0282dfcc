#pragma once
// Whole-file reads and writes in the data directory. Writes are atomic: the bytes go to a
// temporary file beside the target, are flushed to the storage, and the temporary file is then
// renamed over the target, so a crash, a kill or a full disk leaves either the old file or the
// new one, never a short one. The temporary file is always created afresh (a stale one is
// removed first) and never through a link, so nothing planted under its name is written to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netcord {

class Files {
 public:
  // Refuse to read more than this: no record file comes near it, and a huge file is not ours.
  static constexpr size_t kDefaultMaxRead = 16u << 20;

  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);

  // Whether something is under a name. Unknown (with the reason) when the system cannot tell:
  // a directory that may not be searched, a loop of links, an I/O error.
  enum class Presence { Missing, Present, Unknown };
  static Presence Look(const std::string& path, std::string* error = nullptr);

  // What a read found. Refused is about the file itself (not a regular file, too large) and
  // stays so; Failed is the system failing to open or read it (permissions, I/O errors, out of
  // descriptors or memory), which says nothing about what the file holds.
  enum class ReadStatus { Read, Missing, Refused, Failed };

  // Reads the whole file, retrying interruptions. Anything but a regular file (a FIFO, a
  // device, a directory) is refused without blocking on it.
  static ReadStatus Read(const std::string& path, std::string& out, std::string* error = nullptr,
                         size_t maxBytes = kDefaultMaxRead);

  // Read() as a yes or no; false with the reason in `error`.
  static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr,
                      size_t maxBytes = kDefaultMaxRead);
  // The first `count` bytes of a regular file (fewer when it is shorter): a header, without
  // reading the rest.
  static bool ReadPrefix(const std::string& path, size_t count, std::string& out, std::string* error = nullptr);

  // Replaces the file's content atomically (see above); false with the reason on failure. Only
  // a failed flush of the directory after the rename leaves the new content in place: it is
  // still a failure, as the rename may not survive a power cut. More than kDefaultMaxRead bytes are refused: the file
  // could never be read back.
  static bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

  // Writes to files inside this directory stay atomic but are not flushed to the storage: a
  // scratch directory that is removed when the run ends has nothing to keep across a crash,
  // and the flushes would be most of a simulation's wall time. Empty (the default): every
  // write is flushed. Only for directories the program made for itself and removes.
  static void SetScratchDirectory(const std::string& path);

  // Renames within one file system; false with the reason on failure.
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

  // Removes a file, a link or any other entry that is not a directory; true when nothing is
  // left under the name (it was missing already, or it is gone now).
  static bool Remove(const std::string& path, std::string* error = nullptr);

  // Creates the directory and its parents; true when it exists afterwards.
  static bool CreateDirectories(const std::string& path, std::string* error = nullptr);

  // The names of the entries of a directory (without "." and ".."), sorted; empty on error.
  static std::vector<std::string> ListDirectory(const std::string& path);

  // Seconds since 1970 (UTC) of the last write, or none when the file does not exist.
  static std::optional<int64_t> LastWriteUnixSeconds(const std::string& path);

  // The name of the temporary file a write of `path` goes through.
  static std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

  // A new, empty directory under the system's temporary directory ("<prefix>-XXXXXX"), or an
  // empty string (with `error` set) when none could be made.
  static std::string MakeTemporaryDirectory(const std::string& prefix, std::string* error = nullptr);

  // Removes the file or the directory with everything in it (links are removed, never
  // followed); true when nothing is left there, false with the reason otherwise.
  static bool RemoveAll(const std::string& path, std::string* error = nullptr);
};

}  // namespace netcord
