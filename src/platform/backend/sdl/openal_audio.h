#pragma once
// The game's sound through OpenAL Soft: one-shot clips with volume and pitch, mixed on a small
// pool of voices. Clips are WAV files named after the clip ("stroke" is stroke.wav) in one
// directory, all loaded when the output opens so that no stroke waits for the disk.
// Without a sound device the game stays silent and says so once.

#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace netcord {

struct OpenAlCalls;

class OpenAlAudio : public AudioOutput {
 public:
  static constexpr int kVoices = 16;

  explicit OpenAlAudio(std::string clipDirectory);
  // The same, on a worker thread: opening a device can take a while (the sound server or ALSA's
  // cards are probed), and the game's first frames need not wait for it. The output may be used
  // from any thread once the future has it. Without threads the future is deferred: the output
  // opens when it is first asked for.
  static std::future<std::unique_ptr<OpenAlAudio>> OpenAsync(std::string clipDirectory);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume, float pitch) override;

  // A device is open and sounds are heard.
  bool available() const { return context_ != nullptr; }
  bool HasClip(const std::string& name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }
  // One-shots started since the output opened.
  long played() const { return played_; }

 private:
  struct Clip {
    std::string name;
    unsigned buffer = 0;
  };
  void LoadClips();

  std::string directory_;
  const OpenAlCalls* al_ = nullptr;  // the library's calls, once loaded
  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  std::array<unsigned, kVoices> voices_{};
  std::array<long, kVoices> startedAt_{};
  std::vector<Clip> clips_;
  std::vector<std::string> missingReported_;
  long played_ = 0;
};

}  // namespace netcord
