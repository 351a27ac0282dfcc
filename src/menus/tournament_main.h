#pragma once
// The controller of "TournamentScene": the bracket screen over the menu's background, the back
// key and the back arrow, and the question before a tournament in progress is given up. A
// finished tournament goes straight back to the menu.
//
// The frame's order: the back key every frame (Update); everything else answers taps.

#include <memory>

#include "menus/menu_scene_art.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace netcord {

class DialogLayer;
class Engine;
class TournamentLayer;
class UiCanvas;

class TournamentMain : public Component, public MenuSceneArt {
 public:
  static constexpr const char* kSceneName = "TournamentScene";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  std::unique_ptr<DialogLayer> dialog;
  std::unique_ptr<TournamentLayer> tournamentLayer;

 private:
  // Back to the menu when the tournament is over; otherwise the forfeit question.
  void GoBack();
  void OnDialogDone(bool success);

  UiCanvas* canvas_ = nullptr;
  Subscription layoutSubscription_ = 0;
};

// Registers "TournamentScene".
void RegisterTournamentScene(Engine& engine);

}  // namespace netcord
