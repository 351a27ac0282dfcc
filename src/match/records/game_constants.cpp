/*
 * Gives access to the one shared flag table and guards lookups into it by index.
 */
#include "match/records/game_constants.h"

#include "platform/base/log.h"

namespace netcord {

GameConstants& GameConstants::Instance() {
  static GameConstants instance;
  return instance;
}

const std::string& GameConstants::FlagFilename(int flag) const {
  // Checked before the cast below, which would turn -1 into a huge index.
  if (flag < 0 || flag >= kFlagCount) {
    Log::Warning("Flag index {} is outside the flag table; showing flag 0", flag);
    return FlagsFilenames[0];
  }
  return FlagsFilenames[static_cast<size_t>(flag)];
}

}  // namespace netcord
