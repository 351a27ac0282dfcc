#pragma once
// A fresh, empty data directory for one test, removed with everything in it when the test
// ends. While it lives it is the game's data directory, and the career's single instances
// forget what they loaded before, so each test starts from no files at all. `offline` sets the
// device's network switch for the test (unset: left as it is).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "platform/device/device_settings.h"

namespace netcord::testing {

class TempDataDir {
 public:
  explicit TempDataDir(std::optional<bool> offline = std::nullopt) : previous_(DeviceSettings::Current()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "netcord-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
    DeviceSettings settings = previous_;
    settings.dataDir = path_;
    if (offline) settings.offline = *offline;
    DeviceSettings::Apply(settings);
    ResetCareer();
  }
  ~TempDataDir() {
    ResetCareer();
    DeviceSettings::Apply(previous_);
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }

  // The career's single instances read the data directory again at their next use.
  static void ResetCareer() {
    PlayerSettings::ResetInstance();
    LeagueController::ResetInstance();
    TournamentController::ResetInstance();
  }

 private:
  DeviceSettings previous_;
  std::string path_;
};

}  // namespace netcord::testing
