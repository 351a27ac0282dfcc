#pragma once
// The game's log: plain text lines at three levels (plus debug for chatty diagnostics).
// Everything goes through one spdlog logger so that tests can capture the exact lines.

#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace netcord {

namespace Log {

spdlog::logger& Logger();

// Every line of the game goes through here: formatted once, in one place (the formatting code,
// floats and all, is then compiled once for the whole game, not into every caller).
// Nothing is formatted (nor Write called) for a level that is dropped.
void Write(spdlog::level::level_enum level, fmt::string_view format, fmt::format_args args);

template <typename... Args>
void Debug(fmt::format_string<Args...> fmt, Args&&... args) {
  if (Logger().should_log(spdlog::level::debug)) Write(spdlog::level::debug, fmt, fmt::make_format_args(args...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> fmt, Args&&... args) {
  if (Logger().should_log(spdlog::level::info)) Write(spdlog::level::info, fmt, fmt::make_format_args(args...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> fmt, Args&&... args) {
  if (Logger().should_log(spdlog::level::warn)) Write(spdlog::level::warn, fmt, fmt::make_format_args(args...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> fmt, Args&&... args) {
  if (Logger().should_log(spdlog::level::err)) Write(spdlog::level::err, fmt, fmt::make_format_args(args...));
}

// Lines below this level are dropped (the console sink and captures alike).
void SetLevel(spdlog::level::level_enum level);

// Silences the console sink (captures still see every line); used by tools that print JSON.
void SetConsoleEnabled(bool enabled);

}  // namespace Log

struct CapturedLine {
  spdlog::level::level_enum level;
  std::string text;
};

// Records every line logged while it lives. Tests assert the game's quoted lines through it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<CapturedLine> Lines() const;
  // True when some line equals `text` exactly.
  bool Has(std::string_view text) const;
  // True when some line contains `fragment`.
  bool HasFragment(std::string_view fragment) const;
  // Number of lines that contain `fragment`.
  int Count(std::string_view fragment) const;
  // Lines at warning level or above.
  int Problems() const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace netcord
