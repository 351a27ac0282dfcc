/*
 * Sends each line through one logger into a dist sink, which passes it to the console sink and to
 * the sink of each living LogCapture. The logger's level is tested before the sinks' own, so
 * SetLevel governs console and captures alike, while SetConsoleEnabled touches only the console. A
 * capture attaches its sink when constructed, detaches it when destroyed, and answers queries from
 * the lines stored in between.
 */
#include "platform/base/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace netcord {

namespace {

struct LogState {
  std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    console->set_pattern("[%l] %v");
    dist->add_sink(console);
    logger = std::make_shared<spdlog::logger>("netcord", dist);
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

namespace Log {

spdlog::logger& Logger() { return *State().logger; }

void Write(spdlog::level::level_enum level, fmt::string_view format, fmt::format_args args) {
  spdlog::logger& logger = Logger();
  if (!logger.should_log(level)) return;
  const std::string line = fmt::vformat(format, args);
  // Passed as finished text, not as a format, so braces that came in with an argument are printed
  // as they are.
  logger.log(level, spdlog::string_view_t(line.data(), line.size()));
}

void SetLevel(spdlog::level::level_enum level) { State().logger->set_level(level); }

void SetConsoleEnabled(bool enabled) {
  // At trace the sink accepts whatever the logger lets through; with the logger at info, debug
  // lines still stay out.
  State().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

}  // namespace Log

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<CapturedLine> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The payload is the bare message, copied because it is only a view. A warning the console
    // shows as "[warning] disk full" is stored as "disk full", the text Has compares.
    lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { State().dist->add_sink(sink_); }

LogCapture::~LogCapture() { State().dist->remove_sink(sink_); }

std::vector<CapturedLine> LogCapture::Lines() const { return sink_->lines; }

bool LogCapture::Has(std::string_view text) const {
  return std::any_of(sink_->lines.begin(), sink_->lines.end(),
                     [&](const CapturedLine& l) { return l.text == text; });
}

bool LogCapture::HasFragment(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: "an" in "banana" adds one.
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const CapturedLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::Problems() const {
  return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
                                        [](const CapturedLine& l) { return l.level >= spdlog::level::warn; }));
}

void LogCapture::Clear() { sink_->lines.clear(); }

}  // namespace netcord
