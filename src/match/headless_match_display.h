#pragma once
// The match display without a screen: it draws nothing but keeps the timing of every message,
// so the referee and the match's life run exactly as they do in the window.

#include <vector>

#include "match/match_display.h"
#include "platform/engine/component.h"

namespace netcord {

class HeadlessMatchDisplay : public Component, public MatchDisplay {
 public:
  void Init(int player1Flag, int player2Flag) override;
  void showScore(int player1Score, int player2Score) override;
  void showMessage(MatchMessage message, std::function<void()> onComplete) override;
  void showTutorial() override { ++tutorialShown; }
  void hideTutorial() override { ++tutorialHidden; }
  void showPauseMenu() override;
  void showRateLayer() override;
  void ShowSccessDialog(const std::string& mainText, int score, int coins, float startValue, float endValue,
                        std::function<void()> onComplete) override;

  // What was shown, for tests and simulations.
  struct Shown {
    MatchMessage message;
    double time;  // game seconds
  };
  std::vector<Shown> messages;
  int player1Score = 0, player2Score = 0;
  int tutorialShown = 0, tutorialHidden = 0;
  int pauseMenuShown = 0, rateLayerShown = 0;
  std::string successText;
  float successStart = 0.0f, successEnd = 0.0f;

 private:
  Routine CompleteAfter(float seconds, std::function<void()> onComplete);
};

}  // namespace netcord
