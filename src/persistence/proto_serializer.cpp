#include "persistence/proto_serializer.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/unknown_field_set.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>

#include "career_records.pb.h"
#include "platform/engine/log.h"

namespace netcord {

namespace {

namespace pb = google::protobuf;

// protobuf reports a few parse problems (invalid UTF-8) through its own handler, which would
// print to stderr; our reader explains failures itself, so keep them as debug lines.
void RouteProtobufLog(pb::LogLevel level, const char* file, int line, const std::string& message) {
  Log::Debug("protobuf: {}", message);
}

void InstallLogHandler() {
  static std::once_flag once;
  std::call_once(once, [] { pb::SetLogHandler(&RouteProtobufLog); });
}

const char* WireTypeName(int wireType) {
  switch (wireType) {
    case 0: return "varint";
    case 1: return "64-bit";
    case 2: return "length-delimited";
    case 3: return "group start";
    case 4: return "group end";
    case 5: return "32-bit";
    default: return "invalid";
  }
}

int ExpectedWireType(const pb::FieldDescriptor& field) {
  switch (field.type()) {
    case pb::FieldDescriptor::TYPE_STRING:
    case pb::FieldDescriptor::TYPE_BYTES:
    case pb::FieldDescriptor::TYPE_MESSAGE: return 2;
    case pb::FieldDescriptor::TYPE_FLOAT:
    case pb::FieldDescriptor::TYPE_FIXED32:
    case pb::FieldDescriptor::TYPE_SFIXED32: return 5;
    case pb::FieldDescriptor::TYPE_DOUBLE:
    case pb::FieldDescriptor::TYPE_FIXED64:
    case pb::FieldDescriptor::TYPE_SFIXED64: return 1;
    default: return 0;
  }
}

int UnknownWireType(const pb::UnknownField& field) {
  switch (field.type()) {
    case pb::UnknownField::TYPE_VARINT: return 0;
    case pb::UnknownField::TYPE_FIXED64: return 1;
    case pb::UnknownField::TYPE_LENGTH_DELIMITED: return 2;
    case pb::UnknownField::TYPE_GROUP: return 3;
    case pb::UnknownField::TYPE_FIXED32: return 5;
  }
  return -1;
}

// protobuf parses a known field that arrives with the wrong wire type as an unknown field.
// We refuse such a record instead of dropping the value.
bool CheckKnownFieldsWellTyped(const pb::Message& message, std::string* error) {
  const pb::Descriptor& descriptor = *message.GetDescriptor();
  const pb::Reflection& reflection = *message.GetReflection();
  const pb::UnknownFieldSet& unknown = reflection.GetUnknownFields(message);
  for (int i = 0; i < unknown.field_count(); ++i) {
    const pb::UnknownField& field = unknown.field(i);
    if (const pb::FieldDescriptor* known = descriptor.FindFieldByNumber(field.number())) {
      if (error) {
        *error = fmt::format("field {} ({}) of {} has wire type {} ({}) instead of {} ({})", field.number(),
                             known->name(), descriptor.name(), UnknownWireType(field),
                             WireTypeName(UnknownWireType(field)), ExpectedWireType(*known),
                             WireTypeName(ExpectedWireType(*known)));
      }
      return false;
    }
  }
  for (int f = 0; f < descriptor.field_count(); ++f) {
    const pb::FieldDescriptor& field = *descriptor.field(f);
    if (field.cpp_type() != pb::FieldDescriptor::CPPTYPE_MESSAGE || !field.is_repeated()) continue;
    const int count = reflection.FieldSize(message, &field);
    for (int i = 0; i < count; ++i) {
      if (!CheckKnownFieldsWellTyped(reflection.GetRepeatedMessage(message, &field, i), error)) return false;
    }
  }
  return true;
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// Walks the wire format to say why protobuf refused the input: the first problem found,
// with the byte offset from the start of the file.
class WireDiagnosis {
 public:
  explicit WireDiagnosis(std::string_view bytes) : bytes_(bytes) {}

  std::string Explain(const pb::Descriptor& descriptor) {
    std::string why;
    size_t pos = 0;
    if (!Walk(pos, bytes_.size(), &descriptor, 0, 0, why)) return why;
    return "the data is not a valid record";
  }

 private:
  static constexpr int kMaxDepth = 90;
  enum class Varint { Ok, Truncated, Overlong };

  Varint ReadVarint(size_t& pos, size_t end, uint64_t& value) const {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos >= end) return Varint::Truncated;
      const auto b = static_cast<unsigned char>(bytes_[pos++]);
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return Varint::Ok;
    }
    return Varint::Overlong;
  }

  bool Fail(Varint v, size_t at, const char* what, uint64_t number, std::string& why) const {
    if (v == Varint::Ok) return false;
    why = fmt::format("{} {} at byte {}", v == Varint::Truncated ? "truncated" : "malformed", what, at);
    if (number != 0) why += fmt::format(" (field {})", number);
    return true;
  }

