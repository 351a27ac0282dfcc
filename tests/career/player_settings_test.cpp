/*
 * Checks how a score becomes a rank, a rank name and a progress value, and how the profile is
 * created, saved, reloaded, rewarded and given a language. The rank arithmetic is static and needs
 * no profile, so those tests run without a fixture. The others use the career fixture, where the
 * profile comes into being at the first call of instance(); a file meant to be loaded must be
 * written before that call. Messages reach the profile through the notification centre of an
 * engine.
 */
#include <gtest/gtest.h>

#include "career/career_fixture.h"
#include "localisation/game_texts.h"
#include "localisation/ui_language_manager.h"
#include "persistence/proto_io.h"
#include "persistence/proto_serializer.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "services/tq_notification_center.h"

namespace netcord {
namespace {

using testing::CareerTest;

TEST(PlayerRanks, ThresholdsDoubleFromRankTwoAndRankOneSitsBelowRankZero) {
  // Rank r asks for 300 x 2^r, so rank 2 asks for 1200 and rank 10 for 307200. Rank 1 is the
  // exception with 150, where the rule would give 600.
  const int expected[] = {300, 150, 1200, 2400, 4800, 9600, 19200, 38400, 76800, 153600, 307200};
  for (int rank = 0; rank <= 10; ++rank) EXPECT_EQ(PlayerSettings::ScoreNeededForRank(rank), expected[rank]) << rank;
  // Below rank zero the answer is 0, which serves as the lower end of the progress range for rank
  // 0.
  EXPECT_EQ(PlayerSettings::ScoreNeededForRank(-1), 0);
  EXPECT_EQ(PlayerSettings::ScoreNeededForRank(-40), 0);
  // 300 x 2^22 is 1,258,291,200, the last doubling that fits into 32 bits. A larger rank must not
  // wrap round to something smaller.
  EXPECT_GT(PlayerSettings::ScoreNeededForRank(40), PlayerSettings::ScoreNeededForRank(22));  // no overflow
}

TEST(PlayerRanks, RankNameAndProgressAtTheEdges) {
  struct Case {
    int score;
    int rank;
    const char* name;
    float progress;
    bool max;
  };
  // A score has the first rank whose threshold lies above it: 299 is below 300, so rank 0, while
  // 300 reaches both 300 and 150 and lands in rank 2. Progress runs from the previous rank's
  // threshold to the rank's own: (1800 - 1200) / (2400 - 1200) = 0.5. It is held between 0 and 1,
  // as the scores -50 and 400000 show.
  const Case cases[] = {
      {0, 0, "Trainee", 0.0f, false},
      {299, 0, "Trainee", 299.0f / 300.0f, false},
      {300, 2, "Hobby Player", 150.0f / 1050.0f, false},  // straight past rank 1
      {1199, 2, "Hobby Player", 1049.0f / 1050.0f, false},
      {1200, 3, "Proffesional", 0.0f, false},
      {1800, 3, "Proffesional", 0.5f, false},
      {2400, 4, "Master", 0.0f, false},
      {19200, 7, "Champion", 0.0f, false},
      {153599, 9, "Champion", 76799.0f / 76800.0f, false},
      {153600, 10, "Champion", 0.0f, true},
      {400000, 10, "Champion", 1.0f, true},
      {-50, 0, "Trainee", 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(PlayerSettings::RankForScore(c.score), c.rank);
    EXPECT_EQ(PlayerSettings::NameForRank(PlayerSettings::RankForScore(c.score)), c.name);
    EXPECT_NEAR(PlayerSettings::RankProgressForScore(c.score), c.progress, 1e-6);
  }
}

TEST(PlayerRanks, EveryRankFromSixUpIsChampion) {
  const char* names[] = {"Trainee", "Challenger", "Hobby Player", "Proffesional", "Master", "Wizzard"};
  for (int rank = 0; rank < 6; ++rank) EXPECT_EQ(PlayerSettings::NameForRank(rank), names[rank]);
  // Ranks beyond the top one keep the last name, just as a negative rank gets the first.
  for (int rank = 6; rank <= 12; ++rank) EXPECT_EQ(PlayerSettings::NameForRank(rank), "Champion");
  EXPECT_EQ(PlayerSettings::NameForRank(-3), "Trainee");
}

using PlayerSettingsTest = CareerTest;

TEST_F(PlayerSettingsTest, TheProfileFollowsItsScore) {
  PlayerSettings& profile = PlayerSettings::instance();
  EXPECT_EQ(profile.Rank(), 0);
  // Rank and progress are worked out from the score when asked, so a changed score shows at once,
  // without a save.
  profile.model.score = 300;
  EXPECT_EQ(profile.Rank(), 2);
  EXPECT_NEAR(profile.RankProgress(), 0.142857f, 1e-5);
  EXPECT_FALSE(profile.isMaxRankReached());
  profile.model.score = 153600;
  EXPECT_TRUE(profile.isMaxRankReached());
  profile.model.leagueGamesPlayed = 3;
  profile.model.arcadeGamesPlayed = 4;
  EXPECT_EQ(profile.TotalGamesPlayed(), 7);
  // Model() hands out the profile's own object, not a copy.
  EXPECT_EQ(&profile.Model(), &profile.model);
}

TEST_F(PlayerSettingsTest, AFirstStartSavesAnEmptyProfileAndKeepsTheCreationTimeUntilTheNextSave) {
  PlayerSettings& profile = PlayerSettings::instance();
  ASSERT_TRUE(dir.Has("player.bytes"));
  EXPECT_EQ(dir.Read("player.bytes"), "");  // every field at its default
  // The time is set in memory, but the file just written is still empty, so it reaches the disk
  // with the next save.
  EXPECT_EQ(profile.model.creationTime, kNow);  // UTC, not local time
  EXPECT_EQ(profile.model.score, 0);
  EXPECT_EQ(profile.model.coins, 0);

  profile.model.score = 75;
  profile.Save();
  PlayerModel saved;
  ASSERT_TRUE(ProtoSerializer::Deserialize(dir.Read("player.bytes"), saved));
  EXPECT_EQ(saved.creationTime, kNow);
  EXPECT_EQ(saved.score, 75);

  ForgetCareer();
  // A day later, a newly made profile would carry a different creation time and fail the
  // comparison.
  Clock::Freeze(kNow + Ticks::kPerDay);
  EXPECT_EQ(PlayerSettings::instance().model, saved);  // loaded, not made again
}

TEST_F(PlayerSettingsTest, AnUnreadableProfileIsKeptAsideAndReplacedByAFreshOne) {
  dir.Write("player.bytes", "\x28\xff\xff");  // a varint that never ends
  PlayerSettings& profile = PlayerSettings::instance();
  EXPECT_EQ(profile.model.score, 0);
  EXPECT_EQ(dir.Read("player.bytes"), "");
  EXPECT_EQ(dir.Read("player.bytes.unreadable"), "\x28\xff\xff");
}

// A profile hearing the notification centre of a running engine.
class ProfileNotifications : public CareerTest {
 protected:
  // Asking with the engine is what subscribes the profile to the notification centre. The members
  // are built in the order of their declaration, so the engine must stay above the backend and the
  // profile, which both need it.
  ProfileNotifications() : backend(engine), profile(PlayerSettings::instance(engine)) {}
  void Broadcast(const std::string& message) { TqNotificationCenter::Instance(engine)->Broadcast(message); }
  // Counts log lines. The capture is declared after the profile, so the save of the first start is
  // not among them.
  int Saves() const { return log.Count("Saving to file " + dir.File("player.bytes")); }

  Engine engine;
  HeadlessBackend backend;
  PlayerSettings& profile;
  LogCapture log;
};

TEST_F(ProfileNotifications, RatingIsRecordedOnceAndSaved) {
  Broadcast("Rate.Success");
  EXPECT_TRUE(profile.model.playerRatedApp);
  EXPECT_TRUE(log.Has("Player rated app!"));
  EXPECT_EQ(Saves(), 1);
  PlayerModel saved;
  ASSERT_TRUE(ProtoSerializer::Deserialize(dir.Read("player.bytes"), saved));
  EXPECT_TRUE(saved.playerRatedApp);

  // Emptied so that the checks below see the second message alone: it must neither log nor save.
  log.Clear();
  Broadcast("Rate.Success");
  EXPECT_FALSE(log.Has("Player rated app!"));
  EXPECT_EQ(Saves(), 0);
}

TEST_F(ProfileNotifications, TheLikeRewardIsPaidOnce) {
  profile.model.coins = 4;
  Broadcast("Like.Success");
  EXPECT_TRUE(profile.model.playerLikedFacebookPage);
  // The reward is three coins: 4 + 3 = 7.
  EXPECT_EQ(profile.model.coins, 7);
  EXPECT_EQ(Saves(), 1);
  Broadcast("Like.Success");
  EXPECT_EQ(profile.model.coins, 7);
  // The log was not cleared, so this is still the save of the first message.
  EXPECT_EQ(Saves(), 1);
}

TEST_F(ProfileNotifications, TheLikeRewardStopsAtTheTopOfTheRange) {
  // One below the maximum, so adding three coins would overflow; the sum must stop at INT32_MAX.
  profile.model.coins = INT32_MAX - 1;
  Broadcast("Like.Success");
  EXPECT_EQ(profile.model.coins, INT32_MAX);
}

TEST_F(ProfileNotifications, OtherMessagesChangeNothing) {
  const PlayerModel before = profile.model;
  // Messages are matched exactly: another letter case, an empty text or a trailing space is not
  // recognised.
  for (const char* message : {"Rate.Failed", "like.success", "", "Rate.Success "}) Broadcast(message);
  EXPECT_EQ(profile.model, before);
  EXPECT_EQ(Saves(), 0);
}

TEST_F(ProfileNotifications, EachMessageArrivesOnceAndReachesTheProfileOfTheMoment) {
  PlayerSettings::instance(engine);  // asking again does not subscribe again
  Broadcast("Like.Success");
  EXPECT_EQ(profile.model.coins, 3);

  // After a restart of the career the centre speaks to the new profile, read from the file.
  ForgetCareer();
  PlayerSettings& again = PlayerSettings::instance();
  EXPECT_EQ(again.model.coins, 3);
  // The new profile was asked for without an engine, yet it hears the message: the subscription is
  // not tied to the profile object that was forgotten.
  Broadcast("Rate.Success");
  EXPECT_TRUE(again.model.playerRatedApp);
}

TEST_F(ProfileNotifications, MessagesPostedFromAnotherThreadArriveInTheNextFrame) {
  TqNotificationCenter::Post("Like.Success");
  // Posting only queues the message; it is delivered when the frame runs, so the coins have not
  // changed yet.
  EXPECT_EQ(profile.model.coins, 0);
  backend.RunFrame();
  EXPECT_EQ(profile.model.coins, 3);
}

}  // namespace
}  // namespace netcord

namespace netcord {
namespace {

// The current language outlives a single profile, so it is reset on both sides of a test to keep
// one choice from leaking into the next.
class PlayerLanguage : public testing::CareerTest {
 protected:
  PlayerLanguage() { UILanguageManager::Reset(); }
  ~PlayerLanguage() override { UILanguageManager::Reset(); }
};

TEST_F(PlayerLanguage, TheDeviceDecidesUntilThePlayerChoosesAndTheChoiceIsKept) {
  // A profile of an earlier game, without a language: the device's first language we speak.
  PlayerSettings::instance().ApplyLanguage({"pt-PT", "fr-BE"});
  // pt-PT is not spoken, so the second entry decides, and its region is dropped: fr-BE gives fr.
  EXPECT_EQ(Texts::CurrentCode(), "fr");
  // Following the device is not recorded as a choice, so a different device list can still change
  // the language.
  EXPECT_EQ(PlayerSettings::instance().model.language, "");
  // With no spoken language in the list the game falls back to English.
  PlayerSettings::instance().ApplyLanguage({"ja"});
  EXPECT_EQ(Texts::CurrentCode(), "en");

  PlayerSettings::instance().ChooseLanguage("de");
  EXPECT_EQ(Texts::CurrentCode(), "de");
  PlayerSettings::instance().ChooseLanguage("xx");  // not ours: nothing changes
  EXPECT_EQ(Texts::CurrentCode(), "de");
  ForgetCareer();
  // Read back from the file after a restart: choosing a language saves the profile without a
  // separate call.
  EXPECT_EQ(PlayerSettings::instance().model.language, "de");
  PlayerSettings::instance().ApplyLanguage({"es-ES"});
  EXPECT_EQ(Texts::CurrentCode(), "de");
}

TEST_F(PlayerLanguage, AProfileNamingALanguageWeDoNotSpeakFollowsTheDevice) {
  PlayerModel stored;
  stored.score = 300;
  stored.language = "tlh";
  // Written before the first call of instance(), so that the profile is loaded from this file.
  ASSERT_TRUE(ProtoIO::SaveToFile(PlayerSettings::kFileName, stored));
  LogCapture log;
  PlayerSettings::instance().ApplyLanguage({"es-MX"});
  EXPECT_EQ(Texts::CurrentCode(), "es");
  EXPECT_TRUE(log.Has("The profile names a language the game does not speak"));
  // The profile itself is kept as it was.
  EXPECT_EQ(PlayerSettings::instance().model.language, "tlh");
  // The unknown language does not make the file unreadable; the rest of the profile is loaded as
  // usual.
  EXPECT_EQ(PlayerSettings::instance().model.score, 300);
}

}  // namespace
}  // namespace netcord
