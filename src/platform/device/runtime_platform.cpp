/*
 * Tells the platform, fixed at compile time by predefined macros; __APPLE__ also covers macOS.
 */
#include "platform/device/runtime_platform.h"

namespace netcord {

RuntimePlatform CurrentRuntimePlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::IOS;
#else
  return RuntimePlatform::Other;
#endif
}

}  // namespace netcord
