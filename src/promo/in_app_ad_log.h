#pragma once
// How often each ad was shown and clicked, and when the ad bundle was last polled: the record
// file "AdLog.bytes". One per game (GameState), loaded on first use; a missing or unreadable file becomes
// a fresh log that is saved at once (an unreadable one is kept aside first).

#include <cstdint>
#include <map>
#include <string>

#include "promo/ad_records.h"

namespace netcord {

class InAppAdLog {
 public:
  static constexpr const char* kFileName = "AdLog.bytes";

  static InAppAdLog& Instance();
  // The next Instance() reads the data directory again (tests switch directories).
  static void ResetInstance();

  InAppAdsLogModel model;

  // The entry of the ad's link, appended (with counts 0, not saved yet) when there is none.
  AdLogModel& LogForAd(const AdConfigModel& adConfig);
  int64_t lastSuccessfullPollUnixTimestamp() const { return model.lastSuccessfullsuccessPollUnixTimestamp; }
  void setLastSuccessfullPollUnixTimestamp(int64_t timestamp);
  // Writes the whole log; false when it could not be written (the old file then stays).
  bool Save();

 private:
  InAppAdLog();
  void Index();

  std::map<std::string, size_t, std::less<>> index_;  // ad link -> position in model.adLog
};

}  // namespace netcord
