/*
 * Runs one HTTP GET on curl's non-blocking multi interface, one multi and one easy handle per
 * request. The constructor checks the address, loads the library, sets the options and makes the
 * first Poll, so a request can be done before Get returns. Each later Poll lets curl move the
 * transfer on, during which curl hands body bytes to OnBody. Every outcome, early refusals
 * included, goes through Finish, which stores the result and destroys the Transfer with its
 * handles. The table of curl functions is shared by all requests and stays for the life of the
 * program.
 */
#include "platform/device/web_request.h"

// Only curl's declarations: the library itself is loaded on the first request, so that a start
// of the game (which downloads nothing until the splash asks) does not load curl and its TLS,
// Kerberos and LDAP libraries.
#include <curl/curl.h>

#include <cctype>
#include <string>

#include "platform/base/log.h"
#include "platform/device/shared_library.h"
#include "platform/device/web_address.h"

namespace netcord {

namespace {

// The part of libcurl the requests use, found in the library when it is first needed.
struct Curl {
  CURLcode (*global_init)(long);
  CURLU* (*url)();
  void (*url_cleanup)(CURLU*);
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
  CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int);
  void (*free)(void*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_cleanup)(CURLM*);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*easy_cleanup)(CURL*);
};

// The loaded library, or nullptr (logged once) where there is none: every request then fails
// with its reason and the game goes on without the download.
const Curl* LoadCurl(std::string& why) {
  // The static is set up once, at the first call, and keeps a failure too: later requests get the
  // same reason without another try at loading.
  static const struct Loaded {
    Curl curl{};
    std::string failure;
  } loaded = [] {
    Loaded l;
    Curl& curl = l.curl;
    SharedLibrary library({"libcurl.so.4", "libcurl.so"}, "libcurl");
    // Bind does nothing when the library did not load and records the first missing symbol, so one
    // look at failure() after the whole list is enough.
    library.Bind(curl.global_init, "curl_global_init");
    library.Bind(curl.url, "curl_url");
    library.Bind(curl.url_cleanup, "curl_url_cleanup");
    library.Bind(curl.url_set, "curl_url_set");
    library.Bind(curl.url_get, "curl_url_get");
    library.Bind(curl.free, "curl_free");
    library.Bind(curl.multi_init, "curl_multi_init");
    library.Bind(curl.multi_add_handle, "curl_multi_add_handle");
    library.Bind(curl.multi_remove_handle, "curl_multi_remove_handle");
    library.Bind(curl.multi_perform, "curl_multi_perform");
    library.Bind(curl.multi_info_read, "curl_multi_info_read");
    library.Bind(curl.multi_cleanup, "curl_multi_cleanup");
    library.Bind(curl.easy_init, "curl_easy_init");
    library.Bind(curl.easy_setopt, "curl_easy_setopt");
    library.Bind(curl.easy_getinfo, "curl_easy_getinfo");
    library.Bind(curl.easy_strerror, "curl_easy_strerror");
    library.Bind(curl.easy_cleanup, "curl_easy_cleanup");
    l.failure = library.failure();
    // The emptiness test must come first: with a symbol missing, global_init may be a null
    // pointer.
    if (l.failure.empty() && curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) l.failure = "libcurl did not start";
    if (!l.failure.empty()) Log::Warning("Downloads are off: {}", l.failure);
    return l;
  }();
  if (!loaded.failure.empty()) {
    why = loaded.failure;
    return nullptr;
  }
  return &loaded.curl;
}

// Copies one part of a parsed address. The text curl returns is curl's own allocation and goes
// back through curl_free. A part that cannot be had gives an empty string, which IsLoopbackHost
// refuses.
std::string Part(const Curl& curl, CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl.url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string out(text);
  curl.free(text);
  return out;
}

}  // namespace

