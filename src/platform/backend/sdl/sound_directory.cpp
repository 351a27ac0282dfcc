/*
 * Returns a path fixed at compile time, without checking it exists.
 */
#include "platform/backend/sdl/sound_directory.h"

namespace netcord {

std::string SoundDirectory::Default() { return NETCORD_SOUND_DIR; }

}  // namespace netcord
