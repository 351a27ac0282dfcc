/*
 * Picks one driver for each frame's input, stopping at the first that claims it.
 */
#include "sim/window_pilot.h"

#include "match/match_controller.h"
#include "replay/last_point_viewer.h"
#include "sim/autopilot.h"
#include "sim/tap_driver.h"

namespace netcord {

void WindowPilot::Drive(Engine& engine, Input& input) {
  // A tap still waiting for its button to appear returns false, so the autopilot plays on
  // meanwhile.
  if (finger_ && finger_->Drive(engine, input)) return;
  if (!autopilot_ || (replay_ && replay_->showing())) return;
  const MatchController* match = MatchController::Find(engine);
  if (match && match->IsPaused()) return;
  autopilot_->Drive(engine, input);
}

}  // namespace netcord
