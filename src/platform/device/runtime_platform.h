#pragma once
// Which kind of device the game runs on.

namespace netcord {

enum class RuntimePlatform { Android, IOS, Other };

RuntimePlatform CurrentRuntimePlatform();

}  // namespace netcord
