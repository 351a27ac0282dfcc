#pragma once
// Sound as the game describes it: clips named by asset, played once on a source with a volume
// and a pitch. The backend decides how a clip is found and heard.

#include <string>

#include "platform/engine/component.h"

namespace netcord {

// A sound asset by name ("stroke", "bounce", ...). An empty clip is a missing one.
struct AudioClip {
  std::string name;
  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
};

class AudioSource;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume, float pitch) = 0;
};

class SilentAudio : public AudioOutput {
 public:
  void PlayOneShot(const AudioSource&, const AudioClip&, float, float) override {}
};

// A point in the scene that plays clips.
class AudioSource : public Component {
 public:
  float volume = 1.0f;  // [0, 1]
  float pitch = 1.0f;
  // Plays the clip once on top of whatever plays; a missing clip plays nothing.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  // The player's sound switch: while set, no source plays anything.
  static inline bool muted = false;
};

}  // namespace netcord
