/*
 * Keeps one ad log per game state, read from its record file on the first call of Instance(), and
 * finds entries by ad link through an index of positions in the model's list. The index is built
 * once after loading, and LogForAd extends it with each entry it appends, so entries must not be
 * removed or reordered elsewhere.
 */
#include "promo/in_app_ad_log.h"

#include <memory>

#include "persistence/proto_io.h"
#include "platform/base/game_state.h"
#include "promo/ads_proto_serializer.h"

namespace netcord {

namespace {
// The game state's own InAppAdLog.
struct AdLogSlot {
  std::unique_ptr<InAppAdLog> held;
};

std::unique_ptr<InAppAdLog>& Slot() { return GameState::Current().Get<AdLogSlot>().held; }
}  // namespace

InAppAdLog& InAppAdLog::Instance() {
  std::unique_ptr<InAppAdLog>& slot = Slot();
  if (!slot) slot.reset(new InAppAdLog());
  return *slot;
}

void InAppAdLog::ResetInstance() { Slot().reset(); }

InAppAdLog::InAppAdLog() {
  std::optional<InAppAdsLogModel> loaded = ProtoIO::LoadFromFile<InAppAdsLogModel, AdsProtoSerializer>(kFileName);
  if (loaded) {
    model = std::move(*loaded);
  } else {
    model = InAppAdsLogModel{};
    Save();
  }
  if (!model.adLog) model.adLog.emplace();
  Index();
}

void InAppAdLog::Index() {
  index_.clear();
  // try_emplace keeps the first position of a repeated link: links a, b, a give a at 0 and b at 1.
  for (size_t i = 0; i < model.adLog->size(); ++i) index_.try_emplace((*model.adLog)[i].adLink.value_or(""), i);
}

// The reference points into the list's storage, so a later call that appends an entry may
// invalidate it.
AdLogModel& InAppAdLog::LogForAd(const AdConfigModel& adConfig) {
  if (!model.adLog) model.adLog.emplace();
  const std::string link = adConfig.actionLink.value_or("");
  if (auto it = index_.find(link); it != index_.end()) return (*model.adLog)[it->second];
  AdLogModel entry;
  entry.adLink = adConfig.actionLink;
  model.adLog->push_back(std::move(entry));
  index_.emplace(link, model.adLog->size() - 1);
  return model.adLog->back();
}

void InAppAdLog::setLastSuccessfullPollUnixTimestamp(int64_t timestamp) {
  model.lastSuccessfullsuccessPollUnixTimestamp = timestamp;
  Save();
}

bool InAppAdLog::Save() { return ProtoIO::SaveToFile<InAppAdsLogModel, AdsProtoSerializer>(kFileName, model); }

}  // namespace netcord
