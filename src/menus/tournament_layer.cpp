/*
 * Shows a tournament as a band on top, with the next match or the final placing, and a bracket
 * below it. Build creates everything from the TournamentController and the current layout
 * rectangle; nothing is moved afterwards, so a changed rectangle makes LayoutChildren drop the
 * contents and build anew. In the bracket each piece is placed from the drawn rectangle of the one
 * before it, left to right, which fixes the order of the steps. OnPlay hands the next match's
 * parameters over, advances the tournament and loads the match scene.
 */
#include "menus/tournament_layer.h"

#include "career/tournament_controller.h"
#include "localisation/game_texts.h"
#include "match/match_controller.h"
#include "match/records/game_constants.h"
#include "menus/league_layer.h"
#include "menus/screen_placement.h"
#include "platform/engine/engine.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

namespace {

constexpr float kMargin = 10.0f;   // screen pixels: the back arrow from the corner
constexpr float kGap = 5.0f;       // logical pixels between bracket pieces
constexpr float kFlagScale = 0.5f; // the band's flags
// One bracket row for each entrant. The pairing of rows and the loop over four semi-finalists are
// written for eight.
constexpr int kEntries = 8;

// Sizes as drawn at scale 1, screen pixels.
float SourceHeight(const UiToolkit& toolkit, const char* name) { return toolkit.DrawnSize(name).y; }
float SourceWidth(const UiToolkit& toolkit, const char* name) { return toolkit.DrawnSize(name).x; }

}  // namespace

// --- round and placing texts

std::string TournamentLayer::NameForCurrentRound(const TournamentController& cup) {
  if (!cup.IsTournamentCreated()) return Texts::Get("TournamentQuarterFinals");
  const LeagueMemberDAO* human = cup.humanPlayer();
  switch (cup.CurrentRound()) {
    case 0: return Texts::Get("TournamentQuarterFinals");
    case 1: return Texts::Get("TournamentSemiFinals");
    // The last round holds two matches: two wins by then lead to the final, fewer to the
    // third-place play-off.
    case 2: return Texts::Get(human && human->wins >= 2 ? "TournamentFinals" : "TournamentThirdPlacePlayoff");
    default: return "";
  }
}

std::string TournamentLayer::NameForRanking(const TournamentController& cup) {
  const LeagueMemberDAO* human = cup.humanPlayer();
  if (!human) return "";
  switch (human->wins) {
    case 0: return Texts::Get("TournamentEliminated");
    case 1: return Texts::Get("TournamentFourthPlace");
    case 2:
      // Two wins can come about in two ways: quarter-final and semi-final won but the final lost,
      // or the semi-final lost and the play-off won. The win count can't tell them apart, so
      // prevRank decides; a value other than 1 or 2 gives an empty text.
      if (human->prevRank == 1) return Texts::Get("TournamentThirdPlace");
      if (human->prevRank == 2) return Texts::Get("TournamentSecondPlace");
      return "";
    case 3: return Texts::Get("TournamentWinner");
    default: return "";
  }
}

// --- building

void TournamentLayer::Init(UiToolkit& spritesIn, UiToolkit& sprites2In, UiToolkit& fontsIn,
                           const std::optional<UiText>& futura14In, const std::optional<UiText>& futura19In) {
  // Kept as pointers because Build runs again after a change of size, so the toolkits must outlive
  // the layer.
  sprites = &spritesIn;
  sprites2 = &sprites2In;
  fonts = &fontsIn;
  // An empty optional from the caller falls back to a font made from the fonts atlas.
  futura14 = futura14In ? *futura14In : UiText(fontsIn, "futura-14", "futura-14.png");
  futura19 = futura19In ? *futura19In : UiText(fontsIn, "futura-19", "futura-19.png");
  Build();
}

void TournamentLayer::Build() {
  const TournamentController& cup = TournamentController::instance();
  BeginUpdates();
  LayoutRectChanged();  // records the rectangle built for
  const UiRect F = LayoutRect(*this);
  backArrow = &Own(UiZoomButton::Create(*sprites2, "back-arrow.png", "back-arrow.png"));
  MoveToBottomLeftCorner(*backArrow, F, kMargin);
  backArrow->onTouchUpInside.Subscribe([this](UiButton&) { onBack.Raise(); });
  BuildMatchDisplay(cup);
  BuildBracket(cup);
  EndUpdates();
}

