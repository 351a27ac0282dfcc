#pragma once
// Reads WAV files into 16-bit samples: PCM (8 or 16 bits, mono or stereo) and mono IMA ADPCM
// (format 0x11, as the game ships its crowd), the game's clips, and in tests what the sound
// device wrote. Anything else is refused with a reason.

#include <cstdint>
#include <string>
#include <vector>

namespace netcord {

struct WavClip {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  double seconds() const {
    return sampleRate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
  }
};

class WavFile {
 public:
  // Both the file and its decoded samples stay within this.
  static constexpr size_t kMaxBytes = 64u << 20;

  static bool Read(const std::string& path, WavClip& clip, std::string* error = nullptr);
  // The same from bytes in memory.
  static bool Parse(const std::vector<uint8_t>& bytes, WavClip& clip, std::string* error = nullptr);
};

}  // namespace netcord
