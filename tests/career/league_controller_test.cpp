/*
 * Drives the league controller from an empty start through creation, rounds, reported results,
 * ranking, saving and reloading, and compares the outcome in memory with the file on disk. A round
 * begins with AdvanceToNextRound, which books the human's match as a provisional 11-0 loss and
 * draws the matches between computer members; ReportGameScore then swaps the provisional result
 * for the real one. A report with no round before it is ignored. The controller is a shared
 * instance, so tests that plant a file first forget the career and then ask for the instance
 * again, which makes it load that file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "career/career_fixture.h"
#include "support/full_disk.h"
#include "persistence/proto_serializer.h"
#include "platform/base/log.h"

namespace netcord {
namespace {

using testing::CareerTest;

// The base class has cleared the career, seeded the generator and frozen the clock before the
// reference below is bound, so the controller makes its first start in an empty directory at a
// known time.
class LeagueTest : public CareerTest {
 protected:
  LeagueController& league = LeagueController::instance();
  // Dereferences an optional, so call it only once a league has been created.
  std::vector<LeagueMemberDAO>& members() { return *league.model.participants; }
  // A match hands out one win, so a league of eight gains four per round. A correction that adds a
  // win without taking the provisional one back would show here as a fifth.
  int TotalWins() {
    int wins = 0;
    for (const LeagueMemberDAO& m : members()) wins += m.wins;
    return wins;
  }
  // Decodes the file itself instead of asking the controller, so comparing the result with the
  // model proves that the last change reached the disk.
  LeagueDAO Saved() {
    LeagueDAO saved;
    EXPECT_TRUE(ProtoSerializer::Deserialize(dir.Read("league.bytes"), saved));
    return saved;
  }
};

TEST_F(LeagueTest, AFirstStartSavesAnEmptyLeague) {
  EXPECT_FALSE(league.isLeagueInProgress());
  EXPECT_TRUE(dir.Has("league.bytes"));
  EXPECT_EQ(dir.Read("league.bytes"), "");
  EXPECT_EQ(league.HumanPlayer().name, "You");
  EXPECT_EQ(league.HumanPlayer().flag, 0);
  // Without a league there is still a human to ask about, but no place in a table: the answer is
  // -1, as it is for the days since the start.
  EXPECT_EQ(league.RankForMember(league.HumanPlayer()), -1);
  EXPECT_EQ(league.DaysSinceLeagueStart(), -1);

  // Both calls must leave the model untouched while no league exists.
  league.ReportGameScore(11, 3);
  league.AdvanceToNextRound();
  EXPECT_EQ(league.model, LeagueDAO{});
}

TEST_F(LeagueTest, AZeroByteFileIsAnEmptyLeagueAndStaysAsItIs) {
  ForgetCareer();
  dir.Write("league.bytes", "");
  // The capture has to be in place before the instance is asked for, because loading happens there
  // and a needless save would be logged at that moment.
  LogCapture log;
  EXPECT_FALSE(LeagueController::instance().isLeagueInProgress());
  EXPECT_FALSE(log.HasFragment("Saving to file"));
  EXPECT_FALSE(dir.Has("league.bytes.unreadable"));
}

TEST_F(LeagueTest, CreationPutsTheHumanFirstAndTheRosterInOrder) {
  league.CreateLeagueWithFlag(5);
  ASSERT_EQ(league.MemberCount(), 8);
  EXPECT_EQ(members()[0].name, "You");
  EXPECT_TRUE(members()[0].isHuman);
  EXPECT_EQ(members()[0].flag, 5);
  EXPECT_EQ(members()[0].difficulty, 0);
  // Name, flag and difficulty of the computer members. The human takes index 0, so member i is
  // found at roster[i - 1].
  const std::vector<std::tuple<std::string, int, int>> roster = {
      {"Oren Maddix", 4, 0}, {"Ilse Parro", 7, 0},    {"Dario Quent", 8, 0}, {"Nadia Velk", 2, 1},
      {"Marit Celso", 6, 1}, {"Pavel Ostrand", 9, 2}, {"Emil Tarro", 1, 2}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(members()[i].prevRank, i);
    EXPECT_EQ(members()[i].wins, 0);
    EXPECT_EQ(members()[i].points, 0);
    if (i == 0) continue;
    EXPECT_EQ(members()[i].name, std::get<0>(roster[i - 1]));
    EXPECT_EQ(members()[i].flag, std::get<1>(roster[i - 1]));
    EXPECT_EQ(members()[i].difficulty, std::get<2>(roster[i - 1]));
    EXPECT_FALSE(members()[i].isHuman);
  }
  EXPECT_EQ(league.model.machesPlayed, 0);
  EXPECT_EQ(league.NextOpponent().name, "Oren Maddix");
  EXPECT_EQ(league.model.creationTime, kNow + kLocalOffsetSeconds * Ticks::kPerSecond);  // local time
  // Eight members, so each has seven others to meet.
  EXPECT_EQ(league.TotalMatchesForLeague(), 7);
  EXPECT_EQ(league.MatchesRemaining(), 7);
  EXPECT_FALSE(league.isLeagueOver());
  EXPECT_EQ(Saved(), league.model);
}

TEST_F(LeagueTest, TheScheduleGivesEveryPairingOfEveryRound) {
  // In these rows the two indices of a pair add up to round + 1, modulo 7, and the member who
  // would be paired with itself meets index 7 instead. Round 0: 2+6 and 3+5 are 8, which leaves 1,
  // while 4+4 is 8 as well, so 4 plays 7.
  const std::vector<std::vector<std::pair<int, int>>> rounds = {
      {{0, 1}, {2, 6}, {3, 5}, {4, 7}}, {{0, 2}, {1, 7}, {3, 6}, {4, 5}}, {{0, 3}, {1, 2}, {4, 6}, {5, 7}},
      {{0, 4}, {1, 3}, {2, 7}, {5, 6}}, {{0, 5}, {1, 4}, {2, 3}, {6, 7}}, {{0, 6}, {1, 5}, {2, 4}, {3, 7}},
      {{0, 7}, {1, 6}, {2, 5}, {3, 4}}};
  std::set<std::pair<int, int>> met;
  for (int round = 0; round < 7; ++round) {
    SCOPED_TRACE(round);
    for (const auto& [p, q] : rounds[round]) {
      // Whoever asks, the pairing is the same from both sides (index 7 is only ever asked for).
      EXPECT_EQ(LeagueController::OpponentIndexForRound(round, p, 8), q);
      if (q < 7) {
        EXPECT_EQ(LeagueController::OpponentIndexForRound(round, q, 8), p);
      }
      EXPECT_TRUE(met.insert({p, q}).second) << p << "-" << q << " meet twice";
    }
  }
  // Seven rounds of four matches are 28, the number of distinct pairs among eight members (8 x 7 /
  // 2).
  EXPECT_EQ(met.size(), 28u);  // every member meets every other exactly once
}

TEST_F(LeagueTest, TheScheduleRefusesAPlayerIndexOutsideTheRounds) {
  LogCapture log;
  // For a league of eight the askable indices run from 0 to 6. Anything else gets 0 as a fallback
  // and one logged line, hence three lines for three calls.
  for (int p : {7, 8, -1}) EXPECT_EQ(LeagueController::OpponentIndexForRound(0, p, 8), 0) << p;
  EXPECT_EQ(log.Count("Can't calculate that index"), 3);
  EXPECT_EQ(LeagueController::OpponentIndexForRound(0, 0, 1), 0);  // a league of one has no rounds
}

TEST_F(LeagueTest, TheFirstRoundCreditsTheOpponentAndDrawsTheOtherThreeMatches) {
  league.CreateLeagueWithFlag(5);
  LogCapture log;
  league.AdvanceToNextRound();
  EXPECT_EQ(league.model.machesPlayed, 1);
  // The next match is stamped with the present local time, so the player need not wait for it.
  EXPECT_EQ(league.model.nextMatchActiveTime, kNow + kLocalOffsetSeconds * Ticks::kPerSecond);
  EXPECT_EQ(members()[0].wins, 0);
  EXPECT_EQ(members()[0].points, 0);
  EXPECT_EQ(members()[1].wins, 1);
  EXPECT_EQ(members()[1].points, 11);
  for (const auto& [p, q] : std::vector<std::pair<int, int>>{{2, 6}, {3, 5}, {4, 7}}) {
    SCOPED_TRACE(p);
    const LeagueMemberDAO& a = members()[p];
    const LeagueMemberDAO& b = members()[q];
    EXPECT_EQ(a.wins + b.wins, 1);
    // After a single round wins is 0 or 1, so it can serve as the flag for who won.
    const LeagueMemberDAO& winner = a.wins ? a : b;
    const LeagueMemberDAO& loser = a.wins ? b : a;
    EXPECT_EQ(winner.points, 11);
    EXPECT_GE(loser.points, 2 * loser.difficulty);
    EXPECT_LE(loser.points, 8);
    EXPECT_TRUE(log.Has("Match (" + std::to_string(p) + "," + std::to_string(q) + ") winner " + *winner.name));
  }
  // Three drawn wins and the one credited to the human's opponent.
  EXPECT_EQ(TotalWins(), 4);
  EXPECT_EQ(Saved(), league.model);
}

// A computer member who loses a drawn match scores 2 x its difficulty to 8 points, both ends
// included, over every round of many leagues.
TEST_F(LeagueTest, AComputerLoserScoresFromTwiceItsDifficultyToEight) {
  // A seed of its own, so that the draws below are the same on each run: 10 leagues x 7 rounds x 3
  // drawn matches give 210 losers to look at.
  Random::Seed(31);
  std::map<int, std::set<int>> seen;  // loser points by difficulty
  for (int l = 0; l < 10; ++l) {
    league.CreateLeagueWithFlag(5);
    for (int round = 0; round < 7; ++round) {
      // A copy, taken after the previous report, so the correction made by that report does not
      // count as a change of this round.
      const std::vector<LeagueMemberDAO> before = members();
      league.AdvanceToNextRound();
      for (size_t i = 1; i < members().size(); ++i) {
        const LeagueMemberDAO& m = members()[i];
        // The human's opponent has just been credited a win, so a computer member without a new
        // win must have lost a drawn match. The difference in points is what it scored in that
        // match.
        if (m.wins == before[i].wins) seen[m.difficulty].insert(m.points - before[i].points);
      }
      league.ReportGameScore(11, 5);
    }
  }
  // The sets must match exactly: a score outside the range fails, and so does a score inside it
  // that never turned up.
  for (const auto& [difficulty, points] : std::map<int, std::set<int>>{
           {0, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {1, {2, 3, 4, 5, 6, 7, 8}}, {2, {4, 5, 6, 7, 8}}}) {
    EXPECT_EQ(seen[difficulty], points) << "difficulty " << difficulty;
  }
  Random::Reseed();
}

TEST_F(LeagueTest, TheRealResultReplacesTheProvisionalOne) {
  struct Case {
    int human, opponent;
    int humanWins, humanPoints, opponentWins, opponentPoints;
  };
  // Oren holds 1 win and 11 points before the report. After 11-7 he must hold 0 and 7, while after
  // 9-11 he keeps his win and the human gets the 9 points. 14-12 shows that scores beyond 11 are
  // booked as they are.
  for (const Case& c : {Case{11, 7, 1, 11, 0, 7}, Case{9, 11, 0, 9, 1, 11}, Case{14, 12, 1, 14, 0, 12},
                        Case{0, 11, 0, 0, 1, 11}}) {
    SCOPED_TRACE(::testing::Message() << c.human << "-" << c.opponent);
    league.CreateLeagueWithFlag(5);
    league.AdvanceToNextRound();
    league.ReportGameScore(c.human, c.opponent);
    EXPECT_EQ(members()[0].wins, c.humanWins);
    EXPECT_EQ(members()[0].points, c.humanPoints);
    EXPECT_EQ(members()[1].wins, c.opponentWins);
    EXPECT_EQ(members()[1].points, c.opponentPoints);
    // The win moves from one side to the other, so the total stays at the round's four.
    EXPECT_EQ(TotalWins(), 4);
    EXPECT_EQ(Saved(), league.model);
  }
}

TEST_F(LeagueTest, AMatchTheHumanLeftStaysLost) {
  league.CreateLeagueWithFlag(0);
  league.AdvanceToNextRound();  // left: no report
  // Round two pairs the human with Ilse, member 2, and credits her provisionally in turn. Oren
  // plays member 7 in the same round.
  league.AdvanceToNextRound();
  const LeagueMemberDAO oren = members()[1];
  // Holds her first-round points plus the provisional 11. The report may take back only those 11
  // and add the 5 she really scored.
  const int ilsePoints = members()[2].points;
  league.ReportGameScore(11, 5);
  EXPECT_EQ(members()[1], oren);  // Oren keeps his 11-0 of the first round
  // One win is certain; he may have a second from his drawn match in round two.
  EXPECT_GE(oren.wins, 1);
  EXPECT_EQ(members()[2].points, ilsePoints - 11 + 5);
  EXPECT_EQ(members()[0].wins, 1);
  EXPECT_EQ(members()[0].points, 11);
}

TEST_F(LeagueTest, AResultWithoutARoundOrASecondResultForOneRoundIsIgnored) {
  league.CreateLeagueWithFlag(0);
  league.ReportGameScore(11, 2);  // no round started: no provisional win to take back
  EXPECT_EQ(league.model, Saved());
  EXPECT_EQ(TotalWins(), 0);

  league.AdvanceToNextRound();
  league.ReportGameScore(11, 2);
  const LeagueDAO once = league.model;
  // Started after the accepted report, so the single problem counted below belongs to the refused
  // repeat.
  LogCapture log;
  league.ReportGameScore(11, 2);
  EXPECT_EQ(league.model, once);
  EXPECT_EQ(members()[1].wins, 0);
  EXPECT_EQ(log.Problems(), 1);
}

TEST_F(LeagueTest, AFullLeagueOfSevenRounds) {
  league.CreateLeagueWithFlag(3);
  LogCapture log;
  std::set<std::pair<int, int>> matches;
  int humanWins = 0;
  int humanPoints = 0;
  for (int round = 0; round < 7; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(league.MatchesRemaining(), 7 - round);
    EXPECT_EQ(league.CurrentMatch(), round);
    EXPECT_FALSE(league.isLeagueOver());
    // The human meets the computer members in roster order: member round + 1, which is entry round
    // of the list without the human.
    EXPECT_EQ(league.NextOpponent().name, LeagueController::leaguePlayers[round].name);
    // The human's match is entered here by hand; the drawn ones are collected from the log after
    // the last round.
    matches.insert({0, round + 1});
    league.AdvanceToNextRound();
    // Four wins at 11 points and three losses at 6 make 62 points for the human.
    const int human = round % 2 == 0 ? 11 : 6;  // wins the even rounds
    const int opponent = round % 2 == 0 ? 4 : 11;
    league.ReportGameScore(human, opponent);
    humanWins += human > opponent;
    humanPoints += human;
    EXPECT_EQ(TotalWins(), 4 * (round + 1));
  }
  EXPECT_TRUE(league.isLeagueOver());
  EXPECT_EQ(league.MatchesRemaining(), 0);
  EXPECT_EQ(TotalWins(), 28);
  EXPECT_EQ(members()[0].wins, humanWins);
  EXPECT_EQ(members()[0].points, humanPoints);

  // Every member played seven matches, each against another member.
  for (const CapturedLine& line : log.Lines()) {
    int p = -1, q = -1;
    // sscanf returns the number of values it converted, so 2 means both indices were read, and
    // other log lines are passed over. The set absorbs a pair that is met again.
    if (std::sscanf(line.text.c_str(), "Match (%d,%d) winner", &p, &q) == 2) matches.insert({p, q});
  }
  EXPECT_EQ(matches.size(), 28u);
  std::vector<int> played(8, 0);
  // Each match counts for both sides: 28 matches give 56 appearances, seven for each of the eight
  // members.
  for (const auto& [p, q] : matches) ++played[p], ++played[q];
  EXPECT_EQ(played, std::vector<int>(8, 7));
  const int rank = league.RankForMember(league.HumanPlayer());
  EXPECT_GE(rank, 0);
  EXPECT_LT(rank, 8);

  // An eighth round would pair members who have met already.
  const LeagueDAO over = league.model;
  // The finished league must come out unchanged, with no provisional loss booked for the human.
  league.AdvanceToNextRound();
  EXPECT_EQ(league.model, over);

  // The league survives a restart, and resetting it ends it.
  ForgetCareer();
  EXPECT_EQ(LeagueController::instance().model, over);
  LeagueController::instance().ResetLeague();
  EXPECT_FALSE(LeagueController::instance().isLeagueInProgress());
  EXPECT_EQ(dir.Read("league.bytes"), "");
}

TEST_F(LeagueTest, PrevRankHoldsThePlaceBeforeTheRound) {
  league.CreateLeagueWithFlag(0);
  league.AdvanceToNextRound();
  league.ReportGameScore(11, 0);
  // A sorted copy from before the second round. A member's position in it is the value prevRank
  // must hold once the round has been played.
  const std::vector<LeagueMemberDAO> afterFirst = league.CreateListSortedByRank();
  league.AdvanceToNextRound();
  for (int place = 0; place < 8; ++place) {
    const LeagueMemberDAO& before = afterFirst[place];
    // Looked up by name because the members stay in participant order, whatever their rank.
    const auto it = std::find_if(members().begin(), members().end(),
                                 [&](const LeagueMemberDAO& m) { return m.name == before.name; });
    EXPECT_EQ(it->prevRank, place) << *before.name;
  }
}

TEST_F(LeagueTest, RankingByWinsThenPointsWithTheHumanAheadOnATie) {
  league.CreateLeagueWithFlag(0);
  struct Row {
    int wins, points;
  };
  // Participant order: You, Oren, Ilse, Dario, Nadia, Marit, Pavel, Emil.
  const Row rows[] = {{2, 30}, {2, 30}, {3, 10}, {2, 30}, {2, 31}, {0, 0}, {1, 50}, {2, 30}};
  for (int i = 0; i < 8; ++i) {
    members()[i].wins = rows[i].wins;
    members()[i].points = rows[i].points;
  }
  std::vector<std::string> order;
  for (const LeagueMemberDAO& m : league.CreateListSortedByRank()) order.push_back(*m.name);
  EXPECT_EQ(order, (std::vector<std::string>{"Ilse Parro", "Nadia Velk", "You", "Oren Maddix", "Dario Quent",
                                             "Emil Tarro", "Pavel Ostrand", "Marit Celso"}));
  // Ranks count from zero, so third place is 2.
  EXPECT_EQ(league.RankForMember(league.HumanPlayer()), 2);
  EXPECT_EQ(league.RankForMember(members()[7]), 5);
  // A copy lives at another address, so this shows that the lookup does not depend on being handed
  // the league's own object.
  const LeagueMemberDAO copy = members()[3];
  EXPECT_EQ(league.RankForMember(copy), 4);
  LeagueMemberDAO stranger;
  stranger.name = "Nobody";
  EXPECT_EQ(league.RankForMember(stranger), -1);
  // The participant order itself never changes.
  EXPECT_EQ(members()[0].name, "You");
  EXPECT_EQ(members()[2].name, "Ilse Parro");
}

TEST_F(LeagueTest, DaysSinceTheStartCountWholeDaysOnTheLocalClock) {
  league.CreateLeagueWithFlag(0);
  EXPECT_EQ(league.DaysSinceLeagueStart(), 0);
  // Part days are cut off towards zero: two and a half days count as 2, and a clock set back by a
  // day and a half gives -1, not -2.
  for (const auto& [elapsed, days] : std::vector<std::pair<int64_t, int>>{
           {Ticks::kPerDay - 1, 0}, {Ticks::kPerDay, 1}, {Ticks::kPerDay * 5 / 2, 2}, {-Ticks::kPerDay * 3 / 2, -1}}) {
    Clock::Freeze(kNow + elapsed, kLocalOffsetSeconds);
    EXPECT_EQ(league.DaysSinceLeagueStart(), days) << elapsed;
  }
  // A creation time of zero, below zero or at the very end of the range yields -1, the same answer
  // as having no league.
  for (int64_t bad : {int64_t{0}, int64_t{-5}, INT64_MAX}) {
    league.model.creationTime = bad;
    EXPECT_EQ(league.DaysSinceLeagueStart(), -1) << bad;
  }
  // The clock still stands a day and a half before the creation, yet the match is open and the
  // wait is zero rather than negative.
  EXPECT_TRUE(league.isNextMatchActive());
  EXPECT_EQ(league.TimeTillNextMatchActive(), TimeSpan::zero());
}

TEST_F(LeagueTest, AnOddLeagueFromAHandMadeFileIsPlayedWithoutHarm) {
  ForgetCareer();
  LeagueDAO odd;
  // Three default members instead of eight, together with a negative count of matches played,
  // which must not be used as a round index.
  odd.participants.emplace(3);
  (*odd.participants)[0].isHuman = true;
  odd.machesPlayed = -4;
  std::string bytes;
  ProtoSerializer::Serialize(odd, bytes);
  dir.Write("league.bytes", bytes);
  LogCapture log;
  LeagueController& loaded = LeagueController::instance();
  EXPECT_TRUE(log.HasFragment("holds a league of 3 members"));
  // Compares addresses: the fallback opponent is the first member itself, here the human.
  EXPECT_EQ(&loaded.NextOpponent(), &(*loaded.model.participants)[0]);
  loaded.AdvanceToNextRound();
  loaded.ReportGameScore(11, 9);
  EXPECT_EQ(loaded.MemberCount(), 3);
}

// A league file holding more than a league can (a million members, a ninth one) would cost
// the memory of a million members and then be saved larger than a read allows: it is refused
// like any unreadable file, and the player starts without a league.
TEST_F(LeagueTest, ALeagueLargerThanTheGameMakesIsKeptAsideAsUnreadable) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string million;
  // Each pair of bytes adds one member. The length is passed because the literal contains a zero
  // byte, at which a plain C string would end.
  for (int i = 0; i < 1'000'000; ++i) million += std::string("\x0a\x00", 2);
  LeagueDAO nine;
  // Eight members are serialised properly, and the ninth is appended as raw bytes in the cases
  // below.
  nine.participants.emplace(8);
  std::string eight;
  ASSERT_TRUE(ProtoSerializer::Serialize(nine, eight));
  const Case cases[] = {{"a million members", million}, {"nine members", eight + std::string("\x0a\x00", 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetCareer();
    // Removes what the previous case left, so the check below can only meet this case's copy.
    std::filesystem::remove(dir.File("league.bytes.unreadable"));
    dir.Write("league.bytes", c.bytes);
    LogCapture log;
    LeagueController& loaded = LeagueController::instance();
    EXPECT_FALSE(loaded.isLeagueInProgress());
    // The refused bytes are kept exactly as they were, while league.bytes itself starts over as an
    // empty league.
    EXPECT_EQ(dir.Read("league.bytes.unreadable"), c.bytes);
    EXPECT_EQ(dir.Read("league.bytes"), "");
    EXPECT_TRUE(log.HasFragment("cannot be read"));
  }
}

// A save that fails leaves the league in memory as the truth; the next save writes all of it.
TEST_F(LeagueTest, ALeagueThatCannotBeSavedPlaysOnFromMemory) {
  LogCapture log;
  {
    // Saves fail for as long as this object lives, so the block ends before the save that has to
    // succeed.
    testing::FullDisk full;
    league.CreateLeagueWithFlag(3);
    league.AdvanceToNextRound();
    league.ReportGameScore(11, 5);
  }
  // Three changes are made on the full disk, but the failure is reported once.
  EXPECT_EQ(log.Count("Save of " + dir.File("league.bytes") + " failed"), 1);
  EXPECT_EQ(dir.Read("league.bytes"), "");
  EXPECT_EQ(members()[0].wins, 1);

  // The first save after the disk has room again carries both rounds, including the one that never
  // reached the file.
  league.AdvanceToNextRound();
  EXPECT_EQ(Saved(), league.model);
  EXPECT_EQ(Saved().machesPlayed, 2);
}

// Wins and points read from a file may sit at the ends of their range: a round stops them
// there instead of wrapping round to the other end.
TEST_F(LeagueTest, WinsAndPointsStopAtTheEndsOfTheirRange) {
  for (const int32_t extreme : {INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(extreme);
    league.CreateLeagueWithFlag(1);
    for (LeagueMemberDAO& m : members()) m.wins = m.points = extreme;
    league.AdvanceToNextRound();
    league.ReportGameScore(11, 9);  // takes back the provisional win, gives the human one
    // A round moves a member by at most 22 points and one win each way; a wrap would move it
    // by four billion.
    for (const LeagueMemberDAO& m : members()) {
      // Widened to 64 bits before subtracting: after a wrap the distance would not fit into 32
      // bits, and the check itself would overflow.
      EXPECT_LE(std::abs(int64_t{m.wins} - extreme), 2) << *m.name;
      EXPECT_LE(std::abs(int64_t{m.points} - extreme), 22) << *m.name;
    }
    league.ResetLeague();
  }
}

// An easy member beats a hard one about one time in five.
TEST(LeagueDraw, WinsFollowTheDifficultyWeights) {
  Random::Seed(7);
  struct Case {
    int first, second;
    double expected;
  };
  // The first member's chance is its weight divided by the sum of both weights. Difficulties 0 and
  // 2 weigh 2.5 and 10, so 2.5 / 12.5 = 0.2. Difficulty 7 is outside the known range and weighs as
  // much as 0, which makes the last case even.
  const Case cases[] = {{0, 2, 0.2}, {2, 0, 0.8}, {1, 2, 1.0 / 3.0}, {0, 1, 1.0 / 3.0}, {1, 1, 0.5}, {7, 0, 0.5}};
  constexpr int kDraws = 40000;
  for (const Case& c : cases) {
    LeagueMemberDAO a, b;
    a.difficulty = c.first;
    b.difficulty = c.second;
    int firstWins = 0;
    // WinnerOfMatch returns a reference to one of its arguments, so comparing addresses tells
    // which of the two won.
    for (int i = 0; i < kDraws; ++i) firstWins += &LeagueController::WinnerOfMatch(a, b) == &a;
    // Five standard deviations of a binomial proportion at 40000 draws is at most 0.0125.
    EXPECT_NEAR(static_cast<double>(firstWins) / kDraws, c.expected, 0.0125) << c.first << " vs " << c.second;
  }
  EXPECT_EQ(LeagueController::WinChanceForDifficulty(2), 10.0f);
  EXPECT_EQ(LeagueController::WinChanceForDifficulty(1), 5.0f);
  EXPECT_EQ(LeagueController::WinChanceForDifficulty(0), 2.5f);
  EXPECT_EQ(LeagueController::WinChanceForDifficulty(-1), 2.5f);
  // This test has no fixture to undo the fixed seed for it.
  Random::Reseed();
}

}  // namespace
}  // namespace netcord
