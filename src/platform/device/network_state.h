#pragma once
// Whether the device can reach a network at all.

namespace netcord {

class NetworkState {
 public:
  // True when some interface other than loopback is up and running with an IPv4 or IPv6
  // address. False when the device settings say offline, and on any error of the query.
  static bool IsConnected();
};

}  // namespace netcord
