#include "platform/device/host_messages.h"

#include <atomic>
#include <mutex>

namespace netcord {

namespace {

struct PostBox {
  std::mutex lock;
  std::vector<std::string> messages;
  // Set with the lock held whenever messages is not empty: an empty box is seen without
  // locking on every frame.
  std::atomic<bool> waiting{false};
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
  box.waiting.store(true, std::memory_order_release);
}

std::vector<std::string> HostMessages::TakeAll() {
  std::vector<std::string> pending;
  PostBox& box = Box();
  if (!box.waiting.load(std::memory_order_acquire)) return pending;
  std::lock_guard<std::mutex> guard(box.lock);
  pending.swap(box.messages);
  box.waiting.store(false, std::memory_order_relaxed);
  return pending;
}

}  // namespace netcord
