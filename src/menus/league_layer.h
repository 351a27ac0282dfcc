#pragma once
// The league screen: a top band with the next match (the human's and the next opponent's flags
// and names around a "VS", the play button, the matches left) or, once the league is over, the
// human's final place and a restart button; below it the table of all eight members in rank
// order, two columns of four (rank, flag, stars, name, rank-change arrow, wins, points); a back
// arrow in the bottom-left corner.
//
// Built from the league as it stands when Init runs; every match leaves the menu scene, so the
// screen shown is always the current one. Play starts the league round and loads "MatchScene";
// restart ends the finished league and loads "MenuScene" again.
//
// Units: the band is computed in screen pixels, the table in logical pixels (screen pixels
// divided by the UI scale factor), as their numbers are given below. W and H are the layout
// rectangle's (the screen inside its safe insets) and positions are measured from its corner.

#include <functional>
#include <optional>
#include <vector>

#include "platform/toolkit/ui_object.h"
#include "platform/toolkit/ui_text.h"
#include "ui/layer_base.h"

namespace netcord {

class UiSprite;
class UiToolkit;
class UiZoomButton;
struct LeagueMemberDAO;

class LeagueLayer : public LayerBase {
 public:
  static constexpr float kBandShare = 0.3390625f;  // of the screen's height
  static constexpr float kHalfPanel = 157.5f;      // logical pixels each side of the centre
  static constexpr float kPanelAlpha = 0.25f;
  static constexpr float kRowHeight = 33.0f;       // logical pixels
  UiSprite* tableBand = nullptr;  // the dark band behind the table

  explicit LeagueLayer(UiCanvas& canvas) : LayerBase(canvas) {}

  void Init(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts);
  bool built() const { return built_; }
  // Every fixed step; nothing on this screen changes with time.
  void UpdateLeague() {}

  OnClickAction onBack;
  // Asked before play or restart acts: false drops the tap (the menu is sliding between screens).
  std::function<bool()> mayLeave;

  UiToolkit* sprites = nullptr;
  UiToolkit* sprites2 = nullptr;
  UiToolkit* fonts = nullptr;
  std::optional<UiText> futura19;
  std::optional<UiText> futura14;

  // The band.
  UiZoomButton* button = nullptr;  // play or restart
  UiSprite* vsSign = nullptr;      // none once the league is over
  std::vector<UiSprite*> bandFlags;          // the human's, then the opponent's
  std::vector<UiTextInstance*> bandNames;    // in the same order
  UiTextInstance* rankLine = nullptr;        // "Rank: N place" once over
  UiTextInstance* remainingLine = nullptr;   // "Matches Remaining: N" or "League complete"

  // One row of the table per member, in rank order.
  struct Row {
    UiSprite* separator = nullptr;
    UiTextInstance* rank = nullptr;
    UiSprite* flag = nullptr;
    std::vector<UiSprite*> stars;
    UiTextInstance* name = nullptr;
    UiSprite* arrow = nullptr;  // none when the rank did not change
    UiTextInstance* wins = nullptr;
    UiTextInstance* points = nullptr;
  };
  std::vector<Row> rows;
  std::vector<UiTextInstance*> headers;  // "Wins", "Points" over each column
  UiZoomButton* backArrow = nullptr;

  // A new screen size builds the screen again inside the new layout rectangle.
  void LayoutChildren() override;

 private:
  void Build();
  void BuildMatchDisplay();
  void BuildTable();
  // The flag at scale 0.5 centred on x, its top 0.85 of its height above y (screen pixels from
  // the screen's corner); the name under it.
  void CreateFlagAndName(int flag, const std::string& name, float y, float x, float wrapWidth);
  void OnButton();
  // The member's stars by its flag (screen pixels), clear of the name that starts at nameLeft.
  void PlaceStars(Row& row, int count, const UiRect& flag, float nameLeft);

  bool built_ = false;
};

}  // namespace netcord
