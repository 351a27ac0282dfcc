#pragma once
// The controller of "TournamentScene": the bracket screen over the menu's background, the back
// key and the back arrow, and the question before a tournament in progress is given up. A
// finished tournament goes straight back to the menu.
//
// The frame's order: the back key every frame (Update); everything else answers taps.

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/toolkit/ui_text.h"

namespace netcord {

class DialogLayer;
class Engine;
class TournamentLayer;
class UiCanvas;
class UiSprite;
class UiToolkit;

class TournamentMain : public Component {
 public:
  static constexpr const char* kSceneName = "TournamentScene";
  static constexpr int kBackgroundDepth = 8;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  UiToolkit* sprites = nullptr;
  UiToolkit* sprites2 = nullptr;
  UiToolkit* fonts = nullptr;
  std::optional<UiText> futura14;
  std::optional<UiText> futura19;

  std::unique_ptr<DialogLayer> dialog;
  std::unique_ptr<UiSprite> background;
  std::unique_ptr<TournamentLayer> tournamentLayer;

 private:
  // Back to the menu when the tournament is over; otherwise the forfeit question.
  void GoBack();
  void OnDialogDone(bool success);
  // The whole screen, not its safe part, on every screen size: top-left at the screen's corner,
  // covering it, never shrunk.
  void FitBackground();

  UiCanvas* canvas_ = nullptr;
  Subscription layoutSubscription_ = 0;
  glm::vec2 backgroundSize_{0.0f};  // the background's own size, screen pixels
};

// Registers "TournamentScene".
void RegisterTournamentScene(Engine& engine);

}  // namespace netcord
