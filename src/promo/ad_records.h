#pragma once
// The cross-promotion records: one ad (AdConfigModel), a bundle's configuration (InAppAdsModel,
// the entry "config.bytes" of a bundle archive), the counters of one ad (AdLogModel) and the ad
// log (InAppAdsLogModel, the file "AdLog.bytes"). An absent text or list is told apart from an
// empty one. AdsProtoSerializer maps them to and from their wire layout.
//
// The records are final: the serializer writes exactly these types and nothing derived from them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netcord {

enum class ActionLinkType : int32_t {
  AppLink = 0,        // the store page of one app
  PublisherLink = 1,  // the publisher's page in the store
};

struct AdConfigModel final {
  std::optional<std::string> actionLink;  // store package name, or publisher name; key of the ad's log entry
  ActionLinkType linkType = ActionLinkType::AppLink;
  std::optional<std::string> iconImage;   // sprite file name in the bundle atlas
  std::optional<std::string> badgeImage;  // sprite drawn over the icon; empty or absent: none
  float weight = 0.0f;                    // relative weight in the random choice of ads
  float minWeight = 0.0f;                 // carried only
  int32_t impressionsToMinWeight = 0;     // carried only
  int32_t clicksToMinWeight = 0;          // carried only
  int32_t groupIndex = 0;                 // the ad panel shows higher values first

  bool operator==(const AdConfigModel&) const = default;
};

struct InAppAdsModel final {
  std::optional<std::vector<AdConfigModel>> adConfig;
  int64_t secondsTillPoll = 0;            // least time between two polls of the endpoint
  std::optional<std::string> serverURL;   // empty or absent: the publisher's endpoint
  std::optional<std::string> campaignName;  // empty or absent: "camp"
  int32_t columnsTip = 0;                 // suggested columns of the ad panel

  bool operator==(const InAppAdsModel&) const = default;
};

struct AdLogModel final {
  std::optional<std::string> adLink;  // the ad's actionLink
  int32_t timesShown = 0;
  int32_t timesClicked = 0;

  bool operator==(const AdLogModel&) const = default;
};

struct InAppAdsLogModel final {
  std::optional<std::vector<AdLogModel>> adLog;
  int64_t lastSuccessfullsuccessPollUnixTimestamp = 0;  // local-clock seconds since 1970

  bool operator==(const InAppAdsLogModel&) const = default;
};

}  // namespace netcord
