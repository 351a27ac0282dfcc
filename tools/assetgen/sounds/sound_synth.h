#pragma once
// Synthesises the game's sound clips: the paddle's stroke, the ball's bounce on the table and
// three crowd reactions. Every clip comes from a fixed seed, so a build always makes the same
// files. Samples are mono floats in [-1, 1] at kSampleRate.

#include <cstdint>
#include <string>
#include <vector>

namespace netcord::assetgen {

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  using Samples = std::vector<float>;

  static Samples Stroke();
  static Samples Bounce();
  static Samples Clapping();
  static Samples CheeringMedium();
  static Samples CheeringHard();

  // Scales the clip so that its loudest sample reaches `peak`.
  static void Normalise(Samples& samples, float peak);
  // A plain 16-bit PCM mono WAV file. Returns false (and says why on stderr) on failure.
  static bool WriteWav(const std::string& path, const Samples& samples);
};

}  // namespace netcord::assetgen