void TournamentLayer::LayoutChildren() {
  LayerBase::LayoutChildren();
  // LayoutRectChanged is asked last because asking also records the rectangle: a change noticed
  // during a build would otherwise be used up without a rebuild.
  if (!backArrow || updating() || !LayoutRectChanged()) return;
  // A new screen size: the band and the bracket are built again inside the new layout
  // rectangle, from the tournament as it stands.
  DropContents();
  // Build sets only what the tournament's state calls for. A complete one gets no play button,
  // sign, match flags or round name, an open one no ranking text, so stale pointers have to be
  // cleared here.
  token = nullptr;
  playButton = nullptr;
  vsSign = nullptr;
  matchFlags = {};
  roundName = nullptr;
  rankingText = nullptr;
  quarterFinals = {};
  semiFinals = {};
  finalBox = {};
  thirdPlaceBox = {};
  backArrow = nullptr;
  bracketBand = nullptr;
  Build();
  // The pieces are new, so the layer's hidden state is applied once more to reach them.
  SetHidden(hidden());
}

void TournamentLayer::BuildMatchDisplay(const TournamentController& cup) {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  // Screen pixels from the layout rectangle's corner; F puts them on the screen.
  const UiRect F = LayoutRect(*this);
  const float W = F.width, H = F.height;
  const float B = LeagueLayer::kBandShare * H;
  const float half = kHalfPanel * s;

  token = &Own(fonts->AddSprite(cup.TokenFilenameForCurrentTournament(), 0.0f, 0.0f, kTokenDepth));
  MoveTopLeftTo(*token, F, W - kMargin * s - token->width(), B / 2.0f - token->height() / 2.0f);

  float panelTop = 0.0f, panelHeight = 0.0f;
  for (float side : {1.0f, -1.0f}) {
    UiSprite& panel = Own(sprites2->AddSprite("panel-center.png"));
    panelHeight = panel.height();
    // Both halves stand at the middle of the band; the negative width turns the second one over to
    // the left.
    panel.SetSize(side * half, panelHeight);
    panelTop = B / 2.0f - panelHeight / 2.0f;
    // The y is negated because positions count upwards while the layout rectangle counts
    // downwards.
    panel.SetPosition({F.x + W / 2.0f, -(F.y + panelTop)});
    panel.SetAlpha(kPanelAlpha);
  }
  const float panelMiddle = panelTop + panelHeight / 2.0f;

  if (cup.isTournamentComplete()) {
    futura19->SetAlignMode(UiTextAlignMode::Center);
    futura19->SetWrapMode(UiTextLineWrapMode::MinimumLength);
    // Nine tenths of the panel's full width of 2 x kHalfPanel, in logical pixels, hence no factor
    // s.
    futura19->SetLineWrapWidth(1.8f * kHalfPanel);
    const glm::vec2 at = LocalPoint(*this, F.x + W / 2.0f, F.y + panelMiddle);
    rankingText = &addChild(futura19->AddTextInstance(NameForRanking(cup), at.x, at.y, 1.0f, 1,
                                                      glm::vec4(1.0f), UiTextAlignMode::Center,
                                                      UiTextVerticalAlignMode::Middle));
    return;
  }

  playButton = &Own(UiZoomButton::Create(*sprites2, "play-button.png", "play-button.png"));
  // The button's centre lies on the panel's left end, so half of it covers the panel.
  MoveTopLeftTo(*playButton, F, W / 2.0f - half - playButton->width() / 2.0f,
                panelMiddle - playButton->height() / 2.0f);
  playButton->onTouchUpInside.Subscribe([this](UiButton&) { OnPlay(); });
  const float bw = playButton->width();
  // The middle of the panel's part that the button leaves free. With W 1000, half 200 and a button
  // 80 wide, the free part runs from 340 to 700 and its middle is 500 + 20 = 520.
  const float X = W / 2.0f + bw / 4.0f;

  vsSign = &Own(sprites->AddSprite("vs-string.png"));
  // A quarter of the height instead of half sets the sign below the panel's middle, which leaves
  // room for the round's name above it.
  MoveTopLeftTo(*vsSign, F, X - vsSign->width() / 2.0f, panelMiddle - vsSign->height() / 4.0f);
  const UiRect vs = vsSign->screenRect();
  // Distance of each flag's centre from X. Continuing the example with a sign 30 wide: (200 - 20 -
  // 30) x 0.85 = 127.5, so the flags are centred at 392.5 and 647.5.
  const float D = (half - 0.25f * bw - vs.width) * 0.85f;
  const LeagueMemberDAO* human = cup.humanPlayer();
  const LeagueMemberDAO* opponent = cup.NextOpponent();
  const std::array<const LeagueMemberDAO*, 2> players = {human, opponent};
  for (size_t i = 0; i < players.size(); ++i) {
    // A missing player leaves his entry in matchFlags null.
    if (!players[i]) continue;
    UiSprite& flag = Own(sprites->AddSprite(GameConstants::Instance().FlagFilename(players[i]->flag)));
    flag.SetLocalScale({kFlagScale, kFlagScale});
    // F.x is already added here and vs is a screen rectangle, so the flag is placed without
    // passing the frame again.
    const float x = F.x + (i == 0 ? X - D : X + D);
    MoveTopLeftTo(flag, x - flag.width() / 2.0f, vs.center().y - flag.height() / 2.0f);
    matchFlags[i] = &flag;
  }
  const glm::vec2 nameAt = LocalPoint(*this, vs.center().x, vs.y - kGap * s);
  roundName = &addChild(futura14->AddTextInstance(NameForCurrentRound(cup), nameAt.x, nameAt.y, 1.0f, 1,
                                                  glm::vec4(1.0f), UiTextAlignMode::Center,
                                                  UiTextVerticalAlignMode::Bottom));
}

