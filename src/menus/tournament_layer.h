#pragma once
// The bracket screen of the tournament scene. A top band with the tournament's token and either
// the current match (the human's and the opponent's flags around a "VS", the round's name and a
// play button) or, once the tournament is over, the final placing; below it the bracket:
// quarter-finals, semi-finals, and the boxes of the final and the third-place play-off, with the
// flags of the members that reached each stage. A back arrow in the bottom-left corner.
//
// Built once from the tournament as it stands when the scene starts; the play button leaves the
// scene, and a match returns to a scene built afresh.
//
// Units: screen pixels throughout (s is the UI scale factor); W and H are the layout rectangle's
// (the screen inside its safe insets) and positions are measured from its corner.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class TournamentController;
class UiSprite;
class UiToolkit;
class UiZoomButton;
struct LeagueMemberDAO;

class TournamentLayer : public LayerBase {
 public:
  static constexpr float kHalfPanel = 130.0f;  // logical pixels each side of the centre
  static constexpr float kPanelAlpha = 0.25f;
  static constexpr int kTokenDepth = 4;
  static constexpr int kBracketDepth = 2;

  explicit TournamentLayer(UiCanvas& canvas) : LayerBase(canvas) {}

  void Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts, const std::optional<UiText>& futura14,
            const std::optional<UiText>& futura19);

  // "Quarter Finals", "Semi Finals", "Finals" or "Third place playoff"; empty after the last round.
  static std::string NameForCurrentRound(const TournamentController& cup);
  // The human's final placing, "Eliminated in Quarter Finals" to "1 Place Winner!".
  static std::string NameForRanking(const TournamentController& cup);

  OnClickAction onBack;

  UiToolkit* sprites = nullptr;
  UiToolkit* sprites2 = nullptr;
  UiToolkit* fonts = nullptr;
  std::optional<UiText> futura14;
  std::optional<UiText> futura19;

  // The band.
  UiSprite* token = nullptr;
  UiZoomButton* playButton = nullptr;  // none once the tournament is over
  UiSprite* vsSign = nullptr;
  std::array<UiSprite*, 2> matchFlags{};  // the human's, the opponent's
  UiTextInstance* roundName = nullptr;
  UiTextInstance* rankingText = nullptr;  // once the tournament is over

  // The bracket: one panel per slot, with its flag when a member reached it.
  struct Slot {
    UiSprite* panel = nullptr;
    UiSprite* flag = nullptr;
    std::vector<UiSprite*> stars;
  };
  std::array<Slot, 8> quarterFinals;
  std::array<Slot, 4> semiFinals;
  struct Box {
    std::array<Slot, 2> slots;
    UiSprite* vs = nullptr;
    UiTextInstance* label = nullptr;
  };
  Box finalBox;
  Box thirdPlaceBox;
  UiZoomButton* backArrow = nullptr;
  UiSprite* bracketBand = nullptr;  // the dark band behind the bracket

  // A new screen size builds the screen again inside the new layout rectangle.
  void LayoutChildren() override;

 private:
  void Build();
  void BuildMatchDisplay(const TournamentController& cup);
  void BuildBracket(const TournamentController& cup);
  // A bracket panel at (x, y) scaled by `scale`, with the member's flag (and stars) inside it.
  Slot MakeSlot(float x, float y, float scale, const LeagueMemberDAO* member, bool stars);
  Box MakeBox(float x, float y, float scale, const std::string& label, const std::vector<LeagueMemberDAO>& players);
  void OnPlay();
};

}  // namespace netcord
