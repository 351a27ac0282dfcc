#pragma once
// Where the game reports what the player does: screens, match and league starts, league
// results, rank gains, ad impressions and clicks, the rate dialog's outcome. Each report forms
// its event and drops it (the formed event is logged at debug level); nothing is sent to any
// service.
//
//   Analytics::instance(engine).ReportMatchStart("HardModeItem");
//
// The reporter is a component on its own persistent object "Analytics", created on first use
// and kept across scene loads; once started it listens to the notification centre.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

namespace netcord {

class Engine;
struct LeagueDAO;  // passed through to the service, never read here

// An event as an analytics service would receive it.
struct AnalyticsEvent {
  std::string name;
  std::string value;
  std::vector<std::pair<std::string, std::string>> parameters;

  bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics : public Component {
 public:
  static constexpr std::string_view kObjectName = "Analytics";

  // The engine's reporter: the live one, or a new one on a new persistent object (replacing a
  // destroyed one).
  static Analytics& instance(Engine& engine);

  // The service's application key: a deployment setting given to the build
  // (NETCORD_ANALYTICS_API_KEY), never committed and never logged; empty when not given.
  virtual std::string apiKey() const;

  void ReportScreen(const std::string& screenName);
  // The profile's rank after the gain; the caller reads it, the reporter knows no profile.
  void PlayerReachedNewRank(int rank);
  void ReportAdClick(const std::string& campaign, const std::string& adLink);
  void ReportAdShow(const std::string& campaign, const std::string& adLink);
  void LeagueGameStart(const LeagueDAO& league);
  // `rank` is the player's final place counted from 0; `profileRank` the profile's rank.
  void ReportLeagueFinish(int rank, const LeagueDAO& league, int profileRank);
  // `difficulty` is the name of the match's difficulty value ("EasyModeItem", ...).
  void ReportMatchStart(const std::string& difficulty);
  void OnNotificationMessage(const std::string& message);
  void OnRateDialogClosed(bool success);
  void onAdOpened(const std::string& package);

  // The events of an ad shown or clicked: the campaign with "-show" or "-click", and the ad's
  // link with the publisher's package prefix taken out.
  static AnalyticsEvent AdEvent(const std::string& campaign, std::string_view suffix, const std::string& adLink);
  static AnalyticsEvent MatchStartEvent(const std::string& difficulty);

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void Deliver(const AnalyticsEvent& event);

  // Shared with the notification handler so that a message after this reporter is gone is
  // dropped instead of reaching a freed object.
  std::shared_ptr<Analytics*> self_;
};

}  // namespace netcord
