/*
 * Stands in for a visible display by recording what it is asked to show and answering with
 * callbacks. Messages and the result dialog complete later through CompleteAfter, while the pause
 * and rating layers raise their events inside the call itself.
 */
#include "match/headless_match_display.h"

#include "platform/engine/engine.h"

namespace netcord {

const char* MatchMessageSprite(MatchMessage message) {
  switch (message) {
    case MatchMessage::GameStart: return "game-start.png";
    case MatchMessage::ChangeService: return "change-service.png";
    case MatchMessage::YouWin: return "you-win.png";
    case MatchMessage::YouLose: return "you-lose.png";
  }
  return "";
}

void HeadlessMatchDisplay::Init(int, int) {}

void HeadlessMatchDisplay::showScore(int p1, int p2) {
  player1Score = p1;
  player2Score = p2;
}

void HeadlessMatchDisplay::showMessage(MatchMessage message, std::function<void()> onComplete) {
  messages.push_back({message, engine().time()});
  StartRoutine(CompleteAfter(kMessageSeconds, std::move(onComplete)));
}

// Taken by value, so the coroutine keeps its own callback across the wait; an empty one is
// allowed.
Routine HeadlessMatchDisplay::CompleteAfter(float seconds, std::function<void()> onComplete) {
  co_await WaitSeconds{seconds};
  if (onComplete) onComplete();
}

void HeadlessMatchDisplay::showPauseMenu() {
  ++pauseMenuShown;
  onPause.Raise();
}

void HeadlessMatchDisplay::showRateLayer() {
  ++rateLayerShown;
  // Nobody can answer here, so the rating counts as finished at once.
  onRateComplete.Raise();
}

void HeadlessMatchDisplay::ShowSccessDialog(const std::string& mainText, int, int, float startValue, float endValue,
                                            std::function<void()> onComplete) {
  successText = mainText;
  successStart = startValue;
  successEnd = endValue;
  StartRoutine(CompleteAfter(kResultSeconds, std::move(onComplete)));
}

}  // namespace netcord
