#include "menus/main_menu_layer.h"

#include <algorithm>
#include <string>

#include "career/player_settings.h"
#include "localisation/game_texts.h"
#include "menus/screen_placement.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_progress_bar.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "services/config_base.h"
#include "services/tq_support_menu.h"
#include "ui/tq_zoom_button.h"

namespace netcord {

namespace {

void SetAlphaOnChange(UiSprite* sprite, float alpha) {
  if (sprite && sprite->alpha() != alpha) sprite->SetAlpha(alpha);
}

// The rank's title in the player's language: its token is the English title without spaces.
std::string RankName(int rank) {
  std::string token = "Rank";
  for (char c : PlayerSettings::NameForRank(rank)) {
    if (c != ' ') token += c;
  }
  return Texts::Get(token);
}
}  // namespace

void MainMenuLayer::Init(UiToolkit& sprites, UiToolkit& sprites2In, UiToolkit& fonts) {
  sprites2 = &sprites2In;
  const PlayerSettings& profile = PlayerSettings::instance();
  const ConfigBase& config = ConfigBase::instance();
  BeginUpdates();

  // 1-3. The mode buttons.
  auto modeButton = [&](const char* name, Event<>& raises) -> TqZoomButton& {
    TqZoomButton& b = Own(TqZoomButton::create(sprites2In, name, name, 0.0f, 0.0f, buttonz));
    b.onTouchUpInside.Subscribe([&raises](UiButton&) { raises.Raise(); });
    return b;
  };
  arcadeButton = &modeButton("arcade-button.png", onArcade);
  leagueButton = &modeButton("league-button.png", onLeague);
  tournamentButton = &modeButton("tournament-button.png", onTournament);

  // 4. The social button.
  if (config.gameCenterAvailable) {
    gameCenterButton = &Own(UiZoomButton::Create(fonts, "gamecenter-button.png", "gamecenter-button.png"));
    gameCenterButton->onTouchUpInside.Subscribe([this](UiButton&) { onGameCenter.Raise(); });
  } else {
    likeButton = &Own(UiZoomButton::Create(fonts, "like-button.png", "like-button.png"));
    likeButton->onTouchUpInside.Subscribe([this](UiButton&) { onLike.Raise(); });
    likeReward = &Own(fonts.AddSprite("free-coins.png"));
    // Coins are only promised where a like can come back to pay them.
    if (profile.model.playerLikedFacebookPage || !TqSupportMenu::instance().canConfirmLike()) hideLikeReward(true);
  }

  // The game's name at the top, and the settings in the corner opposite the social button.
  titleFont_.emplace(fonts, "futura-32", "futura-32.png");
  title = &addChild(titleFont_->AddTextInstance(Texts::Get("MenuTitle"), 0, 0, 1.0f, 1, glm::vec4(1.0f),
                                                UiTextAlignMode::Center, UiTextVerticalAlignMode::Top));
  settingsButton = &Own(UiZoomButton::Create(sprites2In, "settings-button.png", "settings-button.png"));
  settingsButton->onTouchUpInside.Subscribe([this](UiButton&) { onSettings.Raise(); });

  // 5. Rank progress.
  progressBack = &Own(sprites2In.AddSprite("progress-back.png"));
  progressBack->SetAlpha(kProgressAlpha);
  progressBar = &Own(UiProgressBar::Create(sprites2In, "progress-fill.png", 0.0f, 0.0f, 0));
  progressBar->SetValue(profile.RankProgress());

  // 6. Score.
  futura19_.emplace(fonts, "futura-19", "futura-19.png");
  futura14_.emplace(fonts, "futura-14", "futura-14.png");
  scoreLabel = &addChild(futura19_->AddTextInstance(Texts::Format("MenuScore", {{"score", std::to_string(profile.model.score)}}), 0, 0, 1.0f, 1,
                                                    glm::vec4(1.0f), UiTextAlignMode::Left,
                                                    UiTextVerticalAlignMode::Top));

  // 7. One star per rank.
  const int rank = profile.Rank();
  for (int i = 0; i < rank; ++i) stars.push_back(&Own(sprites.AddSprite("small-star.png")));

  // 8. The level line.
  levelLabel = &addChild(futura14_->AddTextInstance(
      Texts::Format("MenuLevel", {{"level", std::to_string(rank + 1)}, {"rank", RankName(rank)}}), 0, 0, 1.0f, 1, glm::vec4(1.0f),
      UiTextAlignMode::Left, UiTextVerticalAlignMode::Top));

  // 10. The hand, hidden.
  tutorialHand = &Own(sprites.AddSprite("hand.png"));
  tutorialHand->SetAlpha(0.0f);

  // 11. The league badge.
  exclamationBadge = &Own(sprites2In.AddSprite("exclamation-badge.png", 0, 0, 0));

  built_ = true;
  EndUpdates();  // places everything (LayoutChildren)
}

void MainMenuLayer::LayoutChildren() {
  LayerBase::LayoutChildren();
  // A layout may arrive before Init, when the pointers Place uses are still null.
  if (built_) Place();
}

void MainMenuLayer::Place() {
  const UiRect F = LayoutRect(*this);
  const float W = F.width, H = F.height;

  // 1-3. Right to left at their own size, tops level, vertically centred, right edge 10 from
  // the right.
  for (TqZoomButton* b : {arcadeButton, leagueButton, tournamentButton}) b->SetLocalScale({1.0f, 1.0f});
  MoveTopLeftTo(*arcadeButton, F, W - kEdge - arcadeButton->width(), H / 2.0f - arcadeButton->height() / 2.0f);
  const float top = arcadeButton->screenRect().y - F.y;
  MoveTopLeftTo(*leagueButton, F, arcadeButton->screenRect().x - F.x - kButtonGap - leagueButton->width(), top);
  MoveTopLeftTo(*tournamentButton, F, leagueButton->screenRect().x - F.x - kButtonGap - tournamentButton->width(),
                top);

  // 4. The social button 20 from the top and the left; the sticker level with its top, centred.
  if (UiZoomButton* social = likeButton ? likeButton : gameCenterButton) {
    MoveTopLeftTo(*social, F, kSocialInset, kSocialInset);
  }
  if (likeReward) {
    const UiRect like = likeButton->screenRect();
    MoveTopLeftTo(*likeReward, like.center().x - likeReward->width() / 2.0f, like.y);
  }

  // The name centred at the top, the settings button in the top-right corner.
  title->PixelsFromTop(kSocialInset / float(canvas().scaleFactor()));
  MoveTopLeftTo(*settingsButton, F, W - kSocialInset - settingsButton->width(), kSocialInset);

  // 5. Rank progress, a little below the middle of the left side.
  MoveTopLeftTo(*progressBack, F, kEdge, H / 2.0f - progressBack->height() / 2.0f + 10.0f);
  const UiRect back = progressBack->screenRect();
  MoveTopLeftTo(*progressBar, back.x + 1.0f, back.y + 1.0f);

  // 6. Score under the bar.
  MoveTopLeftTo(*scoreLabel, F.x + kEdge, back.y + back.height / 2.0f + scoreLabel->height() / 2.0f + 2.5f);

  // 7. The stars above the bar, no gap between them.
  float starX = F.x + kEdge;
  for (UiSprite* star : stars) {
    MoveTopLeftTo(*star, starX, back.y - back.height / 2.0f - star->height() / 4.0f);
    starX += star->width();
  }

  // 8. The level line above the stars (above the bar without stars).
  const UiRect above = stars.empty() ? back : stars.back()->screenRect();
  MoveTopLeftTo(*levelLabel, F.x + kEdge, above.y - above.height / 2.0f - levelLabel->height() / 2.0f - 2.5f);

  // 9. The mode buttons within the room right of the bar.
  FitModeButtons(F);

  // 10. The hand on the league button.
  const UiRect league = leagueButton->screenRect();
  MoveTopLeftTo(*tutorialHand, league.center().x + 0.2f * league.width, league.center().y + 0.2f * league.height);
  handRestPosition = tutorialHand->localPosition();

  // 11. The league badge overhanging the button's top-right corner by a quarter of itself.
  const float bs = leagueButton->localScale().x;
  exclamationBadge->SetLocalScale({bs, bs});
  MoveTopLeftTo(*exclamationBadge, league.center().x + league.width / 2.0f - 0.75f * exclamationBadge->width(),
                league.y - exclamationBadge->height() / 4.0f);
}

// Example: scale factor 2 gives g = 10; with W = 960 and the bar ending at 300, A = 660. Buttons
// 250 wide would need 3 * 260 = 780, so f = (660 - 40) / 3 / 250, about 0.827. The arcade button's
// width stands for all three.
void MainMenuLayer::FitModeButtons(const UiRect& F) {
  const float s = float(canvas().scaleFactor());
  const float W = F.width;
  const float g = kButtonGap * s;
  const int n = 3;
  const float A = W - (progressBack->screenRect().right() - F.x);
  const float aw = arcadeButton->width();
  buttonScale = 1.0f;
  // With enough room the places given by Place remain. The width test also keeps the division
  // below from dividing by zero.
  if (!(A < (aw + g) * float(n)) || aw <= 0.0f) return;
  // Four gaps for three buttons: two between them and one at each end.
  const float f = std::min(1.0f, (A - g * float(n + 1)) / float(n) / aw);
  buttonScale = f;
  float X = W - g;
  for (TqZoomButton* b : {arcadeButton, leagueButton, tournamentButton}) {
    // The centre is noted before scaling and restored afterwards, so the row keeps its height on
    // the screen.
    const float centreY = b->screenRect().center().y - F.y;
    b->SetLocalScale({f, f});
    const UiRect r = b->screenRect();
    MoveTopLeftTo(*b, F, X - r.width, centreY - r.height / 2.0f);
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
