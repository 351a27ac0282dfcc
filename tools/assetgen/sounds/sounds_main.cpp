// netcord_soundgen OUTPUT_DIR: writes the game's clips as WAV files named after the clips
// the game asks for ("stroke.wav", "bounce.wav", ...).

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
  struct Clip {
    const char* name;
    SoundSynth::Samples (*make)();
  };
  const Clip clips[] = {{"stroke", SoundSynth::Stroke},
                        {"bounce", SoundSynth::Bounce},
                        {"clapping", SoundSynth::Clapping},
                        {"cheeringMedium", SoundSynth::CheeringMedium},
                        {"cheeringHard", SoundSynth::CheeringHard}};
  for (const Clip& clip : clips) {
    if (!SoundSynth::WriteWav((dir / (std::string(clip.name) + ".wav")).string(), clip.make())) return 1;
  }
  return 0;
}
