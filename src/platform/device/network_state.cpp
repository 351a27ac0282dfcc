/*
 * Decides connectivity from three sources in order: the offline setting, an answer fixed by tests,
 * then the platform, which is the browser's flag or the list of network interfaces. Nothing is
 * sent, so true does not promise that a server can be reached.
 */
#include "platform/device/network_state.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include "platform/device/device_settings.h"

namespace netcord {

namespace {
std::optional<bool>& TestAnswer() {
  static std::optional<bool> answer;
  return answer;
}
}  // namespace

void NetworkState::SetAnswerForTests(std::optional<bool> connected) { TestAnswer() = connected; }

#if defined(__EMSCRIPTEN__)
// clang-format off
// A browser says whether it is online; node (the headless form) has no such word and is.
EM_JS(int, netcord_browser_online, (), {
  return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0;
});
// clang-format on
#endif

bool NetworkState::IsConnected() {
  if (DeviceSettings::Current().offline) return false;
  if (TestAnswer()) return *TestAnswer();
#if defined(__EMSCRIPTEN__)
  return netcord_browser_online() != 0;
#else
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool connected = false;
  for (ifaddrs* entry = list; entry != nullptr && !connected; entry = entry->ifa_next) {
    // An interface may be listed without an address.
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = entry->ifa_flags;
    // One match ends the loop. An interface that is up but not running, such as one with its cable
    // out, does not count.
    connected = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return connected;
#endif
}

}  // namespace netcord
