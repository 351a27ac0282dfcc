// WebRequest in the browser: the browser's fetch, under the same rules as the desktop's curl
// path (web_request.h): https only (plain http only to a loopback address when allowed), a
// redirect only from https to https, a total timeout, the body capped while it streams in.
// The browser has no connect timeout of its own: the total one covers the connection too.
// Another origin answers only with CORS headers that let this page read it.

#include <emscripten.h>

#include <cstdlib>

#include "platform/device/web_request.h"

// clang-format off
EM_JS(int, netcord_fetch_start, (const char* url, double maxBytes, double timeoutMs, int followRedirects), {
  var table = Module.netcordFetches || (Module.netcordFetches = { next: 1, requests: {} });
  var id = table.next++;
  var request = { done: false, error: "", status: 0, chunks: [], size: 0 };
  table.requests[id] = request;
  var controller = new AbortController();
  var finish = function(error) {
    if (request.done) return;
    request.done = true;
    request.error = error;
    if (error) request.chunks = [];
    clearTimeout(request.timer);
  };
  request.cancel = function() { controller.abort(); finish("cancelled"); };
  request.timer = setTimeout(function() { controller.abort(); finish("timed out"); }, timeoutMs);
  var address = UTF8ToString(url);
  fetch(address, { redirect: followRedirects ? "follow" : "error", credentials: "omit", cache: "no-store",
                   signal: controller.signal })
    .then(function(response) {
      request.status = response.status;
      if (!response.url.startsWith(followRedirects ? "https:" : "http:")) {
        controller.abort();
        return finish("redirected to a refused address");
      }
      if (response.status >= 300) {
        controller.abort();
        return finish("HTTP " + response.status);
      }
      var reader = response.body.getReader();
      var pump = function() {
        return reader.read().then(function(part) {
          if (request.done) return;
          if (part.done) return finish("");
          request.size += part.value.length;
          if (request.size > maxBytes) {
            controller.abort();
            return finish("body larger than " + maxBytes + " bytes");
          }
          request.chunks.push(part.value);
          return pump();
        });
      };
      return pump();
    })
    .catch(function(e) { finish(e && e.message ? e.message : String(e)); });
  return id;
});

EM_JS(int, netcord_fetch_done, (int id), {
  var request = Module.netcordFetches.requests[id];
  return request && request.done ? 1 : 0;
});

// The finished request's status, error text (malloc'd, for the caller to free) and body (the
// same); the request is forgotten.
EM_JS(int, netcord_fetch_take, (int id, char** error, char** body, int* bodySize), {
  var request = Module.netcordFetches.requests[id];
  delete Module.netcordFetches.requests[id];
  var text = request.error;
  var length = lengthBytesUTF8(text) + 1;
  var errorPtr = _malloc(length);
  stringToUTF8(text, errorPtr, length);
  HEAPU32[error >> 2] = errorPtr;
  var size = text ? 0 : request.size;
  var bodyPtr = _malloc(Math.max(size, 1));
  var at = bodyPtr;
  if (!text) request.chunks.forEach(function(chunk) { HEAPU8.set(chunk, at); at += chunk.length; });
  HEAPU32[body >> 2] = bodyPtr;
  HEAP32[bodySize >> 2] = size;
  return request.status;
});

EM_JS(void, netcord_fetch_cancel, (int id), {
  var request = Module.netcordFetches && Module.netcordFetches.requests[id];
  if (request) {
    request.cancel();
    delete Module.netcordFetches.requests[id];
  }
});
// clang-format on

namespace netcord {

struct WebRequest::Transfer {
  int id = 0;
  ~Transfer() {
    if (id) netcord_fetch_cancel(id);
  }
};

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
  return std::unique_ptr<WebRequest>(new WebRequest(url, options));
}

WebRequest::WebRequest(std::string url, const WebRequestOptions& options) : url_(std::move(url)), options_(options) {
  std::string why;
  if (!IsAllowedAddress(url_, options_.allowLoopbackHttp, &why)) {
    Finish(why);
    return;
  }
  const bool secure = url_.rfind("https:", 0) == 0;
  transfer_ = std::make_unique<Transfer>();
  transfer_->id = netcord_fetch_start(url_.c_str(), static_cast<double>(options_.maxBodyBytes),
                                      static_cast<double>(options_.totalTimeoutSeconds) * 1000.0, secure ? 1 : 0);
}

WebRequest::~WebRequest() = default;

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto& request = *static_cast<WebRequest*>(self);
  request.body_.append(data, size * count);
  return size * count;
}

bool WebRequest::Poll() {
  if (done_) return true;
  if (!netcord_fetch_done(transfer_->id)) return false;
  char* error = nullptr;
  char* body = nullptr;
  int size = 0;
  responseCode_ = netcord_fetch_take(transfer_->id, &error, &body, &size);
  transfer_->id = 0;
  OnBody(body, 1, static_cast<size_t>(size), this);
  std::string text = error ? error : "";
  std::free(error);
  std::free(body);
  Finish(std::move(text));
  return true;
}

void WebRequest::Finish(std::string error) {
  error_ = std::move(error);
  if (!error_.empty()) body_.clear();
  done_ = true;
  transfer_.reset();
}

}  // namespace netcord
