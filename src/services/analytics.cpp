/*
 * Turns game happenings into analytics events whose only output here is the log. Ad and
 * match-start reports form an AnalyticsEvent through the static builders and pass it to Deliver;
 * the other reports log a line directly or do nothing. Each engine has one current reporter, found
 * through a slot that instance fills and OnDestroy empties. Start subscribes the reporter to
 * notifications through a weak reference, so its handler goes quiet once the component is
 * destroyed.
 */
#include "services/analytics.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "services/tq_notification_center.h"
#include "services/tq_support_menu.h"

#ifndef NETCORD_ANALYTICS_API_KEY
// Applies only when the build defines no key, so a value given to the compiler takes precedence.
#define NETCORD_ANALYTICS_API_KEY ""
#endif

namespace netcord {

namespace {

constexpr std::string_view kPackagePrefix = "com.quillfern.";

// The engine's reporter; lives and dies with its engine.
class AnalyticsSlot : public EngineSystem {
 public:
  explicit AnalyticsSlot(Engine&) {}
  Analytics* instance = nullptr;
};

std::string WithoutPackagePrefix(std::string link) {
  // Takes out every occurrence, not just the first. The search resumes at the same position
  // because the erased text's successor has moved there.
  for (size_t at = link.find(kPackagePrefix); at != std::string::npos; at = link.find(kPackagePrefix, at)) {
    link.erase(at, kPackagePrefix.size());
  }
  return link;
}

}  // namespace

Analytics& Analytics::instance(Engine& engine) {
  AnalyticsSlot& slot = engine.System<AnalyticsSlot>();
  // A reporter whose object is already marked destroyed counts as gone even while the slot still
  // points to it; a new one then takes its place.
  if (slot.instance == nullptr || slot.instance->gameObject().isDestroyed()) {
    GameObject& object = engine.CreateObject(std::string(kObjectName));
    engine.DontDestroyOnLoad(object);
    slot.instance = &object.AddComponent<Analytics>();
  }
  return *slot.instance;
}

std::string Analytics::apiKey() const { return NETCORD_ANALYTICS_API_KEY; }

// Campaign "spring" with suffix "-show" gives an event named "spring-show", with the shortened
// link as its value and no parameters.
AnalyticsEvent Analytics::AdEvent(const std::string& campaign, std::string_view suffix, const std::string& adLink) {
  return {campaign + std::string(suffix), WithoutPackagePrefix(adLink), {}};
}

AnalyticsEvent Analytics::MatchStartEvent(const std::string& difficulty) {
  return {"MatchStart", {}, {{"difficulty", difficulty}}};
}

void Analytics::Deliver(const AnalyticsEvent& event) {
  // Empty parts are left out: a match start reads "MatchStart difficulty=EasyModeItem", with no
  // value entry.
  std::string details;
  if (!event.value.empty()) details += " value=" + event.value;
  for (const auto& [key, value] : event.parameters) details += " " + key + "=" + value;
  Log::Debug("Analytics event {}{}", event.name, details);
}

void Analytics::ReportScreen(const std::string& screenName) {}

void Analytics::PlayerReachedNewRank(int rank) {
  // The service would be told the rank reached.
  Log::Debug("Analytics: rank {} reached", rank);
}

void Analytics::ReportAdClick(const std::string& campaign, const std::string& adLink) {
  Deliver(AdEvent(campaign, "-click", adLink));
}

void Analytics::ReportAdShow(const std::string& campaign, const std::string& adLink) {
  Deliver(AdEvent(campaign, "-show", adLink));
}

void Analytics::LeagueGameStart(const LeagueDAO& league) {}

void Analytics::ReportLeagueFinish(int rank, const LeagueDAO& league, int profileRank) {
  // The place is logged as received, counted from 0, so the winner of a league appears as place 0.
  Log::Debug("Analytics: league finished in place {} at rank {}", rank, profileRank);
}

void Analytics::ReportMatchStart(const std::string& difficulty) { Deliver(MatchStartEvent(difficulty)); }

void Analytics::OnNotificationMessage(const std::string& message) {
  // A completed rating would be counted here; nothing else is.
  if (message == TqSupportMenu::RateSuccessNotification) Log::Debug("Analytics: app rated");
}

void Analytics::OnRateDialogClosed(bool success) {
  // Nothing is counted; the line says how the prompt was left.
  Log::Debug("Analytics: rate dialog closed {}", success ? "with rating" : "without rating");
}

void Analytics::onAdOpened(const std::string& package) {}

void Analytics::Start() {
  Log::Info("Flurry on start");
  // This member is the only lasting owner of the shared cell; the handler below holds it weakly,
  // so resetting the member is enough to silence the handler.
  self_ = std::make_shared<Analytics*>(this);
  // Without a notification centre the reporter still works but never hears of a completed rating.
  if (TqNotificationCenter* center = TqNotificationCenter::Instance(engine())) {
    center->onMessage.Subscribe([weak = std::weak_ptr<Analytics*>(self_)](const std::string& message) {
      // The lock keeps the cell alive during the call, not the component itself.
      if (std::shared_ptr<Analytics*> self = weak.lock()) (*self)->OnNotificationMessage(message);
    });
  }
}

void Analytics::OnApplicationPause(bool paused) { Log::Info("Flurry on pause {}", paused ? "True" : "False"); }

void Analytics::OnApplicationQuit() { Log::Info("Flurry on quit"); }

void Analytics::OnDestroy() {
  // Cut first, so that messages arriving from here on are dropped.
  self_.reset();
  // FindSystem may return null, which is checked. The comparison matters when a newer reporter has
  // replaced this one: the slot then belongs to the newer one and must stay.
  if (AnalyticsSlot* slot = engine().FindSystem<AnalyticsSlot>(); slot && slot->instance == this) {
    slot->instance = nullptr;
  }
}

}  // namespace netcord
