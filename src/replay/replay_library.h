#pragma once
// The recordings kept in the data directory's "replays" folder: one file per match,
// "match-000001.replay" counting up, the newest kLimit kept and older ones removed. Files are
// written atomically, as the record files are. A recording that cannot be read is refused
// with one line naming the file and why, never played.

#include <optional>
#include <string>
#include <vector>

#include "persistence/replay_record.h"

namespace netcord {

class ReplayLibrary {
 public:
  static constexpr size_t kLimit = 20;
  static constexpr const char* kFolder = "replays";
  static constexpr const char* kSuffix = ".replay";

  // The folder in the current data directory.
  static std::string Folder();
  // Saves a recording as the newest and removes the oldest beyond kLimit; the path written,
  // or empty (after one error line) when it could not be saved.
  static std::string Save(const ReplayRecord& record);
  // Writes one recording to a path of the caller's choosing.
  static bool SaveTo(const std::string& path, const ReplayRecord& record, std::string* error = nullptr);
  // The kept recordings, oldest first.
  static std::vector<std::string> List();
  // Reads a recording; none, with `error` holding one line naming the file, when it cannot.
  static std::optional<ReplayRecord> Load(const std::string& path, std::string* error = nullptr);
};

}  // namespace netcord
