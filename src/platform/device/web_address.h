#pragma once
// Which addresses a download may go to, the same for both download paths (curl on the desktop,
// the browser's fetch in the page): https anywhere; plain http only to a host that never leaves
// this machine, when allowed.

#include <string>

namespace netcord {

// 127.0.0.0/8 written as four decimal parts, [::1] or localhost.
bool IsLoopbackHost(const std::string& host);

// The scheme and host (both lower case; an IPv6 host keeps its brackets, a file address has none)
// of an absolute address; false when it is none.
bool SplitWebAddress(const std::string& url, std::string& scheme, std::string& host);

}  // namespace netcord