void TournamentLayer::OnPlay() {
  TournamentController& cup = TournamentController::instance();
  const LeagueMemberDAO* human = cup.humanPlayer();
  const LeagueMemberDAO* opponent = cup.NextOpponent();
  // Without both players, or once the tournament is complete, a tap does nothing.
  if (!human || !opponent || cup.isTournamentComplete()) return;
  MatchController::MatchParameters parameters = MatchController::MatchParameters::CreateDefault();
  // The number is taken over as the item of equal value, so the two numberings must stay in step.
  // MakeSlot draws the same number as stars.
  parameters.difficulty = static_cast<PlayerInventory::Item>(opponent->difficulty);
  parameters.player1Flag = human->flag;
  parameters.player2Flag = opponent->flag;
  parameters.gameMode = MatchController::GameModeTournament;
  MatchController::SetInitParameters(parameters);
  // This moves the tournament on, so the opponent is looked up and his values are read before it.
  cup.AdvanceToNextRound();
  canvas().engine().LoadScene("MatchScene");
}

// Places a panel with its top-left corner at (x, y) in screen pixels and, if there is a member,
// his flag on it. The member is read only during the call, so the caller's list may go away
// afterwards.
TournamentLayer::Slot TournamentLayer::MakeSlot(float x, float y, float scale, const LeagueMemberDAO* member,
                                                bool stars) {
  Slot slot;
  slot.panel = &Own(fonts->AddSprite("flag-panel.png", 0.0f, 0.0f, kBracketDepth));
  slot.panel->SetAlpha(kPanelAlpha);
  slot.panel->SetLocalScale({scale, scale});
  MoveTopLeftTo(*slot.panel, x, y);
  if (!member) return slot;
  const UiRect panel = slot.panel->screenRect();
  UiSprite& flag = Own(sprites->AddSprite(GameConstants::Instance().FlagFilename(member->flag)));
  const float unscaled = flag.width();
  if (unscaled > 0.0f) {
    // The flag is drawn at 90% of the panel's width: a panel 60 wide and a flag 120 wide give
    // 0.45, hence 54. A flag of zero width skips the division and keeps its scale.
    const float f = 0.9f * panel.width / unscaled;
    flag.SetLocalScale({f, f});
  }
  const UiRect drawn = flag.screenRect();
  // The factors below 1 push the flag a little right of and below the centre: for 60 and 54 the
  // left offset is 4.35, where exact centring would give 3.
  MoveTopLeftTo(flag, panel.x + (panel.width - 0.95f * drawn.width) / 2.0f,
                panel.y + (panel.height - 0.9f * drawn.height) / 2.0f);
  slot.flag = &flag;
  if (stars) {
    const UiRect f = flag.screenRect();
    float starX = f.x;
    // One star for each point of difficulty, side by side from the flag's bottom-left corner. Each
    // is half the flag's height: a flag 30 high and a star 20 high give the scale 0.75. Zero
    // difficulty draws none.
    for (int k = 0; k < member->difficulty; ++k) {
      UiSprite& star = Own(sprites->AddSprite("small-star.png"));
      if (star.height() > 0.0f) {
        const float h = 0.5f * f.height / star.height();
        star.SetLocalScale({h, h});
      }
      MoveTopLeftTo(star, starX, f.bottom() - star.height());
      starX += star.width();
      slot.stars.push_back(&star);
    }
  }
  return slot;
}

