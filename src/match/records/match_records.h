#pragma once
// The records a match shares with the ball, the players, the menus and the career code: the
// table's size, how the result of a match is used and the next match's parameters. They know
// nothing above the engine, so every layer of the game may hold them; MatchController names them
// as its own (MatchController::TableHolder and the rest). The ball's record lives beside its
// controller (physics/ball_holder.h).

#include "match/records/player_inventory.h"

namespace netcord {

class Engine;
class GameObject;

// How the result of a match is used.
enum GameMode { GameModeArcade = 0, GameModeLeague = 1, GameModeTournament = 2 };

struct TableHolder {
  GameObject* table = nullptr;
  float length = 0.0f;  // along z
  float width = 0.0f;   // along x
  float height = 0.0f;  // along y
  float topY = 0.0f;    // world height of the playing surface: half the rendered height
  // The record of the object named "Table", its sizes read once from its rendered bounds.
  static TableHolder Create(Engine& engine);
};

// The next match: written by the menus and the competition screens, read by the match scene.
struct MatchParameters {
  int player1Flag = 0;
  int player2Flag = 0;
  PlayerInventory::Item difficulty = PlayerInventory::EasyModeItem;
  GameMode gameMode = GameModeArcade;
  static MatchParameters CreateDefault() { return {}; }
};

}  // namespace netcord
