#pragma once
// A whole league or tournament played the way a player plays it: from "MenuScene", tapping the
// real buttons with the tap driver (main menu -> league -> country -> play; or tournament ->
// token -> country -> play on the bracket), each match played by the Autopilot, and back
// through the match's own result flow to the screen it returns to. A league played to its end
// is restarted with its restart button when more matches were asked for; a tournament ends the
// run once it is won or lost.
//
// Each match starts on a fresh game clock and with the game's generator seeded as PlaySimGame
// seeds game number i, so that for the same options the matches, the draws of the rounds and
// the records they leave are those of the direct run (PlaySimGame without the menus).

#include <functional>
#include <string>
#include <vector>

#include "sim/match_simulation.h"

namespace netcord {

class Engine;
class Menu;

// The name of what the player sees: the menu's active screen, the bracket, the match.
std::string ScreenName(Engine& engine);

class MenuPilot {
 public:
  explicit MenuPilot(const SimOptions& options) : options_(options) {}

  // Plays until `options.matches` matches have been played, or the tournament is over, or the
  // walk gets stuck (a button that never shows up; logged). Each finished match is handed to
  // `onGame` as it ends. Returns the games played.
  std::vector<SimGame> Run(const std::function<void(const SimGame&)>& onGame = {});

  // Why the run stopped early, if it did.
  const std::string& problem() const { return problem_; }

  // Called after every frame of the run (a test looking at what the screens show).
  std::function<void(Engine&)> onFrame;

 private:
  SimOptions options_;
  std::string problem_;
};

}  // namespace netcord
