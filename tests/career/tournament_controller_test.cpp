/*
 * Plays eight-member knockouts against the career's tournament controller and checks the bracket,
 * the medal table and what a restart brings back. Each round takes two calls: AdvanceToNextRound
 * decides the matches between computer members, then ReportHumanScore settles the human's own.
 * Wins double as the position in the bracket, since members with equal wins meet. Medal counts and
 * the running tournament live in separate files, so the restart tests drop the career with
 * ForgetCareer and fetch the controller again, which then loads from disk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "career/career_fixture.h"
#include "persistence/proto_io.h"
#include "persistence/proto_serializer.h"
#include "platform/base/log.h"
#include "platform/device/files.h"

namespace netcord {
namespace {

using testing::CareerTest;
using T = TournamentController;

// Shares the controller, its live member list and a log capture between the tests. After
// ForgetCareer the tests call instance() again and leave cup alone, because it was bound before
// the career was dropped.
class TournamentTest : public CareerTest {
 protected:
  TournamentController& cup = TournamentController::instance();
  // Needs a created tournament, as both the tournament and its participants are dereferenced. The
  // reference is to the controller's own list, so a test that writes to it changes the bracket.
  std::vector<LeagueMemberDAO>& members() { return *cup.tournament->participants; }
  int AtWins(int wins) {
    int count = 0;
    for (const LeagueMemberDAO& m : members()) count += m.wins == wins;
    return count;
  }
  TournamentScoreDAO Saved() {
    TournamentScoreDAO saved;
    EXPECT_TRUE(ProtoSerializer::Deserialize(dir.Read("tournamentScores.bytes"), saved));
    return saved;
  }
  // Counts log lines that name the medal file, so a rewrite with equal content is noticed too.
  // Writes of the running tournament go to another file and are not counted.
  int Saves() const { return log.Count("Saving to file " + dir.File("tournamentScores.bytes")); }
  // Must stay after cup: members are initialised in order, so what the controller logs while the
  // fixture fetches it is not captured and Saves() starts at 0.
  LogCapture log;
};

TEST_F(TournamentTest, AFirstStartSavesZeroMedalsForEveryType) {
  const TournamentScoreDAO saved = Saved();
  ASSERT_TRUE(saved.participants);
  ASSERT_EQ(saved.participants->size(), 3u);
  for (int type = 0; type < 3; ++type) {
    EXPECT_EQ((*saved.participants)[type], (ScoreDAO{type, 0, 0, 0}));
    EXPECT_EQ(cup.scoreForTournament(type), &(*cup.scores.participants)[type]);
  }
  // 3 is one past the last type. The lookup gives no entry here, while CreateTournament takes an
  // unknown type as Friendly.
  EXPECT_EQ(cup.scoreForTournament(3), nullptr);
  EXPECT_FALSE(cup.IsTournamentCreated());
  EXPECT_EQ(cup.humanPlayer(), nullptr);
  EXPECT_EQ(cup.NextOpponent(), nullptr);
  EXPECT_EQ(cup.CurrentRound(), 0);
  EXPECT_FALSE(cup.isTournamentComplete());
  EXPECT_EQ(cup.humanRanking(), 8);
  cup.AdvanceToNextRound();
  cup.ReportHumanScore(11, 0);
  EXPECT_FALSE(cup.tournament);
}

TEST_F(TournamentTest, CountsFromAnEarlierRunAreKeptAndMissingTypesAdded) {
  // The order matters: the career is dropped first and the file written next, so that the
  // instance() call below finds the counts when it loads.
  ForgetCareer();
  TournamentScoreDAO earlier;
  earlier.participants = std::vector<ScoreDAO>{{T::Olympics, 2, 1, 0}};
  std::string bytes;
  ProtoSerializer::Serialize(earlier, bytes);
  dir.Write("tournamentScores.bytes", bytes);
  TournamentController& loaded = TournamentController::instance();
  ASSERT_EQ(loaded.scores.participants->size(), 3u);
  EXPECT_EQ(*loaded.scoreForTournament(T::Olympics), (ScoreDAO{T::Olympics, 2, 1, 0}));
  EXPECT_EQ(*loaded.scoreForTournament(T::Friendly), (ScoreDAO{T::Friendly, 0, 0, 0}));
  EXPECT_EQ(Saved(), loaded.scores);
}

// A medal count at the top of its range stays there after one more medal.
TEST_F(TournamentTest, MedalCountsStopAtTheTopOfTheirRange) {
  ForgetCareer();
  // All three counts start at INT32_MAX, where a plain increment would overflow a signed integer.
  TournamentScoreDAO earlier{std::vector<ScoreDAO>{{T::Friendly, INT32_MAX, INT32_MAX, INT32_MAX}}};
  std::string bytes;
  ASSERT_TRUE(ProtoSerializer::Serialize(earlier, bytes));
  dir.Write("tournamentScores.bytes", bytes);
  TournamentController& loaded = TournamentController::instance();
  loaded.CreateTournament(T::Friendly, 0);
  for (int round = 0; round < 3; ++round) {
    loaded.AdvanceToNextRound();
    loaded.ReportHumanScore(11, 2);
  }
  // Ranking 0 is gold. Without this check the equal counts below would also pass if no medal had
  // been won at all.
  ASSERT_EQ(loaded.humanRanking(), 0);
  EXPECT_EQ(*loaded.scoreForTournament(T::Friendly), (ScoreDAO{T::Friendly, INT32_MAX, INT32_MAX, INT32_MAX}));
  EXPECT_EQ(Saved(), loaded.scores);
}

// The human sits at index 0, and the seven opponents take the lowest flags in order with the
// human's left out: flag 3 gives 0, 1, 2, 4, 5, 6, 7, while flag 13 collides with none and gives 0
// to 6. Difficulties depend on the type alone and do not fall along the list.
TEST_F(TournamentTest, CreationHandsOutFlagsPastTheHumansAndTheTypesDifficulties) {
  struct Case {
    int type, flag;
    std::vector<int> flags, difficulties;
  };
  const Case cases[] = {
      {T::Olympics, 0, {1, 2, 3, 4, 5, 6, 7}, {1, 1, 2, 2, 2, 2, 2}},
      {T::Friendly, 3, {0, 1, 2, 4, 5, 6, 7}, {0, 0, 0, 1, 1, 2, 2}},
      {T::WorldChampionship, 13, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 1, 1, 2, 2, 2}},
      {T::WorldChampionship, 6, {0, 1, 2, 3, 4, 5, 7}, {0, 1, 1, 1, 2, 2, 2}},
      {9, 2, {0, 1, 3, 4, 5, 6, 7}, {0, 0, 0, 1, 1, 2, 2}},  // an unknown type plays as Friendly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.flag);
    cup.CreateTournament(c.type, c.flag);
    ASSERT_EQ(members().size(), 8u);
    EXPECT_TRUE(members()[0].isHuman);
    EXPECT_EQ(members()[0].flag, c.flag);
    EXPECT_FALSE(members()[0].name);
    std::vector<int> flags, difficulties;
    for (int i = 1; i < 8; ++i) {
      EXPECT_FALSE(members()[i].isHuman);
      flags.push_back(members()[i].flag);
      difficulties.push_back(members()[i].difficulty);
    }
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(difficulties, c.difficulties);
    EXPECT_EQ(cup.tournament->machesPlayed, 0);
    EXPECT_EQ(cup.NextOpponent(), &members()[1]);
    EXPECT_FALSE(cup.isTournamentComplete());
  }
  // Looks at the last case of the table, the unknown type 9, which must have been stored as
  // Friendly; a case added after it would change what this checks.
  EXPECT_EQ(cup.tournament->tournamentType, T::Friendly);
  EXPECT_EQ(Saves(), 0);  // a tournament is never written
}

TEST_F(TournamentTest, TheQuarterFinalsDecideTheThreeComputerMatches) {
  cup.CreateTournament(T::WorldChampionship, 4);
  cup.AdvanceToNextRound();
  EXPECT_EQ(cup.CurrentRound(), 1);
  EXPECT_EQ(members()[0].wins, 0);
  EXPECT_EQ(members()[1].wins, 0);
  // Pair p is made of the members 2p and 2p + 1. Pair 0 holds the human and is left out, since
  // advancing must leave that match open.
  for (int pair = 1; pair < 4; ++pair) {
    EXPECT_EQ(members()[2 * pair].wins + members()[2 * pair + 1].wins, 1) << pair;
    EXPECT_EQ(members()[2 * pair].prevRank, 0);
  }
  EXPECT_EQ(AtWins(1), 3);
  // The human's match is still to be played: its opponent has not changed.
  EXPECT_EQ(cup.NextOpponent(), &members()[1]);
}

// The human's results of its matches, in order, and where they leave it.
struct TournamentPath {
  const char* name;
  // One entry for each match. A lost quarter-final ends the tournament after one; every other path
  // has three, because a semi-final loser still plays for third place.
  std::vector<bool> humanWins;
  // 0 to 3 are gold, silver, bronze and fourth place; 8 means out in the quarter-finals.
  int ranking;
  int gold, silver, bronze;
};

class TournamentPaths : public TournamentTest, public ::testing::WithParamInterface<std::tuple<int, TournamentPath>> {};

TEST_P(TournamentPaths, EveryPathEndsWithItsPlaceAndMedal) {
  const auto& [type, path] = GetParam();
  cup.CreateTournament(type, 5);
  int lastOpponentWins = -1;
  for (size_t match = 0; match < path.humanWins.size(); ++match) {
    SCOPED_TRACE(match);
    ASSERT_FALSE(cup.isTournamentComplete() && match > 0);
    const LeagueMemberDAO* opponent = cup.NextOpponent();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->wins, members()[0].wins);  // the human meets a member of its own round
    const int opponentIndex = static_cast<int>(opponent - &members()[0]);
    cup.AdvanceToNextRound();
    EXPECT_EQ(cup.CurrentRound(), static_cast<int>(match) + 1);
    EXPECT_EQ(cup.NextOpponent(), &members()[opponentIndex]);  // advancing does not change it
    const int humanBefore = members()[0].wins;
    if (path.humanWins[match]) {
      cup.ReportHumanScore(11, 8);
      EXPECT_EQ(members()[0].wins, humanBefore + 1);
    } else {
      cup.ReportHumanScore(9, 11);
      // Both sides entered with equal wins, so the winner's count is one above what the human had.
      EXPECT_EQ(members()[opponentIndex].wins, humanBefore + 1);
    }
    EXPECT_EQ(members()[0].prevRank, humanBefore);
    lastOpponentWins = members()[opponentIndex].wins;
  }
  EXPECT_TRUE(cup.isTournamentComplete());
  EXPECT_EQ(cup.humanRanking(), path.ranking);
  const bool medal = path.gold + path.silver + path.bronze > 0;
  // After a lost quarter-final the round stays at 1 and no final is played.
  if (cup.CurrentRound() == 3) {
    // Someone won the final: three wins, and only one member has them.
    EXPECT_EQ(AtWins(3), 1);
    // In the play-off for third place both sides start with one win. A human that loses leaves the
    // opponent on 2, one that wins leaves it on 1. The bronze winner thus ends with two wins, as
    // many as the silver one, so wins alone do not give the ranking.
    if (path.ranking == 3 || path.ranking == 2) {
      EXPECT_EQ(lastOpponentWins, path.ranking == 3 ? 2 : 1);
    }
  }
  for (int t = 0; t < 3; ++t) {
    const ScoreDAO& s = *cup.scoreForTournament(t);
    EXPECT_EQ(s.gold, t == type ? path.gold : 0);
    EXPECT_EQ(s.silver, t == type ? path.silver : 0);
    EXPECT_EQ(s.bronze, t == type ? path.bronze : 0);
  }
  // The medal file is written only when a medal is won.
  EXPECT_EQ(Saves(), medal ? 1 : 0);
  const TournamentScoreDAO untouched{std::vector<ScoreDAO>{{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}};
  EXPECT_EQ(Saved(), medal ? cup.scores : untouched);

  // Nothing is played or counted once it is over.
  const TournamentDAO over = *cup.tournament;
  cup.AdvanceToNextRound();
  cup.ReportHumanScore(11, 0);
  EXPECT_EQ(*cup.tournament, over);
  // Comparing files would miss a second write of the same counts; the number of saves does not.
  EXPECT_EQ(Saves(), medal ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    AllTypes, TournamentPaths,
    ::testing::Combine(::testing::Values(T::Friendly, T::WorldChampionship, T::Olympics),
                       ::testing::Values(TournamentPath{"OutInTheQuarterFinals", {false}, 8, 0, 0, 0},
                                         TournamentPath{"Fourth", {true, false, false}, 3, 0, 0, 0},
                                         TournamentPath{"Bronze", {true, false, true}, 2, 0, 0, 1},
                                         TournamentPath{"Silver", {true, true, false}, 1, 0, 1, 0},
                                         TournamentPath{"Gold", {true, true, true}, 0, 1, 0, 0})),
    [](const auto& test) {
      return std::string(std::get<1>(test.param).name) + "_" + std::to_string(std::get<0>(test.param));
    });

TEST_F(TournamentTest, ThePlayOffIsAgainstTheOtherSemiFinalLoserWhileTheComputerFinalIsDrawn) {
  cup.CreateTournament(T::Olympics, 0);
  cup.AdvanceToNextRound();
  cup.ReportHumanScore(11, 3);
  const LeagueMemberDAO* semi = cup.NextOpponent();
  ASSERT_NE(semi, nullptr);
  EXPECT_TRUE(semi == &members()[2] || semi == &members()[3]);  // the winner of 2-3
  cup.AdvanceToNextRound();
  EXPECT_EQ(AtWins(2), 1);  // the other semi-final is decided
  cup.ReportHumanScore(5, 11);
  EXPECT_EQ(AtWins(2), 2);
  const LeagueMemberDAO* playOff = cup.NextOpponent();
  ASSERT_NE(playOff, nullptr);
  EXPECT_EQ(playOff->wins, 1);
  // Indexes 0 to 3 are the human's half, so the loser of the other semi-final lies between 4 and
  // 7.
  EXPECT_GE(playOff - &members()[0], 4);  // from the other half of the bracket
  EXPECT_EQ(cup.ParticipantsForRound(1, true).size(), 2u);
  cup.AdvanceToNextRound();
  EXPECT_EQ(AtWins(3), 1);  // the computer final
  EXPECT_EQ(cup.NextOpponent(), playOff);
  // Previous rounds for the bracket screen: the two finalists were at two wins before the final.
  EXPECT_EQ(cup.ParticipantsForRound(2, true, true).size(), 2u);
  // With false the four quarter-final winners are counted, although the finalists have moved on to
  // two and three wins.
  EXPECT_EQ(cup.ParticipantsForRound(1, false).size(), 4u);
}

TEST_F(TournamentTest, AReportWithoutAStartedMatchOrASecondReportCountsNothing) {
  cup.CreateTournament(T::Friendly, 1);
  cup.ReportHumanScore(11, 0);  // the quarter-final has not been started
  EXPECT_EQ(members()[0].wins, 0);
  // Gold, then the same result again.
  for (int round = 0; round < 3; ++round) {
    cup.AdvanceToNextRound();
    cup.ReportHumanScore(11, 0);
  }
  EXPECT_EQ(cup.scoreForTournament(T::Friendly)->gold, 1);
  cup.ReportHumanScore(11, 0);
  EXPECT_EQ(cup.scoreForTournament(T::Friendly)->gold, 1);
  EXPECT_EQ(members()[0].wins, 3);

  // A bronze reported twice would otherwise be paid twice, against the losing finalist.
  cup.CreateTournament(T::Friendly, 1);
  for (bool win : {true, false, true}) {
    cup.AdvanceToNextRound();
    cup.ReportHumanScore(win ? 11 : 0, win ? 0 : 11);
  }
  cup.ReportHumanScore(11, 0);
  EXPECT_EQ(cup.scoreForTournament(T::Friendly)->bronze, 1);
}

TEST_F(TournamentTest, ARoundThatCannotBePairedIsNotStarted) {
  cup.CreateTournament(T::Friendly, 0);
  members()[7].wins = 1;  // seven members left at round 0
  const TournamentDAO before = *cup.tournament;
  cup.AdvanceToNextRound();
  // Compares the whole record, so the round counter must stand still too and no pair may have been
  // decided halfway.
  EXPECT_EQ(*cup.tournament, before);
}

TEST_F(TournamentTest, TokensNameTheTypesSprite) {
  EXPECT_EQ(T::TokenFilenameForTournament(T::Friendly), "friendly-button.png");
  EXPECT_EQ(T::TokenFilenameForTournament(T::WorldChampionship), "world-button.png");
  EXPECT_EQ(T::TokenFilenameForTournament(T::Olympics), "olympic-button.png");
  EXPECT_EQ(T::TokenFilenameForTournament(-1), "friendly-button.png");
  EXPECT_EQ(cup.TokenFilenameForCurrentTournament(), "friendly-button.png");
  cup.CreateTournament(T::Olympics, 0);
  EXPECT_EQ(cup.TokenFilenameForCurrentTournament(), "olympic-button.png");
}

TEST_F(TournamentTest, TheRunningTournamentGoesOnAfterARestartAndAForfeitOneDoesNot) {
  // A quarter-final won: after a restart the same bracket, at the semi-finals.
  cup.CreateTournament(T::WorldChampionship, 5);
  cup.AdvanceToNextRound();
  cup.ReportHumanScore(11, 4);
  const TournamentDAO before = *cup.tournament;
  ForgetCareer();
  {
    TournamentController& again = TournamentController::instance();
    ASSERT_TRUE(again.IsTournamentCreated());
    EXPECT_TRUE(again.isTournamentInProgress());
    EXPECT_EQ(again.tournament->tournamentType, T::WorldChampionship);
    EXPECT_EQ(again.CurrentRound(), 1);
    ASSERT_EQ(again.tournament->participants->size(), before.participants->size());
    for (size_t i = 0; i < before.participants->size(); ++i) {
      EXPECT_EQ((*again.tournament->participants)[i].wins, (*before.participants)[i].wins) << i;
      EXPECT_EQ((*again.tournament->participants)[i].flag, (*before.participants)[i].flag) << i;
    }
    // It plays on: the semi-final won and the final too give a gold.
    again.AdvanceToNextRound();
    again.ReportHumanScore(11, 9);
    again.AdvanceToNextRound();
    again.ReportHumanScore(11, 9);
    EXPECT_EQ(again.scoreForTournament(T::WorldChampionship)->gold, 1);
    EXPECT_FALSE(again.isTournamentInProgress());
    // A forfeit leaves nothing to come back to.
    again.CreateTournament(T::Olympics, 0);
    // DropTournament must also clear what the next start would load, which the third controller
    // checks.
    again.DropTournament();
  }
  ForgetCareer();
  TournamentController& third = TournamentController::instance();
  EXPECT_FALSE(third.IsTournamentCreated());
  EXPECT_EQ(third.scoreForTournament(T::WorldChampionship)->gold, 1);
}

TEST_F(TournamentTest, ASavedTournamentThatIsNoBracketOfOursIsNoTournament) {
  // Three members only: refused with a line, and the medals stay.
  TournamentDAO odd;
  odd.participants.emplace(3);
  // A human is present, so a missing human is not the reason for the refusal.
  odd.participants->front().isHuman = true;
  ASSERT_TRUE(ProtoIO::SaveToFile(T::kRunningFileName, odd));
  ForgetCareer();
  EXPECT_FALSE(TournamentController::instance().IsTournamentCreated());
  // Bytes that are no record at all: no tournament either.
  ASSERT_TRUE(Files::WriteAtomic(ProtoIO::FullPath(T::kRunningFileName), std::string("\xff\xff\xff", 3)));
  ForgetCareer();
  EXPECT_FALSE(TournamentController::instance().IsTournamentCreated());
}

}  // namespace
}  // namespace netcord
