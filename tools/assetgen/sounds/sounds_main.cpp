// netcord_soundgen OUTPUT_DIR: writes the game's clips as WAV files named after the clips
// the game asks for ("stroke.wav", "bounce.wav", ...): the knocks as 16-bit PCM, the crowd as
// IMA ADPCM, the cheering at half the rate.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "sound_synth.h"

using netcord::assetgen::SoundSynth;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: netcord_soundgen OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
    return 1;
  }
  // The knocks keep every sample and bit of their edges. The crowd's noise hides the ADPCM
  // coder's; the cheering has nothing above 10 kHz worth keeping (below -33 dB), the claps'
  // crack has (-18 dB), so they keep the full rate.
  enum class Form { Pcm, Adpcm, AdpcmHalfRate };
  struct Clip {
    const char* name;
    SoundSynth::Samples (*make)();
    Form form;
  };
  const Clip clips[] = {{"stroke", SoundSynth::Stroke, Form::Pcm},
                        {"bounce", SoundSynth::Bounce, Form::Pcm},
                        {"clapping", SoundSynth::Clapping, Form::Adpcm},
                        {"cheeringMedium", SoundSynth::CheeringMedium, Form::AdpcmHalfRate},
                        {"cheeringHard", SoundSynth::CheeringHard, Form::AdpcmHalfRate}};
  for (const Clip& clip : clips) {
    const std::string path = (dir / (std::string(clip.name) + ".wav")).string();
    bool ok = false;
    switch (clip.form) {
      case Form::Pcm:
        ok = SoundSynth::WriteWav(path, clip.make());
        break;
      case Form::Adpcm:
        ok = SoundSynth::WriteAdpcmWav(path, clip.make(), SoundSynth::kSampleRate);
        break;
      case Form::AdpcmHalfRate:
        ok = SoundSynth::WriteAdpcmWav(path, SoundSynth::HalveRate(clip.make()), SoundSynth::kSampleRate / 2);
        break;
    }
    if (!ok) return 1;
  }
  return 0;
}
