#pragma once
// The backend without a window: frames of a fixed real length, run as fast as the CPU allows,
// input from a script, and audio that records what was played instead of sounding it.
// Tests and `netcord sim` build their scenes on it.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"

namespace netcord {

struct PlayedSound {
  std::string source;  // the source's object name
  std::string clip;
  float volume = 0.0f;
  float pitch = 1.0f;
  double time = 0.0;  // game seconds
};

class RecordingAudio : public AudioOutput {
 public:
  explicit RecordingAudio(const Engine& engine) : engine_(engine) {}
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume, float pitch) override;

  bool recording = true;
  std::vector<PlayedSound> played;
  int Count(const std::string& clip) const;

 private:
  const Engine& engine_;
};

class HeadlessBackend {
 public:
  static constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessBackend(Engine& engine, float frameSeconds = kDefaultFrameSeconds);
  ~HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // Called before every frame to set the input of that frame (a scripted finger).
  std::function<void(Engine&, Input&)> script;
  float frameSeconds;  // real seconds per frame
  RecordingAudio audio;

  void RunFrame();
  void RunFrames(int frames);
  // Runs until `gameSeconds` of game time have passed; stops early when the engine quits. While
  // the clock stands still (time scale 0) the same span of real time is run instead.
  void RunGameSeconds(double gameSeconds);
  // Runs until the condition holds (checked after each frame) or maxFrames have run.
  // Returns whether the condition held.
  bool RunUntil(const std::function<bool()>& condition, long maxFrames);

  Engine& engine() { return engine_; }

 private:
  Engine& engine_;
};

}  // namespace netcord
