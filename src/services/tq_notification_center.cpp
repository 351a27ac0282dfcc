/*
 * Messages queued by `Post` are drained by `Update` and go through `Broadcast`, so their handlers
 * run on the thread that calls `Update`.
 */
#include "services/tq_notification_center.h"

#include "platform/device/host_messages.h"

namespace netcord {

void TqNotificationCenter::Broadcast(const std::string& message) {
  Log::Info("TqNotificationCenter.Broadcast('{}')", message);
  onMessage.Raise(message);
}

void TqNotificationCenter::Post(std::string message) { HostMessages::Post(std::move(message)); }

void TqNotificationCenter::Update() {
  for (const std::string& message : HostMessages::TakeAll()) Broadcast(message);
}

}  // namespace netcord
