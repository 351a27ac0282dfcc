#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "career/league_controller.h"
#include "career/player_settings.h"
#include "match/match_controller.h"
#include "match/match_scene.h"
#include "match/records/difficulty_profile.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/random.h"
#include "platform/rigid_body/box_collider.h"
#include "players/ai_player_controller.h"
#include "referee_fixture.h"
#include "support/temp_data_dir.h"

namespace netcord::testing {
namespace {

using P = PlayerInventory;

// What each difficulty is, as the rules give it: the opponent's draws, the score of a win and
// the league's weight. The reach is ours, tuned by simulation.
struct Rule {
  const char* name;
  P::Item item;
  float speed, maxPaddleRotation;
  float walk[2], height[2], sideSpin[2], predictSpin[2];
  float regionX, regionZ[2];  // table widths across (both ways), table lengths from the net
  float topSpin;
  int winScore;
  float leagueWinChance;
};
const Rule kRules[] = {
    {"Easy", P::EasyModeItem, 7.5f, 30, {4.5f, 7.5f}, {2.4f, 2.9f}, {0, 6}, {0.3f, 0.7f}, 0.35f, {0.1f, 0.25f}, -6, 50, 2.5f},
    {"Medium", P::MediumModeItem, 9, 30, {5, 8}, {2.2f, 2.7f}, {2, 13}, {0.5f, 0.9f}, 0.45f, {0.15f, 0.4f}, -8, 75, 5},
    {"Hard", P::HardModeItem, 10.5f, 20, {6.25f, 9.8f}, {2.55f, 3.5f}, {7, 16}, {0.5f, 1}, 0.5f, {0.15f, 0.48f}, -12.5f, 100, 10},
};

void PrintTo(const Rule& rule, std::ostream* out) { *out << rule.name; }

void ExpectRange(const DifficultyProfile::Range& range, const float (&rule)[2], const char* what) {
  EXPECT_EQ(range.min, rule[0]) << what;
  EXPECT_EQ(range.max, rule[1]) << what;
}

class DifficultyRow : public ::testing::TestWithParam<Rule> {};

// The row holds the rule, and every reader of the difficulty takes it from the row: the
// opponent of a real match scene, its reach, the reward and the league's draws.
TEST_P(DifficultyRow, HoldsTheRuleAndIsWhatTheOpponentTheReachTheRewardAndTheLeagueRead) {
  const Rule& rule = GetParam();
  const DifficultyProfile& row = DifficultyProfile::For(rule.item);
  EXPECT_EQ(row.item, rule.item);
  EXPECT_EQ(&row, &kDifficultyProfiles[static_cast<size_t>(rule.item)]) << "rows in the order of their values";
  EXPECT_EQ(row.speed, rule.speed);
  EXPECT_EQ(row.maxPaddleRotation, rule.maxPaddleRotation);
  ExpectRange(row.speedRange, rule.walk, "walk speed");
  ExpectRange(row.heightRange, rule.height, "height over the net");
  ExpectRange(row.xspinRange, rule.sideSpin, "side spin");
  ExpectRange(row.predictSpin, rule.predictSpin, "spin read");
  EXPECT_EQ(row.kickRegionX.min, -rule.regionX);
  EXPECT_EQ(row.kickRegionX.max, rule.regionX);
  ExpectRange(row.kickRegionZ, rule.regionZ, "target distance from the net");
  EXPECT_EQ(row.spiny, rule.topSpin);
  EXPECT_EQ(row.winScore, rule.winScore);
  EXPECT_EQ(row.leagueWinChance, rule.leagueWinChance);
  EXPECT_GT(row.reachScale, 0.0f);

  EXPECT_EQ(LeagueController::WinChanceForDifficulty(rule.item), row.leagueWinChance);

  // A match against this difficulty, started.
  TempDataDir dataDir{true};
  Random::Seed(5);
  MatchController::SetInitParameters({1, 2, rule.item, MatchController::GameModeArcade});
  Engine engine;
  HeadlessBackend backend{engine};
  const MatchSceneTuning tuning;
  engine.RegisterScene("MatchScene", [tuning](Engine& e) { BuildMatchScene(e, tuning); });
  engine.LoadSceneNow("MatchScene");
  backend.RunFrames(2);
  MatchController::ClearInitParameters();

  GameObject* paddle = engine.Find("AIPaddle");
  ASSERT_NE(paddle, nullptr);
  const BoxCollider* reach = paddle->GetComponent<BoxCollider>();
  ASSERT_NE(reach, nullptr);
  EXPECT_TRUE(reach->isTrigger);
  const glm::vec3 size = tuning.aiReachHalfSize * row.reachScale * 2.0f;
  EXPECT_EQ(reach->size, size);

  const AIPlayerController* ai = paddle->GetComponent<AIPlayerController>();
  ASSERT_NE(ai, nullptr);
  const float W = ai->table().width, L = ai->table().length;
  EXPECT_EQ(ai->speed, row.speed);
  EXPECT_EQ(ai->maxPaddleRotation, row.maxPaddleRotation);
  EXPECT_EQ(ai->speedRange.min, row.speedRange.min);
  EXPECT_EQ(ai->speedRange.max, row.speedRange.max);
  EXPECT_EQ(ai->heightRange.min, row.heightRange.min);
  EXPECT_EQ(ai->heightRange.max, row.heightRange.max);
  EXPECT_EQ(ai->xspinRange.min, row.xspinRange.min);
  EXPECT_EQ(ai->xspinRange.max, row.xspinRange.max);
  EXPECT_EQ(ai->predictSpin.min, row.predictSpin.min);
  EXPECT_EQ(ai->predictSpin.max, row.predictSpin.max);
  EXPECT_EQ(ai->kickRegion.min, glm::vec3(row.kickRegionX.min * W, ai->table().topY, row.kickRegionZ.min * L));
  EXPECT_EQ(ai->kickRegion.max, glm::vec3(row.kickRegionX.max * W, ai->table().topY, row.kickRegionZ.max * L));
  EXPECT_EQ(ai->spiny, row.spiny);

  // A won arcade match (not the first) pays the row's score.
  MatchController::SetInitParameters({1, 2, rule.item, MatchController::GameModeArcade});
  RefereeScene won;
  PlayerSettings::instance(won.engine).model.arcadeGamesPlayed = 3;
  PlayerSettings::instance(won.engine).model.shownTutorial = true;
  std::string nextScene;
  won.match->onLoadNextLevel.Subscribe([&](const std::string& scene) { nextScene = scene; });
  for (int i = 0; i < 40 && !won.match->score().isGameWon(); ++i) won.PlayPointWonBy(true);
  ASSERT_TRUE(won.backend.RunUntil([&] { return !nextScene.empty(); }, 200000)) << "the match never ended";
  MatchController::ClearInitParameters();
  EXPECT_EQ(won.match->reward().score, row.winScore);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, DifficultyRow, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& row) { return std::string(row.param.name); });

// League and tournament members hold their difficulty as a plain int: any value other than
// Medium and Hard plays, pays and weighs as Easy.
TEST(DifficultyProfile, AnyOtherValueIsEasy) {
  for (const int value : {-1, 3, 7, 1000}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(&DifficultyProfile::For(value), &kDifficultyProfiles[0]);
    EXPECT_EQ(LeagueController::WinChanceForDifficulty(value), 2.5f);
  }
}

}  // namespace
}  // namespace netcord::testing
