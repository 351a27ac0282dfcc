#include "menus/tournament_main.h"


#include "career/tournament_controller.h"
#include "localisation/game_texts.h"
#include "match/records/game_constants.h"
#include "menus/tournament_layer.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "ui/dialog_layer.h"

namespace netcord {

void TournamentMain::Awake() {
  // As in the menu: a match left paused must not leave this scene's buttons frozen.
  engine().SetTimeScale(GameConstants::kTimeScale);
  TournamentController& cup = TournamentController::instance();
  if (!cup.IsTournamentCreated()) {
    Log::Info("No tournament: a Friendly one");
    cup.CreateTournament(TournamentController::Friendly, 0);
  }
}

void TournamentMain::Start() {
  UiCanvas& ui = engine().System<UiCanvas>();
  FindArt(ui);

  dialog = std::make_unique<DialogLayer>(ui);
  dialog->Init(*fonts, *sprites, std::nullopt, DialogLayer::Style::YesNo);
  dialog->SetText(Texts::Get("TournamentForfeitQuestion"));
  dialog->SetHidden(true);
  dialog->onDialogDone.Subscribe([this](bool success) { OnDialogDone(success); });

  AddBackground(ui);
  // The bracket builds itself again on a new screen size; the background follows here.
  canvas_ = &ui;
  layoutSubscription_ = ui.onLayout.Subscribe([this] { FitBackground(*canvas_); });

  tournamentLayer = std::make_unique<TournamentLayer>(ui);
  tournamentLayer->Init(*sprites, *sprites2, *fonts, futura14, futura19);
  tournamentLayer->onBack.Subscribe([this] {
    tournamentLayer->SetHidden(true);
    GoBack();
  });
}

void TournamentMain::OnDestroy() {
  // The canvas outlives the scene.
  if (canvas_ && layoutSubscription_ != 0) canvas_->onLayout.Unsubscribe(layoutSubscription_);
  layoutSubscription_ = 0;
}

void TournamentMain::Update() {
  if (engine().input().GetKeyDown(Key::Escape)) GoBack();
}

void TournamentMain::GoBack() {
  if (TournamentController::instance().isTournamentComplete()) {
    engine().LoadScene("MenuScene");
    return;
  }
  // The bracket goes while the question is up: its play button must not stay live behind it.
  if (tournamentLayer) tournamentLayer->SetHidden(true);
  dialog->ShowYesNoWithText(Texts::Get("TournamentForfeitQuestion"));
}

void TournamentMain::OnDialogDone(bool success) {
  if (success) {
    // Given up: no medal, and no tournament to come back to.
    TournamentController::instance().DropTournament();
    tournamentLayer->SetHidden(true);
    engine().LoadScene("MenuScene");
    return;
  }
  dialog->SetHidden(true);
  tournamentLayer->SetHidden(false);
}

void RegisterTournamentScene(Engine& engine) {
  engine.RegisterScene(TournamentMain::kSceneName,
                       [](Engine& e) { e.CreateObject("TournamentMain").AddComponent<TournamentMain>(); });
}

}  // namespace netcord
