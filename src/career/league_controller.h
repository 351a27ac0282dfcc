#pragma once
// The league: the human and seven computer opponents in a single round robin of seven rounds,
// kept in "league.bytes" and written back after every change.
//
// Each round the human plays one real match (against the member the schedule gives); the
// other three matches of the round are drawn at random, weighted by difficulty. Starting a
// round credits the human's opponent with a provisional 11-0 win, which the real result
// replaces when it is reported (a match the human leaves stays lost).
//
//   LeagueController& league = LeagueController::instance();
//   const LeagueMemberDAO opponent = league.NextOpponent();   // before the round starts
//   league.AdvanceToNextRound();
//   ... the match ...
//   league.ReportGameScore(humanPoints, opponentPoints);
//
// Participant 0 is always the human; the participant order never changes. Rankings are
// computed on sorted copies: wins, then points, the human ahead of a computer member on a
// tie, computer members on a tie in participant order.

#include <string>
#include <string_view>
#include <vector>

#include "persistence/league_dao.h"
#include "platform/device/ticks.h"

namespace netcord {

class LeagueController {
 public:
  static constexpr std::string_view kFileName = "league.bytes";
  static constexpr std::string_view kHumanName = "You";

  // A computer opponent of the fixed roster.
  struct Player {
    std::string_view name;
    int flag;        // index into the country flag table
    int difficulty;  // a PlayerInventory::Item value
  };
  static const std::vector<Player> leaguePlayers;

  // The game's league (one per GameState), loaded (or created empty and saved) on first use.
  static LeagueController& instance();
  // Forgets the league; the next instance() reads the data directory again. For tests.
  static void ResetInstance();

  LeagueDAO model;

  bool isLeagueInProgress() const { return model.participants && !model.participants->empty(); }
  // A new league: "You" with this flag, then the roster in order; saved.
  void CreateLeagueWithFlag(int flag);
  // No league in progress afterwards; saved.
  void ResetLeague();
  void Save();

  int MemberCount() const { return model.participants ? static_cast<int>(model.participants->size()) : 0; }
  // The first human participant; without one, a detached "You" (flag 0) that is not in the league.
  const LeagueMemberDAO& HumanPlayer() const;
  int CurrentMatch() const { return model.machesPlayed; }
  int TotalMatchesForLeague() const { return MemberCount() - 1; }
  int MatchesRemaining() const { return TotalMatchesForLeague() - model.machesPlayed; }
  bool isLeagueOver() const { return model.machesPlayed >= TotalMatchesForLeague(); }
  // The human's opponent of the round about to start (read before AdvanceToNextRound); a
  // detached default member when there is no league.
  const LeagueMemberDAO& NextOpponent() const;

  // The schedule: the opponent of player `playerIndex` (0..n-2) in `round` (0..n-2).
  int OpponentIndexForRound(int round, int playerIndex) const;
  static int OpponentIndexForRound(int round, int playerIndex, int memberCount);

  // Weight of a member's chance to win a drawn match.
  static float WinChanceForDifficulty(int difficulty);
  // Draws the winner: member1 wins with probability w1 / (w1 + w2).
  static const LeagueMemberDAO& WinnerOfMatch(const LeagueMemberDAO& member1, const LeagueMemberDAO& member2);

  // Starts the next round: remembers every member's rank, decides the computer matches and
  // credits the human's opponent provisionally; saved. Does nothing once the league is over.
  void AdvanceToNextRound();
  // The human's real result of the round being played replaces the provisional one; saved.
  // Ignored without a league, before any round, or a second time in the same round.
  void ReportGameScore(int humanPoints, int opponentPoints);

  // Copies of the participants in rank order.
  std::vector<LeagueMemberDAO> CreateListSortedByRank() const;
  // Participant indexes in rank order.
  static std::vector<int> RankOrder(const std::vector<LeagueMemberDAO>& participants);
  // 0-based place of `member` (a participant, or a copy of one); -1 when it is not in the league.
  int RankForMember(const LeagueMemberDAO& member) const;

  // The next match can always be played at once.
  bool isNextMatchActive() const { return true; }
  TimeSpan TimeTillNextMatchActive() const { return TimeSpan::zero(); }
  // Whole days since the league was created (local clock); -1 without a creation time.
  int DaysSinceLeagueStart() const;

  LeagueController(const LeagueController&) = delete;
  LeagueController& operator=(const LeagueController&) = delete;

 private:
  LeagueController() = default;
  void Init();
  int IndexOf(const LeagueMemberDAO& member) const;
  void RememberRanks();

  // The round whose human result has been recorded in this run (-1: none); guards against a
  // second report taking back a provisional win that is no longer there.
  int reportedRound_ = -1;
};

}  // namespace netcord
