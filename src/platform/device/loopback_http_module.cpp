// The loopback server's httplib side, built as a module of its own (libnetcord_http.so beside
// the executable) and loaded only by the tools that serve: httplib brings OpenSSL and Brotli,
// which the game would otherwise load at every start.

#include <httplib.h>

#include "platform/device/loopback_http_server.h"

namespace netcord {
namespace {

struct Server {
  httplib::Server server;
};

}  // namespace
}  // namespace netcord

using netcord::LoopbackHttpServer;

extern "C" {

void* netcord_loopback_new(const std::string* path, const LoopbackHttpServer::Handler* handler) {
  auto* server = new netcord::Server;
  server->server.Get(*path, [handler = *handler](const httplib::Request& in, httplib::Response& out) {
    LoopbackHttpServer::Request request;
    request.target = in.target;
    // httplib keeps the parameters in a multimap sorted by key: take them from the target in
    // the order the client sent them.
    const size_t mark = in.target.find('?');
    if (mark != std::string::npos) {
      const std::string query = in.target.substr(mark + 1);
      size_t start = 0;
      while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (!pair.empty()) {
          request.query.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), true),
                                     equals == std::string::npos
                                         ? std::string()
                                         : httplib::detail::decode_url(pair.substr(equals + 1), true));
        }
        start = end + 1;
      }
    }
    LoopbackHttpServer::Response response = handler(request);
    out.status = response.status;
    out.set_content(response.body, response.contentType);
  });
  return server;
}

// The port bound, or -1.
int netcord_loopback_bind(void* server, int port) {
  httplib::Server& s = static_cast<netcord::Server*>(server)->server;
  return port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
}

bool netcord_loopback_listen(void* server) { return static_cast<netcord::Server*>(server)->server.listen_after_bind(); }

void netcord_loopback_stop(void* server) {
  httplib::Server& s = static_cast<netcord::Server*>(server)->server;
  if (s.is_running()) s.stop();
}

void netcord_loopback_delete(void* server) { delete static_cast<netcord::Server*>(server); }

}  // extern "C"
