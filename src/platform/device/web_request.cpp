#include "platform/device/web_request.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

#include "platform/device/loopback_host.h"

namespace netcord {

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::string Part(CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string out(text);
  curl_free(text);
  return out;
}

}  // namespace

struct WebRequest::Transfer {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  ~Transfer() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

bool WebRequest::IsAllowedAddress(const std::string& url, bool allowLoopbackHttp, std::string* why) {
  GlobalInit();
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    if (why) *why = "not an address: \"" + url + "\"";
    return false;
  }
  const std::string scheme = Part(u.get(), CURLUPART_SCHEME);
  if (scheme == "https") return true;
  if (scheme == "http" && allowLoopbackHttp && IsLoopbackHost(Part(u.get(), CURLUPART_HOST))) return true;
  if (why) *why = "refused address \"" + url + "\": only https is fetched (http only from this machine)";
  return false;
}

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
  Transfer& t = *transfer_;
  t.multi = curl_multi_init();
  t.easy = curl_easy_init();
  if (!t.multi || !t.easy) {
    Finish("cannot start a transfer");
    return;
  }
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http");
  if (secure) {
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  } else {
    // Loopback only: never let a proxy from the environment carry it elsewhere.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
  }
  if (!options_.caBundleFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caBundleFile.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, options_.totalTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  if (curl_multi_add_handle(t.multi, e) != CURLM_OK) {
    Finish("cannot start a transfer");
    return;
  }
  Poll();
}

WebRequest::~WebRequest() = default;

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto& request = *static_cast<WebRequest*>(self);
  const size_t n = size * count;
  if (request.body_.size() + n > request.options_.maxBodyBytes) {
    request.overCap_ = true;
    return 0;  // aborts the transfer
  }
  request.body_.append(data, n);
  return n;
}

bool WebRequest::Poll() {
  if (done_) return true;
  Transfer& t = *transfer_;
  int running = 0;
  if (curl_multi_perform(t.multi, &running) != CURLM_OK) {
    Finish("transfer failed");
    return true;
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(t.multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode code = message->data.result;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
      Finish("body larger than " + std::to_string(options_.maxBodyBytes) + " bytes");
    } else if (code != CURLE_OK) {
      Finish(t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code)));
    } else if (responseCode_ >= 300) {
      Finish("HTTP " + std::to_string(responseCode_));
    } else {
      Finish({});
    }
    return true;
  }
  return false;
}

void WebRequest::Finish(std::string error) {
  error_ = std::move(error);
  if (!error_.empty()) body_.clear();
  done_ = true;
  transfer_.reset();
}

}  // namespace netcord
