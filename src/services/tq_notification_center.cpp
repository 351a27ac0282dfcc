#include "services/tq_notification_center.h"

#include <mutex>
#include <vector>

namespace netcord {

namespace {

struct PostBox {
  std::mutex lock;
  std::vector<std::string> messages;
};

PostBox& Box() {
  static PostBox* const box = new PostBox();
  return *box;
}

}  // namespace

void TqNotificationCenter::Broadcast(const std::string& message) {
  Log::Info("TqNotificationCenter.Broadcast('{}')", message);
  onMessage.Raise(message);
}

void TqNotificationCenter::Post(std::string message) {
  PostBox& box = Box();
  std::lock_guard<std::mutex> guard(box.lock);
  box.messages.push_back(std::move(message));
}

void TqNotificationCenter::Update() {
  std::vector<std::string> pending;
  {
    PostBox& box = Box();
    std::lock_guard<std::mutex> guard(box.lock);
    pending.swap(box.messages);
  }
  for (const std::string& message : pending) Broadcast(message);
}

}  // namespace netcord