  // Walks fields from `pos` to `end`; inside a group (`group` != 0) it stops after that group's
  // end key. Returns false with `why` set at the first problem.
  bool Walk(size_t& pos, size_t end, const pb::Descriptor* descriptor, uint64_t group, int depth, std::string& why) {
    if (depth > kMaxDepth) {
      why = fmt::format("records nested too deeply at byte {}", pos);
      return false;
    }
    while (pos < end) {
      const size_t start = pos;
      uint64_t key = 0;
      if (Fail(ReadVarint(pos, end, key), start, "field key", 0, why)) return false;
      const uint64_t number = key >> 3;
      const int wireType = static_cast<int>(key & 7);
      if (number == 0 || number > 536870911) {
        why = fmt::format("invalid field number {} at byte {}", number, start);
        return false;
      }
      const pb::FieldDescriptor* field =
          descriptor ? descriptor->FindFieldByNumber(static_cast<int>(number)) : nullptr;
      const size_t at = pos;
      uint64_t value = 0;
      switch (wireType) {
        case 0:
          if (Fail(ReadVarint(pos, end, value), at, "varint", number, why)) return false;
          break;
        case 1:
        case 5: {
          const size_t width = wireType == 1 ? 8 : 4;
          if (end - pos < width) {
            why = fmt::format("{}-byte value of field {} at byte {} runs past the end", width, number, pos);
            return false;
          }
          pos += width;
          break;
        }
        case 2: {
          if (Fail(ReadVarint(pos, end, value), at, "length", number, why)) return false;
          if (value > end - pos) {
            why = fmt::format("length {} of field {} at byte {} runs past the end ({} bytes left)", value, number,
                              at, end - pos);
            return false;
          }
          const size_t fieldEnd = pos + static_cast<size_t>(value);
          if (field && field->type() == pb::FieldDescriptor::TYPE_MESSAGE) {
            size_t inner = pos;
            if (!Walk(inner, fieldEnd, field->message_type(), 0, depth + 1, why)) return false;
          } else if (field && field->type() == pb::FieldDescriptor::TYPE_STRING &&
                     !ValidUtf8(bytes_.substr(pos, fieldEnd - pos))) {
            why = fmt::format("text of field {} at byte {} is not valid UTF-8", number, pos);
            return false;
          }
          pos = fieldEnd;
          break;
        }
        case 3:
          // A group's fields are unknown to every record: walk it to its end key.
          if (!Walk(pos, end, nullptr, number, depth + 1, why)) return false;
          break;
        case 4:
          if (number == group) return true;
          why = fmt::format("unexpected group end (field {}) at byte {}", number, start);
          return false;
        default:
          why = fmt::format("invalid wire type {} (field {}) at byte {}", wireType, number, start);
          return false;
      }
    }
    if (group != 0) {
      why = fmt::format("group {} is not closed before the end", group);
      return false;
    }
    return true;
  }

  std::string_view bytes_;
};

bool Parse(std::string_view bytes, pb::Message& message, std::string* error, size_t maxBytes = INT_MAX) {
  InstallLogHandler();
  if (bytes.size() > maxBytes || bytes.size() > static_cast<size_t>(INT_MAX)) {
    if (error) *error = fmt::format("the data is {} bytes, more than the {} a record may hold", bytes.size(), maxBytes);
    return false;
  }
  if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    if (error) *error = WireDiagnosis(bytes).Explain(*message.GetDescriptor());
    return false;
  }
  return CheckKnownFieldsWellTyped(message, error);
}

bool Write(const pb::Message& message, std::string& out, std::string* error) {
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
}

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
  return r;
}

void ToWire(const LeagueMemberDAO& r, wire::LeagueMemberDAO& m) {
  if (r.name) m.set_name(*r.name);
  m.set_ishuman(r.isHuman);
  m.set_flag(r.flag);
  m.set_wins(r.wins);
  m.set_points(r.points);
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

void ToWire(const ScoreDAO& r, wire::ScoreDAO& m);
ScoreDAO FromWire(const wire::ScoreDAO& m);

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

bool WithinLimits(const PlayerModel&, std::string*) { return true; }
bool WithinLimits(const ScoreDAO&, std::string*) { return true; }

bool WithinLimits(const LeagueMemberDAO& r, std::string* error) {
  if (r.name && r.name->size() > ProtoSerializer::kMaxNameBytes) {
    return Refuse(error, fmt::format("a member's name is {} bytes long, more than the {} a name may have",
                                     r.name->size(), ProtoSerializer::kMaxNameBytes));
  }
  return true;
}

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

template <typename Wire, typename Plain>
bool SerializeAs(const Plain& record, std::string& out, std::string* error) {
  if (!WithinLimits(record, error)) return false;
  Wire message;
  ToWire(record, message);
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
