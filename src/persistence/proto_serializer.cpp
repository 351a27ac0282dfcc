/*
 * Turns the career records into protobuf bytes and back, with the same limits applied in both
 * directions. The public overloads name a wire type and hand over to SerializeAs or DeserializeAs,
 * where WithinLimits, ToWire, FromWire and TableOf are overloaded by record type. Writing goes
 * from limits to wire message to bytes and appends to the caller's string last; reading goes from
 * parse and field check to plain record to limits and assigns the caller's record last. A new
 * record type needs a field table and an overload in each of those sets.
 */
#include "persistence/proto_serializer.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "career_records.pb.h"
#include "persistence/protobuf_log.h"
#include "persistence/wire_check.h"
#include "platform/base/log.h"

namespace netcord {

namespace {

namespace pb = google::protobuf;

// --- the records' fields as they travel (proto/career_records.proto)

constexpr WireField kPlayerFields[] = {
    {1, "shownTutorial", WireKind::Varint},        {2, "playerRatedApp", WireKind::Varint},
    {3, "coinCount", WireKind::Varint},            {4, "shownMainMenuTutorial", WireKind::Varint},
    {5, "score", WireKind::Varint},                {6, "leagueGamesPlayed", WireKind::Varint},
    {7, "arcadeGamesPlayed", WireKind::Varint},    {8, "playerLikedFacebookPage", WireKind::Varint},
    {9, "coins", WireKind::Varint},                {10, "starsForCoinsTipShown", WireKind::Varint},
    {11, "creationTime", WireKind::Varint},        {12, "usedShoe", WireKind::Varint},
    {13, "usedRacket", WireKind::Varint},          {14, "numBalls", WireKind::Varint},
    {15, "lastBallsDelivery", WireKind::Varint},   {16, "leagueTutorialShown", WireKind::Varint},
    {17, "language", WireKind::Text},              {18, "soundOff", WireKind::Varint},
    {19, "leftHanded", WireKind::Varint},
};
// Encoded data carries field numbers, not names, so a number has to keep its meaning for records
// already saved. The kinds have to agree with the generated message: one that differs here would
// make Parse refuse input that protobuf reads correctly.
constexpr WireRecord kPlayer{"PlayerModel", kPlayerFields};

constexpr WireField kMemberFields[] = {
    {1, "name", WireKind::Text},         {2, "isHuman", WireKind::Varint},    {3, "flag", WireKind::Varint},
    {4, "wins", WireKind::Varint},       {5, "points", WireKind::Varint},     {6, "difficulty", WireKind::Varint},
    {7, "prevRank", WireKind::Varint},
};
constexpr WireRecord kMember{"LeagueMemberDAO", kMemberFields};

constexpr WireField kLeagueFields[] = {
    {1, "participants", WireKind::Record, &kMember},
    {2, "machesPlayed", WireKind::Varint},
    {3, "nextMatchActiveTime", WireKind::Varint},
    {4, "creationTime", WireKind::Varint},
};
constexpr WireRecord kLeague{"LeagueDAO", kLeagueFields};

constexpr WireField kTournamentFields[] = {
    {1, "participants", WireKind::Record, &kMember},
    {2, "machesPlayed", WireKind::Varint},
    {3, "tournamentType", WireKind::Varint},
};
constexpr WireRecord kTournament{"TournamentDAO", kTournamentFields};

constexpr WireField kScoreFields[] = {
    {1, "tournamentType", WireKind::Varint}, {2, "gold", WireKind::Varint},
    {3, "silver", WireKind::Varint},         {4, "bronze", WireKind::Varint},
};
constexpr WireRecord kScore{"ScoreDAO", kScoreFields};

constexpr WireField kTournamentScoreFields[] = {
    {1, "participants", WireKind::Record, &kScore},
};
constexpr WireRecord kTournamentScore{"TournamentScoreDAO", kTournamentScoreFields};

// The argument selects the overload and its value is not read; this is how the Parse template gets
// from a message type to the matching table.
const WireRecord& TableOf(const wire::PlayerModel&) { return kPlayer; }
const WireRecord& TableOf(const wire::LeagueMemberDAO&) { return kMember; }
const WireRecord& TableOf(const wire::LeagueDAO&) { return kLeague; }
const WireRecord& TableOf(const wire::TournamentDAO&) { return kTournament; }
const WireRecord& TableOf(const wire::ScoreDAO&) { return kScore; }
const WireRecord& TableOf(const wire::TournamentScoreDAO&) { return kTournamentScore; }

// protobuf decodes; the walk says why protobuf refused the input, and refuses a known field
// that protobuf took for an unknown one because it came with another wire type.
template <typename Wire>
bool Parse(std::string_view bytes, Wire& message, std::string* error, size_t maxBytes = INT_MAX) {
  // Has to come before the parse, or protobuf's first complaint would go to its own handler.
  QuietProtobufLog();
  // ParseFromArray takes its length as an int, so the second test keeps the cast below in range
  // even under a larger maxBytes. A size equal to the limit passes: with kMaxRecordBytes, 65536
  // bytes go on and 65537 are refused.
  if (bytes.size() > maxBytes || bytes.size() > static_cast<size_t>(INT_MAX)) {
    if (error) *error = fmt::format("the data is {} bytes, more than the {} a record may hold", bytes.size(), maxBytes);
    return false;
  }
  if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    const std::optional<WireCheck::Fault> fault = WireCheck::FirstFault(bytes, TableOf(message), false);
    if (error) *error = fault ? fault->why : "the data is not a valid record";
    return false;
  }
  // Example: score is field 5 and travels as a varint, under tag byte 0x28. The same number tagged
  // 0x2A announces length-delimited data, which protobuf sets aside as unknown, so the parse
  // succeeds with score at its default. This second walk turns that into a refusal.
  if (const std::optional<WireCheck::Fault> fault = WireCheck::FirstFault(bytes, TableOf(message), true)) {
    if (error) *error = fault->why;
    return false;
  }
  return true;
}

// Taking MessageLite lets one function serve the different wire types. SerializeToString
// overwrites its target, so the bytes go to a local string first; that keeps what out already
// holds, on success and on failure.
bool Write(const pb::MessageLite& message, std::string& out, std::string* error) {
  std::string bytes;
  if (!message.SerializeToString(&bytes)) {
    if (error) *error = "the record could not be encoded";
    return false;
  }
  out += bytes;
  return true;
}

// --- plain records <-> wire messages

void ToWire(const PlayerModel& r, wire::PlayerModel& m) {
  // These assignments, the ones in FromWire and kPlayerFields cover the same nineteen fields. One
  // left out of either function would be lost without an error the next time the record is read
  // and written.
  m.set_showntutorial(r.shownTutorial);
  m.set_playerratedapp(r.playerRatedApp);
  m.set_coincount(r.coinCount);
  m.set_shownmainmenututorial(r.shownMainMenuTutorial);
  m.set_score(r.score);
  m.set_leaguegamesplayed(r.leagueGamesPlayed);
  m.set_arcadegamesplayed(r.arcadeGamesPlayed);
  m.set_playerlikedfacebookpage(r.playerLikedFacebookPage);
  m.set_coins(r.coins);
  m.set_starsforcoinstipshown(r.starsForCoinsTipShown);
  m.set_creationtime(r.creationTime);
  m.set_usedshoe(r.usedShoe);
  m.set_usedracket(r.usedRacket);
  m.set_numballs(r.numBalls);
  m.set_lastballsdelivery(r.lastBallsDelivery);
  m.set_leaguetutorialshown(r.leagueTutorialShown);
  m.set_language(r.language);
  m.set_soundoff(r.soundOff);
  m.set_lefthanded(r.leftHanded);
}

// A getter returns the field's wire default when the input did not hold it, and the assignments
// below overwrite what PlayerModel starts with. A field missing from the input therefore gets
// protobuf's default, not the initial value in the struct.
PlayerModel FromWire(const wire::PlayerModel& m) {
  PlayerModel r;
  r.shownTutorial = m.showntutorial();
  r.playerRatedApp = m.playerratedapp();
  r.coinCount = m.coincount();
  r.shownMainMenuTutorial = m.shownmainmenututorial();
  r.score = m.score();
  r.leagueGamesPlayed = m.leaguegamesplayed();
  r.arcadeGamesPlayed = m.arcadegamesplayed();
  r.playerLikedFacebookPage = m.playerlikedfacebookpage();
  r.coins = m.coins();
  r.starsForCoinsTipShown = m.starsforcoinstipshown();
  r.creationTime = m.creationtime();
  r.usedShoe = m.usedshoe();
  r.usedRacket = m.usedracket();
  r.numBalls = m.numballs();
  r.lastBallsDelivery = m.lastballsdelivery();
  r.leagueTutorialShown = m.leaguetutorialshown();
  r.language = m.language();
  r.soundOff = m.soundoff();
  r.leftHanded = m.lefthanded();
  return r;
}

void ToWire(const LeagueMemberDAO& r, wire::LeagueMemberDAO& m) {
  // An absent name leaves the wire field unset, while an empty one is set and so still written;
  // has_name in FromWire tells the two apart again.
  if (r.name) m.set_name(*r.name);
  m.set_ishuman(r.isHuman);
  m.set_flag(r.flag);
  m.set_wins(r.wins);
  m.set_points(r.points);
  // Written as it stands, since the clamp belongs to reading: a 5 goes out as 5 and comes back as
  // 2.
  m.set_difficulty(r.difficulty);
  m.set_prevrank(r.prevRank);
}

LeagueMemberDAO FromWire(const wire::LeagueMemberDAO& m) {
  LeagueMemberDAO r;
  if (m.has_name()) r.name = m.name();
  r.isHuman = m.ishuman();
  r.flag = m.flag();
  r.wins = m.wins();
  r.points = m.points();
  // The difficulty picks the opponent and the reward: only the three known ones are played.
  r.difficulty = std::clamp(m.difficulty(), 0, 2);
  r.prevRank = m.prevrank();
  return r;
}

// Needed ahead of the list templates: their calls find functions of this unnamed namespace by
// ordinary lookup, which sees what is declared above the template, and argument-dependent lookup
// does not reach into an unnamed namespace. The member versions are already defined above.
void ToWire(const ScoreDAO& r, wire::ScoreDAO& m);
ScoreDAO FromWire(const wire::ScoreDAO& m);

// Absent and empty lists both add nothing, so the difference does not survive a round trip: an
// empty list comes back absent. Add appends a blank element owned by the message and returns a
// pointer to it, which ToWire then fills in place.
template <typename Plain, typename RepeatedWire>
void ListToWire(const std::optional<std::vector<Plain>>& list, RepeatedWire& out) {
  if (!list) return;
  for (const Plain& element : *list) ToWire(element, *out.Add());
}

// A list is present exactly when the input held at least one occurrence of it.
template <typename Plain, typename RepeatedWire>
std::optional<std::vector<Plain>> ListFromWire(const RepeatedWire& in) {
  if (in.empty()) return std::nullopt;
  std::vector<Plain> list;
  list.reserve(static_cast<size_t>(in.size()));
  for (const auto& element : in) list.push_back(FromWire(element));
  return list;
}

void ToWire(const LeagueDAO& r, wire::LeagueDAO& m) {
  ListToWire(r.participants, *m.mutable_participants());
  m.set_machesplayed(r.machesPlayed);
  m.set_nextmatchactivetime(r.nextMatchActiveTime);
  m.set_creationtime(r.creationTime);
}

LeagueDAO FromWire(const wire::LeagueDAO& m) {
  LeagueDAO r;
  r.participants = ListFromWire<LeagueMemberDAO>(m.participants());
  r.machesPlayed = m.machesplayed();
  r.nextMatchActiveTime = m.nextmatchactivetime();
  r.creationTime = m.creationtime();
  return r;
}

void ToWire(const TournamentDAO& r, wire::TournamentDAO& m) {
  ListToWire(r.participants, *m.mutable_participants());
  m.set_machesplayed(r.machesPlayed);
  m.set_tournamenttype(r.tournamentType);
}

TournamentDAO FromWire(const wire::TournamentDAO& m) {
  TournamentDAO r;
  r.participants = ListFromWire<LeagueMemberDAO>(m.participants());
  r.machesPlayed = m.machesplayed();
  r.tournamentType = m.tournamenttype();
  return r;
}

void ToWire(const ScoreDAO& r, wire::ScoreDAO& m) {
  m.set_tournamenttype(r.tournamentType);
  m.set_gold(r.gold);
  m.set_silver(r.silver);
  m.set_bronze(r.bronze);
}

ScoreDAO FromWire(const wire::ScoreDAO& m) {
  ScoreDAO r;
  r.tournamentType = m.tournamenttype();
  r.gold = m.gold();
  r.silver = m.silver();
  r.bronze = m.bronze();
  return r;
}

void ToWire(const TournamentScoreDAO& r, wire::TournamentScoreDAO& m) {
  ListToWire(r.participants, *m.mutable_participants());
}

TournamentScoreDAO FromWire(const wire::TournamentScoreDAO& m) {
  TournamentScoreDAO r;
  r.participants = ListFromWire<ScoreDAO>(m.participants());
  return r;
}

// --- limits: what the game can make, checked both ways

bool Refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Neither record holds a list, so there is nothing to count. The language text of a player is
// bounded by kMaxRecordBytes alone, which is applied to the whole record in SerializeAs and Parse.
bool WithinLimits(const PlayerModel&, std::string*) { return true; }
bool WithinLimits(const ScoreDAO&, std::string*) { return true; }

// The limit counts bytes, not letters: 64 one-byte letters pass, while 33 two-byte letters make 66
// bytes and are refused. An absent name passes.
bool WithinLimits(const LeagueMemberDAO& r, std::string* error) {
  if (r.name && r.name->size() > ProtoSerializer::kMaxNameBytes) {
    return Refuse(error, fmt::format("a member's name is {} bytes long, more than the {} a name may have",
                                     r.name->size(), ProtoSerializer::kMaxNameBytes));
  }
  return true;
}

// The count is tested first, so a list that is too long is refused without a look at its contents;
// after that the first element that fails supplies the reason. Nine members give "the league holds
// 9 members, more than the 8 it can have".
template <typename T>
bool ListWithinLimits(const std::optional<std::vector<T>>& list, size_t most, const char* holder, const char* what,
                      std::string* error) {
  if (!list) return true;
  if (list->size() > most) {
    return Refuse(error, fmt::format("the {} holds {} {}, more than the {} it can have", holder, list->size(), what,
                                     most));
  }
  for (const T& element : *list) {
    if (!WithinLimits(element, error)) return false;
  }
  return true;
}

bool WithinLimits(const LeagueDAO& r, std::string* error) {
  return ListWithinLimits(r.participants, ProtoSerializer::kMaxMembers, "league", "members", error);
}
bool WithinLimits(const TournamentDAO& r, std::string* error) {
  return ListWithinLimits(r.participants, ProtoSerializer::kMaxMembers, "tournament", "members", error);
}
bool WithinLimits(const TournamentScoreDAO& r, std::string* error) {
  return ListWithinLimits(r.participants, ProtoSerializer::kMaxScores, "medal table", "tournament types", error);
}

// Wire appears in no parameter, so the caller has to name it, while Plain is deduced. The limits
// are checked before a wire message is built, and out changes only in the last step, so a failure
// leaves it as it was.
template <typename Wire, typename Plain>
bool SerializeAs(const Plain& record, std::string& out, std::string* error) {
  if (!WithinLimits(record, error)) return false;
  Wire message;
  ToWire(record, message);
  // The bytes are gathered apart from out because out may already hold other data, and the size
  // test below has to measure this record alone.
  std::string bytes;
  if (!Write(message, bytes, error)) return false;
  // Within the limits a record is far smaller; this keeps the promise should a limit grow.
  if (bytes.size() > ProtoSerializer::kMaxRecordBytes) {
    return Refuse(error, fmt::format("the record takes {} bytes, more than the {} a record may hold", bytes.size(),
                                     ProtoSerializer::kMaxRecordBytes));
  }
  out += bytes;
  return true;
}

template <typename Wire, typename Plain>
bool DeserializeAs(std::string_view bytes, Plain& record, std::string* error) {
  Wire message;
  if (!Parse(bytes, message, error, ProtoSerializer::kMaxRecordBytes)) return false;
  // Decoding into a local keeps the caller's record as it was when the limits refuse the result.
  // Success replaces the whole record rather than merging into it.
  Plain decoded = FromWire(message);
  if (!WithinLimits(decoded, error)) return false;
  record = std::move(decoded);
  return true;
}

}  // namespace

