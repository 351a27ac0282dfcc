#pragma once
// A recorded match played back headless, as fast as the CPU allows, and reported as a
// simulated game is (the same JSON). The match's career effects land in the current data
// directory's career: run it in a scratch data directory.

#include "persistence/replay_record.h"
#include "sim/match_simulation.h"

namespace netcord {

SimGame ReplaySimGame(const ReplayRecord& record);

}  // namespace netcord
