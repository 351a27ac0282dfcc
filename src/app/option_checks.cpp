/*
 * Builds the CLI11 validators that the subcommands attach to their options. Each lambda accepts a
 * value by returning an empty string and refuses it by returning the message to show; none changes
 * the text it is given. The string after the lambda describes the value in the help.
 */
#include "app/option_checks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>

#include "localisation/game_texts.h"
#include "platform/device/files.h"
#include "platform/device/web_request.h"

namespace netcord::app {

namespace {

std::string Shown(double value) {
  // Six decimals at most, so a limit of 0.0000001 would be shown as 0.
  std::string text = std::to_string(value);
  // 86400.000000 -> 86400, 0.500000 -> 0.5
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

CLI::Validator SeedCheck() {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  return CLI::Validator(
      [](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // The error code catches overflow: 18446744073709551616 is all digits and is read to its
        // end, yet is out of range.
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && ec == std::errc() &&
            ptr == end) {
          return {};
        }
        return "wants a whole number from 0 to " + std::to_string(kMax) + ", not \"" + text + "\"";
      },
      "0.." + std::to_string(kMax));
}

CLI::Validator NumberCheck(double min, double max, const std::string& what) {
  const std::string range = Shown(min) + " to " + Shown(max);
  // The captures are copies because the validator outlives this call.
  return CLI::Validator(
      [min, max, what, range](std::string& text) -> std::string {
        char* end = nullptr;
        // Empty text becomes NAN, which isfinite refuses, so the null end pointer never counts.
        const double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
        // For 5x the end pointer stops at the x, short of the text's end; 1e999 overflows to
        // infinity.
        if (std::isfinite(value) && end == text.c_str() + text.size() && value >= min && value <= max) return {};
        return "wants " + what + " from " + range + ", not \"" + text + "\"";
      },
      range);
}

CLI::Validator AdServerCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        static const std::regex kServer(R"((https?)://([A-Za-z0-9.-]+|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?/?)");
        std::smatch m;
        std::string why;
        if (std::regex_match(text, m, kServer) && WebRequest::IsAllowedAddress(text, true, &why)) {
          // The match includes the colon, hence substr(1). Five digits at most keep stoi from
          // overflowing, but still let :65536 through to this test.
          if (!m[3].matched || std::stoi(m[3].str().substr(1)) <= 65535) return {};
        }
        return "wants https://HOST[:PORT], or http://HOST[:PORT] for a server on this machine (127.0.0.0/8, "
               "[::1], localhost), not \"" +
               text + "\"";
      },
      "https://HOST[:PORT]");
}

CLI::Validator ReadableFileCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::string bytes;
        std::string why;
        if (Files::ReadAll(text, bytes, &why)) return {};
        return "wants a file that can be read: " + why;
      },
      "FILE");
}

CLI::Validator LanguageCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // IsKnownCode decides; the codes in the message are written by hand and must be kept in
        // step.
        return Texts::IsKnownCode(text) ? std::string() : "wants en, de, es, fr or pseudo, not " + text;
      },
      "CODE");
}

}  // namespace netcord::app
