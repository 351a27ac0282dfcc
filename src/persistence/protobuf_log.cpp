/*
 * Routes protobuf's log messages into the game's debug log, without their level, file and line;
 * call_once installs the handler a single time even when threads race.
 */
#include "persistence/protobuf_log.h"

#include <google/protobuf/stubs/logging.h>

#include <mutex>
#include <string>

#include "platform/base/log.h"

namespace netcord {

void QuietProtobufLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string& message) {
      Log::Debug("protobuf: {}", message);
    });
  });
}

}  // namespace netcord
