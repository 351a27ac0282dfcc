#pragma once
// Encodes and decodes the career records in their protocol-buffers layout: one root record
// per file, its fields from the first byte to the last, no length prefix, no type tag.
//
// Writing: fields in ascending number order; a number or flag at its default leaves no trace;
// a present string is written even when empty; a list writes one embedded record per element
// (absent and empty lists write nothing).
// Reading: unknown field numbers of any wire type are skipped (and so dropped on the next write);
// a repeated scalar keeps its last value; each list occurrence appends one element. Input that
// cannot be decoded fails the whole read and the record handed in is left untouched. A known
// field carrying the wrong wire type is refused too: skipping it would silently reset a value
// the player had (a score, a league).
// Limits: a record may hold no more than the game itself ever makes (the limits below). More is
// refused when read, as undecodable, and when written, so the game never writes a file it would
// not read back. A member's difficulty outside easy..hard is read as the nearest of the two.
//
// This and the ad records' serializer are the only places in the game that see the generated
// protobuf types.

#include <string>
#include <string_view>

#include "persistence/league_dao.h"
#include "persistence/league_member_dao.h"
#include "persistence/player_model.h"
#include "persistence/score_dao.h"
#include "persistence/tournament_dao.h"
#include "persistence/tournament_score_dao.h"

namespace netcord {

class ProtoSerializer {
 public:
  // A league or a tournament: the human and seven computer opponents.
  static constexpr size_t kMaxMembers = 8;
  // One medal count per tournament type.
  static constexpr size_t kMaxScores = 3;
  // A member's name, in bytes of UTF-8 (the roster's longest has 13).
  static constexpr size_t kMaxNameBytes = 64;
  // Bytes of one record file. The largest record within the limits above takes about 1 KB; the
  // rest leaves room for fields a later version of the game may add.
  static constexpr size_t kMaxRecordBytes = 64 * 1024;

  // Appends nothing and returns false (with the reason in `error`) when the record cannot be
  // encoded: when it holds more than the limits above allow.
  static bool Serialize(const PlayerModel& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(const LeagueMemberDAO& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(const LeagueDAO& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(const TournamentDAO& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(const ScoreDAO& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(const TournamentScoreDAO& record, std::string& out, std::string* error = nullptr);

  // The encoded bytes of a record.
  template <typename T>
  static std::string Encode(const T& record) {
    std::string out;
    Serialize(record, out);
    return out;
  }

  // Replaces `record` with the record decoded from `bytes` (empty input gives the default record).
  // On failure `record` is untouched and `error` says what is wrong and where.
  static bool Deserialize(std::string_view bytes, PlayerModel& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, LeagueMemberDAO& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, LeagueDAO& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, TournamentDAO& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, ScoreDAO& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, TournamentScoreDAO& record, std::string* error = nullptr);
};

}  // namespace netcord
