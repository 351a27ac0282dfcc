#pragma once
// A fresh, empty data directory for one test: the career's single instances forget what they
// loaded, the game writes its files here, and everything is removed afterwards. Offline by
// default, so no test depends on the machine's network.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "platform/device/device_settings.h"

namespace netcord::testing {

class TempDataDir {
 public:
  explicit TempDataDir(bool offline = true) : previous_(DeviceSettings::Current()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "netcord-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    DeviceSettings::Apply({path_.string(), offline});
    ResetCareer();
  }
  ~TempDataDir() {
    ResetCareer();
    DeviceSettings::Apply(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  static void ResetCareer() {
    PlayerSettings::ResetInstance();
    LeagueController::ResetInstance();
    TournamentController::ResetInstance();
  }

 private:
  DeviceSettings previous_;
  std::filesystem::path path_;
};

}  // namespace netcord::testing
