#pragma once
// Zip archives held in memory (ad bundles). Reading treats the archive as hostile: the number of
// entries, each entry's real uncompressed size and the total are capped while reading, because
// an entry's declared size is not enforced by the library (an entry may declare 100 bytes and
// inflate to 50 MB). A failure names the entry and the cap.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netcord {

struct ZipLimits {
  size_t maxEntries = 16;
  size_t maxEntryBytes = 8u << 20;  // uncompressed, as read
  size_t maxTotalBytes = 12u << 20;
};

struct ZipReadResult {
  bool ok = false;
  std::map<std::string, std::string, std::less<>> entries;  // name -> uncompressed bytes
  std::string error;
};

class ZipArchive {
 public:
  // Reads the named entries (all required); other entries are not read but count as entries.
  static ZipReadResult Read(std::string_view archive, const std::vector<std::string>& names,
                            const ZipLimits& limits = {});

  // An archive of these entries, deflated at `compressionLevel` (1..9, 0: stored); empty with
  // `error` set on failure.
  static std::string Write(const std::vector<std::pair<std::string, std::string>>& entries, int compressionLevel,
                           std::string* error = nullptr);
};

}  // namespace netcord
