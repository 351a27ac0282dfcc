#pragma once
// The window's scripted finger (`--taps`, `--autopilot`), one frame at a time: the queued taps
// first, then the autopilot, which plays the match and nothing else. While the match is paused
// or a replay is shown over it the autopilot's finger is off the screen, so a player's own taps
// (the backend hands them the pointer) are the only ones there.

namespace netcord {

class Autopilot;
class Engine;
class Input;
class LastPointViewer;
class TapDriver;

class WindowPilot {
 public:
  // Any of them may be absent.
  WindowPilot(TapDriver* finger, Autopilot* autopilot, const LastPointViewer* replay)
      : finger_(finger), autopilot_(autopilot), replay_(replay) {}

  // The backend's script.
  void Drive(Engine& engine, Input& input);

 private:
  TapDriver* finger_;
  Autopilot* autopilot_;
  const LastPointViewer* replay_;
};

}  // namespace netcord
