#pragma once
// A string notification centre. The Android side reports completed ratings and likes through
// it ("Rate.Success", "Like.Success") by calling Broadcast on the persistent object
// "TqNotificationCenter"; game code subscribes to onMessage.

#include <string>

#include "platform/engine/event.h"
#include "services/behaviour_singleton.h"

namespace netcord {

class TqNotificationCenter : public BehaviourSingleton<TqNotificationCenter> {
 public:
  Event<const std::string&> onMessage;

  // Logs the message and calls every handler with it, in subscription order. Main thread only.
  void Broadcast(const std::string& message);

  // For callers on another thread (the Android side, whose native Broadcast lands here too):
  // queued in HostMessages, and broadcast on the main thread during the next frame of whichever
  // engine holds the centre.
  static void Post(std::string message);

  void Update() override;
};

}  // namespace netcord
