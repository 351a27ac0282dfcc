#pragma once
// A real HTTP server on 127.0.0.1 for the real client: started by the test on a free port,
// stopped when it goes. Each request to the ad-bundle endpoint is answered by `answer`, and its
// query is recorded.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace netcord::testing {

class LoopbackServer {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit LoopbackServer(Answer answer) : answer_(std::move(answer)) {
    server_.Get("/inappads/adbundle.php", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        queries_.push_back(QueryOf(request));
      }
      answer_(request, response);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
  }

  // For slow answers: the handler waits here until the test releases it.
  void Hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return isReleased_; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    isReleased_ = true;
    released_.notify_all();
  }

 private:
  // The query as the client sent it, keys in order ("app=netcord&t=0&t=0").
  static std::string QueryOf(const httplib::Request& request) {
    const size_t mark = request.target.find('?');
    return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
  }

  Answer answer_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool isReleased_ = false;
  std::vector<std::string> queries_;
};

}  // namespace netcord::testing
