/*
 * Turns a WAV file into interleaved 16-bit samples. Read loads the whole file within the size
 * limit and hands the bytes to Parse, which walks the chunks in file order: the format chunk sets
 * how the data chunk is decoded, and the first data chunk ends the walk. The clip is not touched
 * until that data chunk is reached, but a decoding failure after that leaves it partly filled.
 * Failures return false, with a reason if the caller passed a string for it.
 */
#include "platform/backend/sdl/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/backend/sdl/ima_adpcm.h"

namespace netcord {

namespace {

// The top byte is widened to unsigned before the shift, because 0x80 << 24 does not fit a signed
// int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Its constant false lets callers report and leave in one return statement.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

constexpr uint16_t kPcm = 1, kImaAdpcm = 0x11, kExtensible = 0xFFFE;

// Mono IMA ADPCM: blocks of `blockBytes`, each a header (the first sample, little-endian, and
// the step index) and then two samples a byte, low nibble first. `total` (from the fact chunk,
// 0 when absent) drops the padding of the last block.
bool DecodeImaAdpcm(const uint8_t* data, size_t length, size_t blockBytes, size_t total, std::vector<int16_t>& out,
                    std::string* error) {
  out.clear();
  // Every byte past a header gives two samples: the decoded clip is at most four times the file.
  out.reserve(std::min(length * 2 + length / blockBytes + 1, WavFile::kMaxBytes / 2));
  // Needs a whole 4-byte header, so a shorter tail is ignored. A full block of 256 bytes gives 1 +
  // 252 * 2 = 505 samples.
  for (size_t at = 0; at + 4 <= length; at += blockBytes) {
    const size_t end = std::min(length, at + blockBytes);
    // Each block restarts the decoder from its own header, so nothing carries over from the block
    // before.
    ImaAdpcmState state{static_cast<int16_t>(U16(data + at)), data[at + 2]};
    // Checked before After runs, since the index comes straight from the file.
    if (state.index > ImaAdpcmState::kMaxIndex) return Fail(error, "an ADPCM block has a step index past the table");
    out.push_back(static_cast<int16_t>(state.predicted));
    for (size_t i = at + 4; i < end; ++i) {
      for (int nibble : {data[i] & 0x0f, data[i] >> 4}) {
        state = state.After(nibble);
        out.push_back(static_cast<int16_t>(state.predicted));
      }
    }
    // Tested once per block, so the output can pass the limit by no more than one block before the
    // decoding stops.
    if (out.size() * sizeof(int16_t) > WavFile::kMaxBytes) return Fail(error, "the clip decodes too large");
  }
  // A total larger than what was decoded is ignored, so a cut file is not padded with silence.
  if (total > 0 && total < out.size()) out.resize(total);
  return true;
}

}  // namespace

bool WavFile::Read(const std::string& path, WavClip& clip, std::string* error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Fail(error, "cannot open the file");
  // The stream was opened at its end, so this position is the file size; it is negative if the
  // position cannot be told.
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<size_t>(size) > kMaxBytes) return Fail(error, "the file is too large for a clip");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) return Fail(error, "cannot read the file");
  return Parse(bytes, clip, error);
}

bool WavFile::Parse(const std::vector<uint8_t>& bytes, WavClip& clip, std::string* error) {
  // The length test comes first, which keeps both comparisons inside the buffer. The size field at
  // offset 4 is not used; the real byte count bounds the walk.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
    return Fail(error, "not a WAV file");
  }
  int channels = 0, rate = 0, bits = 0;
  uint16_t format = 0;
  size_t blockBytes = 0, total = 0;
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
      // The fields read below reach up to byte 15 of the chunk.
      if (length < 16) return Fail(error, "the format chunk is too short");
      const uint8_t* f = bytes.data() + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = static_cast<int>(U32(f + 4));
      blockBytes = U16(f + 12);
      bits = U16(f + 14);
      if (format == kImaAdpcm) {
        if (bits != 4 || channels != 1) return Fail(error, "only mono 4-bit IMA ADPCM is played");
        // Four header bytes and at least one data byte. This also keeps the divisor and the loop
        // step in DecodeImaAdpcm above zero.
        if (blockBytes < 5) return Fail(error, "the ADPCM blocks are too short");
      } else if ((format != kPcm && format != kExtensible) || (bits != 8 && bits != 16)) {
        return Fail(error, "only 8- and 16-bit PCM and IMA ADPCM are played");
      }
      // A rate too big for int turns negative in the cast above and is refused here too.
      if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return Fail(error, "unusual channels or rate");
      haveFormat = true;
    } else if (!std::memcmp(chunk, "fact", 4)) {
      // Takes effect only when it precedes the data chunk, because the walk ends there.
      if (length >= 4) total = U32(bytes.data() + body);
    } else if (!std::memcmp(chunk, "data", 4)) {
      if (!haveFormat) return Fail(error, "the data comes before its format");
      const uint8_t* d = bytes.data() + body;
      clip.sampleRate = rate;
      clip.channels = channels;
      clip.samples.clear();
      if (format == kImaAdpcm) {
        if (!DecodeImaAdpcm(d, length, blockBytes, total, clip.samples, error)) return false;
      } else if (bits == 16) {
        // Halving drops an odd last byte.
        clip.samples.resize(length / 2);
        for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<int16_t>(U16(d + 2 * i));
      } else {
        clip.samples.resize(length);
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (size_t i = 0; i < length; ++i) clip.samples[i] = static_cast<int16_t>((d[i] - 128) << 8);
      }
      // Drops an incomplete last frame: 5 stereo samples become 4.
      clip.samples.resize(clip.samples.size() - clip.samples.size() % static_cast<size_t>(channels));
      return true;
    }
    // Chunks start at even offsets, so an odd length is followed by a padding byte: body 20 with
    // length 5 leads to 26.
    at = body + length + (length & 1);
  }
  return Fail(error, "no sound data in the file");
}

}  // namespace netcord
