#pragma once
// A listener for everything the engine takes from outside: the scenes it loads, each frame's
// real length and input, and the application's pause and resume. Recordings listen here; a
// tap only reads, it never changes what the engine is given.

#include <string>

namespace netcord {

class Input;
struct Screen;

class FrameTap {
 public:
  virtual ~FrameTap() = default;
  // A scene is about to be built: before its builder runs, so before any of its draws.
  virtual void OnSceneLoad(const std::string& name) = 0;
  // A frame begins, with its input already set by the backend.
  virtual void OnFrame(float realSeconds, const Input& input, const Screen& screen) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace netcord
