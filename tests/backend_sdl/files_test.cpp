// The backend's file readers: sound clips and PNG images, good and hostile.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend/sdl/png_file.h"
#include "platform/backend/sdl/sound_directory.h"
#include "platform/backend/sdl/wav_file.h"

namespace netcord {
namespace {

// Builds a RIFF/WAVE file in memory: a 44-byte header followed by `data`. `declaredData` goes into
// the data chunk's size field unchecked, so a case can claim more bytes than it supplies.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint16_t bits, uint32_t declaredData,
                         const std::vector<uint8_t>& data) {
  std::vector<uint8_t> w;
  // WAV fields are little-endian, so the lowest byte goes out first, whatever the host's byte
  // order.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { w.push_back(static_cast<uint8_t>(v)); w.push_back(static_cast<uint8_t>(v >> 8)); };
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // Counts what follows this field up to the samples: 4 for WAVE, 24 for the fmt chunk, 8 for the
  // data chunk's header. It follows the real data size even when `declaredData` does not.
  u32(36 + static_cast<uint32_t>(data.size()));
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(format);
  u16(channels);
  u32(22050);
  u32(22050u * channels * bits / 8);
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(bits);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  u32(declaredData);
  w.insert(w.end(), data.begin(), data.end());
  return w;
}

TEST(WavFile, ReadsPcmAndRefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    size_t samples;
  };
  // Little-endian pairs: 0x8000 is -32768, 0x7fff is 32767, then 1 and 0. The two extremes show up
  // a wrong sign or byte order in the checks at the end.
  const std::vector<uint8_t> four16 = {0x00, 0x80, 0xff, 0x7f, 0x01, 0x00, 0x00, 0x00};
  // `samples` counts values over all channels, so four bytes of 8-bit stereo are 4, not 2. The
  // cut-short case declares 0xffffffff bytes but must yield the 4 samples that its 8 bytes hold.
  const Case cases[] = {
      {"16-bit mono", Wav(1, 1, 16, 8, four16), true, 4},
      {"a recording cut short declares more than it has", Wav(1, 1, 16, 0xffffffffu, four16), true, 4},
      {"8-bit stereo", Wav(1, 2, 8, 4, {0, 128, 255, 128}), true, 4},
      {"24-bit", Wav(1, 1, 24, 6, {0, 0, 0, 0, 0, 0}), false, 0},
      {"compressed", Wav(2, 1, 16, 8, four16), false, 0},
      {"not a WAV at all", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
      {"empty", {}, false, 0},
  };
  for (const Case& c : cases) {
    WavClip clip;
    std::string why;
    EXPECT_EQ(WavFile::Parse(c.bytes, clip, &why), c.ok) << c.what << ": " << why;
    if (c.ok) {
      EXPECT_EQ(clip.samples.size(), c.samples) << c.what;
    } else {
      // A refusal has to come with a reason, not just a false result.
      EXPECT_FALSE(why.empty()) << c.what;
    }
  }
  WavClip clip;
  ASSERT_TRUE(WavFile::Parse(Wav(1, 1, 16, 8, four16), clip));
  EXPECT_EQ(clip.samples[0], -32768);
  EXPECT_EQ(clip.samples[1], 32767);
  EXPECT_EQ(clip.samples[2], 1);
}

// A mono or stereo IMA ADPCM file; `factSamples` 0 leaves out the fact chunk.
std::vector<uint8_t> AdpcmWav(uint16_t channels, uint16_t blockBytes, uint32_t factSamples,
                              const std::vector<uint8_t>& data) {
  std::vector<uint8_t> w;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { w.push_back(static_cast<uint8_t>(v)); w.push_back(static_cast<uint8_t>(v >> 8)); };
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  u32(0);  // the readers go by the chunks
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // The 16 common bytes, plus a 2-byte extension size and the 2-byte samples-per-block count it
  // announces.
  u32(20);
  u16(0x11);
  u16(channels);
  u32(22050);
  u32(11100);
  u16(blockBytes);
  u16(4);
  u16(2);
  // Each channel's 4-byte block header already holds one sample, and every further byte holds two.
  // A mono block of 6 bytes gives (6 - 4) * 2 / 1 + 1 = 5.
  u16(static_cast<uint16_t>((blockBytes - 4 * channels) * 2 / channels + 1));
  if (factSamples > 0) {
    w.insert(w.end(), {'f', 'a', 'c', 't'});
    u32(4);
    u32(factSamples);
  }
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  u32(static_cast<uint32_t>(data.size()));
  w.insert(w.end(), data.begin(), data.end());
  return w;
}

TEST(WavFile, DecodesImaAdpcmBlocksAndRefusesBrokenOnes) {
  // Worked by hand from the IMA tables: header sample 0 at step index 0, then the nibbles 7, 7
  // (up 11, up 30, the step growing), F (down 63), 0 (up 9, the step shrinking).
  const std::vector<uint8_t> first = {0x00, 0x00, 0x00, 0x00, 0x77, 0x0f};
  // The low nibble of a byte is decoded first, so 0x0f means F, then 0. With the header's own
  // sample, 6 bytes give 5 values: 0, 0 + 11, 11 + 30, 41 - 63, -22 + 9.
  const std::vector<int16_t> firstHeard = {0, 11, 41, -22, -13};
  // A second block starts afresh from its own header: 1000 at step index 0, nibbles 0 (up 0).
  std::vector<uint8_t> two = first;
  // 0xe8, 0x03 is 1000 in little-endian. The two zero bytes are four nibbles that leave it at
  // 1000, so a full block adds five equal samples.
  two.insert(two.end(), {0xe8, 0x03, 0x00, 0x00, 0x00, 0x00});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> heard;  // empty: refused
  };
  // Two full blocks hold 10 samples and the fact chunk's 8 cuts off the last two. The short block
  // reaches 8 by itself: 5, then a header sample and the two nibbles of one byte. The step table
  // has 89 entries, so index 89 is the first one outside it. The stereo block is well formed and
  // is refused for its channel count.
  const Case cases[] = {
      {"one block", AdpcmWav(1, 6, 5, first), firstHeard},
      {"no fact chunk: every sample of the blocks", AdpcmWav(1, 6, 0, first), firstHeard},
      {"two blocks, the fact chunk dropping the last one's padding", AdpcmWav(1, 6, 8, two),
       {0, 11, 41, -22, -13, 1000, 1000, 1000}},
      {"a short last block", AdpcmWav(1, 6, 0, {0x00, 0x00, 0x00, 0x00, 0x77, 0x0f, 0xe8, 0x03, 0x00, 0x00, 0x00}),
       {0, 11, 41, -22, -13, 1000, 1000, 1000}},
      {"a step index past the table", AdpcmWav(1, 6, 0, {0x00, 0x00, 89, 0x00, 0x77, 0x0f}), {}},
      {"stereo", AdpcmWav(2, 12, 0, std::vector<uint8_t>(12, 0)), {}},
      {"blocks too short for a header", AdpcmWav(1, 4, 0, {0x00, 0x00, 0x00, 0x00}), {}},
  };
  for (const Case& c : cases) {
    WavClip clip;
    std::string why;
    EXPECT_EQ(WavFile::Parse(c.bytes, clip, &why), !c.heard.empty()) << c.what << ": " << why;
    if (!c.heard.empty()) {
      EXPECT_EQ(clip.samples, c.heard) << c.what;
      EXPECT_EQ(clip.sampleRate, 22050) << c.what;
      EXPECT_EQ(clip.channels, 1) << c.what;
    } else {
      EXPECT_FALSE(why.empty()) << c.what;
    }
  }
}

