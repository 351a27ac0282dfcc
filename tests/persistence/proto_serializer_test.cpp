/*
 * Checks the protobuf wire format of the career records from both ends: what Encode and Serialize
 * write, and what Deserialize accepts, skips or refuses. Expected bytes are spelled out by hand,
 * because a round trip alone does not notice a mistake made the same way in both directions. Input
 * that must read goes through Decode, while the refusal tests call Deserialize themselves and look
 * for a fragment of its explanation. Tables of cases run through one loop and print the case's
 * label on failure. The limit tests hold the reader and the writer to the same bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/proto_serializer.h"

namespace netcord {
namespace {

// Taking ints lets values from 0x80 to 0xff be listed without a narrowing error, and appending one
// char at a time keeps zero bytes, which would end a C string.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Leaves isHuman, difficulty and prevRank at their defaults, which the exact-byte tests rely on to
// write nothing.
LeagueMemberDAO Member(std::string name, int flag, int wins, int points) {
  LeagueMemberDAO m;
  m.name = std::move(name);
  m.flag = flag;
  m.wins = wins;
  m.points = points;
  return m;
}

// The bytes do not say which record they hold, so the caller has to name T.
template <typename T>
T Decode(const std::string& bytes) {
  T record;
  std::string why;
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  // After a failure the record is still returned and the caller's own comparison runs as well.
  EXPECT_TRUE(ProtoSerializer::Deserialize(bytes, record, &why)) << why;
  return record;
}

TEST(ProtoSerializerWrite, PlayerModelExampleAndDefaults) {
  PlayerModel player;
  EXPECT_EQ(ProtoSerializer::Encode(player), "");
  EXPECT_EQ(Decode<PlayerModel>(""), PlayerModel{});

  player.score = 1;
  player.leagueTutorialShown = true;  // field 16: a two-byte key
  // A key is the field number times 8 plus the wire type. Score gives 5 * 8 + 0 = 0x28, while
  // field 16 gives 128, which no longer fits seven bits and becomes 0x80 0x01.
  EXPECT_EQ(ProtoSerializer::Encode(player), Bytes({0x28, 0x01, 0x80, 0x01, 0x01}));
  EXPECT_EQ(Decode<PlayerModel>(ProtoSerializer::Encode(player)), player);
}

TEST(ProtoSerializerWrite, EveryPlayerFieldRoundTrips) {
  // The values are positional, so they follow the declaration order of PlayerModel. The numbers
  // all differ, so one that lands in another's slot breaks the comparison; creationTime needs more
  // than 32 bits and lastBallsDelivery is negative.
  PlayerModel p{true, true, 3, true, 4, 5, 6, true, 7, true, 637'000'000'000'000'000, 8, 9, 10, -11, true, "de"};
  const std::string bytes = ProtoSerializer::Encode(p);
  EXPECT_EQ(Decode<PlayerModel>(bytes), p);
  // Ascending field order: the first key is field 1, the last field 17 (a text: key, length, bytes).
  EXPECT_EQ(bytes.substr(0, 2), Bytes({0x08, 0x01}));
  // Field 17 as text has the key 17 * 8 + 2 = 138: the low seven bits are 10, written with the
  // continuation bit as 0x8A, then 0x01 for the rest.
  EXPECT_EQ(bytes.substr(bytes.size() - 8), Bytes({0x80, 0x01, 0x01, 0x8A, 0x01, 0x02, 'd', 'e'}));
}

// Every field of every career record, set alone, against the exact bytes the saved files hold.
// A field that took another's number (two counts of the same type swapped, say) still round-trips,
// but would misread every file already on a phone: only the bytes tell.
TEST(ProtoSerializerWrite, EveryFieldHasItsOwnNumber) {
  // The two functions hide the record's type, so that cases for different records fit in one
  // vector.
  struct Case {
    const char* field;
    std::function<std::string()> encode;            // the record with only this field set
    std::function<bool(const std::string&)> reads;  // the bytes decode to exactly that record
    std::string bytes;
  };
  std::vector<Case> cases;
  // Both closures hold their own copy of the record, so a case stays valid after the caller's
  // temporary is gone. T is deduced from the record and picks the matching Decode.
  auto add = [&cases]<typename T>(const char* field, T record, std::string bytes) {
    cases.push_back({field, [record] { return ProtoSerializer::Encode(record); },
                     [record](const std::string& b) { return Decode<T>(b) == record; }, std::move(bytes)});
  };
  // Callers give only the key: the value byte is 0x01 for a true flag and for a count of 1 alike,
  // since both are varints.
  auto player = [&add](const char* field, auto set, std::initializer_list<int> key) {
    PlayerModel p;
    set(p);
    std::vector<int> b(key);
    b.push_back(0x01);
    std::string bytes;
    for (int v : b) bytes += static_cast<char>(v);
    add(field, p, bytes);
  };
  // Keys rise by 8 per field, from 0x08 for field 1 to 0x78 for field 15; field 16 is the first to
  // take two bytes.
  player("shownTutorial", [](PlayerModel& p) { p.shownTutorial = true; }, {0x08});
  player("playerRatedApp", [](PlayerModel& p) { p.playerRatedApp = true; }, {0x10});
  player("coinCount", [](PlayerModel& p) { p.coinCount = 1; }, {0x18});
  player("shownMainMenuTutorial", [](PlayerModel& p) { p.shownMainMenuTutorial = true; }, {0x20});
  player("score", [](PlayerModel& p) { p.score = 1; }, {0x28});
  player("leagueGamesPlayed", [](PlayerModel& p) { p.leagueGamesPlayed = 1; }, {0x30});
  player("arcadeGamesPlayed", [](PlayerModel& p) { p.arcadeGamesPlayed = 1; }, {0x38});
  player("playerLikedFacebookPage", [](PlayerModel& p) { p.playerLikedFacebookPage = true; }, {0x40});
  player("coins", [](PlayerModel& p) { p.coins = 1; }, {0x48});
  player("starsForCoinsTipShown", [](PlayerModel& p) { p.starsForCoinsTipShown = true; }, {0x50});
  player("creationTime", [](PlayerModel& p) { p.creationTime = 1; }, {0x58});
  player("usedShoe", [](PlayerModel& p) { p.usedShoe = 1; }, {0x60});
  player("usedRacket", [](PlayerModel& p) { p.usedRacket = 1; }, {0x68});
  player("numBalls", [](PlayerModel& p) { p.numBalls = 1; }, {0x70});
  player("lastBallsDelivery", [](PlayerModel& p) { p.lastBallsDelivery = 1; }, {0x78});
  player("leagueTutorialShown", [](PlayerModel& p) { p.leagueTutorialShown = true; }, {0x80, 0x01});

  auto member = [](auto set) {
    LeagueMemberDAO m;
    set(m);
    return m;
  };
  add("member.name", member([](LeagueMemberDAO& m) { m.name = "a"; }), Bytes({0x0a, 0x01, 'a'}));
  add("member.isHuman", member([](LeagueMemberDAO& m) { m.isHuman = true; }), Bytes({0x10, 0x01}));
  add("member.flag", member([](LeagueMemberDAO& m) { m.flag = 1; }), Bytes({0x18, 0x01}));
  add("member.wins", member([](LeagueMemberDAO& m) { m.wins = 1; }), Bytes({0x20, 0x01}));
  add("member.points", member([](LeagueMemberDAO& m) { m.points = 1; }), Bytes({0x28, 0x01}));
  add("member.difficulty", member([](LeagueMemberDAO& m) { m.difficulty = 1; }), Bytes({0x30, 0x01}));
  add("member.prevRank", member([](LeagueMemberDAO& m) { m.prevRank = 1; }), Bytes({0x38, 0x01}));

  // A member with one win encodes as 0x20 0x01, so as a list entry it is the key 0x0a, the length
  // 2 and those two bytes.
  const std::vector<LeagueMemberDAO> oneMember{member([](LeagueMemberDAO& m) { m.wins = 1; })};
  add("league.participants", LeagueDAO{oneMember, 0, 0, 0}, Bytes({0x0a, 0x02, 0x20, 0x01}));
  add("league.machesPlayed", LeagueDAO{std::nullopt, 1, 0, 0}, Bytes({0x10, 0x01}));
  add("league.nextMatchActiveTime", LeagueDAO{std::nullopt, 0, 1, 0}, Bytes({0x18, 0x01}));
  add("league.creationTime", LeagueDAO{std::nullopt, 0, 0, 1}, Bytes({0x20, 0x01}));

  add("tournament.participants", TournamentDAO{oneMember, 0, 0}, Bytes({0x0a, 0x02, 0x20, 0x01}));
  add("tournament.machesPlayed", TournamentDAO{std::nullopt, 1, 0}, Bytes({0x10, 0x01}));
  add("tournament.tournamentType", TournamentDAO{std::nullopt, 0, 1}, Bytes({0x18, 0x01}));

  add("score.tournamentType", ScoreDAO{1, 0, 0, 0}, Bytes({0x08, 0x01}));
  add("score.gold", ScoreDAO{0, 1, 0, 0}, Bytes({0x10, 0x01}));
  add("score.silver", ScoreDAO{0, 0, 1, 0}, Bytes({0x18, 0x01}));
  add("score.bronze", ScoreDAO{0, 0, 0, 1}, Bytes({0x20, 0x01}));

  // Bronze is field 4 here just as wins is in a member, so these bytes equal those of the
  // one-member lists above. Nothing in the data tells the record types apart.
  add("tournamentScores.participants", TournamentScoreDAO{std::vector<ScoreDAO>{ScoreDAO{0, 0, 0, 1}}},
      Bytes({0x0a, 0x02, 0x20, 0x01}));

  for (const Case& c : cases) {
    // The read below starts from the hand-written bytes, not from what encode returned, so each
    // direction is held to the format on its own.
    EXPECT_EQ(c.encode(), c.bytes) << c.field;
    EXPECT_TRUE(c.reads(c.bytes)) << c.field;
  }
}

TEST(ProtoSerializerWrite, MemberDefaultsLeaveNoTraceAndStringsKeepPresence) {
  LeagueMemberDAO zero = Member("Ann", 2, 0, 0);  // wins, points, prevRank all 0
  // The name is key 0x0a, length 3 and its letters, then flag 2 under key 0x18. The zero counts
  // leave no bytes and come back as 0 because that is the default of a fresh record.
  EXPECT_EQ(ProtoSerializer::Encode(zero), Bytes({0x0a, 0x03, 'A', 'n', 'n', 0x18, 0x02}));
  const LeagueMemberDAO back = Decode<LeagueMemberDAO>(ProtoSerializer::Encode(zero));
  EXPECT_EQ(back.wins, 0);
  EXPECT_EQ(back.points, 0);
  EXPECT_EQ(back.prevRank, 0);

  LeagueMemberDAO empty;
  empty.name = "";  // present but empty: written as a zero-length field
  EXPECT_EQ(ProtoSerializer::Encode(empty), Bytes({0x0a, 0x00}));
  // Name is optional, so the reader has to keep two cases apart: a zero-length field gives an
  // empty string, a missing field gives nullopt.
  EXPECT_EQ(Decode<LeagueMemberDAO>(Bytes({0x0a, 0x00})).name, std::optional<std::string>(""));
  EXPECT_EQ(Decode<LeagueMemberDAO>("").name, std::nullopt);
}

TEST(ProtoSerializerWrite, NegativeInt32TakesTenBytes) {
  LeagueMemberDAO m;
  m.points = -3;
  // An int32 is sign-extended to 64 bits before it is cut into groups of seven. For -3 the lowest
  // group is 0x7d, written 0xfd, then come eight full groups 0xff and the single top bit as 0x01.
  const std::string expected = Bytes({0x28, 0xfd, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01});
  EXPECT_EQ(ProtoSerializer::Encode(m), expected);
  EXPECT_EQ(Decode<LeagueMemberDAO>(expected).points, -3);
}

TEST(ProtoSerializerWrite, LeagueListsComeFirstOneOccurrencePerMember) {
  LeagueDAO league;
  league.participants.emplace();
  for (int i = 0; i < 8; ++i) league.participants->push_back(Member("m" + std::to_string(i), i, i, 10 * i));
  // Replaces the member made for i = 0, so the list starts with an entry of length 0. Were such an
  // entry dropped, the members after it would move up one place.
  league.participants->at(0) = LeagueMemberDAO{};  // an all-default member is an empty occurrence
  league.machesPlayed = 3;
  league.nextMatchActiveTime = 5;
  league.creationTime = 6;
  const std::string bytes = ProtoSerializer::Encode(league);

  // Walk the top-level keys: eight of field 1, then 2, 3, 4.
  std::vector<int> keys;
  // Reads each key as a single byte, which holds because the field numbers here are below 16.
  for (size_t pos = 0; pos < bytes.size();) {
    const int key = static_cast<unsigned char>(bytes[pos++]);
    keys.push_back(key >> 3);
    if ((key & 7) == 2) {
      // At this point pos is on the length byte, so the step covers that byte and the payload. One
      // byte is enough for the length since these members are far shorter than 128 bytes: member 3
      // takes ten.
      pos += 1 + static_cast<unsigned char>(bytes[pos]);
    } else {
      // The increment also runs for the byte that ends the loop, so pos is left on the next key.
      while (static_cast<unsigned char>(bytes[pos++]) & 0x80) {
      }
    }
  }
  EXPECT_EQ(keys, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4}));
  EXPECT_EQ(bytes.substr(0, 2), Bytes({0x0a, 0x00}));
  EXPECT_EQ(Decode<LeagueDAO>(bytes), league);
}

// The format has no mark for a list that is present but empty: it writes the same nothing as an
// absent one and therefore comes back as nullopt.
TEST(ProtoSerializerWrite, AbsentAndEmptyListsWriteNothingAndReadAsAbsent) {
  TournamentScoreDAO scores;
  EXPECT_EQ(ProtoSerializer::Encode(scores), "");
  scores.participants.emplace();
  EXPECT_EQ(ProtoSerializer::Encode(scores), "");
  EXPECT_EQ(Decode<TournamentScoreDAO>("").participants, std::nullopt);

  ScoreDAO gold{1, 2, 0, 0};
  scores.participants->push_back(gold);
  scores.participants->push_back(ScoreDAO{});
  // The first entry holds type 1 and gold 2 in four bytes. The default entry is still written, as
  // 0x0a 0x00, so the count of entries survives.
  EXPECT_EQ(ProtoSerializer::Encode(scores), Bytes({0x0a, 0x04, 0x08, 0x01, 0x10, 0x02, 0x0a, 0x00}));
  EXPECT_EQ(Decode<TournamentScoreDAO>(ProtoSerializer::Encode(scores)), scores);

  TournamentDAO tournament{std::vector<LeagueMemberDAO>{Member("x", 1, 0, 0)}, 2, 1};
  EXPECT_EQ(Decode<TournamentDAO>(ProtoSerializer::Encode(tournament)), tournament);
}

TEST(ProtoSerializerRead, RepeatedScalarKeepsLastValueAndListsAppendInOrder) {
  // Key 0x28 is sent twice, with 5 and then 7, and the later value replaces the earlier one.
  EXPECT_EQ(Decode<PlayerModel>(Bytes({0x28, 0x05, 0x28, 0x07})).score, 7);
  // Two list entries, a scalar, then a third entry: all three land in the one list.
  const LeagueDAO league = Decode<LeagueDAO>(
      Bytes({0x0a, 0x03, 0x0a, 0x01, 'a', 0x0a, 0x03, 0x0a, 0x01, 'b', 0x10, 0x04, 0x0a, 0x03, 0x0a, 0x01, 'c'}));
  // ASSERT stops the test here, before an absent or short list is dereferenced below.
  ASSERT_TRUE(league.participants);
  ASSERT_EQ(league.participants->size(), 3u);
  EXPECT_EQ(league.participants->at(0).name, "a");
  EXPECT_EQ(league.participants->at(2).name, "c");
  EXPECT_EQ(league.machesPlayed, 4);
}

TEST(ProtoSerializerRead, UnknownFieldsOfEveryWireTypeAreSkippedThenDropped) {
  struct Case {
    const char* wireType;
    std::string field20;
  };
  // Field 20 has the key 160 plus the wire type, so the first byte runs from 0xa0 to 0xa5 and the
  // second stays 0x01. The group opens with 0xa3, holds one varint field and closes with 0xa4.
  const Case cases[] = {
      {"varint", Bytes({0xa0, 0x01, 0x96, 0x01})},
      {"64-bit", Bytes({0xa1, 0x01, 1, 2, 3, 4, 5, 6, 7, 8})},
      {"length-delimited", Bytes({0xa2, 0x01, 0x02, 'h', 'i'})},
      {"group", Bytes({0xa3, 0x01, 0x08, 0x01, 0xa4, 0x01})},
      {"32-bit", Bytes({0xa5, 0x01, 1, 2, 3, 4})},
  };
  for (const Case& c : cases) {
    // The unknown field sits between score 2 and coins 3. Coins read correctly only if the skip
    // consumed exactly the unknown field's bytes, no more and no fewer.
    const std::string file = Bytes({0x28, 0x02}) + c.field20 + Bytes({0x48, 0x03});
    PlayerModel player;
    std::string why;
    ASSERT_TRUE(ProtoSerializer::Deserialize(file, player, &why)) << c.wireType << ": " << why;
    EXPECT_EQ(player.score, 2) << c.wireType;
    EXPECT_EQ(player.coins, 3) << c.wireType;
    EXPECT_EQ(ProtoSerializer::Encode(player), Bytes({0x28, 0x02, 0x48, 0x03})) << c.wireType;
  }
  // Inside a list element too.
  const LeagueDAO league = Decode<LeagueDAO>(Bytes({0x0a, 0x05, 0x20, 0x01, 0xa0, 0x01, 0x07}));
  EXPECT_EQ(ProtoSerializer::Encode(league), Bytes({0x0a, 0x02, 0x20, 0x01}));
}

TEST(ProtoSerializerRead, BadInputFailsTheWholeReadAndSaysWhy) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // a fragment of the explanation
  };
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string noise(64, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  noise[0] = static_cast<char>(0xff);  // field 31 with the invalid wire type 7
  // Positions in the reasons count from 0. In 0x28 0x96 the value starts at byte 1 and its
  // continuation bit promises a byte that is not there. Field 1 of PlayerModel is a flag, so the
  // case with length 5 also shows that a length past the end is reported ahead of the wrong wire
  // type. The huge length is 4294967295, which would wrap if added to a position in 32 bits.
  const Case cases[] = {
      {"random bytes", noise, "invalid wire type 7"},
      {"truncated varint", Bytes({0x28, 0x96}), "truncated varint at byte 1"},
      {"truncated key", Bytes({0x28, 0x01, 0x80}), "truncated field key at byte 2"},
      {"overlong varint", Bytes({0x28, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}), "malformed varint"},
      {"length past the end", Bytes({0x0a, 0x05, 0x0a, 0x01}), "length 5 of field 1 at byte 1 runs past the end (2 bytes left)"},
      {"huge length", Bytes({0x0a, 0xff, 0xff, 0xff, 0xff, 0x0f, 0x00}), "runs past the end"},
      {"wrong wire type for a known field", Bytes({0x2a, 0x01, 0x00}), "field 5 (score) of PlayerModel has wire type 2"},
      {"field number 0", Bytes({0x00, 0x01}), "invalid field number 0"},
      {"unclosed group", Bytes({0xa3, 0x01, 0x08, 0x01}), "not closed"},
      {"stray group end", Bytes({0xa4, 0x01}), "unexpected group end"},
  };
  for (const Case& c : cases) {
    PlayerModel player;
    player.coins = 42;  // must survive a failed read untouched
    std::string why;
    EXPECT_FALSE(ProtoSerializer::Deserialize(c.bytes, player, &why)) << c.what;
    EXPECT_EQ(player.coins, 42) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

// Every known field of every career record, sent with another wire type than its own, is refused
// by name: read as an unknown field it would silently reset what the player had.
TEST(ProtoSerializerRead, EveryKnownFieldWithAnotherWireTypeIsRefusedByName) {
  // Fields listed in delimited get a varint as their wrong type, and the others get a 32-bit
  // value, so the type sent never matches the field's own.
  struct Record {
    const char* name;
    std::function<bool(std::string_view, std::string*)> read;
    std::vector<std::pair<int, const char*>> fields;  // number, name
    std::vector<int> delimited;                       // the texts and lists: length-delimited
  };
  // The argument serves only to name the type: each call of the returned function reads into a new
  // record, so no case sees what an earlier one left.
  const auto reader = [](auto record) {
    return [](std::string_view bytes, std::string* why) {
      decltype(record) r;
      return ProtoSerializer::Deserialize(bytes, r, why);
    };
  };
  const Record records[] = {
      {"PlayerModel", reader(PlayerModel{}),
       {{1, "shownTutorial"}, {2, "playerRatedApp"}, {3, "coinCount"}, {4, "shownMainMenuTutorial"}, {5, "score"},
        {6, "leagueGamesPlayed"}, {7, "arcadeGamesPlayed"}, {8, "playerLikedFacebookPage"}, {9, "coins"},
        {10, "starsForCoinsTipShown"}, {11, "creationTime"}, {12, "usedShoe"}, {13, "usedRacket"}, {14, "numBalls"},
        {15, "lastBallsDelivery"}, {16, "leagueTutorialShown"}},
       {}},
      {"LeagueMemberDAO", reader(LeagueMemberDAO{}),
       {{1, "name"}, {2, "isHuman"}, {3, "flag"}, {4, "wins"}, {5, "points"}, {6, "difficulty"}, {7, "prevRank"}},
       {1}},
      {"LeagueDAO", reader(LeagueDAO{}),
       {{1, "participants"}, {2, "machesPlayed"}, {3, "nextMatchActiveTime"}, {4, "creationTime"}}, {1}},
      {"TournamentDAO", reader(TournamentDAO{}), {{1, "participants"}, {2, "machesPlayed"}, {3, "tournamentType"}},
       {1}},
      {"ScoreDAO", reader(ScoreDAO{}), {{1, "tournamentType"}, {2, "gold"}, {3, "silver"}, {4, "bronze"}}, {}},
      {"TournamentScoreDAO", reader(TournamentScoreDAO{}), {{1, "participants"}}, {1}},
  };
  for (const Record& r : records) {
    for (const auto& [number, name] : r.fields) {
      // A length-delimited field is sent as a varint; any other as a 32-bit value.
      const bool delimited = std::find(r.delimited.begin(), r.delimited.end(), number) != r.delimited.end();
      std::string key;
      // Writes the key as a varint, low seven bits first. Field 16 with wire type 5 is 133: the
      // first byte is 0x85, the shift leaves 1, and 0x01 ends the loop.
      for (uint32_t v = static_cast<uint32_t>(number) << 3 | (delimited ? 0u : 5u); ; v >>= 7) {
        key += static_cast<char>(v >= 0x80 ? (v & 0x7f) | 0x80 : v);
        if (v < 0x80) break;
      }
      // The payload is complete for the type that is sent, one byte or four, so the type is the
      // sole thing wrong and no complaint about truncation can take its place.
      const std::string bytes = key + (delimited ? Bytes({0x01}) : Bytes({0x01, 0x00, 0x00, 0x00}));
      std::string why;
      EXPECT_FALSE(r.read(bytes, &why)) << r.name << "." << name;
      const std::string expected = "field " + std::to_string(number) + " (" + name + ") of " + r.name + " has wire type";
      EXPECT_NE(why.find(expected), std::string::npos) << r.name << "." << name << ": " << why;
    }
  }
}

// A key is read as protobuf reads it: five bytes at most, of which the low 32 bits count. This
// one names an unknown field, so the record reads.
TEST(ProtoSerializerRead, AKeyPastThirtyTwoBitsKeepsItsLowBits) {
  // The fifth key byte, 0x15, reaches bit 32, which is dropped. The remaining 32 bits are
  // 1369655032: wire type 0 and field 171206879, with 0x7f as its value.
  EXPECT_EQ(Decode<PlayerModel>(Bytes({0x28, 0x02, 0xf8, 0x8d, 0x8d, 0x8d, 0x15, 0x7f})).score, 2);
}

// Unknown groups nest as deep as protobuf reads them and no deeper.
TEST(ProtoSerializerRead, UnknownGroupsNestAHundredDeep) {
  // Opens and closes field 20 the given number of times. The score in front shows that the rest of
  // the record is kept when the groups are skipped.
  const auto nested = [](int depth) {
    std::string bytes = Bytes({0x28, 0x02});
    for (int i = 0; i < depth; ++i) bytes += Bytes({0xa3, 0x01});
    for (int i = 0; i < depth; ++i) bytes += Bytes({0xa4, 0x01});
    return bytes;
  };
  EXPECT_EQ(Decode<PlayerModel>(nested(100)).score, 2);
  PlayerModel player;
  std::string why;
  // Calls Deserialize itself, since Decode would report the expected refusal as a test failure.
  EXPECT_FALSE(ProtoSerializer::Deserialize(nested(101), player, &why));
  EXPECT_NE(why.find("nested too deeply"), std::string::npos) << why;
}

TEST(ProtoSerializerRead, BadNestedRecordsFailTheLeague) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The first member carries its name as a 32-bit value and is followed by a valid machesPlayed of
  // 1. In the last case the name claims 5 bytes, while its member ends right after that length.
  const Case cases[] = {
      {"mistyped member field", Bytes({0x0a, 0x05, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x10, 0x01}), "field 1 (name) of LeagueMemberDAO"},
      {"invalid UTF-8 name", Bytes({0x0a, 0x03, 0x0a, 0x01, 0xff}), "not valid UTF-8"},
      {"member longer than its record", Bytes({0x0a, 0x02, 0x0a, 0x05}), "runs past the end"},
  };
  for (const Case& c : cases) {
    LeagueDAO league;
    std::string why;
    EXPECT_FALSE(ProtoSerializer::Deserialize(c.bytes, league, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    // A bad member discards the whole league, including fields outside the list, so no half-read
    // record reaches the caller.
    EXPECT_EQ(league, LeagueDAO{}) << c.what;
  }
}

// A record holds what the game can make: a league or tournament of eight, three medal counts,
// short names. The largest such records go through both ways...
TEST(ProtoSerializerLimits, TheLargestRecordsTheGameCanMakeRoundTrip) {
  // Negative numbers are the widest, at ten bytes plus the key. Such a member takes 114 bytes, and
  // the league of eight comes to 961, far below the record limit.
  LeagueMemberDAO widest = Member(std::string(ProtoSerializer::kMaxNameBytes, 'n'), -1, INT32_MIN, INT32_MIN);
  widest.isHuman = true;
  // The highest value that reads back unchanged. INT32_MIN would be wider but would return as 0
  // and break the comparison below.
  widest.difficulty = 2;
  widest.prevRank = INT32_MIN;
  LeagueDAO league;
  league.participants = std::vector<LeagueMemberDAO>(ProtoSerializer::kMaxMembers, widest);
  league.machesPlayed = INT32_MIN;
  league.nextMatchActiveTime = INT64_MIN;
  league.creationTime = INT64_MIN;
  std::string bytes;
  ASSERT_TRUE(ProtoSerializer::Serialize(league, bytes));
  EXPECT_LT(bytes.size(), ProtoSerializer::kMaxRecordBytes);
  EXPECT_EQ(Decode<LeagueDAO>(bytes), league);

  TournamentDAO tournament;
  tournament.participants = league.participants;
  EXPECT_EQ(Decode<TournamentDAO>(ProtoSerializer::Encode(tournament)), tournament);
  TournamentScoreDAO scores{std::vector<ScoreDAO>(ProtoSerializer::kMaxScores, ScoreDAO{2, INT32_MAX, 1, 1})};
  EXPECT_EQ(Decode<TournamentScoreDAO>(ProtoSerializer::Encode(scores)), scores);
}

// ...and anything more is refused as unreadable when read, and refused when written, so the
// game never writes a file it would then throw away.
TEST(ProtoSerializerLimits, MoreThanTheGameCanMakeIsRefusedBothWays) {
  const auto repeat = [](const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
  };
  // Serves the league, the tournament and the medal table alike, because the list is field 1 in
  // each of them.
  const std::string emptyMember = Bytes({0x0a, 0x00});
  const std::string longName = std::string(ProtoSerializer::kMaxNameBytes + 1, 'n');
  const std::string longNameMember = Bytes({0x0a, 0x41}) + longName;  // field 1, 65 bytes
  // The member's length is 0x43, or 67: two bytes for the name's key and length, and 65 for the
  // name.
  const std::string memberWithLongName = Bytes({0x0a, 0x43}) + longNameMember;
  struct Case {
    const char* what;
    std::function<bool(std::string_view, std::string*)> read;
    std::string bytes;
    const char* reason;
  };
  const auto reader = [](auto record) {
    return [](std::string_view bytes, std::string* why) {
      decltype(record) r;
      return ProtoSerializer::Deserialize(bytes, r, why);
    };
  };
  // A million empty entries make 2,000,000 bytes, and the reason names the record size rather than
  // the member count, so the size is checked first. The padded profile is 30,000 fields of three
  // bytes, 90,000 in total.
  const Case cases[] = {
      {"a league of nine", reader(LeagueDAO{}), repeat(emptyMember, 9), "the league holds 9 members, more than the 8"},
      {"a league of a million", reader(LeagueDAO{}), repeat(emptyMember, 1'000'000), "more than the 65536 a record"},
      {"a tournament of nine", reader(TournamentDAO{}), repeat(emptyMember, 9), "the tournament holds 9 members"},
      {"four medal counts", reader(TournamentScoreDAO{}), repeat(emptyMember, 4), "medal table holds 4 tournament types"},
      {"a long name", reader(LeagueMemberDAO{}), longNameMember, "name is 65 bytes long, more than the 64"},
      {"a long name in a league", reader(LeagueDAO{}), memberWithLongName, "name is 65 bytes long"},
      {"a profile padded with unknown fields", reader(PlayerModel{}), repeat(Bytes({0xa8, 0x01, 0x00}), 30'000),
       "more than the 65536 a record"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(c.read(c.bytes, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }

  LeagueDAO league;
  league.participants.emplace(ProtoSerializer::kMaxMembers + 1);
  TournamentDAO tournament;
  tournament.participants.emplace(ProtoSerializer::kMaxMembers + 1);
  TournamentScoreDAO scores{std::vector<ScoreDAO>(ProtoSerializer::kMaxScores + 1)};
  LeagueMemberDAO member;
  member.name = longName;
  LeagueDAO namedLeague;
  namedLeague.participants = std::vector<LeagueMemberDAO>{member};
  // Shared by the refused writes below. Still empty at the end, it shows that none of them left
  // partial output behind.
  std::string out;
  std::string why;
  EXPECT_FALSE(ProtoSerializer::Serialize(league, out, &why));
  EXPECT_NE(why.find("9 members"), std::string::npos) << why;
  EXPECT_FALSE(ProtoSerializer::Serialize(tournament, out));
  EXPECT_FALSE(ProtoSerializer::Serialize(scores, out));
  EXPECT_FALSE(ProtoSerializer::Serialize(member, out));
  // The name limit also holds for a member inside a list, not just for one written alone.
  EXPECT_FALSE(ProtoSerializer::Serialize(namedLeague, out));
  EXPECT_EQ(out, "");
}

// A difficulty picks the opponent and pays the reward: read from a file, it is one of the three.
TEST(ProtoSerializerRead, DifficultiesAreReadAsOneOfTheThree) {
  struct Case {
    int32_t stored, read;
  };
  // Values below 0 come back as 0 and values above 2 as 2, with both ends of the int32 range
  // included.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 0}, {INT32_MAX, 2}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    LeagueMemberDAO member;
    member.difficulty = c.stored;
    const std::string bytes = ProtoSerializer::Encode(member);
    EXPECT_EQ(Decode<LeagueMemberDAO>(bytes).difficulty, c.read) << c.stored;
    LeagueDAO league;
    league.participants = std::vector<LeagueMemberDAO>{member};
    // Members of a league must get the same bounds as one read alone, so the value is checked
    // again through the list.
    EXPECT_EQ((*Decode<LeagueDAO>(ProtoSerializer::Encode(league)).participants)[0].difficulty, c.read) << c.stored;
  }
  // The known ones keep their bytes.
  EXPECT_EQ(ProtoSerializer::Encode(Decode<LeagueMemberDAO>(Bytes({0x30, 0x02}))), Bytes({0x30, 0x02}));
}

}  // namespace
}  // namespace netcord
