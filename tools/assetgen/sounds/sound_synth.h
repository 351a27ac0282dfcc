#pragma once
// Synthesises the game's sound clips: the paddle's stroke, the ball's bounce on the table and
// three crowd reactions. Every clip comes from a fixed seed, so a build always makes the same
// files. Samples are mono floats in [-1, 1] at kSampleRate. The crowd is shipped as IMA ADPCM,
// a quarter of 16-bit PCM, the cheering also at half the rate (see sounds_main.cpp).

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
  // The clip at half the sample rate: low-passed below the new Nyquist frequency, then every
  // other sample.
  static Samples HalveRate(const Samples& samples);
  // A plain 16-bit PCM mono WAV file. Returns false (and says why on stderr) on failure.
  static bool WriteWav(const std::string& path, const Samples& samples, int rate = kSampleRate);
  // A mono IMA ADPCM WAV file (format 0x11, four bits a sample, kAdpcmBlockBytes a block).
  static bool WriteAdpcmWav(const std::string& path, const Samples& samples, int rate);
  static constexpr int kAdpcmBlockBytes = 1024;
  // Samples as 16-bit PCM, rounded and clamped.
  static std::vector<int16_t> Pcm16(const Samples& samples);
  // The IMA ADPCM blocks of a mono clip, each a 4-byte header (first sample, step index) and
  // two samples a byte, low nibble first; the last block may be short.
  static std::vector<uint8_t> EncodeImaAdpcm(const std::vector<int16_t>& pcm, int blockBytes);
};

}  // namespace netcord::assetgen
