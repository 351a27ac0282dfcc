#pragma once
// Knock-out tournaments of eight (the human and seven computer opponents): quarter-finals,
// semi-finals, and a last round that is the final for the human if it won its semi-final or
// the third-place play-off if it lost it. Computer matches are drawn like the league's; the
// human's are played and reported. Medal counts live in "tournamentScores.bytes"; the running
// tournament in "tournament.bytes", written after every change, so that a tournament goes on
// after the game restarts. A match of the human that was started and never reported (the game
// ended during it) is not played again: it counts as not won, as leaving it would.
//
//   TournamentController& cup = TournamentController::instance();
//   cup.CreateTournament(TournamentController::Olympics, flag);
//   const LeagueMemberDAO* opponent = cup.NextOpponent();    // before the round starts
//   cup.AdvanceToNextRound();
//   ... the match ...
//   cup.ReportHumanScore(humanPoints, opponentPoints);       // until isTournamentComplete()
//
// The bracket follows participant order: in each round the members whose wins equal the round
// are paired first with second, third with fourth. The human, participant 0, always opens its
// pairing. A member's prevRank is its wins before its latest match was decided.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/tournament_dao.h"
#include "persistence/tournament_score_dao.h"

namespace netcord {

class TournamentController {
 public:
  enum Tournaments { Friendly = 0, WorldChampionship = 1, Olympics = 2 };
  static constexpr int kTournamentTypes = 3;
  static constexpr std::string_view kFileName = "tournamentScores.bytes";
  static constexpr std::string_view kRunningFileName = "tournament.bytes";

  // Opponent difficulties (PlayerInventory::Item values) per type, in opponent order.
  static constexpr std::array<std::array<int, 7>, kTournamentTypes> difficulties = {{
      {0, 0, 0, 1, 1, 2, 2},  // Friendly
      {0, 1, 1, 1, 2, 2, 2},  // WorldChampionship
      {1, 1, 2, 2, 2, 2, 2},  // Olympics
  }};

  // The game's controller (one per GameState), with the medal counts loaded (missing types
  // added, then saved) on first use.
  static TournamentController& instance();
  // Forgets the controller and its running tournament; the next instance() reads the data
  // directory again. For tests.
  static void ResetInstance();

  // The running tournament, if any.
  std::optional<TournamentDAO> tournament;
  // One ScoreDAO per tournament type.
  TournamentScoreDAO scores;

  // Replaces the running tournament (and its file). An unknown type plays as Friendly.
  void CreateTournament(int tournamentType, int flag);
  // Forgets the running tournament (a forfeit): no medal, and no tournament after a restart.
  void DropTournament();
  // A tournament was created and is not over yet.
  bool isTournamentInProgress() const { return IsTournamentCreated() && !isTournamentComplete(); }
  bool IsTournamentCreated() const { return tournament && tournament->participants; }
  // All rounds played, or the human out in the quarter-finals.
  bool isTournamentComplete() const;
  // Participant 0, or none without a tournament.
  const LeagueMemberDAO* humanPlayer() const;
  int CurrentRound() const { return tournament ? tournament->machesPlayed : 0; }
  // Copies, in participant order, of the members whose wins (or prevRank with usePrevRound)
  // equal `round` (exact) or are at least `round`.
  std::vector<LeagueMemberDAO> ParticipantsForRound(int round, bool exact, bool usePrevRound = false) const;
  // The human's opponent in its current round, or none.
  const LeagueMemberDAO* NextOpponent() const;
  // Starts the next round, deciding its computer matches. Ignored when complete, without a
  // tournament, or when the members of the round cannot be paired.
  void AdvanceToNextRound();
  // The human's result of the round being played; a medal, and a save, when it ends the
  // tournament on the podium. Ignored without a started round or a second time for one round.
  void ReportHumanScore(int humanScore, int opponentScore);
  // The human's final place, 0-based: 0 gold, 1 silver, 2 bronze, 3 fourth, 8 out in the
  // quarter-finals or not finished.
  int humanRanking() const;
  // The medal counts of a type, or none.
  ScoreDAO* scoreForTournament(int type);
  const ScoreDAO* scoreForTournament(int type) const;

  static std::string TokenFilenameForTournament(int type);
  std::string TokenFilenameForCurrentTournament() const;

  // Writes the medal counts.
  void Save();
  // Writes the running tournament (an empty record without one).
  void SaveRunning();

  TournamentController(const TournamentController&) = delete;
  TournamentController& operator=(const TournamentController&) = delete;

 private:
  TournamentController() = default;
  void Init();
  std::vector<int> IndexesForRound(int round, bool exact, bool usePrevRound) const;

  // The human's match of the current round has been started and not yet reported.
  bool humanMatchPending_ = false;
};

}  // namespace netcord
