#include "platform/device/loopback_http_server.h"

#include <httplib.h>

namespace netcord {

struct LoopbackHttpServer::Impl {
  httplib::Server server;
};

LoopbackHttpServer::LoopbackHttpServer(std::string path, Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->server.Get(path, [handler = std::move(handler)](const httplib::Request& in, httplib::Response& out) {
    Request request;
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
    Response response = handler(request);
    out.status = response.status;
    out.set_content(response.body, response.contentType);
  });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

int LoopbackHttpServer::Bind(int port, std::string* why) {
  const int bound = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                              : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    if (why) *why = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return 0;
  }
  return bound;
}

bool LoopbackHttpServer::Listen() { return impl_->server.listen_after_bind(); }

void LoopbackHttpServer::Stop() {
  if (impl_->server.is_running()) impl_->server.stop();
}

}  // namespace netcord
