#include "menus/league_layer.h"

#include <algorithm>
#include <string>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "localisation/game_texts.h"
#include "match/match_controller.h"
#include "match/records/game_constants.h"
#include "menus/screen_placement.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"
#include "services/analytics.h"

namespace netcord {

namespace {

constexpr float kMargin = 10.0f;        // screen pixels: the back arrow from the corner
constexpr float kFlagScale = 0.5f;
constexpr float kNameGap = 5.0f;        // screen pixels between a band flag and its name
// Table columns, logical pixels: rank to flag, flag to name, arrow to wins.
constexpr float kRankColumn = 15.0f;
constexpr float kFlagColumn = 45.0f;
constexpr float kArrowColumn = 25.0f;

// (x, y): screen pixels from the screen's corner.
UiTextInstance& Text(LayerBase& layer, UiText& font, const std::string& text, float x, float y, UiTextAlignMode align,
                     UiTextVerticalAlignMode vertical) {
  const glm::vec2 p = LocalPoint(layer, x, y);
  return layer.addChild(font.AddTextInstance(text, p.x, p.y, 1.0f, 1, glm::vec4(1.0f), align, vertical));
}

// The points column is the last one: on the narrowest layout rectangles its rule puts it past
// the right edge by a pixel or so, so a text there moves left until it ends at the edge.
UiTextInstance& KeepLeftOf(UiTextInstance& text, float right) {
  const float excess = text.screenRect().right() - right;
  if (excess > 0.0f) text.SetPosition(text.position() - glm::vec2(excess, 0.0f));
  return text;
}

// The player is "You" in the player's language, whatever the league file keeps; the computer
// members keep their own names.
std::string ShownName(const LeagueMemberDAO& member) {
  return member.isHuman ? Texts::Get("LeagueHumanName") : member.name.value_or("");
}
}  // namespace

void LeagueLayer::Init(UiToolkit& spritesIn, UiToolkit& sprites2In, UiToolkit& fontsIn) {
  if (built_) return;  // built once per menu scene
  built_ = true;
  sprites = &spritesIn;
  sprites2 = &sprites2In;
  fonts = &fontsIn;
  BeginUpdates();
  futura19.emplace(fontsIn, "futura-19", "futura-19.png");
  futura14.emplace(fontsIn, "futura-14", "futura-14.png");
  Build();
  EndUpdates();
}

void LeagueLayer::Build() {
  BeginUpdates();
  LayoutRectChanged();  // records the rectangle built for
  BuildMatchDisplay();
  BuildTable();

  const UiRect F = LayoutRect(*this);
  backArrow = &Own(UiZoomButton::Create(*sprites2, "back-arrow.png", "back-arrow.png"));
  MoveToBottomLeftCorner(*backArrow, F, kMargin);
  backArrow->onTouchUpInside.Subscribe([this](UiButton&) { onBack.Raise(); });
  EndUpdates();
}

void LeagueLayer::LayoutChildren() {
  LayerBase::LayoutChildren();
  if (!built_ || updating() || !LayoutRectChanged()) return;
  // A new screen size: the band and the table are built again for it (the names wrap to the
  // new column width), from the league as it stands.
  DropContents();
  button = nullptr;
  vsSign = nullptr;
  bandFlags.clear();
  bandNames.clear();
  rankLine = nullptr;
  remainingLine = nullptr;
  rows.clear();
  headers.clear();
  tableBand = nullptr;
  backArrow = nullptr;
  Build();
  SetHidden(hidden());
}

void LeagueLayer::CreateFlagAndName(int flag, const std::string& name, float y, float x, float wrapWidth) {
  UiSprite& sprite = Own(sprites->AddSprite(GameConstants::Instance().FlagFilename(flag)));
  sprite.SetLocalScale({kFlagScale, kFlagScale});
  MoveTopLeftTo(sprite, x - sprite.width() / 2.0f, y - 0.85f * sprite.height());
  bandFlags.push_back(&sprite);

  futura14->SetVerticalAlignMode(UiTextVerticalAlignMode::Top);
  futura14->SetWrapMode(UiTextLineWrapMode::MinimumLength);
  futura14->SetLineWrapWidth(wrapWidth / float(canvas().scaleFactor()));
  const float h = futura14->SizeForText(name).y;
  const float top = sprite.screenRect().bottom() + kNameGap - 0.15f * h;
  bandNames.push_back(&Text(*this, *futura14, name, x, top, UiTextAlignMode::Center, UiTextVerticalAlignMode::Top));
}

// --- the band (screen pixels)

void LeagueLayer::BuildMatchDisplay() {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  // Screen pixels from the layout rectangle's corner until the last step.
  const UiRect F = LayoutRect(*this);
  const float W = F.width, H = F.height;
  const float B = kBandShare * H;
  const float half = kHalfPanel * s;
  const LeagueController& league = LeagueController::instance();
  const bool over = league.isLeagueOver();

  // Two halves of one panel meeting at the screen's centre, the left one mirrored.
  float panelTop = 0.0f, panelHeight = 0.0f;
  for (float side : {1.0f, -1.0f}) {
    UiSprite& panel = Own(sprites2->AddSprite("panel-center.png"));
    panelHeight = panel.height();
    panel.SetSize(side * half, panelHeight);
    panelTop = B / 2.0f - panelHeight / 2.0f;
    panel.SetPosition({F.x + W / 2.0f, -(F.y + panelTop)});
    panel.SetAlpha(kPanelAlpha);
  }
  const float panelMiddle = panelTop + panelHeight / 2.0f;

  const char* buttonName = over ? "restart-button.png" : "play-button.png";
  button = &Own(UiZoomButton::Create(*sprites2, buttonName, buttonName));
  MoveTopLeftTo(*button, F, W / 2.0f - half - button->width() / 2.0f, panelMiddle - button->height() / 2.0f);
  button->onTouchUpInside.Subscribe([this](UiButton&) { OnButton(); });
  const float bw = button->width();
  const float X = W / 2.0f + bw / 4.0f;

  const LeagueMemberDAO& human = league.HumanPlayer();
  if (over) {
    const float w = half - 0.25f * bw;
    const float x1 = X - 0.7f * w;
    CreateFlagAndName(human.flag, ShownName(human), F.y + panelMiddle,
                      F.x + x1, 0.4f * w);
    rankLine = &Text(*this, *futura19, Texts::Format("LeagueRank", {{"place", std::to_string(league.RankForMember(human) + 1)}}),
                     F.x + x1 + 0.3f * w, F.y + panelMiddle, UiTextAlignMode::Left, UiTextVerticalAlignMode::Middle);
  } else {
    vsSign = &Own(sprites->AddSprite("vs-string.png"));
    MoveTopLeftTo(*vsSign, F, X - vsSign->width() / 2.0f, panelMiddle - vsSign->height() / 2.0f);
    const float w = half - 0.25f * bw - vsSign->width();
    const LeagueMemberDAO& opponent = league.NextOpponent();
    CreateFlagAndName(human.flag, ShownName(human), F.y + panelMiddle,
                      F.x + X - 0.7f * w, w);
    CreateFlagAndName(opponent.flag, ShownName(opponent), F.y + panelMiddle, F.x + X + 0.7f * w, w);
  }

  futura14->SetWrapMode(UiTextLineWrapMode::None);
  const std::string remaining =
      over ? Texts::Get("LeagueComplete")
           : Texts::Format("LeagueMatchesRemaining", {{"count", std::to_string(league.MatchesRemaining())}});
  remainingLine = &Text(*this, *futura14, remaining, F.x + X, F.y + panelTop + panelHeight, UiTextAlignMode::Center,
                        UiTextVerticalAlignMode::Top);
}

void LeagueLayer::OnButton() {
  if (mayLeave && !mayLeave()) return;
  LeagueController& league = LeagueController::instance();
  Engine& engine = canvas().engine();
  if (league.isLeagueOver()) {
    league.ResetLeague();
    engine.LoadScene("MenuScene");
    return;
  }
  MatchController::MatchParameters parameters = MatchController::MatchParameters::CreateDefault();
  const LeagueMemberDAO opponent = league.NextOpponent();
  parameters.difficulty = static_cast<PlayerInventory::Item>(opponent.difficulty);
  parameters.player1Flag = league.HumanPlayer().flag;
  parameters.player2Flag = opponent.flag;
  parameters.gameMode = MatchController::GameModeLeague;
  MatchController::SetInitParameters(parameters);
  league.AdvanceToNextRound();
  Analytics::instance(engine).LeagueGameStart(league.model);
  engine.LoadScene("MatchScene");
}

// --- the table (logical pixels unless named otherwise)

void LeagueLayer::PlaceStars(Row& row, int count, const UiRect& flag, float nameLeft) {
  if (count <= 0) return;
  const float size = sprites->DrawnSize("small-star.png").x;
  // A row from the flag's right edge, bottoms on the flag's bottom, where it ends before the
  // name; otherwise (the name column starts a few pixels after the flag) the stars sit on the
  // flag's lower half from its left edge, sharing its width, so that no star covers the name.
  const bool fits = flag.right() + size * float(count) <= nameLeft;
  float scale = 1.0f;
  if (!fits && size > 0.0f) scale = std::min(0.5f * flag.height, flag.width / float(count)) / size;
  float x = fits ? flag.right() : flag.x;
  for (int k = 0; k < count; ++k) {
    UiSprite& star = Own(sprites->AddSprite("small-star.png"));
    star.SetLocalScale({scale, scale});
    MoveTopLeftTo(star, x, flag.bottom() - star.height());
    x += star.width();
    row.stars.push_back(&star);
  }
}

void LeagueLayer::BuildTable() {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  // Columns measured from the layout rectangle's corner; ox, oy put them on the screen.
  const UiRect F = LayoutRect(*this);
  const float W = F.width, H = F.height;
  const float ox = F.x, oy = F.y;
  const float B = kBandShare * H;
  const LeagueController& league = LeagueController::instance();
  const std::vector<LeagueMemberDAO> ranked = league.CreateListSortedByRank();
  const int humanStars = PlayerSettings::instance().Rank();

  const float a = W / 2.0f - 10.0f;  // screen pixels: one column's width
  const float b = a / s - kRankColumn - kFlagColumn - kArrowColumn;
  const float c = 0.55f * b;  // the names' width
  futura14->SetWrapMode(UiTextLineWrapMode::MinimumLength);
  futura14->SetLineWrapWidth(c);
  const int perColumn = int(ranked.size()) / 2;

  // The rows over a dark band, headers included, across the screen.
  const float bandTop = oy + (B / s + kRowHeight - 24.0f) * s;
  const float bandBottom = oy + (B / s + kRowHeight * float(1 + perColumn)) * s + 6.0f * s;
  tableBand = &AddShadeBand(*this, *sprites, {ox, bandTop, W, bandBottom - bandTop});

  using A = UiTextAlignMode;
  using V = UiTextVerticalAlignMode;
  for (int i = 0; i < int(ranked.size()); ++i) {
    const LeagueMemberDAO& member = ranked[size_t(i)];
    const int d = perColumn > 0 ? i / perColumn : 0;
    const int e = perColumn > 0 ? i % perColumn : i;
    const float f = (a * float(d) + float(d + 1) * 5.0f) / s;
    const float g = f + kRankColumn;
    const float l = g + kFlagColumn;
    const float m = l + c;
    const float o = m + kArrowColumn;
    const float p = o + 0.25f * b;
    const float y = B / s + kRowHeight + kRowHeight * float(e);
    const float middle = oy + (y + kRowHeight / 2.0f) * s;  // screen pixels from the screen's corner

    if (e == 0) {
      headers.push_back(&Text(*this, *futura14, Texts::Get("LeagueWins"), ox + o * s, oy + y * s, A::Left, V::Bottom));
      headers.push_back(
          &KeepLeftOf(Text(*this, *futura14, Texts::Get("LeaguePoints"), ox + p * s, oy + y * s, A::Left, V::Bottom), F.right()));
    }
    Row row;
    row.separator = &Own(sprites->AddSprite("separator-line.png"));
    row.separator->SetSize(a, row.separator->height());
    MoveTopLeftTo(*row.separator, ox + f * s, oy + y * s);
    row.rank = &Text(*this, *futura14, std::to_string(i + 1) + ".", ox + f * s, middle, A::Left, V::Middle);

    row.flag = &Own(sprites->AddSprite(GameConstants::Instance().FlagFilename(member.flag)));
    row.flag->SetLocalScale({kFlagScale, kFlagScale});
    MoveTopLeftTo(*row.flag, ox + g * s, middle - row.flag->height() / 2.0f);
    const UiRect flag = row.flag->screenRect();
    const int stars = member.isHuman ? humanStars : member.difficulty;
    PlaceStars(row, stars, flag, ox + l * s);

    row.name = &Text(*this, *futura14, ShownName(member), ox + l * s, middle, A::Left, V::Middle);
    const int rank = league.RankForMember(member);
    if (rank != member.prevRank) {
      row.arrow = &Own(sprites->AddSprite(rank < member.prevRank ? "up-arrow.png" : "down-arrow.png"));
      MoveTopLeftTo(*row.arrow, ox + m * s, middle - row.arrow->height() / 2.0f);
    }
    row.wins = &Text(*this, *futura14, std::to_string(member.wins), ox + o * s, middle, A::Left, V::Middle);
    row.points =
        &KeepLeftOf(Text(*this, *futura14, std::to_string(member.points), ox + p * s, middle, A::Left, V::Middle),
                    F.right());
    rows.push_back(std::move(row));
  }
}

}  // namespace netcord
