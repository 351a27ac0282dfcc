#pragma once
// The match's display as the referee and the match's life see it: score, big messages,
// tutorial, pause menu, rating prompt and result panel. A windowed display draws them; the
// headless one keeps only their timing.

#include <functional>
#include <string>

#include "platform/engine/event.h"

namespace netcord {

enum class MatchMessage { GameStart, ChangeService, YouWin, YouLose };

// The sprite of each message: "game-start.png", "change-service.png", "you-win.png", "you-lose.png".
const char* MatchMessageSprite(MatchMessage message);

class MatchDisplay {
 public:
  // Game seconds from showMessage to its onComplete: the message's whole animation.
  static constexpr float kMessageSeconds = 4.8f;
  // Game seconds the result panel takes after its first frame: in and on show 2.5, filling
  // and on show 5, sliding out 0.5.
  static constexpr float kResultSeconds = 8.0f;

  virtual ~MatchDisplay() = default;

  virtual void Init(int player1Flag, int player2Flag) = 0;
  virtual void showScore(int player1Score, int player2Score) = 0;
  // Runs onComplete once the message has been shown (kMessageSeconds of game time).
  virtual void showMessage(MatchMessage message, std::function<void()> onComplete) = 0;
  virtual void showTutorial() = 0;
  virtual void hideTutorial() = 0;
  virtual void showPauseMenu() = 0;
  virtual void showRateLayer() = 0;
  virtual void ShowSccessDialog(const std::string& mainText, int score, int coins, float startValue, float endValue,
                                std::function<void()> onComplete) = 0;

  Event<> onPause;
  Event<> onResume;
  Event<> onRateComplete;
};

}  // namespace netcord
