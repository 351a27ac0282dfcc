#pragma once
// Everything the choice of Easy, Medium or Hard changes, one row per difficulty. The computer
// opponent draws its strokes and walks from the ranges (AIPlayerController::SetDifficulty), the
// match scene sizes the opponent's reach, the match pays the score of a win, and the league
// weighs its computer members in the matches it decides by draw. Nothing else reads the
// difficulty's value.

#include <array>

#include "match/records/player_inventory.h"

namespace netcord {

struct DifficultyProfile {
  struct Range {
    float min = 0.0f;
    float max = 0.0f;
  };

  PlayerInventory::Item item = PlayerInventory::EasyModeItem;

  // The computer opponent.
  float speed = 0.0f;              // units per game second: the walk back when the human serves
  float maxPaddleRotation = 0.0f;  // degrees
  Range speedRange;                // units per game second: the walk to the return position
  Range heightRange;               // over the net, above the table top
  Range xspinRange;                // side spin of short balls
  Range predictSpin;               // the share of the ball's real spin drift it reads
  Range kickRegionX;               // its target region across the table, in table widths
  Range kickRegionZ;               // and from the net, in table lengths
  float spiny = 0.0f;              // topspin of its strokes

  // How far the opponent reaches: its trigger volume scaled. The ranges are the rule; the reach
  // sets how often the opponent gets to the ball. Chosen with `netcord sim` so that the
  // autopilot's skill for an even match rises in even steps from Easy to Medium to Hard.
  float reachScale = 1.0f;

  // The score of a won match, doubled in league mode.
  int winScore = 0;

  // A computer member's weight in a league match decided by draw: it wins with its weight over
  // the sum of both.
  float leagueWinChance = 0.0f;

  // The row of a difficulty; any value other than Medium and Hard gets Easy's. League and
  // tournament members hold their difficulty as a plain int.
  static const DifficultyProfile& For(int difficulty);
};

// Easy, Medium, Hard: the rows in the order of their values.
inline constexpr std::array<DifficultyProfile, 3> kDifficultyProfiles{{
    {PlayerInventory::EasyModeItem, 7.5f, 30.0f, {4.5f, 7.5f}, {2.4f, 2.9f}, {0.0f, 6.0f}, {0.3f, 0.7f},
     {-0.35f, 0.35f}, {0.1f, 0.25f}, -6.0f, 0.9f, 50, 2.5f},
    {PlayerInventory::MediumModeItem, 9.0f, 30.0f, {5.0f, 8.0f}, {2.2f, 2.7f}, {2.0f, 13.0f}, {0.5f, 0.9f},
     {-0.45f, 0.45f}, {0.15f, 0.4f}, -8.0f, 0.87f, 75, 5.0f},
    {PlayerInventory::HardModeItem, 10.5f, 20.0f, {6.25f, 9.8f}, {2.55f, 3.5f}, {7.0f, 16.0f}, {0.5f, 1.0f},
     {-0.5f, 0.5f}, {0.15f, 0.48f}, -12.5f, 1.045f, 100, 10.0f},
}};

}  // namespace netcord
