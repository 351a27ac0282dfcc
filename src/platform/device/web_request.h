#pragma once
// One HTTP GET, moved on without ever waiting: Poll() does whatever the transfer can do now and
// returns, so the game's main thread calls it once a frame (a routine waits on it like on any
// other condition). Everything that arrives is untrusted:
//   - only https, or plain http to this machine (127.0.0.0/8, [::1], localhost), as browsers
//     treat them, unless the options forbid even that: a server there is the player's own;
//   - redirects are followed only from https to https; a plain-http request follows none;
//   - a connect timeout and a total timeout;
//   - the body is capped: a transfer that would pass the cap is aborted.
// A finished request has either an empty error() and the whole body, or an error text (an HTTP
// status of 300 or more reads "HTTP <code>").

#include <cstddef>
#include <memory>
#include <string>

namespace netcord {

struct WebRequestOptions {
  size_t maxBodyBytes = 8u << 20;
  long connectTimeoutSeconds = 10;
  long totalTimeoutSeconds = 60;
  bool allowLoopbackHttp = true;
  // Certificates to trust instead of the system's store (a PEM file); empty: the system's.
  std::string caBundleFile;
};

class WebRequest {
 public:
  // Starts the transfer (a refused address gives a request that is already done, with the reason).
  static std::unique_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options = {});
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Moves the transfer on without blocking; true once it has finished.
  bool Poll();
  bool isDone() const { return done_; }

  const std::string& url() const { return url_; }
  // Empty when the request succeeded.
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }
  const std::string& body() const { return body_; }
  size_t bytesReceived() const { return body_.size(); }

  // Whether a request to this address would be made at all; the reason when not.
  static bool IsAllowedAddress(const std::string& url, bool allowLoopbackHttp, std::string* why);

 private:
  struct Transfer;
  WebRequest(std::string url, const WebRequestOptions& options);
  void Finish(std::string error);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);

  std::string url_;
  WebRequestOptions options_;
  std::unique_ptr<Transfer> transfer_;
  std::string body_;
  std::string error_;
  long responseCode_ = 0;
  bool overCap_ = false;
  bool done_ = false;
};

}  // namespace netcord
