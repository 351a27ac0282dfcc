/*
 * Both calls look up the current GameState each time, so Apply replaces every field of that
 * state's settings only.
 */
#include "platform/device/device_settings.h"

#include <utility>

#include "platform/base/game_state.h"

namespace netcord {

namespace {
DeviceSettings& Settings() { return GameState::Current().Get<DeviceSettings>(); }
}  // namespace

void DeviceSettings::Apply(DeviceSettings settings) { Settings() = std::move(settings); }

const DeviceSettings& DeviceSettings::Current() { return Settings(); }

}  // namespace netcord
