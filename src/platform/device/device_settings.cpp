/*
 * Holds one settings value for the whole process; Apply replaces it entirely, and references from
 * Current see the change.
 */
#include "platform/device/device_settings.h"

#include <utility>

namespace netcord {

namespace {
DeviceSettings& Settings() {
  static DeviceSettings settings;
  return settings;
}
}  // namespace

void DeviceSettings::Apply(DeviceSettings settings) { Settings() = std::move(settings); }

const DeviceSettings& DeviceSettings::Current() { return Settings(); }

}  // namespace netcord
