#pragma once
// The one place that maps a ReplayRecord to and from its file. Reading refuses anything that is
// not a whole recording of this build: a file cut short, another format or build version, more
// frames than a recording may hold, bytes that are no recording at all, a file whose digest (over
// everything else in it) does not match, or values no match of this game starts from (an unknown
// difficulty, mode or flag, a clock that is not finite or out of range, a time scale the game
// never sets, an impossible screen); `error` then says which in one line.

#include <cstddef>
#include <string>
#include <string_view>

#include "persistence/replay_record.h"

namespace netcord {

class ReplaySerializer {
 public:
  static constexpr uint32_t kMagic = 0x5052434Eu;  // "NCRP" read as little-endian bytes
  // 2: the digest covers the whole recording.
  static constexpr uint32_t kFormatVersion = 2;
  // About four and a half hours at 60 frames a second; a match takes minutes.
  static constexpr size_t kMaxFrames = 1'000'000;
  // Touches, screen changes and pauses together; a phone has a touch for every frame a finger is down.
  static constexpr size_t kMaxSparseEvents = 400'000;
  static constexpr size_t kMaxRecordBytes = 16u << 20;

  // The build whose recordings this build plays (the game's version).
  static std::string BuildVersion();

  static bool Serialize(const ReplayRecord& record, std::string& out, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, ReplayRecord& record, std::string* error = nullptr);
};

}  // namespace netcord
