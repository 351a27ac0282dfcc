#pragma once
// A small HTTP server reachable from this machine only (it listens on 127.0.0.1), for the
// desktop tools: one path, GET only, each request answered by the handler on the server's
// thread. Not part of the game: its HTTP library (and OpenSSL with it) is a module of its own,
// libnetcord_http.so beside the executable, loaded by the first server made; without it Bind
// fails with the reason.
//
//   LoopbackHttpServer server("/inappads/adbundle.php", [](const auto& request) { ... });
//   const int port = server.Bind(0, &why);  // 0: any free port
//   server.Listen();                         // until Stop()

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace netcord {

class LoopbackHttpServer {
 public:
  struct Request {
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in the order sent
  };
  struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
  };
  using Handler = std::function<Response(const Request&)>;

  LoopbackHttpServer(std::string path, Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Binds 127.0.0.1 at `port` (0: a free one the system picks); the port bound, or 0 with the
  // reason in `why`.
  int Bind(int port, std::string* why = nullptr);
  // Answers requests until Stop(); false when it could not serve at all.
  bool Listen();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace netcord