// Lays out panel, sign and panel in a row from the anchor (x, y), the middle of the box's left
// edge, where the arrow head ends. Unless the list holds exactly two players, both panels stay
// empty.
TournamentLayer::Box TournamentLayer::MakeBox(float x, float y, float scale, const std::string& label,
                                              const std::vector<LeagueMemberDAO>& players) {
  const float s = float(canvas().scaleFactor());
  const bool show = players.size() == 2;
  Box box;
  // The first panel, vertically centred on the anchor; measured before it is placed.
  const float panelHeight = SourceHeight(*fonts, "flag-panel.png") * scale;
  box.slots[0] = MakeSlot(x + kGap * s, y - panelHeight / 2.0f, scale, show ? &players[0] : nullptr, false);
  const UiRect first = box.slots[0].panel->screenRect();
  box.vs = &Own(sprites->AddSprite("vs-string.png"));
  MoveTopLeftTo(*box.vs, first.right() + kGap * s, first.center().y - box.vs->height() / 2.0f);
  const UiRect vs = box.vs->screenRect();
  const glm::vec2 at = LocalPoint(*this, vs.center().x, first.y - kGap * s);
  box.label = &addChild(futura14->AddTextInstance(label, at.x, at.y, 1.0f, 1, glm::vec4(1.0f),
                                                  UiTextAlignMode::Center, UiTextVerticalAlignMode::Bottom));
  box.slots[1] = MakeSlot(vs.right() + kGap * s, first.y, scale, show ? &players[1] : nullptr, false);
  return box;
}