TEST(WavFile, EveryClipTheGameNamesIsBuiltShortAndClean) {
  struct Case {
    const char* name;
    double maxSeconds;
  };
  for (const Case& c : {Case{"stroke", 0.3}, Case{"bounce", 0.3}, Case{"clapping", 4.0}, Case{"cheeringMedium", 4.0},
                        Case{"cheeringHard", 5.0}}) {
    WavClip clip;
    std::string why;
    ASSERT_TRUE(WavFile::Read(SoundDirectory::Default() + "/" + c.name + ".wav", clip, &why)) << c.name << ": " << why;
    EXPECT_EQ(clip.channels, 1);
    EXPECT_GT(clip.seconds(), 0.05) << c.name;
    EXPECT_LE(clip.seconds(), c.maxSeconds) << c.name;
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << c.name << " is too quiet";
    // A sample at either extreme fails: 32767 is not below the limit, and -32768 counts as 32768.
    EXPECT_LT(peak, 32767) << c.name << " clips";
    // No click at either end.
    EXPECT_LT(std::abs(clip.samples.front()), 2000) << c.name;
    EXPECT_LT(std::abs(clip.samples.back()), 500) << c.name;
  }
}

// The CRC-32 that PNG chunks carry, bit by bit: it starts from all ones and is inverted at the
// end.
uint32_t Crc(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // `0u - (c & 1u)` is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

TEST(PngFile, WritesWhatItReadsAndRefusesHugeImages) {
  const std::string path = (std::filesystem::temp_directory_path() / "netcord_png_test.png").string();
  // Four different pixels, so swapped rows, columns or channels would show; the last one's alpha
  // of 128 checks that transparency survives the round trip.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128};
  ASSERT_TRUE(PngFile::Write(path, 2, 2, rgba));
  PngImage image;
  ASSERT_TRUE(PngFile::Read(path, image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.rgba, rgba);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // 3 x 2 pixels need 24 bytes and `rgba` has 16.
  EXPECT_FALSE(PngFile::Write(path, 3, 2, rgba)) << "pixel count does not match";

  // The same file claiming to be 100000 pixels wide (with a valid checksum).
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // The 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4 checksum) make 33
  // bytes, which covers every index patched below.
  ASSERT_GT(bytes.size(), 33u);
  const uint32_t wide = 100000;
  // The width is at bytes 16 to 19, highest byte first: 100000 becomes 00 01 86 a0.
  for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<uint8_t>(wide >> (24 - 8 * i));
  // A chunk's checksum covers its type and data but not its length: 4 + 13 bytes from offset 12.
  // Without a matching one, the file could be refused for its checksum and the size limit would go
  // untested.
  const uint32_t crc = Crc(bytes.data() + 12, 17);
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read again.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
  std::string why;
  EXPECT_FALSE(PngFile::Read(path, image, &why));
  EXPECT_FALSE(why.empty());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace netcord
