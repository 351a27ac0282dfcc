/*
 * Runs one round-robin league and keeps its standings, with a single model object as the state
 * that the methods read, change and write to disk. A round takes two steps: one method pairs the
 * members, draws the computer matches and books a provisional result for the human's match, and a
 * second one swaps that for the real score. Both find the human's opponent from the round counter,
 * so the number of started rounds and the positions in the participant list must stay in step.
 * Ranking therefore sorts indexes or copies, not the list itself. A reference to a member points
 * into the model and ends when a league is created or reset.
 */
#include "career/league_controller.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>

#include "match/records/difficulty_profile.h"
#include "persistence/proto_io.h"
#include "platform/base/game_state.h"
#include "platform/base/log.h"
#include "platform/base/saturating.h"
#include "platform/device/clock.h"
#include "platform/engine/random.h"

namespace netcord {

namespace {

// The game state's own LeagueController.
struct LeagueSlot {
  std::unique_ptr<LeagueController> held;
};

std::unique_ptr<LeagueController>& Slot() { return GameState::Current().Get<LeagueSlot>().held; }

// The largest tick count a date can have (31 December 9999, the last tick of the day).
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Points a computer loser scores: 2 x difficulty to 8, both ends included.
int LoserPoints(int difficulty) {
  // The cap of 8 keeps the low end under the 9 passed below, and so under the winner's 11.
  // Difficulty 3 draws from 6 to 8, while 4 or more leaves only 8.
  const int least = std::clamp(2 * difficulty, 0, 8);
  return Random::Range(least, 9);
}

}  // namespace

// Entry i becomes participant i + 1, and the human meets participant r + 1 in round r (from 0).
// The order here is thus also the order of the human's matches: the first entry comes in round 0,
// the seventh in round 6.
const std::vector<LeagueController::Player> LeagueController::leaguePlayers = {
    {"Oren Maddix", 4, 0},  {"Ilse Parro", 7, 0},     {"Dario Quent", 8, 0}, {"Nadia Velk", 2, 1},
    {"Marit Celso", 6, 1},  {"Pavel Ostrand", 9, 2}, {"Emil Tarro", 1, 2},
};

LeagueController& LeagueController::instance() {
  std::unique_ptr<LeagueController>& slot = Slot();
  if (!slot) {
    // The slot is filled before Init runs, so the object is already the current one while it
    // loads. The returned reference holds until ResetInstance destroys it.
    slot.reset(new LeagueController());
    slot->Init();
  }
  return *slot;
}

void LeagueController::ResetInstance() { Slot().reset(); }

void LeagueController::Init() {
  if (std::optional<LeagueDAO> loaded = ProtoIO::LoadFromFile<LeagueDAO>(kFileName)) {
    model = std::move(*loaded);
    // An unexpected size is only logged, because the schedule and the round count are worked out
    // from MemberCount() rather than from the roster.
    if (isLeagueInProgress() && MemberCount() != static_cast<int>(leaguePlayers.size()) + 1) {
      Log::Warning("{} holds a league of {} members instead of {}; playing it as it is", kFileName, MemberCount(),
                   leaguePlayers.size() + 1);
    }
    return;
  }
  // Without a readable file the league starts empty and is written at once, so the next start
  // finds a record.
  model = LeagueDAO{};
  Save();
}

void LeagueController::CreateLeagueWithFlag(int flag) {
  model = LeagueDAO{};
  model.participants.emplace();
  LeagueMemberDAO human;
  human.name = std::string(kHumanName);
  human.isHuman = true;
  human.flag = flag;
  model.participants->push_back(human);
  for (const Player& player : leaguePlayers) {
    LeagueMemberDAO member;
    member.name = std::string(player.name);
    member.flag = player.flag;
    member.difficulty = player.difficulty;
    model.participants->push_back(member);
  }
  // With no wins or points yet, ranking falls back on human first, then participant order, so
  // prevRank starts as 0, 1, 2 and so on.
  RememberRanks();
  model.creationTime = Clock::LocalNowTicks();
  reportedRound_ = -1;
  Save();
}

void LeagueController::ResetLeague() {
  model = LeagueDAO{};
  reportedRound_ = -1;
  Save();
}

void LeagueController::Save() { ProtoIO::SaveToFile(kFileName, model); }

const LeagueMemberDAO& LeagueController::HumanPlayer() const {
  if (model.participants) {
    for (const LeagueMemberDAO& member : *model.participants) {
      if (member.isHuman) return member;
    }
  }
  static const LeagueMemberDAO detached = [] {
    LeagueMemberDAO you;
    you.name = std::string(kHumanName);
    you.flag = 0;
    return you;
  }();
  return detached;
}

// Gives the same member as OpponentIndexForRound(machesPlayed, 0). For player 0 the schedule
// yields round + 1, and in the last round of eight members, where 7 % 7 gives 0 again, it yields
// the last index, 7. Once a round has started, the counter has moved on and this names the
// following opponent.
const LeagueMemberDAO& LeagueController::NextOpponent() const {
  const int n = MemberCount();
  if (n == 0) {
    static const LeagueMemberDAO none;
    return none;
  }
  // A hand-edited round count must not reach outside the list.
  const int index = std::clamp(model.machesPlayed + 1, 0, n - 1);
  return (*model.participants)[static_cast<size_t>(index)];
}

int LeagueController::OpponentIndexForRound(int round, int playerIndex) const {
  return OpponentIndexForRound(round, playerIndex, MemberCount());
}

// Circle schedule: the first n - 1 members are paired by a sum modulo n - 1, and the one who would
// meet himself plays the last member instead. The last member has no formula of his own, so his
// index is refused. With one member the range check also keeps the modulo from dividing by zero.
int LeagueController::OpponentIndexForRound(int round, int playerIndex, int memberCount) {
  const int rounds = memberCount - 1;
  if (playerIndex < 0 || playerIndex >= rounds) {
    Log::Warning("Can't calculate that index");
    return 0;
  }
  // Eight members, round 0: player 2 gets (0 + 1 - 2) % 7 = -1, raised to 6, and player 6 gets -5,
  // raised to 2, so both agree. Player 4 gets -3, raised to 4, which is himself, so he meets
  // member 7.
  int q = (round + 1 - playerIndex) % rounds;
  if (q < 0) q += rounds;
  return q == playerIndex ? rounds : q;
}

float LeagueController::WinChanceForDifficulty(int difficulty) {
  return DifficultyProfile::For(difficulty).leagueWinChance;
}

const LeagueMemberDAO& LeagueController::WinnerOfMatch(const LeagueMemberDAO& member1,
                                                       const LeagueMemberDAO& member2) {
  const float w1 = WinChanceForDifficulty(member1.difficulty);
  const float w2 = WinChanceForDifficulty(member2.difficulty);
  // With weights 0.6 and 0.2 the draw runs from 0 to 0.8, and member2 wins above 0.6, a quarter of
  // the time. A draw equal to w1 goes to member1. The result refers to one of the two arguments,
  // so callers can tell the winner by its address.
  const float x = Random::Range(0.0f, w1 + w2);
  return x > w1 ? member2 : member1;
}

void LeagueController::RememberRanks() {
  if (!model.participants) return;
  const std::vector<int> order = RankOrder(*model.participants);
  for (size_t place = 0; place < order.size(); ++place) {
    (*model.participants)[static_cast<size_t>(order[place])].prevRank = static_cast<int>(place);
  }
}

void LeagueController::AdvanceToNextRound() {
  // An eighth round would pair members who have met already.
  if (!isLeagueInProgress() || isLeagueOver()) return;
  std::vector<LeagueMemberDAO>& members = *model.participants;
  const int n = MemberCount();
  // Must come before the results are booked: prevRank is the place held before this round.
  RememberRanks();
  model.nextMatchActiveTime = Clock::LocalNowTicks();

  const int round = model.machesPlayed;
  std::vector<bool> paired(static_cast<size_t>(n), false);
  // The last member is left out of the loop since he is reached only as someone's opponent. The
  // paired flags keep a match from being played again from its other side.
  for (int p = 0; p < n - 1; ++p) {
    const int q = OpponentIndexForRound(round, p);
    if (paired[static_cast<size_t>(p)] || paired[static_cast<size_t>(q)]) continue;
    paired[static_cast<size_t>(p)] = paired[static_cast<size_t>(q)] = true;
    LeagueMemberDAO& a = members[static_cast<size_t>(p)];
    LeagueMemberDAO& b = members[static_cast<size_t>(q)];
    if (!a.isHuman && !b.isHuman) {
      const bool firstWins = &WinnerOfMatch(a, b) == &a;
      LeagueMemberDAO& winner = firstWins ? a : b;
      LeagueMemberDAO& loser = firstWins ? b : a;
      Saturating::Increment(winner.wins);
      winner.points = Saturating::Add(winner.points, 11);
      loser.points = Saturating::Add(loser.points, LoserPoints(loser.difficulty));
      Log::Info("Match ({},{}) winner {}", p, q, winner.name.value_or(""));
    } else {
      // As if the human had lost 0-11, until the real result comes in.
      LeagueMemberDAO& opponent = a.isHuman ? b : a;
      Saturating::Increment(opponent.wins);
      opponent.points = Saturating::Add(opponent.points, 11);
    }
  }
  // From here on the counter equals the human opponent's index, which ReportGameScore relies on.
  // Clearing reportedRound_ opens the new round for one report.
  model.machesPlayed = round + 1;
  reportedRound_ = -1;
  Log::Info("machesPlayed {}", model.machesPlayed);
  Save();
}

void LeagueController::ReportGameScore(int humanPoints, int opponentPoints) {
  if (!isLeagueInProgress()) return;
  const int n = MemberCount();
  // Before the first round no provisional win has been booked, so there would be nothing to take
  // back.
  if (n < 2 || model.machesPlayed < 1) {
    Log::Warning("League result {}-{} ignored: no round has been started", humanPoints, opponentPoints);
    return;
  }
  if (reportedRound_ == model.machesPlayed) {
    Log::Warning("League result {}-{} ignored: round {} has its result already", humanPoints, opponentPoints,
                 model.machesPlayed);
    return;
  }
  std::vector<LeagueMemberDAO>& members = *model.participants;
  LeagueMemberDAO& opponent = members[static_cast<size_t>(std::clamp(model.machesPlayed, 1, n - 1))];
  // Undoes the provisional 11-0 before booking the real score. If the human wins 11-7, an opponent
  // standing at 2 wins and 30 points goes to 1 win and 30 - 11 + 7 = 26 points.
  opponent.wins = Saturating::Subtract(opponent.wins, 1);
  opponent.points = Saturating::Add(Saturating::Subtract(opponent.points, 11), opponentPoints);

  // HumanPlayer may return its detached member, which has no place in the list. The index is then
  // -1 and only the opponent's side is booked.
  const int humanIndex = IndexOf(HumanPlayer());
  LeagueMemberDAO* human = humanIndex >= 0 ? &members[static_cast<size_t>(humanIndex)] : nullptr;
  if (human) human->points = Saturating::Add(human->points, humanPoints);
  // A level score counts as a win for the opponent.
  if (humanPoints > opponentPoints) {
    if (human) Saturating::Increment(human->wins);
  } else {
    Saturating::Increment(opponent.wins);
  }
  reportedRound_ = model.machesPlayed;
  Save();
}

// Sorts indexes so that the participants keep the positions the schedule depends on. The stable
// sort leaves computer members with equal wins and points in list order.
std::vector<int> LeagueController::RankOrder(const std::vector<LeagueMemberDAO>& participants) {
  std::vector<int> order(participants.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&participants](int i, int j) {
    const LeagueMemberDAO& a = participants[static_cast<size_t>(i)];
    const LeagueMemberDAO& b = participants[static_cast<size_t>(j)];
    if (a.wins != b.wins) return a.wins > b.wins;
    if (a.points != b.points) return a.points > b.points;
    return a.isHuman && !b.isHuman;
  });
  return order;
}

