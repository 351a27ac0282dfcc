#pragma once
// One process-wide T, created with its parameterless constructor on first use and never
// released (so it outlives every scene and is safe to use during shutdown).

namespace netcord {

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T* const instance = new T();
    return *instance;
  }
};

}  // namespace netcord
