#pragma once
// Each career test starts with no profile, league or tournament in memory, over its own empty
// data directory, with the random generator seeded and the clock standing still.

#include <gtest/gtest.h>

#include <optional>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "support/temp_data_dir.h"
#include "platform/device/clock.h"
#include "platform/device/ticks.h"
#include "platform/engine/random.h"

namespace netcord::testing {

class CareerTest : public ::testing::Test {
 protected:
  // 2015-12-24 18:05:00 UTC; the local clock two hours ahead.
  static constexpr int64_t kNow = 635'865'771'000'000'000;
  static constexpr int64_t kLocalOffsetSeconds = 7200;

  CareerTest() {
    ForgetCareer();
    Random::Seed(20151224);
    Clock::Freeze(kNow, kLocalOffsetSeconds);
  }
  ~CareerTest() override {
    ForgetCareer();
    Clock::Freeze(std::nullopt);
    Random::Reseed();
  }

  // As if the app had been closed and started again.
  static void ForgetCareer() {
    PlayerSettings::ResetInstance();
    LeagueController::ResetInstance();
    TournamentController::ResetInstance();
  }

  TempDataDir dir;
};

}  // namespace netcord::testing
