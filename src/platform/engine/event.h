#pragma once
// Multicast events: any number of subscribers, raised in subscription order.
// Raising an event without subscribers does nothing. Subscribing or unsubscribing from
// inside a handler is allowed: a handler removed during a raise is not called afterwards,
// one added during a raise is called from the next raise on.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace netcord {

using Subscription = uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Subscription Subscribe(Handler handler) {
    Subscription id = ++lastId_;
    handlers_.push_back({id, std::move(handler)});
    return id;
  }

  void Unsubscribe(Subscription id) {
    for (auto& entry : handlers_) {
      if (entry.id == id) entry.id = 0;
    }
    if (raising_ == 0) Compact();
  }

  void Clear() {
    for (auto& entry : handlers_) entry.id = 0;
    if (raising_ == 0) Compact();
  }

  bool HasSubscribers() const {
    for (const auto& entry : handlers_) {
      if (entry.id != 0) return true;
    }
    return false;
  }

  void Raise(Args... args) {
    ++raising_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      if (handlers_[i].id == 0) continue;
      // Copy: the handler may unsubscribe itself while it runs.
      Handler handler = handlers_[i].handler;
      handler(args...);
    }
    if (--raising_ == 0) Compact();
  }

  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

 private:
  struct Entry {
    Subscription id;
    Handler handler;
  };

  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
  }

  std::vector<Entry> handlers_;
  Subscription lastId_ = 0;
  int raising_ = 0;
};

}  // namespace netcord
