/*
 * Runs a loopback HTTP server whose code lives in a separately loaded module. The constructor
 * loads it and makes a server through plain function pointers; Bind must then succeed before
 * Listen, and Stop ends the listening. When loading fails no server exists: Bind reports the
 * stored reason, Listen gives false and Stop does nothing.
 */
#include "platform/device/loopback_http_server.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "platform/device/shared_library.h"

namespace netcord {

namespace {

// The module's entry points (loopback_http_module.cpp).
struct Module {
  // C symbols carry no types, so each pointer's signature must be kept equal to the module's
  // function by hand.
  void* (*create)(const std::string*, const LoopbackHttpServer::Handler*) = nullptr;
  int (*bind)(void*, int) = nullptr;
  bool (*listen)(void*) = nullptr;
  void (*stop)(void*) = nullptr;
  void (*destroy)(void*) = nullptr;
};

// The module beside the running executable, loaded once; nullptr with the reason otherwise.
const Module* LoadModule(std::string& why) {
  char self[PATH_MAX];
  // readlink writes no terminator; the string is built from the returned count.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, size_t(n)) : std::string();
  // "/opt/tools/serve" gives "/opt/tools/libnetcord_http.so"; an empty path leaves the bare file
  // name.
  path = path.substr(0, path.find_last_of('/') + 1) + "libnetcord_http.so";
  return SharedLibrary::Load<Module>({path.c_str()}, ("the HTTP server module " + path).c_str(), why,
                                     [](SharedLibrary& library, Module& module) {
                                       library.Bind(module.create, "netcord_loopback_new");
                                       library.Bind(module.bind, "netcord_loopback_bind");
                                       library.Bind(module.listen, "netcord_loopback_listen");
                                       library.Bind(module.stop, "netcord_loopback_stop");
                                       library.Bind(module.destroy, "netcord_loopback_delete");
                                     });
}

}  // namespace

struct LoopbackHttpServer::Impl {
  const Module* module = nullptr;
  void* server = nullptr;
  std::string failure;
};

LoopbackHttpServer::LoopbackHttpServer(std::string path, Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->module = LoadModule(impl_->failure);
  // The module copies both path and handler, so pointers to these parameters are enough.
  if (impl_->module) impl_->server = impl_->module->create(&path, &handler);
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Listening ends before the server is deleted.
  Stop();
  if (impl_->server) impl_->module->destroy(impl_->server);
}

int LoopbackHttpServer::Bind(int port, std::string* why) {
  if (!impl_->server) {
    if (why) *why = impl_->failure;
    return 0;
  }
  const int bound = impl_->module->bind(impl_->server, port);
  if (bound <= 0) {
    if (why) *why = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return 0;
  }
  return bound;
}

bool LoopbackHttpServer::Listen() { return impl_->server && impl_->module->listen(impl_->server); }

void LoopbackHttpServer::Stop() {
  if (impl_->server) impl_->module->stop(impl_->server);
}

}  // namespace netcord
