#pragma once
// One record per file in the data directory (TqSupportMenu::GetInternalPath).
//
//   std::optional<PlayerModel> loaded = ProtoIO::LoadFromFile<PlayerModel>("player.bytes");
//   ProtoIO::SaveToFile("player.bytes", model);
//
// A save goes to a temporary file beside the record file, is flushed and renamed over it, so
// the file always holds a complete record, old or new. A file whose bytes were read and do not
// decode is kept aside as "<name>.unreadable" (then ".unreadable.2", ...) before the load
// reports failure, so the default record the owner saves next never destroys what the player
// had. Anything but a regular file under a record's name (a FIFO, a directory) is kept aside too.
//
// A file the system fails to open or read (no permission, an I/O error, out of descriptors)
// may be perfectly good: it is left where it is, the load reports failure with one error line,
// and no save of this run writes over it; the owner plays on from a default record in memory.
//
// A save that fails is logged as an error, once for each file and cause, and counted; the
// owner carries on with its record in memory and the next save tries again. The first use of a
// data directory in a run removes the temporary files ("<name>.bytes.tmp") that a killed save
// left behind.
//
// Serializer is ProtoSerializer for the career records; another serializer (the ad records')
// plugs in with the same two static operations:
//   bool Serialize(const T&, std::string& out, std::string* error);
//   bool Deserialize(std::string_view bytes, T& record, std::string* error);
// and may name the largest file it reads as `static constexpr size_t kMaxRecordBytes`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/proto_serializer.h"
#include "platform/device/files.h"

namespace netcord {

class ProtoIO {
 public:
  // None when the file is missing (no log line) or cannot be read or decoded (kept aside,
  // one warning). An empty file is the default record.
  template <typename T, typename Serializer = ProtoSerializer>
  static std::optional<T> LoadFromFile(std::string_view fileName) {
    const std::string path = FullPath(fileName);
    std::string bytes;
    if (!BeginLoad(path, bytes, MaxRecordBytes<Serializer>())) return std::nullopt;
    T record{};
    std::string why;
    if (!Serializer::Deserialize(bytes, record, &why)) {
      KeepAside(path, why);
      return std::nullopt;
    }
    return record;
  }

  // Writes the record (a default one when `record` is null); false when it could not be written,
  // in which case the file keeps its previous content.
  template <typename T, typename Serializer = ProtoSerializer>
  static bool SaveToFile(std::string_view fileName, const T* record) {
    const std::string path = FullPath(fileName);
    if (IsHeld(path)) return false;
    LogSaving(path);
    std::string bytes;
    std::string why;
    if (!Serializer::Serialize(record ? *record : T{}, bytes, &why)) return SaveFailed(path, why);
    return Write(path, bytes);
  }

  template <typename T, typename Serializer = ProtoSerializer>
  static bool SaveToFile(std::string_view fileName, const T& record) {
    return SaveToFile<T, Serializer>(fileName, &record);
  }

  // The data directory, "/", the file name.
  static std::string FullPath(std::string_view fileName);

  static constexpr std::string_view kUnreadableSuffix = ".unreadable";

  // How many saves have failed in this run (a save that fails twice counts twice).
  static int FailedSaves();

  // The record files of this run that could not be read and are left alone, by full path.
  static std::vector<std::string> HeldRecords();

 private:
  template <typename Serializer>
  static constexpr size_t MaxRecordBytes() {
    if constexpr (requires { Serializer::kMaxRecordBytes; }) {
      return Serializer::kMaxRecordBytes;
    } else {
      return Files::kDefaultMaxRead;
    }
  }

  // False without a line when the file is missing; false after keeping it aside (or holding
  // it) when it cannot be read; true with its bytes otherwise.
  static bool BeginLoad(const std::string& path, std::string& bytes, size_t maxBytes);
  static void RemoveStaleTemporaries(const std::string& directory);
  static void KeepAside(const std::string& path, const std::string& why);
  // Leaves an unreadable file alone for the rest of the run: one error line, and no save over it.
  static void Hold(const std::string& path, const std::string& why);
  static bool IsHeld(const std::string& path);
  static void LogSaving(const std::string& path);
  static bool Write(const std::string& path, const std::string& bytes);
  static bool SaveFailed(const std::string& path, const std::string& why);
};

}  // namespace netcord
