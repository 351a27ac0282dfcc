/*
 * Runs a knockout tournament for the human and a field of computer players, and counts the medals
 * won. A member's wins double as the round reached, so those who meet next are found by filtering
 * the list on that number. The human stays at the front of the list, and the computer matches of a
 * round are drawn when it starts, while the human's own waits for a reported score. Each start
 * must be followed by that report before the next round can begin. The running tournament and the
 * medal counts are saved in separate files, so dropping one leaves the other as it is.
 */
#include "career/tournament_controller.h"

#include <memory>

#include "career/league_controller.h"
#include "match/records/game_constants.h"
#include "persistence/proto_io.h"
#include "platform/base/game_state.h"
#include "platform/base/log.h"
#include "platform/base/saturating.h"

namespace netcord {

// The record layer refuses a tournament larger than the ones made here.
static_assert(TournamentController::difficulties[0].size() + 1 <= ProtoSerializer::kMaxMembers);
// Init keeps one score record for each tournament type, so the limit on stored scores must be at
// least the number of types.
static_assert(TournamentController::kTournamentTypes <= static_cast<int>(ProtoSerializer::kMaxScores));

namespace {

// The game state's own TournamentController.
struct TournamentSlot {
  std::unique_ptr<TournamentController> held;
};

std::unique_ptr<TournamentController>& Slot() { return GameState::Current().Get<TournamentSlot>().held; }

}  // namespace

TournamentController& TournamentController::instance() {
  std::unique_ptr<TournamentController>& slot = Slot();
  if (!slot) {
    slot.reset(new TournamentController());
    slot->Init();
  }
  return *slot;
}

void TournamentController::ResetInstance() { Slot().reset(); }

void TournamentController::Init() {
  if (std::optional<TournamentScoreDAO> loaded = ProtoIO::LoadFromFile<TournamentScoreDAO>(kFileName)) {
    scores = std::move(*loaded);
  }
  if (!scores.participants) scores.participants.emplace();
  // Adds only the types that have no record yet, so medals already counted are kept. Later lookups
  // by a known type then find a record.
  for (int type = 0; type < kTournamentTypes; ++type) {
    if (scoreForTournament(type) == nullptr) {
      ScoreDAO score;
      score.tournamentType = type;
      scores.participants->push_back(score);
    }
  }
  Save();
  // The tournament that was running when the game last ended. A record that cannot be read,
  // or whose members could not be a bracket of ours, is no tournament.
  if (std::optional<TournamentDAO> running = ProtoIO::LoadFromFile<TournamentDAO>(kRunningFileName)) {
    const size_t members = running->participants ? running->participants->size() : 0;
    // The size test comes first and asks for at least one member, so front() is not reached on an
    // empty list. The human must be at the front because humanPlayer and the pairing take that
    // position for granted.
    const bool usable = members == difficulties[0].size() + 1 && running->participants->front().isHuman &&
                        running->machesPlayed >= 0 && running->machesPlayed <= 3 && running->tournamentType >= 0 &&
                        running->tournamentType < kTournamentTypes;
    if (usable) {
      tournament = std::move(*running);
    } else if (members != 0) {
      Log::Warning("The saved tournament is not one this game plays; starting without a tournament");
    }
  }
}

void TournamentController::CreateTournament(int tournamentType, int flag) {
  if (tournamentType < 0 || tournamentType >= kTournamentTypes) {
    Log::Warning("Unknown tournament type {}; playing a Friendly tournament", tournamentType);
    tournamentType = Friendly;
  }
  tournament = TournamentDAO{};
  tournament->tournamentType = tournamentType;
  tournament->participants.emplace();
  LeagueMemberDAO human;
  human.isHuman = true;
  human.flag = flag;
  tournament->participants->push_back(human);
  // Opponents take the flags from 0 upwards, passing over the human's.
  int next = 0;
  for (const int difficulty : difficulties[static_cast<size_t>(tournamentType)]) {
    if (next == flag) ++next;
    // Stepping past the human's flag or past the last one can reach kFlagCount, which wraps to 0.
    // A human with flag 2 gets opponents with 0, 1, 3, 4 and so on.
    next %= GameConstants::kFlagCount;
    LeagueMemberDAO opponent;
    opponent.flag = next++;
    opponent.difficulty = difficulty;
    tournament->participants->push_back(opponent);
  }
  humanMatchPending_ = false;
  SaveRunning();
}

void TournamentController::DropTournament() {
  // With no tournament held, SaveRunning writes an empty record over the old one, so the next
  // start does not bring it back.
  tournament.reset();
  humanMatchPending_ = false;
  SaveRunning();
}

bool TournamentController::isTournamentComplete() const {
  if (!IsTournamentCreated()) return false;
  const LeagueMemberDAO* human = humanPlayer();
  // The human is out early only without a win. After a lost second match there is still a third
  // one to play, so one win keeps the tournament going until three rounds have been started.
  return tournament->machesPlayed > 2 || (tournament->machesPlayed > 0 && human != nullptr && human->wins == 0);
}

const LeagueMemberDAO* TournamentController::humanPlayer() const {
  if (!IsTournamentCreated() || tournament->participants->empty()) return nullptr;
  return &tournament->participants->front();
}

// Returns indexes in ascending order, which the pairing relies on: neighbours in the result meet
// each other, and the human comes first if included. With exact off it also takes those who got
// further. With eight members and the first round fully booked, round 1 exact gives four and round
// 0 without exact gives all eight.
std::vector<int> TournamentController::IndexesForRound(int round, bool exact, bool usePrevRound) const {
  std::vector<int> indexes;
  if (!IsTournamentCreated()) return indexes;
  const std::vector<LeagueMemberDAO>& members = *tournament->participants;
  for (size_t i = 0; i < members.size(); ++i) {
    const int value = usePrevRound ? members[i].prevRank : members[i].wins;
    if (exact ? value == round : value >= round) indexes.push_back(static_cast<int>(i));
  }
  return indexes;
}

std::vector<LeagueMemberDAO> TournamentController::ParticipantsForRound(int round, bool exact,
                                                                        bool usePrevRound) const {
  std::vector<LeagueMemberDAO> members;
  for (const int index : IndexesForRound(round, exact, usePrevRound)) {
    members.push_back((*tournament->participants)[static_cast<size_t>(index)]);
  }
  return members;
}

const LeagueMemberDAO* TournamentController::NextOpponent() const {
  const LeagueMemberDAO* human = humanPlayer();
  if (human == nullptr) return nullptr;
  const std::vector<int> round = IndexesForRound(human->wins, true, false);
  // The human is entry 0 of his own group, so his opponent is entry 1. After a lost second match
  // that group holds the two losers of that round, which makes his third match the one for third
  // place.
  if (round.size() < 2) return nullptr;
  return &(*tournament->participants)[static_cast<size_t>(round[1])];
}

void TournamentController::AdvanceToNextRound() {
  if (!IsTournamentCreated() || isTournamentComplete()) return;
  const std::vector<int> round = IndexesForRound(tournament->machesPlayed, true, false);
  // While the human's result is missing, the group is one winner short: of eight members only
  // three have one win after the first draw. The odd count stops the next round from starting too
  // early.
  if (round.size() % 2 != 0) return;
  std::vector<LeagueMemberDAO>& members = *tournament->participants;
  for (size_t i = 0; i + 1 < round.size(); i += 2) {
    LeagueMemberDAO& first = members[static_cast<size_t>(round[i])];
    LeagueMemberDAO& second = members[static_cast<size_t>(round[i + 1])];
    if (first.isHuman || second.isHuman) continue;  // played in the match scene
    // The draw needs no league and returns one of its two arguments, so comparing addresses shows
    // who won.
    const bool firstWins = &LeagueController::WinnerOfMatch(first, second) == &first;
    LeagueMemberDAO& winner = firstWins ? first : second;
    LeagueMemberDAO& loser = firstWins ? second : first;
    // prevRank has to take the old wins before they go up. For the loser it ends up equal to wins.
    winner.prevRank = winner.wins;
    Saturating::Increment(winner.wins);
    loser.prevRank = loser.wins;
  }
  tournament->machesPlayed += 1;
  // Set even when the human is not in the group just drawn, since his match for third place is
  // played alongside the final.
  humanMatchPending_ = true;
  SaveRunning();
}

void TournamentController::ReportHumanScore(int humanScore, int opponentScore) {
  const LeagueMemberDAO* found = humanPlayer();
  if (found == nullptr) return;
  if (!humanMatchPending_) {
    Log::Warning("Tournament result {}-{} ignored: no match of the human is being played", humanScore, opponentScore);
    return;
  }
  // The losers just drawn still have the same number of wins and so are in this group too. They
  // stand behind the human's pair in the list, so entry 1 is still his opponent.
  const std::vector<int> round = IndexesForRound(found->wins, true, false);
  if (round.size() < 2) return;
  std::vector<LeagueMemberDAO>& members = *tournament->participants;
  LeagueMemberDAO& human = members.front();
  LeagueMemberDAO& opponent = members[static_cast<size_t>(round[1])];
  human.prevRank = human.wins;
  opponent.prevRank = opponent.wins;
  // A level score goes to the opponent. This line comes after both prevRank values are stored,
  // because humanRanking tells the final from the match for third place by them.
  Saturating::Increment((humanScore > opponentScore ? human : opponent).wins);
  // Closing the match here makes a repeated report stop at the check above, so one result cannot
  // add a second win or medal.
  humanMatchPending_ = false;
  SaveRunning();

  const int place = humanRanking();
  if (!isTournamentComplete() || place > 2) return;
  ScoreDAO* medals = scoreForTournament(tournament->tournamentType);
  if (medals == nullptr) return;
  if (place == 0) Saturating::Increment(medals->gold);
  if (place == 1) Saturating::Increment(medals->silver);
  if (place == 2) Saturating::Increment(medals->bronze);
  Save();
}

// Places count from 0, so 0, 1 and 2 are gold, silver and bronze, and 8 stands for no place. Two
// wins are reached in two ways: win, win, lose leaves prevRank at 2 and gives second place, while
// win, lose, win leaves it at 1 and gives third. One win means the match for third place was lost.
int TournamentController::humanRanking() const {
  const LeagueMemberDAO* human = humanPlayer();
  if (human == nullptr || !isTournamentComplete()) return 8;
  switch (human->wins) {
    case 0:
      return 8;
    case 1:
      return 3;
    case 2:
      if (human->prevRank == 1) return 2;
      if (human->prevRank == 2) return 1;
      return 8;
    case 3:
      return 0;
    default:
      return 8;
  }
}

ScoreDAO* TournamentController::scoreForTournament(int type) {
  // The cast to const selects the other overload; without it this method would call itself.
  // Removing const again is allowed because the object here is not const. The pointer goes into
  // the vector, so adding a score can invalidate it.
  return const_cast<ScoreDAO*>(static_cast<const TournamentController*>(this)->scoreForTournament(type));
}

const ScoreDAO* TournamentController::scoreForTournament(int type) const {
  if (!scores.participants) return nullptr;
  for (const ScoreDAO& score : *scores.participants) {
    if (score.tournamentType == type) return &score;
  }
  return nullptr;
}

std::string TournamentController::TokenFilenameForTournament(int type) {
  switch (type) {
    case WorldChampionship:
      return "world-button.png";
    case Olympics:
      return "olympic-button.png";
    default:
      return "friendly-button.png";
  }
}

std::string TournamentController::TokenFilenameForCurrentTournament() const {
  return TokenFilenameForTournament(tournament ? tournament->tournamentType : Friendly);
}

void TournamentController::Save() { ProtoIO::SaveToFile(kFileName, scores); }

// Without a tournament this writes a default record with no participants, which Init reads as none
// running.
void TournamentController::SaveRunning() { ProtoIO::SaveToFile(kRunningFileName, tournament.value_or(TournamentDAO{})); }

}  // namespace netcord
