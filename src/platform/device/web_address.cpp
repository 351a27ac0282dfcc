/*
 * Splits an address into scheme and host by hand and decides from these whether a download may
 * start. WebRequest::IsAllowedAddress takes both parts from SplitWebAddress and, for plain http,
 * hands the host to IsLoopbackHost. No name is looked up, so the answer depends on the text and
 * the loopback option alone.
 */
#include "platform/device/web_address.h"

#include <cctype>

#include "platform/device/web_request.h"

namespace netcord {

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  int parts = 0;
  size_t i = 0;
  // With `<=` a trailing dot yields an empty last part, so "127.0.0.1." is refused, as is an empty
  // host. The length and digit tests come before std::stoi, which would throw on other text.
  while (i <= host.size()) {
    size_t end = host.find('.', i);
    if (end == std::string::npos) end = host.size();
    const std::string part = host.substr(i, end - i);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(part) > 255 || (parts == 0 && part != "127")) {
      return false;
    }
    ++parts;
    i = end + 1;
  }
  return parts == 4;
}

bool SplitWebAddress(const std::string& url, std::string& scheme, std::string& host) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const size_t start = colon + 3;
  const size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(0, close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // White space anywhere refuses the address, though scheme and host are already written by then.
  return url.find_first_of(" \t\r\n") == std::string::npos;
}

bool WebRequest::IsAllowedAddress(const std::string& url, bool allowLoopbackHttp, std::string* why) {
  std::string scheme, host;
  if (!SplitWebAddress(url, scheme, host)) {
    if (why) *why = "not an address: \"" + url + "\"";
    return false;
  }
  if (scheme == "https" && !host.empty()) return true;
  if (scheme == "http" && allowLoopbackHttp && IsLoopbackHost(host)) return true;
  if (why) *why = "refused address \"" + url + "\": only https is fetched (http only from this machine)";
  return false;
}

}  // namespace netcord
