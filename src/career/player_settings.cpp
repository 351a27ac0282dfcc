#include "career/player_settings.h"

#include "platform/engine/audio.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "localisation/game_texts.h"
#include "persistence/proto_io.h"
#include "platform/base/game_state.h"
#include "platform/base/log.h"
#include "platform/device/clock.h"
#include "platform/engine/engine.h"
#include "services/tq_notification_center.h"
#include "services/tq_support_menu.h"

namespace netcord {

namespace {

// The game state's own PlayerSettings.
struct ProfileSlot {
  std::unique_ptr<PlayerSettings> held;
};

std::unique_ptr<PlayerSettings>& Slot() { return GameState::Current().Get<ProfileSlot>().held; }

// Which notification centre of an engine the profile already listens to. It lives and dies
// with its engine, so it never points at a centre of an engine that has ended.
class ProfileNotificationLink : public EngineSystem {
 public:
  explicit ProfileNotificationLink(Engine&) {}
  TqNotificationCenter* center = nullptr;
};

// The handler holds no profile: a message always reaches the profile alive at that moment.
void DeliverToProfile(const std::string& message) {
  if (Slot()) Slot()->OnMessage(message);
}

}  // namespace

PlayerSettings& PlayerSettings::instance() {
  std::unique_ptr<PlayerSettings>& slot = Slot();
  if (!slot) {
    slot.reset(new PlayerSettings());
    slot->Init();
  }
  return *slot;
}

PlayerSettings& PlayerSettings::instance(Engine& engine) {
  PlayerSettings& profile = instance();
  ProfileNotificationLink& link = engine.System<ProfileNotificationLink>();
  TqNotificationCenter* center = TqNotificationCenter::Instance(engine);
  if (center != nullptr && center != link.center) {
    center->onMessage.Subscribe(DeliverToProfile);
    link.center = center;
  }
  return profile;
}

void PlayerSettings::ResetInstance() { Slot().reset(); }

PlayerSettings& PlayerSettings::StartFrom(const PlayerModel& model) {
  std::unique_ptr<PlayerSettings>& slot = Slot();
  slot.reset(new PlayerSettings());
  slot->model = model;
  return *slot;
}

PlayerSettings::PlayerSettings() = default;

void PlayerSettings::Init() {
  if (std::optional<PlayerModel> loaded = ProtoIO::LoadFromFile<PlayerModel>(kFileName)) {
    model = *loaded;
    AudioSource::muted = model.soundOff;
    return;
  }
  AudioSource::muted = false;
  model = PlayerModel{};
  Save();
  // Kept in memory until the next save: the fresh file holds no creation time yet.
  model.creationTime = Clock::UtcNowTicks();
}

int PlayerSettings::ScoreNeededForRank(int rank) {
  if (rank < 0) return 0;
  if (rank == 1) return 150;
  // 300 * 2^23 no longer fits an int; no score can reach a rank that high anyway.
  if (rank > 22) return INT_MAX;
  return 300 << rank;
}

int PlayerSettings::RankForScore(int score) {
  int rank = 0;
  while (rank < maxRank && ScoreNeededForRank(rank) <= score) ++rank;
  return rank;
}

float PlayerSettings::RankProgressForScore(int score) {
  const int rank = RankForScore(score);
  const int lower = ScoreNeededForRank(rank - 1);
  const int upper = ScoreNeededForRank(rank);
  if (lower == upper) return 1.0f;
  const double x = (static_cast<double>(score) - lower) / (static_cast<double>(upper) - lower);
  if (x < 0.0) return 0.0f;
  return static_cast<float>(std::min(x, 1.0));
}

std::string PlayerSettings::NameForRank(int rank) {
  const int last = static_cast<int>(rankNames.size()) - 1;
  return std::string(rankNames[static_cast<size_t>(std::clamp(rank, 0, last))]);
}

void PlayerSettings::OnMessage(const std::string& message) {
  if (message == TqSupportMenu::RateSuccessNotification) {
    if (model.playerRatedApp) return;
    Log::Info("Player rated app!");
    model.playerRatedApp = true;
    Save();
  } else if (message == TqSupportMenu::LikeSuccessNotification) {
    if (model.playerLikedFacebookPage) return;
    model.playerLikedFacebookPage = true;
    model.coins = Saturating::Add(model.coins, CoinsForLike());
    Save();
  }
}

void PlayerSettings::Save() { ProtoIO::SaveToFile(kFileName, model); }

void PlayerSettings::ApplyLanguage(const std::vector<std::string>& deviceLocales) {
  // A profile of a later game may name a language this one does not ship: the device decides.
  const bool chosen = !model.language.empty() && Texts::IsKnownCode(model.language);
  if (!model.language.empty() && !chosen) Log::Warning("The profile names a language the game does not speak");
  const std::string code = chosen ? model.language : Texts::CodeForLocales(deviceLocales);
  Texts::Use(code);
  Log::Info("Texts in {}", Texts::CurrentCode());
}

void PlayerSettings::ChooseLanguage(const std::string& code) {
  if (!Texts::IsKnownCode(code) || !Texts::Use(code)) return;
  model.language = code;
  Save();
}

}  // namespace netcord
