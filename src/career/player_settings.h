#pragma once
// The player's profile ("player.bytes") and the rank that follows from its score.
//
//   PlayerSettings& profile = PlayerSettings::instance(engine);
//   profile.model.score += 100;
//   profile.Save();
//
// One profile per game (GameState), loaded from the data directory on first use and written back
// whole after every change. The form of instance() that takes an engine also makes the profile hear
// that engine's notification centre ("Rate.Success", "Like.Success"); scenes use that form.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/player_model.h"
#include "platform/base/saturating.h"

namespace netcord {

class Engine;

class PlayerSettings {
 public:
  static constexpr std::string_view kFileName = "player.bytes";
  // The number of score thresholds: ranks run from 0 to maxRank.
  static constexpr int maxRank = 10;
  static constexpr std::array<std::string_view, 7> rankNames = {
      "Trainee", "Challenger", "Hobby Player", "Proffesional", "Master", "Wizzard", "Champion"};

  // The profile, loaded (or created and saved) on first use.
  static PlayerSettings& instance();
  // The same profile, subscribed (once per centre) to the engine's notification centre.
  static PlayerSettings& instance(Engine& engine);
  // Forgets the profile; the next instance() reads the data directory again. For tests.
  static void ResetInstance();
  // This game's profile as a copy of another game's (a replay on the live player's career),
  // in place of the one in the data directory; nothing is read or written.
  static PlayerSettings& StartFrom(const PlayerModel& model);

  // Callers change fields directly and then call Save.
  PlayerModel model;
  PlayerModel& Model() { return model; }

  // 0 below rank 0, 150 for rank 1, 300 * 2^rank otherwise.
  static int ScoreNeededForRank(int rank);
  // 0..maxRank; there is no score at which the rank is 1 (the threshold of 0 lies above it).
  static int RankForScore(int score);
  // 0..1, from the threshold below the rank to the rank's own.
  static float RankProgressForScore(int score);
  // The title of a rank; every rank from 6 up is "Champion".
  static std::string NameForRank(int rank);
  static int CoinsForLike() { return 3; }

  int Rank() const { return RankForScore(model.score); }
  bool isMaxRankReached() const { return Rank() > maxRank - 1; }
  float RankProgress() const { return RankProgressForScore(model.score); }
  int TotalGamesPlayed() const { return Saturating::Add(model.leagueGamesPlayed, model.arcadeGamesPlayed); }

  // A message of the notification centre: a first "Rate.Success" marks the app as rated, a
  // first "Like.Success" pays the like reward. Anything else changes nothing.
  void OnMessage(const std::string& message);

  // The texts' language at start: the one chosen in the settings, else the first of the
  // device's preferred locales that the game speaks, else English.
  void ApplyLanguage(const std::vector<std::string>& deviceLocales);
  // The player's choice in the settings: used at once and kept in the profile. An unknown code
  // changes nothing.
  void ChooseLanguage(const std::string& code);

  // Writes the whole profile; a failed write is logged by the record layer and otherwise ignored
  // (the profile in memory stays current and the next save tries again).
  void Save();

  PlayerSettings(const PlayerSettings&) = delete;
  PlayerSettings& operator=(const PlayerSettings&) = delete;

 private:
  PlayerSettings();
  void Init();
};

}  // namespace netcord
