#pragma once
// The game's scene registry: the scenes a player can reach, and the home scene that a request
// for any other (a bug) loads instead, after one error line naming it.

namespace netcord {

class Engine;

namespace app {

inline constexpr const char* kHomeScene = "MenuScene";

// "SplashScene" (the game's first scene), "MenuScene" (its home), "MatchScene" with the match
// display, and the sprite gallery for development.
void RegisterGameScenes(Engine& engine);

}  // namespace app
}  // namespace netcord
