#pragma once
// Whether the device can reach a network at all.

#include <optional>

namespace netcord {

class NetworkState {
 public:
  // True when some interface other than loopback is up and running with an IPv4 or IPv6
  // address. False when the device settings say offline, and on any error of the query.
  static bool IsConnected();
  // Tests decide the answer (offline still wins); nullopt asks the machine again.
  static void SetAnswerForTests(std::optional<bool> connected);
};

}  // namespace netcord