void TournamentLayer::BuildBracket(const TournamentController& cup) {
  UiCanvas& ui = canvas();
  const float s = float(ui.scaleFactor());
  // W and H are the layout rectangle's; B (the band's bottom) and every position below are
  // from the screen's corner.
  const UiRect F = LayoutRect(*this);
  const float W = F.width, H = F.height;
  const float B = F.y + LeagueLayer::kBandShare * H;
  const std::vector<LeagueMemberDAO> Q = cup.ParticipantsForRound(0, false);
  const std::vector<LeagueMemberDAO> S = cup.ParticipantsForRound(1, false);

  // The height of one row: what is left below the band after two gaps and the back arrow, split
  // among the entrants. With 600 pixels below B, s 2 and an arrow 68 high, it is (600 - 20 - 68) /
  // 8 = 64.
  const float R = (F.y + H - B - 2.0f * kGap * s - SourceHeight(*sprites2, "back-arrow.png")) / float(kEntries);
  const float sourceHeight = SourceHeight(*fonts, "flag-panel.png");
  // A panel fills three quarters of its row, 48 of 64, and the rest separates it from the next. A
  // height of zero gives scale 1 instead of a division by zero.
  const float p = sourceHeight > 0.0f ? 0.75f * R / sourceHeight : 1.0f;
  const float pw = p * SourceWidth(*fonts, "flag-panel.png");
  const float ph = p * sourceHeight;
  // The bracket is taken as twelve panel widths and centred: with W 1000 and pw 60 it starts 140
  // from the rectangle's left edge.
  const float L = F.x + (W - 12.0f * pw) / 2.0f;
  // The whole bracket over a dark band.
  bracketBand = &AddShadeBand(*this, *sprites,
                              {L - kGap * 2.0f * s, B, 12.0f * pw + kGap * 4.0f * s, float(kEntries) * R + 2.0f * kGap * s});

  // A line piece stretched along its length: horizontal from (x, centre y), vertical from (centre x, y).
  auto hline = [&](float x, float centreY, float length) {
    UiSprite& line = Own(fonts->AddSprite("hline.png"));
    line.SetSize(length, line.height());
    MoveTopLeftTo(line, x, centreY - line.height() / 2.0f);
    return line.screenRect();
  };
  // Like its neighbours, this returns the piece's drawn rectangle, from whose edges the next piece
  // starts.
  auto vline = [&](float centreX, float top, float length) {
    UiSprite& line = Own(fonts->AddSprite("vline.png"));
    line.SetSize(line.width(), length);
    MoveTopLeftTo(line, centreX - line.width() / 2.0f, top);
    return line.screenRect();
  };
  auto arrow = [&](float x, float centreY) {
    UiSprite& head = Own(fonts->AddSprite("line-arrow.png"));
    MoveTopLeftTo(head, x, centreY - head.height() / 2.0f);
    return head.screenRect();
  };

  // Quarter-finals.
  float X2 = L, Y2 = B;
  for (int i = 0; i < kEntries; ++i) {
    const float y = B + kGap * s + float(i) * R;
    quarterFinals[size_t(i)] = MakeSlot(L, y, p, i < int(Q.size()) ? &Q[size_t(i)] : nullptr, true);
    const UiRect panel = quarterFinals[size_t(i)].panel->screenRect();
    const UiRect line = hline(panel.right(), panel.center().y, panel.width);
    // An odd row ends with its own line; the even row above it has already drawn the joint for the
    // pair.
    if (i % 2 != 0) continue;
    const float lineHeight = line.height;
    vline(line.right(), line.center().y - lineHeight / 2.0f, R + lineHeight);
    const float middle = line.center().y + R / 2.0f;
    const UiRect joined = hline(line.right(), middle, pw);
    const UiRect head = arrow(joined.right(), middle);
    if (i == 0) {
      // The first pair fixes the place of the semi-finals: the arrow points at a quarter of the
      // panel's height from its top. The other arrows follow at steps of 2R, the same step the
      // semi-final panels use.
      Y2 = middle - ph / 4.0f;
      X2 = head.right();
    }
  }

  // Semi-finals; the anchors of the final and of the third-place play-off.
  glm::vec2 finalAnchor(0.0f), thirdAnchor(0.0f);
  for (int j = 0; j < 4; ++j) {
    semiFinals[size_t(j)] = MakeSlot(X2, Y2 + float(j) * 2.0f * R, p, j < int(S.size()) ? &S[size_t(j)] : nullptr, false);
    const UiRect panel = semiFinals[size_t(j)].panel->screenRect();
    const UiRect line = hline(panel.right(), panel.center().y, panel.width);
    if (j > 2) continue;
    // The verticals of the first three rows meet end to end and form one stem past all four
    // semi-finalists.
    vline(line.right(), line.center().y - line.height / 2.0f, 2.0f * R + line.height);
    // The middle stretch of the stem only connects; arrows leave between rows 0 and 1 for the
    // final and between rows 2 and 3 for the play-off.
    if (j == 1) continue;
    const float middle = line.center().y + R;
    // The final's line is twice as long, so its box stands further right than the play-off's.
    const UiRect joined = hline(line.right(), middle, j == 0 ? 2.0f * pw : pw);
    const UiRect head = arrow(joined.right(), middle);
    (j == 0 ? finalAnchor : thirdAnchor) = {head.right(), middle};
  }

  // The last round's boxes: who played (or plays) each match; flags only for a full pair.
  const bool complete = cup.isTournamentComplete();
  finalBox = MakeBox(finalAnchor.x, finalAnchor.y, 2.0f * p, Texts::Get("TournamentFinalBox"), cup.ParticipantsForRound(2, true, complete));
  thirdPlaceBox = MakeBox(thirdAnchor.x, thirdAnchor.y, 2.0f * p, Texts::Get("TournamentThirdPlaceBox"),
                          cup.ParticipantsForRound(1, true, complete));
  // The band reaches on under the last round's boxes.
  float right = bracketBand->screenRect().right();
  // The search starts from the band's present right edge, so the band can grow but never shrink.
  for (const Box* box : {&finalBox, &thirdPlaceBox}) {
    for (const Slot& slot : box->slots) {
      if (slot.panel) right = std::max(right, slot.panel->screenRect().right() + kGap * 2.0f * s);
    }
  }
  const UiRect band = bracketBand->screenRect();
  bracketBand->SetSize(right - band.x, band.height);
  // Placed again after the resize, so that the top-left corner stays where it was whatever the
  // sprite's origin.
  MoveTopLeftTo(*bracketBand, band.x, band.y);
}

}  // namespace netcord
