#include "platform/device/host_messages.h"

#include <mutex>

namespace netcord {

namespace {

struct PostBox {
  std::mutex lock;
  std::vector<std::string> messages;
};

// Never destroyed: a host thread may still post while the process exits.
PostBox& Box() {
  static PostBox* const box = new PostBox();
  return *box;
}

}  // namespace

void HostMessages::Post(std::string message) {
  PostBox& box = Box();
  std::lock_guard<std::mutex> guard(box.lock);
  box.messages.push_back(std::move(message));
}

std::vector<std::string> HostMessages::TakeAll() {
  std::vector<std::string> pending;
  PostBox& box = Box();
  std::lock_guard<std::mutex> guard(box.lock);
  pending.swap(box.messages);
  return pending;
}

}  // namespace netcord
