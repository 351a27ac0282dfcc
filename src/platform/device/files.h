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

  // Reads the whole file; false with the reason in `error` when it cannot. Anything but a
  // regular file (a FIFO, a device, a directory) is refused without blocking on it.
  static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr,
                      size_t maxBytes = kDefaultMaxRead);

  // Replaces the file's content atomically (see above); false with the reason on failure, in
  // which case the old file is untouched. More than kDefaultMaxRead bytes are refused: the file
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
