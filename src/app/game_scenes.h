#pragma once
// The game's scene registry: the scenes a player can reach, and the home scene that a request
// for any other (a bug) loads instead, after one error line naming it.

namespace netcord {

class Engine;

namespace app {

inline constexpr const char* kHomeScene = "MenuScene";

// "SplashScene" (the game's first scene), "MenuScene" (its home), "MatchScene" with the match
// display, "TournamentScene" with the bracket, and the sprite gallery for development (opening
// on `galleryPage`, with the ad panel's page among its own).
void RegisterGameScenes(Engine& engine, int galleryPage = 0);

}  // namespace app
}  // namespace netcord
