#include "platform/backend/sdl/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace netcord {

namespace {

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool WavFile::Read(const std::string& path, WavClip& clip, std::string* error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Fail(error, "cannot open the file");
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<size_t>(size) > kMaxBytes) return Fail(error, "the file is too large for a clip");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) return Fail(error, "cannot read the file");
  return Parse(bytes, clip, error);
}

bool WavFile::Parse(const std::vector<uint8_t>& bytes, WavClip& clip, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
    return Fail(error, "not a WAV file");
  }
  int channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    size_t length = U32(chunk + 4);
    const size_t body = at + 8;
    // A writer still recording (or cut short) leaves the data length unset or too long:
    // take what is there.
    if (length > bytes.size() - body) length = bytes.size() - body;
    if (!std::memcmp(chunk, "fmt ", 4)) {
      if (length < 16) return Fail(error, "the format chunk is too short");
      const uint8_t* f = bytes.data() + body;
      const uint16_t format = U16(f);
      channels = U16(f + 2);
      rate = static_cast<int>(U32(f + 4));
      bits = U16(f + 14);
      const bool extensible = format == 0xFFFE;
      if ((format != 1 && !extensible) || (bits != 8 && bits != 16)) return Fail(error, "only 8- and 16-bit PCM is played");
      if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return Fail(error, "unusual channels or rate");
      haveFormat = true;
    } else if (!std::memcmp(chunk, "data", 4)) {
      if (!haveFormat) return Fail(error, "the data comes before its format");
      const uint8_t* d = bytes.data() + body;
      clip.sampleRate = rate;
      clip.channels = channels;
      clip.samples.clear();
      if (bits == 16) {
        clip.samples.resize(length / 2);
        for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<int16_t>(U16(d + 2 * i));
      } else {
        clip.samples.resize(length);
        for (size_t i = 0; i < length; ++i) clip.samples[i] = static_cast<int16_t>((d[i] - 128) << 8);
      }
      clip.samples.resize(clip.samples.size() - clip.samples.size() % static_cast<size_t>(channels));
      return true;
    }
    at = body + length + (length & 1);
  }
  return Fail(error, "no sound data in the file");
}

}  // namespace netcord
