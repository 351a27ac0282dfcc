#include "menus/tournament_select_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "menus/league_layer.h"
#include "menus/screen_placement.h"
#include "platform/base/log.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "ui/tq_zoom_button.h"

namespace netcord {

void TournamentSelectLayer::Init(UiToolkit& fontsIn, UiToolkit& spritesIn, UiToolkit& sprites2In,
                                 const std::optional<UiText>& futura14, const std::optional<UiText>& futura19) {
  fonts = &fontsIn;
  sprites = &spritesIn;
  sprites2 = &sprites2In;
  futura14_ = futura14 ? *futura14 : UiText(fontsIn, "futura-14", "futura-14.png");
  futura19_ = futura19 ? *futura19 : UiText(fontsIn, "futura-19", "futura-19.png");
  Build();
}

void TournamentSelectLayer::LayoutChildren() {
  LayerBase::LayoutChildren();
  if (!backArrow || updating() || !LayoutRectChanged()) return;
  // A new screen size: built again inside the new layout rectangle.
  DropContents();
  coins = nullptr;
  coinsCoin = nullptr;
  tokens = {};
  podiums = {};
  podiumBand = nullptr;
  medalTexts = {};
  backArrow = nullptr;
  Build();
  SetHidden(hidden());
}

void TournamentSelectLayer::Build() {
  UiCanvas& ui = canvas();
  UiToolkit& fontsIn = *fonts;
  UiToolkit& sprites2In = *sprites2;
  const float s = float(ui.scaleFactor());
  // Screen pixels from the layout rectangle's corner; F puts them on the screen.
  const UiRect F = LayoutRect(*this);
  const float W = F.width, H = F.height;
  const float B = LeagueLayer::kBandShare * H;
  BeginUpdates();
  LayoutRectChanged();  // records the rectangle built for

  // 1. Back arrow.
  backArrow = &Own(UiZoomButton::Create(sprites2In, "back-arrow.png", "back-arrow.png"));
  MoveToBottomLeftCorner(*backArrow, F, kMargin);
  backArrow->onTouchUpInside.Subscribe([this](UiButton&) { onBack.Raise(); });

  // 2. Podium tops stand a margin above the back arrow; tokens start a margin below the band.
  const UiRect arrow = backArrow->screenRect();
  const float P = arrow.center().y - arrow.height - kMargin * s;  // from the screen's corner
  const float T = F.y + B + kMargin * s;

  TournamentController& cup = TournamentController::instance();
  for (int k = 0; k < TournamentController::kTournamentTypes; ++k) {
    const std::string token = TournamentController::TokenFilenameForTournament(k);
    TqZoomButton& button = Own(TqZoomButton::create(fontsIn, token, token, 0.0f, 0.0f, kTokenDepth));
    const float h = button.height();
    // Fits between the tokens' top and 20 s above the podium; never enlarged.
    const float scale = h > 0.0f ? std::min(std::fabs(P - T - 20.0f * s) / h, 1.0f) : 1.0f;
    button.SetLocalScale({scale, scale});
    const float tw = button.width();
    MoveTopLeftTo(button, F.x + (W - (3.0f * tw + 2.0f * 10.0f)) / 2.0f + (tw + 10.0f) * float(k), T);
    button.tag = k;
    button.onTouchUpInside.Subscribe([this, k](UiButton&) { onTournamentSelected.Raise(k); });
    tokens[size_t(k)] = &button;

    UiSprite& podium = Own(fontsIn.AddSprite("podium.png"));
    // Podiums wider than a token and its gap would cover their neighbours' steps (on small
    // screens the tokens shrink and the podiums do not): such a podium is narrowed to that pitch.
    const float pitch = tw + 10.0f;
    if (podium.width() > pitch) {
      const float f = pitch / podium.width();
      podium.SetLocalScale({f, f});
    }
    MoveTopLeftTo(podium, button.screenRect().center().x - podium.width() / 2.0f, P);
    podiums[size_t(k)] = &podium;

    const ScoreDAO* score = cup.scoreForTournament(k);
    medals[size_t(k)] = {{{score ? score->silver : 0, 6.0f * s},
                          {score ? score->gold : 0, 0.0f},
                          {score ? score->bronze : 0, 12.0f * s}}};
    const UiRect base = podium.screenRect();
    for (int third = 0; third < 3; ++third) {
      const MedalDesc& medal = medals[size_t(k)][size_t(third)];
      const float x = base.x + base.width * (float(third) + 0.5f) / 3.0f;
      const glm::vec2 at = LocalPoint(*this, x, base.y - 5.0f * s + medal.verticalDisplace);
      medalTexts[size_t(k)][size_t(third)] =
          &addChild(futura14_->AddTextInstance(std::to_string(medal.count), at.x, at.y, 1.0f, 1, glm::vec4(1.0f),
                                               UiTextAlignMode::Center, UiTextVerticalAlignMode::Bottom));
    }
    Log::Info("Tournament {}", token);
    Log::Info("button {} at ({}, {})", token, button.screenRect().x, button.screenRect().y);
  }

  // Tokens, podiums and medal counts over a dark band.
  const UiRect first = tokens[0]->screenRect(), last = tokens[size_t(TournamentController::kTournamentTypes - 1)]->screenRect();
  float bandBottom = first.bottom();
  for (const UiSprite* podium : podiums) bandBottom = std::max(bandBottom, podium->screenRect().bottom());
  const float left = std::min(first.x, podiums[0]->screenRect().x) - kMargin * s;
  const float right = std::max(last.right(), podiums[size_t(TournamentController::kTournamentTypes - 1)]->screenRect().right()) + kMargin * s;
  podiumBand = &AddShadeBand(*this, *sprites, {left, T - kMargin * s, right - left, bandBottom - T + 2.0f * kMargin * s});

  // 4. The coin balance, the coin right of it.
  const glm::vec2 corner = LocalPoint(*this, F.x + kMargin * s, F.y + kMargin * s);
  coins = &addChild(futura19_->AddTextInstance("0", corner.x, corner.y, 1.0f, 1, glm::vec4(1.0f),
                                               UiTextAlignMode::Left, UiTextVerticalAlignMode::Top));
  coinsCoin = &Own(sprites2In.AddSprite("coin.png"));
  UpdateCoins();
  EndUpdates();
}

void TournamentSelectLayer::UpdateCoins() {
  if (!coins) return;
  coins->SetText(std::to_string(PlayerSettings::instance().model.coins));
  const UiRect text = coins->screenRect();
  const float s = float(canvas().scaleFactor());
  MoveTopLeftTo(*coinsCoin, text.right() + kMargin * s, text.center().y - coinsCoin->height() / 2.0f);
}

}  // namespace netcord
