/*
 * Referees one game of table tennis and carries the scene from its opening message to the next
 * scene. StartServe picks the server and starts a routine that puts the ball in play; strokes,
 * bounces and the floor test then move a small shared state, the active player and the flag for a
 * good bounce, until a fault reaches AwardPointToPlayer. That either leads to the next serve or,
 * with the game won, goes through the closing message to the reward and the profile. Rally events
 * count only while ballInGame_ is true, so whatever the ball does between points is ignored.
 */
#include "match/match_controller.h"

#include <algorithm>
#include <optional>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "localisation/game_texts.h"
#include "match/headless_match_display.h"
#include "match/records/difficulty_profile.h"
#include "match/records/game_constants.h"
#include "physics/ball_controller.h"
#include "platform/base/game_state.h"
#include "platform/base/log.h"
#include "platform/base/saturating.h"
#include "platform/engine/engine.h"
#include "players/ai_player_controller.h"
#include "players/player_base.h"
#include "services/analytics.h"
#include "services/config_base.h"
#include "services/game_network.h"
#include "services/tq_support_menu.h"

namespace netcord {

namespace {

// What the next match is to be, kept in the game's state from one scene to the next.
struct NextMatch {
  std::optional<MatchController::MatchParameters> parameters;
};

std::optional<MatchController::MatchParameters>& ParameterSlot() {
  return GameState::Current().Get<NextMatch>().parameters;
}

// Exactly 0 counts as the positive side, which is why OnBallHitTable tests z == 0 before it asks.
float SideOf(float z) { return z >= 0.0f ? 1.0f : -1.0f; }

// A place in the league's ranking as the player's language says it ("8th"); the league has
// eight places, each with its own text.
std::string OrdinalText(int place) {
  // Places count from 1. Outside the range there is no text to look up, so 9 comes out as the bare
  // "9".
  if (place < 1 || place > 8) return std::to_string(place);
  return Texts::Get("Ordinal" + std::to_string(place));
}

}  // namespace

const char* PointReasonName(PointReason reason) {
  switch (reason) {
    case PointReason::BallOut: return "out";
    case PointReason::MissedReturn: return "missed";
    case PointReason::DoubleBounce: return "double bounce";
    case PointReason::HitBeforeBounce: return "hit before bounce";
  }
  // Reached only by a value outside the enum; with no default label above, a compiler can warn
  // when a new reason lacks its case.
  return "";
}

bool MatchController::Score::isGameWon() const {
  // 11-9 ends the game, 11-10 plays on and 12-10 ends it.
  return std::max(player1Score, player2Score) >= 11 && std::abs(player1Score - player2Score) >= 2;
}

MatchController::MatchParameters MatchController::InitParameters() {
  return ParameterSlot().value_or(MatchParameters::CreateDefault());
}

// Call this before the match scene is built: BuildMatchScene sizes the opponent's reach from the
// stored difficulty, and Start reads the mode and the flags.
void MatchController::SetInitParameters(const MatchParameters& parameters) { ParameterSlot() = parameters; }

void MatchController::ClearInitParameters() { ParameterSlot().reset(); }

MatchController* MatchController::Find(Engine& engine) {
  GameObject* match = engine.Find("Match");
  return match ? match->GetComponent<MatchController>() : nullptr;
}

MatchController::Player MatchController::MakePlayer(GameObject* paddle) {
  Player player;
  player.paddle = paddle;
  if (!paddle) return player;
  player.script = paddle->GetComponent<PlayerBase>();
  // Fixed here once; a paddle that later crosses z = 0 keeps its side.
  player.sideSign = SideOf(paddle->transform().position().z);
  return player;
}

const MatchController::Player* MatchController::playerThatLastTouchedBall() const {
  // After a stroke the active player is the one due to hit next, so the striker is the other one.
  // Before the first StartServe there is neither.
  if (activePlayer_ == &player1_) return &player2_;
  if (activePlayer_ == &player2_) return &player1_;
  return nullptr;
}

MatchController::Player& MatchController::OtherPlayer(const Player& player) {
  // Compares addresses, not contents: pass player1_ or player2_ itself, since a copy of player1_
  // would be taken for the second player.
  return &player == &player1_ ? player2_ : player1_;
}

void MatchController::Awake() {
  engine().SetTimeScale(GameConstants::kTimeScale);
  score_.Reset();
  player1_ = MakePlayer(engine().Find("Paddle"));
  player2_ = MakePlayer(engine().Find("AIPaddle"));
  if (!player1_.script || !player2_.script) Log::Error("The match scene lacks \"Paddle\" or \"AIPaddle\" players");
  ball_ = BallHolder::Create(engine());
  table_ = TableHolder::Create(engine());
  myAudio_ = gameObject().GetComponent<AudioSource>();

  // A windowed scene puts its own display on the Match object first; otherwise the headless one.
  for (const auto& c : gameObject().components()) {
    if (auto* display = dynamic_cast<MatchDisplay*>(c.get())) {
      ui_ = display;
      break;
    }
  }
  // Added after the loop has ended, because adding a component while walking the list could
  // invalidate the iteration.
  if (!ui_) ui_ = &gameObject().AddComponent<HeadlessMatchDisplay>();
  ui_->onPause.Subscribe([this] {
    paused_ = true;
    engine().SetTimeScale(0.0f);
  });
  ui_->onResume.Subscribe([this] {
    paused_ = false;
    engine().SetTimeScale(GameConstants::kTimeScale);
  });
  ui_->onRateComplete.Subscribe([this] {
    // The rating prompt can also appear in mid-match, from OnApplicationPause; only an answer
    // given after the game is over may leave the scene.
    if (gameComplete_) LoadNextLevel();
  });
}

void MatchController::Start() {
  const MatchParameters parameters = InitParameters();
  gameMode_ = parameters.gameMode;
  PlayerSettings& profile = PlayerSettings::instance(engine());
  canShowTutorial_ = !profile.model.shownTutorial;
  if (auto* opponent = dynamic_cast<AIPlayerController*>(player2_.script)) opponent->SetDifficulty(parameters.difficulty);
  ui_->Init(parameters.player1Flag, parameters.player2Flag);
  displayInitialised_ = true;
  // The first serve hangs on this callback: a display that did not run it would leave the match
  // without a ball in play.
  ui_->showMessage(MatchMessage::GameStart, [this] {
    if (canShowTutorial_) ui_->showTutorial();
    StartServe();
  });
  if (canShowTutorial_) {
    // Saved as the match starts, not when the hint is followed, so leaving before the first stroke
    // still uses up the first-match tutorial.
    profile.model.shownTutorial = true;
    profile.Save();
  }
  Analytics::instance(engine()).ReportMatchStart(PlayerInventory::ItemName(parameters.difficulty));
}

void MatchController::Update() {
  // The flag falls with the first counted stroke, so from then on the hint is not repeated.
  if (!canShowTutorial_) return;
  inactivity_ += engine().deltaTime();
  if (inactivity_ > inactivityBeforeTutorial) {
    inactivity_ = 0.0f;
    ui_->showTutorial();
  }
}

// A return before Start has set up the display is ignored, as there is no menu to show yet.
void MatchController::OnApplicationPause(bool pausedNow) {
  // Going to the background changes nothing; coming back asks for the rating or the pause menu.
  if (pausedNow || !displayInitialised_) return;
  if (shouldShowRateWhenewerPossible()) {
    ui_->showRateLayer();
  } else {
    ui_->showPauseMenu();
  }
}

bool MatchController::shouldShowRateWhenewerPossible() {
  return TqSupportMenu::instance().isNetworkConnected() && !PlayerSettings::instance(engine()).model.playerRatedApp &&
         ConfigBase::instance().canUseRate;
}

void MatchController::FixedUpdate() {
  if (!ballInGame_ || !ball_.ball) {
    // Zero means that no rest is being measured, so the next ball in play starts from a fresh
    // anchor.
    restSeconds_ = 0.0f;
    return;
  }
  const Transform& ball = ball_.ball->transform();
  // The same figures as position(): read from the local values when there is no parent (the
  // match's ball has none), the compiler keeps them in registers instead of copying them about.
  const glm::vec3 position = ball.parent() ? ball.position() : ball.localPosition();
  if (position.y <= 0.0f) {
    OnBallOut();
    return;
  }
  // A ball lying still (on the table, on the net, caught on an edge) would hold the point for
  // ever: once it has not moved for a while it is as good as down. A held ball is waiting for
  // its serve and is never judged.
  const bool held = ball_.script && ball_.script->kinematic;
  // Distance is taken from the anchor, not from the previous step, so slow creeping adds up: at
  // 0.005 units a step the ball passes the 0.02 limit on the fifth step and the count starts
  // again.
  if (held || restSeconds_ == 0.0f || glm::distance(position, restAnchor_) > ballAtRestDistance) {
    restAnchor_ = position;
    restSeconds_ = held ? 0.0f : engine().clock().fixedDeltaTime();
    return;
  }
  restSeconds_ += engine().clock().fixedDeltaTime();
  if (restSeconds_ >= ballAtRestSeconds) {
    Log::Info("The ball lies still; it counts as down");
    OnBallOut();
  }
}

// The counter includes the point about to be played. The first call sets it to 2; the second
// lowers it to 1 and keeps the server; the third reaches 0, hands the serve over and sets 2 again.
// From 10-10 it is set to 1, so the serve changes after every point.
void MatchController::StartServe() {
  const int n = servesLeftTillChangeServer_;
  servesLeftTillChangeServer_ = n - 1;
  if (!playerThatServesInCurrentPoint_) {
    playerThatServesInCurrentPoint_ = &player1_;
    servesLeftTillChangeServer_ = 2;
  } else if (n - 1 <= 0) {
    playerThatServesInCurrentPoint_ = &OtherPlayer(*playerThatServesInCurrentPoint_);
    servesLeftTillChangeServer_ = (score_.player1Score >= 10 && score_.player2Score >= 10) ? 1 : 2;
  }
  Player& server = *playerThatServesInCurrentPoint_;
  Player& receiver = OtherPlayer(server);
  // The receiver is told at once, while the server hears only after the pause in
  // DoStartServeWithPlayer, when the ball is in place.
  if (receiver.script) receiver.script->ReceiveServe();
  ballInGame_ = false;
  activePlayer_ = &server;
  StartRoutine(DoStartServeWithPlayer(&server, 1.0f));
}

Routine MatchController::DoStartServeWithPlayer(Player* player, float waitForSeconds) {
  co_await NextFrame{};
  co_await WaitSeconds{waitForSeconds};
  // The rally's state is reset here and not in StartServe, so counts from the last point stay
  // readable through the pause.
  ballInGame_ = true;
  ballHitOpponentSide_ = false;
  isServe_ = true;
  numShotsInPoint_ = 0;
  numBallContactsWithTableInShot_ = 0;
  if (ball_.script) ball_.script->MakeKinematic(true);
  if (ball_.ball && player->paddle) {
    const float y = player->paddle->transform().position().y;
    // Middle of the server's end line, at paddle height: with a table length of 10 and sideSign -1
    // the ball goes to z = -5.
    ball_.ball->transform().SetPosition({0.0f, y, table_.length * 0.5f * player->sideSign});
  }
  if (player->script) player->script->StartServe();
}

void MatchController::OnPlayerHitBall(GameObject& paddle) {
  if (!ballInGame_) return;
  // Once the serve is struck, only the player due to hit is heard; a second touch by the striker
  // changes nothing.
  if (!isServe_ && (!activePlayer_ || &paddle != activePlayer_->paddle)) return;
  if (canShowTutorial_) ui_->hideTutorial();
  canShowTutorial_ = false;
  // Counted before the fault test, so a stroke that hits the ball too early is part of the point's
  // strokes.
  ++numShotsInPoint_;
  numBallContactsWithTableInShot_ = 0;
  if (!ballHitOpponentSide_ && !isServe_) {
    OnHitBallBeforeFallToTable();
    return;
  }
  // From here the active player is the receiver of this stroke. The early-hit fault above must
  // return first, because it relies on the active player still being the one who struck.
  activePlayer_ = &paddle == player1_.paddle ? &player2_ : &player1_;
  ballHitOpponentSide_ = false;
  isServe_ = false;
  if (activePlayer_->script) activePlayer_->script->OnBecomeActivePlayer();
}

void MatchController::OnBallHitTable() {
  if (!ballInGame_ || !activePlayer_) return;
  const float z = ball_.ball ? ball_.ball->transform().position().z : 0.0f;
  // The centre line counts as the receiver's half, whichever side that is.
  if (z == 0.0f || SideOf(z) == activePlayer_->sideSign) {
    if (ballHitOpponentSide_) {
      OnBallDoubleHit();
    } else {
      ballHitOpponentSide_ = true;
    }
  } else if (numShotsInPoint_ > 1 || numBallContactsWithTableInShot_ != 0) {
    // The striker's own half is allowed once, for the first bounce of a serve: stroke 1 with no
    // contact yet passes, while a second bounce there, or a bounce there from stroke 2 on, ends
    // the point.
    OnBallOut();
  }
  ++numBallContactsWithTableInShot_;
}

void MatchController::OnBallOut() {
  if (!ballInGame_ || !activePlayer_) return;
  // With a good bounce behind it the ball was the active player's to return, so the striker
  // scores, even if it then came back over the net. Without one the struck ball missed the far
  // half, and the active player scores.
  if (ballHitOpponentSide_) {
    AwardPointToPlayer(OtherPlayer(*activePlayer_), PointReason::MissedReturn);
  } else if (isServe_) {
    // Down before the serve was struck (the server is still the active player): the server's
    // fault, so the receiver's point.
    AwardPointToPlayer(OtherPlayer(*activePlayer_), PointReason::BallOut);
  } else {
    AwardPointToPlayer(*activePlayer_, PointReason::BallOut);
  }
}

void MatchController::OnBallDoubleHit() {
  Log::Info("OnBallDoubleHit");
  AwardPointToPlayer(OtherPlayer(*activePlayer_), PointReason::DoubleBounce);
}

void MatchController::OnHitBallBeforeFallToTable() {
  Log::Info("OnHitBallBeforeFallToTable");
  AwardPointToPlayer(OtherPlayer(*activePlayer_), PointReason::HitBeforeBounce);
}

void MatchController::PlaySound(const AudioClip& clip, float volume) {
  if (clip.empty() || !myAudio_) return;
  myAudio_->volume = volume;
  myAudio_->PlayOneShot(clip);
}

void MatchController::AwardPointToPlayer(Player& player, PointReason reason) {
  const bool human = &player == &player1_;
  if (human) {
    PlaySound(clapping, 1.0f);
    PlaySound(cheeringMedium, 1.0f);
    ++score_.player1Score;
  } else {
    ++score_.player2Score;
    PlaySound(clapping, 0.5f);
  }
  ui_->showScore(score_.player1Score, score_.player2Score);
  // Closes the point: the ball goes on moving, but its later bounces and its fall no longer reach
  // the score.
  ballInGame_ = false;

  // Filled in and raised before StartServe, which replaces the server and the active player that
  // the record is drawn from.
  PointAwarded point;
  point.humanWon = human;
  point.reason = reason;
  point.humanServed = playerThatServesInCurrentPoint_ == &player1_;
  point.strokes = numShotsInPoint_;
  point.score = score_;
  point.net = reason == PointReason::BallOut && !isServe_ && activePlayer_ && ball_.script && ball_.ball &&
              ball_.script->touchedNet && SideOf(ball_.ball->transform().position().z) != activePlayer_->sideSign;
  onPointAwarded.Raise(point);

  if (!score_.isGameWon()) {
    // 1 means that the server has used up the turn, so the change is announced first; the serve
    // itself passes over inside StartServe.
    if (servesLeftTillChangeServer_ > 1) {
      StartServe();
    } else {
      ui_->showMessage(MatchMessage::ChangeService, [this] { StartServe(); });
    }
    return;
  }
  const bool humanWon = score_.player1Score > score_.player2Score;
  ui_->showMessage(humanWon ? MatchMessage::YouWin : MatchMessage::YouLose, [this] { OnGameWon(); });
  PlaySound(clapping, 1.0f);
  if (humanWon) PlaySound(cheeringHard, 1.0f);
}

// Relies on OnGameWon having reported the score and counted this game already: a games-played
// value of 1 means the first game has just ended.
MatchController::Reward MatchController::ChooseReward() {
  PlayerSettings& profile = PlayerSettings::instance(engine());
  const bool league = gameMode_ == GameModeLeague;
  const bool won = score_.player1Score > score_.player2Score;
  if (league) {
    LeagueController& leagueController = LeagueController::instance();
    // Without a league (reset, or its file unreadable) there is no final place to pay for.
    if (leagueController.isLeagueInProgress() && leagueController.isLeagueOver()) {
      const int rank = leagueController.RankForMember(leagueController.HumanPlayer());
      const int members = std::max(leagueController.MemberCount(), 1);
      Analytics::instance(engine()).ReportLeagueFinish(rank, leagueController.model, profile.Rank());
      // Rank counts from 0. With 8 members, rank 0 gives 8 * 6 / 8 + 2 = 8 and pays 800; rank 7
      // gives 2.75, cut to 2, and pays 200.
      const float places = static_cast<float>(members - rank) * 6.0f / static_cast<float>(members) + 2.0f;
      return {Texts::Format("ResultLeagueRanking", {{"place", OrdinalText(rank + 1)}}),
              static_cast<int>(places) * 100, 1};
    }
  }
  if (won) {
    // A win score of 100 pays 100 in other modes and 200 in the league.
    const int points = DifficultyProfile::For(InitParameters().difficulty).winScore * (league ? 2 : 1);
    const int coins = league && profile.model.leagueGamesPlayed == 1 ? 2 : 1;
    return {Texts::Get("ResultYouWon"), points, coins};
  }
  if (league && profile.model.leagueGamesPlayed == 1) return {Texts::Get("ResultFirstLeagueGame"), 100, 2};
  if (gameMode_ == GameModeArcade && profile.model.arcadeGamesPlayed == 1) return {Texts::Get("ResultFirstArcadeGame"), 50, 1};
  return {};
}

// Runs after the closing message, for a lost game as well as a won one.
void MatchController::OnGameWon() {
  Log::Info("OnGameWon");
  gameComplete_ = true;
  if (gameMode_ == GameModeTournament) TournamentController::instance().ReportHumanScore(score_.player1Score, score_.player2Score);
  if (gameMode_ == GameModeLeague) LeagueController::instance().ReportGameScore(score_.player1Score, score_.player2Score);

  PlayerSettings& profile = PlayerSettings::instance(engine());
  if (gameMode_ == GameModeLeague) {
    Saturating::Increment(profile.model.leagueGamesPlayed);
  } else {
    Saturating::Increment(profile.model.arcadeGamesPlayed);  // tournament games count as arcade games
  }
  profile.Save();

  reward_ = ChooseReward();
  // Listeners can already read reward(), but the profile has not been credited yet.
  onGameWon.Raise();
  if (reward_.text.empty()) {
    OnGameWonComplete();
    return;
  }
  // Progress and rank are taken before the points are added; the panel's bar runs from here to the
  // new progress, or to full when a rank is gained.
  float startValue = profile.RankProgress();
  const int oldRank = profile.Rank();
  profile.model.score = Saturating::Add(profile.model.score, reward_.score);
  profile.model.coins = Saturating::Add(profile.model.coins, reward_.coins);
  // Saved before the panel opens, so closing the game while it is on show keeps the reward.
  profile.Save();
  float endValue;
  if (profile.isMaxRankReached()) {
    startValue = endValue = 1.0f;
  } else if (profile.Rank() > oldRank) {
    Analytics::instance(engine()).PlayerReachedNewRank(profile.Rank());
    endValue = 1.0f;
  } else {
    endValue = profile.RankProgress();
  }
  ui_->ShowSccessDialog(reward_.text, reward_.score, reward_.coins, startValue, endValue,
                        [this] { OnGameWonComplete(); });
  // Sends the profile's running total, not this match's points.
  GameNetwork::instance().reportScore(profile.model.score);
}

void MatchController::OnGameWonComplete() {
  if (shouldShowRateWhenewerPossible()) {
    ui_->showRateLayer();  // its answer raises onRateComplete, which moves on
  } else {
    LoadNextLevel();
  }
}

void MatchController::LoadNextLevel() {
  const std::string next = gameMode_ == GameModeTournament ? "TournamentScene" : "MenuScene";
  onLoadNextLevel.Raise(next);
  engine().LoadScene(next);
}

}  // namespace netcord