bool ProtoSerializer::Serialize(const PlayerModel& r, std::string& out, std::string* error) {
  return SerializeAs<wire::PlayerModel>(r, out, error);
}
bool ProtoSerializer::Serialize(const LeagueMemberDAO& r, std::string& out, std::string* error) {
  return SerializeAs<wire::LeagueMemberDAO>(r, out, error);
}
bool ProtoSerializer::Serialize(const LeagueDAO& r, std::string& out, std::string* error) {
  return SerializeAs<wire::LeagueDAO>(r, out, error);
}
bool ProtoSerializer::Serialize(const TournamentDAO& r, std::string& out, std::string* error) {
  return SerializeAs<wire::TournamentDAO>(r, out, error);
}
bool ProtoSerializer::Serialize(const ScoreDAO& r, std::string& out, std::string* error) {
  return SerializeAs<wire::ScoreDAO>(r, out, error);
}
bool ProtoSerializer::Serialize(const TournamentScoreDAO& r, std::string& out, std::string* error) {
  return SerializeAs<wire::TournamentScoreDAO>(r, out, error);
}

// The reading overloads differ in the wire type they name, which also selects the field table
// through TableOf.
bool ProtoSerializer::Deserialize(std::string_view bytes, PlayerModel& r, std::string* error) {
  return DeserializeAs<wire::PlayerModel>(bytes, r, error);
}
bool ProtoSerializer::Deserialize(std::string_view bytes, LeagueMemberDAO& r, std::string* error) {
  return DeserializeAs<wire::LeagueMemberDAO>(bytes, r, error);
}
bool ProtoSerializer::Deserialize(std::string_view bytes, LeagueDAO& r, std::string* error) {
  return DeserializeAs<wire::LeagueDAO>(bytes, r, error);
}
bool ProtoSerializer::Deserialize(std::string_view bytes, TournamentDAO& r, std::string* error) {
  return DeserializeAs<wire::TournamentDAO>(bytes, r, error);
}
bool ProtoSerializer::Deserialize(std::string_view bytes, ScoreDAO& r, std::string* error) {
  return DeserializeAs<wire::ScoreDAO>(bytes, r, error);
}
bool ProtoSerializer::Deserialize(std::string_view bytes, TournamentScoreDAO& r, std::string* error) {
  return DeserializeAs<wire::TournamentScoreDAO>(bytes, r, error);
}

}  // namespace netcord
