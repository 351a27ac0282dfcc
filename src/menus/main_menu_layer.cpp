#include "menus/main_menu_layer.h"

#include <algorithm>
#include <string>

#include "career/player_settings.h"
#include "menus/screen_placement.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_progress_bar.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "services/config_base.h"
#include "ui/tq_zoom_button.h"

namespace netcord {

namespace {

void SetAlphaOnChange(UiSprite* sprite, float alpha) {
  if (sprite && sprite->alpha() != alpha) sprite->SetAlpha(alpha);
}

}  // namespace

void MainMenuLayer::Init(UiToolkit& sprites, UiToolkit& sprites2In, UiToolkit& fonts) {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  const float W = ui.screenWidth(), H = ui.screenHeight();
  sprites2 = &sprites2In;
  const PlayerSettings& profile = PlayerSettings::instance();
  const ConfigBase& config = ConfigBase::instance();
  BeginUpdates();

  // 1-3. The mode buttons, right to left, tops level, vertically centred.
  auto modeButton = [&](const char* name, Event<>& raises) -> TqZoomButton& {
    TqZoomButton& b = Own(TqZoomButton::create(sprites2In, name, name, 0.0f, 0.0f, buttonz));
    b.onTouchUpInside.Subscribe([&raises](UiButton&) { raises.Raise(); });
    return b;
  };
  arcadeButton = &modeButton("arcade-button.png", onArcade);
  MoveTopLeftTo(*arcadeButton, W - kEdge - arcadeButton->width(), H / 2.0f - arcadeButton->height() / 2.0f);
  leagueButton = &modeButton("league-button.png", onLeague);
  MoveTopLeftTo(*leagueButton, arcadeButton->screenRect().x - kButtonGap - leagueButton->width(),
                arcadeButton->screenRect().y);
  tournamentButton = &modeButton("tournament-button.png", onTournament);
  MoveTopLeftTo(*tournamentButton, leagueButton->screenRect().x - kButtonGap - tournamentButton->width(),
                arcadeButton->screenRect().y);

  // 4. The social button.
  if (config.gameCenterAvailable) {
    gameCenterButton = &Own(UiZoomButton::Create(fonts, "gamecenter-button.png", "gamecenter-button.png"));
    MoveTopLeftTo(*gameCenterButton, kSocialInset, kSocialInset);
    gameCenterButton->onTouchUpInside.Subscribe([this](UiButton&) { onGameCenter.Raise(); });
  } else {
    likeButton = &Own(UiZoomButton::Create(fonts, "like-button.png", "like-button.png"));
    MoveTopLeftTo(*likeButton, kSocialInset, kSocialInset);
    likeButton->onTouchUpInside.Subscribe([this](UiButton&) { onLike.Raise(); });
    likeReward = &Own(fonts.AddSprite("free-coins.png"));
    const UiRect like = likeButton->screenRect();
    MoveTopLeftTo(*likeReward, like.center().x - likeReward->width() / 2.0f, like.y);
    if (profile.model.playerLikedFacebookPage) hideLikeReward(true);
  }

  // 5. Rank progress, a little below the middle of the left side.
  progressBack = &Own(sprites2In.AddSprite("progress-back.png"));
  MoveTopLeftTo(*progressBack, kEdge, H / 2.0f - progressBack->height() / 2.0f + 10.0f);
  progressBack->SetAlpha(kProgressAlpha);
  const UiRect back = progressBack->screenRect();
  progressBar = &Own(UiProgressBar::Create(sprites2In, "progress-fill.png", back.x + 1.0f, back.y + 1.0f, 0));
  progressBar->SetValue(profile.RankProgress());

  // 6. Score under the bar.
  futura19_.emplace(fonts, "futura-19", "futura-19.png");
  futura14_.emplace(fonts, "futura-14", "futura-14.png");
  scoreLabel = &addChild(futura19_->AddTextInstance("Score: " + std::to_string(profile.model.score), 0, 0, 1.0f, 1,
                                                    glm::vec4(1.0f), UiTextAlignMode::Left,
                                                    UiTextVerticalAlignMode::Top));
  MoveTopLeftTo(*scoreLabel, kEdge, back.y + back.height / 2.0f + scoreLabel->height() / 2.0f + 2.5f);

  // 7. One star per rank above the bar.
  const int rank = profile.Rank();
  float starX = kEdge;
  for (int i = 0; i < rank; ++i) {
    UiSprite& star = Own(sprites.AddSprite("small-star.png"));
    MoveTopLeftTo(star, starX, back.y - back.height / 2.0f - star.height() / 4.0f);
    starX += star.width();
    stars.push_back(&star);
  }

  // 8. The level line above the stars (above the bar without stars).
  levelLabel = &addChild(futura14_->AddTextInstance(
      "Level " + std::to_string(rank + 1) + " " + PlayerSettings::NameForRank(rank), 0, 0, 1.0f, 1, glm::vec4(1.0f),
      UiTextAlignMode::Left, UiTextVerticalAlignMode::Top));
  const UiRect above = stars.empty() ? back : stars.back()->screenRect();
  MoveTopLeftTo(*levelLabel, kEdge, above.y - above.height / 2.0f - levelLabel->height() / 2.0f - 2.5f);

  // 9. The mode buttons within the room right of the bar.
  FitModeButtons();

  // 10. The hand on the league button, hidden.
  tutorialHand = &Own(sprites.AddSprite("hand.png"));
  const UiRect league = leagueButton->screenRect();
  MoveTopLeftTo(*tutorialHand, league.center().x + 0.2f * league.width, league.center().y + 0.2f * league.height);
  tutorialHand->SetAlpha(0.0f);

  // 11. The league badge overhanging the button's top-right corner by a quarter of itself.
  exclamationBadge = &Own(sprites2In.AddSprite("exclamation-badge.png", 0, 0, 0));
  const float bs = leagueButton->localScale().x;
  exclamationBadge->SetLocalScale({bs, bs});
  MoveTopLeftTo(*exclamationBadge,
                league.center().x + league.width / 2.0f - 0.75f * exclamationBadge->width(),
                league.y - exclamationBadge->height() / 4.0f);
  (void)s;
  EndUpdates();
}

void MainMenuLayer::FitModeButtons() {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  const float W = ui.screenWidth();
  const float g = kButtonGap * s;
  const int n = 3;
  const float A = W - progressBack->screenRect().right();
  const float aw = arcadeButton->width();
  if (!(A < (aw + g) * float(n)) || aw <= 0.0f) return;
  const float f = std::min(1.0f, (A - g * float(n + 1)) / float(n) / aw);
  buttonScale = f;
  float X = W - g;
  for (TqZoomButton* b : {arcadeButton, leagueButton, tournamentButton}) {
    const float centreY = b->screenRect().center().y;
    b->SetLocalScale({f, f});
    const UiRect r = b->screenRect();
    MoveTopLeftTo(*b, X - r.width, centreY - r.height / 2.0f);
    X -= r.width + g;
  }
}

void MainMenuLayer::showLeagueExclamationBadge(bool show) { SetAlphaOnChange(exclamationBadge, show ? 1.0f : 0.0f); }

void MainMenuLayer::showTutorial(bool show) { SetAlphaOnChange(tutorialHand, show ? 1.0f : 0.0f); }

void MainMenuLayer::hideLikeReward(bool hide) {
  if (!likeReward) return;
  const glm::vec4 colour(1.0f, 1.0f, 1.0f, hide ? 0.0f : 1.0f);
  if (likeReward->color() != colour) likeReward->SetColor(colour);
}

}  // namespace netcord