struct WebRequest::Transfer {
  explicit Transfer(const Curl& library) : curl(library) {}
  const Curl& curl;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  // The easy handle has to leave the multi handle before either is cleaned up. The null tests
  // cover a constructor that stopped halfway.
  ~Transfer() {
    if (multi && easy) curl.multi_remove_handle(multi, easy);
    if (easy) curl.easy_cleanup(easy);
    if (multi) curl.multi_cleanup(multi);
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
  const Curl* library = LoadCurl(why);
  if (!library) {
    Finish(why);
    return;
  }
  const Curl& curl = *library;
  if (!secure) {
    // Plain http goes only where curl itself reads a loopback host, whatever the check read.
    std::unique_ptr<CURLU, void (*)(CURLU*)> u(curl.url(), curl.url_cleanup);
    std::string host;
    if (u && curl.url_set(u.get(), CURLUPART_URL, url_.c_str(), 0) == CURLUE_OK) {
      host = Part(curl, u.get(), CURLUPART_HOST);
    }
    // curl may keep the letter case of the address, while IsLoopbackHost compares with lower-case
    // "localhost".
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!IsLoopbackHost(host)) {
      Finish("refused address \"" + url_ + "\": its host is not this machine");
      return;
    }
  }
  transfer_ = std::make_unique<Transfer>(curl);
  Transfer& t = *transfer_;
  t.multi = curl.multi_init();
  t.easy = curl.easy_init();
  if (!t.multi || !t.easy) {
    Finish("cannot start a transfer");
    return;
  }
  CURL* e = t.easy;
  curl.easy_setopt(e, CURLOPT_URL, url_.c_str());
  // curl writes into this buffer during the transfer, so it lives in the Transfer beside the
  // handle that uses it.
  curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http");
  if (secure) {
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  } else {
    // Loopback only: never let a proxy from the environment carry it elsewhere.
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_NOPROXY, "*");
  }
  if (!options_.caBundleFile.empty()) curl.easy_setopt(e, CURLOPT_CAINFO, options_.caBundleFile.c_str());
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
  curl.easy_setopt(e, CURLOPT_TIMEOUT, options_.totalTimeoutSeconds);
  // Stops a body whose announced length is already past the cap; OnBody counts the bytes that
  // really arrive, for a server that announces none.
  curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBodyBytes));
  curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  // curl keeps this pointer, so the request must stay at one address: Get puts it on the heap and
  // copying is deleted.
  curl.easy_setopt(e, CURLOPT_WRITEDATA, this);
  if (curl.multi_add_handle(t.multi, e) != CURLM_OK) {
    Finish("cannot start a transfer");
    return;
  }
  Poll();
}

WebRequest::~WebRequest() = default;

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto& request = *static_cast<WebRequest*>(self);
  const size_t n = size * count;
  // A body of exactly the cap passes: with a cap of 10 and 8 bytes held, 2 more are taken and 3
  // more abort. The flag tells Poll the cause, since curl itself only reports a failed write.
  // Finish is not called here because it would destroy the easy handle inside that handle's own
  // callback.
  if (request.body_.size() + n > request.options_.maxBodyBytes) {
    request.overCap_ = true;
    return 0;  // aborts the transfer
  }
  request.body_.append(data, n);
  return n;
}

bool WebRequest::Poll() {
  // Once done there is no Transfer left to dereference.
  if (done_) return true;
  Transfer& t = *transfer_;
  int running = 0;
  if (t.curl.multi_perform(t.multi, &running) != CURLM_OK) {
    Finish("transfer failed");
    return true;
  }
  int queued = 0;
  // Finish destroys the Transfer that `t` refers to, so the loop returns right after it and `code`
  // is copied out beforehand.
  while (CURLMsg* message = t.curl.multi_info_read(t.multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode code = message->data.result;
    t.curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    // The cap is tested first, because an abort from OnBody also arrives as an error code and
    // would otherwise be reported as a write failure.
    if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
      Finish("body larger than " + std::to_string(options_.maxBodyBytes) + " bytes");
    } else if (code != CURLE_OK) {
      Finish(t.errorText[0] ? std::string(t.errorText) : std::string(t.curl.easy_strerror(code)));
    } else if (responseCode_ >= 300) {
      // A plain http request follows no redirect, so a 302 ends here as "HTTP 302".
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
  // A failed request keeps no partial body, so bytesReceived() then reads 0.
  if (!error_.empty()) body_.clear();
  done_ = true;
  transfer_.reset();
}

}  // namespace netcord