std::vector<LeagueMemberDAO> LeagueController::CreateListSortedByRank() const {
  std::vector<LeagueMemberDAO> sorted;
  if (!model.participants) return sorted;
  for (int index : RankOrder(*model.participants)) sorted.push_back((*model.participants)[static_cast<size_t>(index)]);
  return sorted;
}

// Looks by address first, so a reference into the list finds exactly that member even if another
// compares equal. A copy is found by value, which works only while it still equals its original.
int LeagueController::IndexOf(const LeagueMemberDAO& member) const {
  if (!model.participants) return -1;
  const std::vector<LeagueMemberDAO>& members = *model.participants;
  for (size_t i = 0; i < members.size(); ++i) {
    if (&members[i] == &member) return static_cast<int>(i);
  }
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i] == member) return static_cast<int>(i);
  }
  return -1;
}

int LeagueController::RankForMember(const LeagueMemberDAO& member) const {
  const int index = IndexOf(member);
  if (index < 0) return -1;
  const std::vector<int> order = RankOrder(*model.participants);
  // The search cannot fail, because RankOrder returns each participant index once and index is one
  // of them.
  return static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
}

int LeagueController::DaysSinceLeagueStart() const {
  // A creation time outside the range of dates is treated like none, which also bounds the
  // subtraction below. Part days are cut off: 47 hours count as 1.
  if (model.creationTime <= 0 || model.creationTime > kMaxTicks) return -1;
  const int64_t now = Clock::LocalNowTicks();
  return static_cast<int>((now - model.creationTime) / Ticks::kPerDay);
}

}  // namespace netcord
