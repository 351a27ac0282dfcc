#pragma once
// The referee of a match and the life of the match scene around it. It keeps the score of the
// one game to 11 (won by two) that makes up a match, rotates the serve, follows each rally
// through the events the players, the table and the ball report, judges faults and awards
// points. It moves nothing itself: it talks to the players, the ball and the display through
// their narrow interfaces.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "match/match_display.h"
#include "match/records/match_records.h"
#include "match/records/player_inventory.h"
#include "match/records/rally_referee.h"
#include "physics/ball_holder.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace netcord {

class BallController;
class GameObject;
class PlayerBase;

// Why a point was decided.
enum class PointReason {
  BallOut,          // landed on the striker's own side, reached the floor unreturned without a bounce in, or went
                    // down before the serve was struck
  MissedReturn,     // bounced on the receiver's side, then reached the floor
  DoubleBounce,     // bounced twice on the receiver's side
  HitBeforeBounce,  // the receiver struck it before it bounced on the receiver's side
};

const char* PointReasonName(PointReason reason);  // "out", "missed", "double bounce", "hit before bounce"

class MatchController : public Component, public RallyReferee {
 public:
  // The shared records (match/records/match_records.h) under the names the match gives them.
  using GameMode = netcord::GameMode;
  using enum netcord::GameMode;
  using TableHolder = netcord::TableHolder;
  using BallHolder = netcord::BallHolder;
  using MatchParameters = netcord::MatchParameters;

  struct Player {
    GameObject* paddle = nullptr;
    PlayerBase* script = nullptr;
    float sideSign = 1.0f;  // +1 when the paddle stood at z >= 0 at set-up
  };

  struct Score {
    int player1Score = 0;  // the human
    int player2Score = 0;  // the computer
    bool isGameWon() const;
    void Reset() { player1Score = player2Score = 0; }
  };

  // What the end of the match credited to the profile.
  struct Reward {
    std::string text;  // the result panel's main line; empty when no panel was shown
    int score = 0;
    int coins = 0;
  };

  struct PointAwarded {
    bool humanWon = false;
    PointReason reason = PointReason::BallOut;
    bool humanServed = false;
    int strokes = 0;  // strokes in the point, the serve included
    // The last stroke ended its flight in the net: it touched the net and never reached the
    // other side (a kind of BallOut, told apart for the player).
    bool net = false;
    Score score;      // after the point
  };

  // The slot for the next match's parameters, one per game (GameState); it survives scene loads.
  // Reading it without a stored record gives a default record without storing it.
  static MatchParameters InitParameters();
  static void SetInitParameters(const MatchParameters& parameters);
  static void ClearInitParameters();

  // The controller on the scene object named "Match", or nullptr.
  static MatchController* Find(Engine& engine);

  // --- rally events
  void OnPlayerHitBall(GameObject& paddle) override;
  void OnBallHitTable() override;
  void OnBallOut() override;

  // --- state, read-only
  const Player& player1() const { return player1_; }
  const Player& player2() const { return player2_; }
  const Player* activePlayer() const { return activePlayer_; }
  const Player* shootingPlayer() const { return activePlayer_; }
  const Player* playerThatLastTouchedBall() const;
  const Player* playerThatServesInCurrentPoint() const { return playerThatServesInCurrentPoint_; }
  int servesLeftTillChangeServer() const { return servesLeftTillChangeServer_; }
  bool isBallInGame() const override { return ballInGame_; }
  bool isServe() const { return isServe_; }
  bool ballHitOpponentSide() const override { return ballHitOpponentSide_; }
  int numShotsInPoint() const override { return numShotsInPoint_; }
  int numBallContactsWithTableInShot() const { return numBallContactsWithTableInShot_; }
  const Score& score() const { return score_; }
  bool IsPaused() const override { return paused_; }
  const GameObject* activePaddle() const override { return activePlayer_ ? activePlayer_->paddle : nullptr; }
  bool gameComplete() const { return gameComplete_; }
  const TableHolder& table() const { return table_; }
  const BallHolder& ball() const { return ball_; }
  MatchDisplay* ui() const { return ui_; }

  // Crowd clips, played on the Match object's audio source.
  AudioClip clapping{"clapping"};
  AudioClip cheeringMedium{"cheeringMedium"};
  AudioClip cheeringHard{"cheeringHard"};

  // Raised for every point awarded (simulations and statistics read it).
  Event<const PointAwarded&> onPointAwarded;
  // Raised when the game is over and its closing message has run.
  Event<> onGameWon;
  // Raised with the scene's name when the match asks for the next scene.
  Event<const std::string&> onLoadNextLevel;

  // Game seconds without a stroke before the hint is shown again in a first match.
  float inactivityBeforeTutorial = 10.0f;
  // A ball in play that nobody holds and that has stayed within ballAtRestDistance (units) of
  // one spot for ballAtRestSeconds (game seconds) will never come down: it counts as down on
  // the floor, judged as any other ball that went down.
  float ballAtRestSeconds = 2.0f;
  float ballAtRestDistance = 0.02f;

  // True when the device has a network, the player has not rated the game and the
  // configuration allows asking.
  bool shouldShowRateWhenewerPossible();
  const Reward& reward() const { return reward_; }
  bool canShowTutorial() const { return canShowTutorial_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;

  // Starts the next serve (the first one too).
  void StartServe();

 private:
  void AwardPointToPlayer(Player& player, PointReason reason);
  void OnBallDoubleHit();
  void OnHitBallBeforeFallToTable();
  Player& OtherPlayer(const Player& player);
  void PlaySound(const AudioClip& clip, float volume);
  Routine DoStartServeWithPlayer(Player* player, float waitForSeconds);
  void OnGameWon();
  void OnGameWonComplete();
  void LoadNextLevel();
  Reward ChooseReward();
  static Player MakePlayer(GameObject* paddle);

  Player player1_, player2_;
  Player* activePlayer_ = nullptr;
  Player* playerThatServesInCurrentPoint_ = nullptr;
  int servesLeftTillChangeServer_ = 0;
  bool ballInGame_ = false;
  bool isServe_ = false;
  bool ballHitOpponentSide_ = false;
  int numShotsInPoint_ = 0;
  int numBallContactsWithTableInShot_ = 0;
  Score score_;
  bool paused_ = false;
  bool gameComplete_ = false;
  bool canShowTutorial_ = true;
  bool displayInitialised_ = false;
  float inactivity_ = 0.0f;
  glm::vec3 restAnchor_{0.0f};  // where the ball has lain since restSeconds_ began
  float restSeconds_ = 0.0f;
  GameMode gameMode_ = GameModeArcade;
  Reward reward_;
  TableHolder table_;
  BallHolder ball_;
  MatchDisplay* ui_ = nullptr;
  AudioSource* myAudio_ = nullptr;
};

}  // namespace netcord
