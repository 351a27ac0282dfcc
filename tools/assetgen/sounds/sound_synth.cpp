/*
 * Builds each sound clip by adding decaying tones, filtered noise and simple voices into one float
 * buffer, then turns finished clips into WAV files. The helpers add onto whatever the buffer
 * already holds, so their levels matter only relative to each other until Normalise sets the final
 * peak. Crowd clips mix their sources first, then add echoes, fade the ends and normalise, in that
 * order. The crowd helpers that use chance share one generator by reference, so adding, removing
 * or moving a draw changes every random sound after it. For output, samples become 16-bit
 * integers, optionally ADPCM blocks, and are then wrapped in RIFF chunks.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/backend/sdl/ima_adpcm.h"

namespace netcord::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);

// A small deterministic generator: the same clips on every machine and every build.
class Rng {
 public:
  // The multiplication spreads small seeds such as 11 and 23 over all 32 bits. The + 1 keeps seed
  // 0 from giving state 0, which the shifts and xors could never leave.
  explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Uniform() {  // [0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding can't lift it to 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  float Noise() { return Uniform() * 2.0f - 1.0f; }

 private:
  uint32_t state_;
};

// A second-order filter in the usual audio-cookbook forms.
class Biquad {
 public:
  // The gain peaks at 1 at `hz`, and a higher `q` narrows the band. `q` must not be zero, and `hz`
  // belongs below half of kRate.
  static Biquad BandPass(float hz, float q) {
    float w = 2.0f * kPi * hz / kRate, alpha = std::sin(w) / (2.0f * q), a0 = 1.0f + alpha;
    return Biquad(alpha / a0, 0.0f, -alpha / a0, -2.0f * std::cos(w) / a0, (1.0f - alpha) / a0);
  }
  static Biquad LowPass(float hz, float q) {
    float w = 2.0f * kPi * hz / kRate, alpha = std::sin(w) / (2.0f * q), c = std::cos(w), a0 = 1.0f + alpha;
    return Biquad((1.0f - c) / 2.0f / a0, (1.0f - c) / a0, (1.0f - c) / 2.0f / a0, -2.0f * c / a0,
                  (1.0f - alpha) / a0);
  }
  // The filter remembers its last two inputs and outputs, so an instance serves one signal, fed in
  // sample order. A second signal needs its own instance, or the two would bleed into each other.
  float operator()(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first; swapping these two lines would put the new input into both
    // slots.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  Biquad(float b0, float b1, float b2, float a1, float a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
  float b0_, b1_, b2_, a1_, a2_;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

SoundSynth::Samples Silence(float seconds) {
  return SoundSynth::Samples(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Short linear fades at both ends so that no clip starts or stops with a click.
void Fade(SoundSynth::Samples& s, float inSeconds, float outSeconds) {
  // A zero length skips its loop, so nothing is divided by zero. Otherwise the outermost sample is
  // multiplied by 0 and the gain climbs in equal steps towards 1.
  size_t in = static_cast<size_t>(inSeconds * kRate), out = static_cast<size_t>(outSeconds * kRate);
  for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// A few quiet, darkened echoes: the hall around the table.
void Room(SoundSynth::Samples& s, float gain) {
  // Delays in samples, about 29, 51, 77 and 113 ms at 44.1 kHz.
  const size_t taps[] = {1277, 2269, 3413, 4999};
  const float gains[] = {0.5f, 0.35f, 0.25f, 0.15f};
  // Echoes are taken from this untouched copy; reading from `s` would make later taps echo the
  // earlier ones. The clip isn't lengthened, so echoes that would run past its end are dropped.
  SoundSynth::Samples dry = s;
  for (int t = 0; t < 4; ++t) {
    Biquad dark = Biquad::LowPass(2500.0f, 0.7f);
    for (size_t i = taps[t]; i < s.size(); ++i) s[i] += gain * gains[t] * dark(dry[i - taps[t]]);
  }
}

// A struck, hollow object: damped partials (hz, seconds of decay, level) and a noisy click.
SoundSynth::Samples Knock(const float (*partials)[3], int count, float clickHz, float clickDecay, float clickLevel,
                          float seconds, uint32_t seed) {
  SoundSynth::Samples s = Silence(seconds);
  Rng rng(seed);
  Biquad click = Biquad::BandPass(clickHz, 1.2f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // The 0.6 ms rise, about 26 samples, starts at zero and hides the jump that partials with a
    // non-zero starting phase would otherwise make.
    float attack = std::min(1.0f, t / 0.0006f);
    float bend = 1.0f + 0.03f * std::exp(-t / 0.01f);  // the pitch sags as the contact ends
    float v = 0.0f;
    for (int p = 0; p < count; ++p) {
      // Adding `p` radians staggers the partials, so they don't all start in step.
      v += partials[p][2] * std::exp(-t / partials[p][1]) * std::sin(2.0f * kPi * partials[p][0] * bend * t + p);
    }
    v += clickLevel * std::exp(-t / clickDecay) * click(rng.Noise()) * 4.0f;
    s[i] = attack * v;
  }
  // No fade-in is needed because the attack already starts at zero; a longer one would blunt the
  // knock.
  Fade(s, 0.0f, 0.01f);
  return s;
}

// One clap of one spectator added at `start` seconds.
void AddClap(SoundSynth::Samples& s, float start, float level, Rng& rng) {
  // Each clap draws its own pitch, width and decay, so even one spectator's claps differ.
  Biquad tone = Biquad::BandPass(rng.Range(900.0f, 2200.0f), rng.Range(1.0f, 2.0f));
  float decay = rng.Range(0.005f, 0.011f);
  size_t from = static_cast<size_t>(start * kRate);
  // By 50 ms even the slowest decay, 11 ms, has fallen to about 1% of its level, so cutting the
  // clap there isn't heard.
  size_t len = static_cast<size_t>(0.05f * kRate);
  for (size_t i = 0; i < len && from + i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float env = std::min(1.0f, t / 0.0005f) * std::exp(-t / decay);
    s[from + i] += level * env * tone(rng.Noise()) * 3.0f;
  }
}

// An audience clapping for `seconds`: each spectator claps at its own steady rate.
void AddApplause(SoundSynth::Samples& s, int spectators, float seconds, float level, Rng& rng) {
  for (int c = 0; c < spectators; ++c) {
    float rate = rng.Range(3.2f, 5.2f);  // claps per second
    float t = rng.Range(0.0f, 0.3f);
    // Spectators stop at different times, between 1.56 and 2.47 s for a 2.6 s clip, so the
    // applause thins out instead of ending at once.
    float stop = seconds * rng.Range(0.6f, 0.95f);
    float loud = rng.Range(0.5f, 1.0f);
    while (t < stop) {
      AddClap(s, t, level * loud, rng);
      // At 4 claps a second the gap is 0.25 s, varied by up to a tenth to between 0.225 and 0.275
      // s.
      t += (1.0f / rate) * rng.Range(0.9f, 1.1f);
    }
  }
}

// Voices of a cheering crowd: a buzzing throat through the two formants of an open vowel,
// gliding up at the shout and sagging as it fades, with a little vibrato.
void AddVoices(SoundSynth::Samples& s, int voices, float seconds, float level, Rng& rng) {
  for (int v = 0; v < voices; ++v) {
    bool high = rng.Uniform() < 0.4f;
    float f0 = high ? rng.Range(230.0f, 330.0f) : rng.Range(120.0f, 190.0f);
    float onset = rng.Range(0.0f, 0.35f);
    float end = seconds * rng.Range(0.55f, 0.95f);
    float vibratoHz = rng.Range(4.5f, 6.0f), vibratoPhase = rng.Range(0.0f, 6.28f);
    Biquad f1 = Biquad::BandPass(rng.Range(640.0f, 820.0f) * (high ? 1.1f : 1.0f), 5.0f);
    Biquad f2 = Biquad::BandPass(rng.Range(1050.0f, 1350.0f) * (high ? 1.1f : 1.0f), 6.0f);
    Biquad smooth = Biquad::LowPass(3200.0f, 0.7f);
    float phase = rng.Uniform();
    float loud = rng.Range(0.5f, 1.0f);
    // `to` is limited to the buffer, and if it doesn't lie beyond `from` the voice adds nothing.
    size_t from = static_cast<size_t>(onset * kRate), to = std::min(s.size(), static_cast<size_t>(end * kRate));
    for (size_t i = from; i < to; ++i) {
      float t = static_cast<float>(i - from) / kRate, left = static_cast<float>(to - i) / kRate;
      // The pitch climbs towards 12% above f0, then loses 8% of f0 over the last half second: a
      // 150 Hz voice rises to about 168 Hz and ends near 156 Hz.
      float glide = 1.0f + 0.12f * (1.0f - std::exp(-t / 0.12f)) - 0.08f * std::max(0.0f, 1.0f - left / 0.5f);
      float hz = f0 * glide * (1.0f + 0.015f * std::sin(2.0f * kPi * vibratoHz * t + vibratoPhase));
      // The phase is summed step by step because the pitch keeps changing; computing it as hz * t
      // would make it jump. Keeping it in [0, 1) is also what makes 2 * phase - 1 a sawtooth.
      phase += hz / kRate;
      phase -= std::floor(phase);
      float throat = smooth(2.0f * phase - 1.0f) + 0.15f * rng.Noise();
      float env = std::min(1.0f, t / 0.12f) * std::min(1.0f, left / 0.4f);
      s[i] += level * loud * env * (f1(throat) + 0.6f * f2(throat));
    }
  }
}

// A referee-free stadium whistle: a bright tone sliding up and back down.
void AddWhistle(SoundSynth::Samples& s, float start, float seconds, float hz, float level) {
  size_t from = static_cast<size_t>(start * kRate), len = static_cast<size_t>(seconds * kRate);
  float phase = 0.0f;
  for (size_t i = 0; i < len && from + i < s.size(); ++i) {
    float u = static_cast<float>(i) / static_cast<float>(len);
    // The frequency follows half a sine: 2300 Hz rises to 2875 Hz at the middle and returns.
    float f = hz * (1.0f + 0.25f * std::sin(kPi * u));
    phase += f / kRate;
    float env = std::min(1.0f, u / 0.08f) * std::min(1.0f, (1.0f - u) / 0.15f);
    s[from + i] += level * env * std::sin(2.0f * kPi * phase);
  }
}

// The murmur under a crowd: broad noise around the speaking range.
void AddMurmur(SoundSynth::Samples& s, float level, Rng& rng) {
  Biquad band = Biquad::BandPass(700.0f, 0.6f);
  float seconds = static_cast<float>(s.size()) / kRate;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // The murmur spans the whole buffer, rising over 0.2 s and sinking over the last 0.8 s,
    // whatever the clip's length.
    float env = std::min(1.0f, t / 0.2f) * std::min(1.0f, (seconds - t) / 0.8f);
    s[i] += level * env * band(rng.Noise());
  }
}

}  // namespace

SoundSynth::Samples SoundSynth::Stroke() {
  // Wood and rubber: a warm knock with a short bright edge.
  const float partials[][3] = {{1050.0f, 0.016f, 0.6f}, {1730.0f, 0.009f, 0.3f}, {520.0f, 0.03f, 0.25f}};
  Samples s = Knock(partials, 3, 3000.0f, 0.002f, 0.35f, 0.14f, 11);
  Normalise(s, 0.85f);
  return s;
}

SoundSynth::Samples SoundSynth::Bounce() {
  // A hollow celluloid ball on a board: higher and shorter than the stroke.
  const float partials[][3] = {{1500.0f, 0.010f, 0.6f}, {2950.0f, 0.006f, 0.25f}, {240.0f, 0.018f, 0.35f}};
  Samples s = Knock(partials, 3, 4500.0f, 0.0015f, 0.3f, 0.11f, 23);
  Normalise(s, 0.85f);
  return s;
}

SoundSynth::Samples SoundSynth::Clapping() {
  Rng rng(37);
  Samples s = Silence(2.6f);
  AddApplause(s, 24, 2.6f, 1.0f, rng);
  AddMurmur(s, 0.05f, rng);
  Room(s, 0.5f);
  // Fading comes after Room, since echoes still sound at the end of the buffer; normalising comes
  // last because the summed layers can pass 1.
  Fade(s, 0.02f, 0.6f);
  Normalise(s, 0.6f);
  return s;
}

SoundSynth::Samples SoundSynth::CheeringMedium() {
  Rng rng(41);
  Samples s = Silence(2.4f);
  AddVoices(s, 14, 2.4f, 1.0f, rng);
  AddMurmur(s, 0.12f, rng);
  Room(s, 0.6f);
  Fade(s, 0.03f, 0.5f);
  Normalise(s, 0.55f);
  return s;
}

SoundSynth::Samples SoundSynth::CheeringHard() {
  Rng rng(43);
  Samples s = Silence(3.4f);
  AddVoices(s, 32, 3.4f, 1.0f, rng);
  AddApplause(s, 16, 3.4f, 0.5f, rng);
  // The whistles draw nothing from `rng`, so retiming them leaves the voices, claps and murmur as
  // they were.
  AddWhistle(s, 0.35f, 0.55f, 2300.0f, 0.25f);
  AddWhistle(s, 1.3f, 0.45f, 2700.0f, 0.2f);
  AddMurmur(s, 0.18f, rng);
  Room(s, 0.6f);
  Fade(s, 0.03f, 0.7f);
  Normalise(s, 0.7f);
  return s;
}

void SoundSynth::Normalise(Samples& samples, float peak) {
  float top = 0.0f;
  for (float v : samples) top = std::max(top, std::fabs(v));
  // A silent or empty clip stays as it is; scaling it would divide by zero.
  if (top <= 0.0f) return;
  for (float& v : samples) v *= peak / top;
}

SoundSynth::Samples SoundSynth::HalveRate(const Samples& samples) {
  // A Blackman-windowed sinc, cut off at 10.3 kHz of 44.1: about 75 dB down past 11 kHz.
  constexpr int kHalf = 127;
  constexpr double kPiD = 3.14159265358979323846;
  const double cutoff = 10300.0 / kSampleRate;
  std::vector<double> taps(2 * kHalf + 1);
  double sum = 0.0;
  for (int i = -kHalf; i <= kHalf; ++i) {
    // At i == 0 the formula would be 0 / 0, so its limit is used.
    const double sinc = i == 0 ? 2.0 * cutoff : std::sin(2.0 * kPiD * cutoff * i) / (kPiD * i);
    const double u = double(i + kHalf) / (2 * kHalf);
    const double window = 0.42 - 0.5 * std::cos(2.0 * kPiD * u) + 0.08 * std::cos(4.0 * kPiD * u);
    taps[size_t(i + kHalf)] = sinc * window;
    sum += sinc * window;
  }
  // An odd count rounds up: 5 samples give 3, centred on inputs 0, 2 and 4.
  Samples out((samples.size() + 1) / 2);
  for (size_t k = 0; k < out.size(); ++k) {
    double acc = 0.0;
    for (int i = -kHalf; i <= kHalf; ++i) {
      const long at = long(2 * k) + i;
      // Positions outside the clip count as silence. The taps reach equally far both ways, so the
      // filter adds no delay.
      if (at >= 0 && at < long(samples.size())) acc += taps[size_t(i + kHalf)] * samples[size_t(at)];
    }
    // Dividing by the taps' sum keeps steady levels unchanged.
    out[k] = float(acc / sum);
  }
  return out;
}

std::vector<int16_t> SoundSynth::Pcm16(const Samples& samples) {
  std::vector<int16_t> pcm(samples.size());
  // Clamping comes before scaling so the result fits 16 bits; -1 becomes -32767, not -32768.
  for (size_t i = 0; i < samples.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

namespace {

double Squared(double v) { return v * v; }

}  // namespace

std::vector<uint8_t> SoundSynth::EncodeImaAdpcm(const std::vector<int16_t>& pcm, int blockBytes) {
  // The header holds one sample and each later byte two: 1024 bytes give 1020 * 2 + 1 = 2041
  // samples.
  const size_t perBlock = size_t(blockBytes - 4) * 2 + 1;
  std::vector<uint8_t> out;
  ImaAdpcmState state;
  for (size_t first = 0; first < pcm.size(); first += perBlock) {
    const size_t count = std::min(perBlock, pcm.size() - first);
    // The header carries the block's first sample exactly; the step carries over.
    state.predicted = pcm[first];
    out.push_back(uint8_t(state.predicted & 0xff));
    out.push_back(uint8_t((state.predicted >> 8) & 0xff));
    out.push_back(uint8_t(state.index));
    out.push_back(0);
    uint8_t pending = 0;
    for (size_t i = 1; i < count; ++i) {
      // Each nibble is chosen looking one sample ahead: the nearest value now can leave the
      // step too small for a clap's next sample.
      int best = 0;
      double bestError = -1.0;
      for (int nibble = 0; nibble < 16; ++nibble) {
        const ImaAdpcmState next = state.After(nibble);
        double error = Squared(pcm[first + i] - next.predicted);
        // A block's last sample has nothing to look ahead to, because the next header restores its
        // sample exactly.
        if (i + 1 < count) {
          double ahead = -1.0;
          for (int then = 0; then < 16; ++then) {
            const double e = Squared(pcm[first + i + 1] - next.After(then).predicted);
            if (ahead < 0.0 || e < ahead) ahead = e;
          }
          error += ahead;
        }
        // The strict comparison keeps the lowest nibble on a tie.
        if (bestError < 0.0 || error < bestError) {
          bestError = error;
          best = nibble;
        }
      }
      // Only the chosen nibble advances the real state, as the decoder will do; the trials work on
      // copies.
      state = state.After(best);
      // Sample 0 is in the header, so odd samples fill the low half and even ones the high half:
      // nibbles 5 then 9 make 0x95.
      if (i % 2 == 1) {
        pending = uint8_t(best);
      } else {
        out.push_back(uint8_t(pending | (best << 4)));
      }
    }
    if (count % 2 == 0) out.push_back(pending);  // an odd number of nibbles: the last byte's high half is unused
  }
  return out;
}

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Flushing forces buffered bytes out, so a full disk shows up in the check below and not
  // unnoticed when the stream closes.
  out.flush();
  if (!out) {
    std::fprintf(stderr, "soundgen: writing %s failed\n", path.c_str());
    return false;
  }
  return true;
}

struct RiffWriter {
  std::vector<uint8_t> bytes;
  // Copies exactly four characters, so shorter tags need padding, as in "fmt ".
  void Tag(const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }
  void U16(uint32_t v) {
    bytes.push_back(uint8_t(v & 0xff));
    bytes.push_back(uint8_t((v >> 8) & 0xff));
  }
  void U32(uint32_t v) {
    U16(v & 0xffff);
    U16(v >> 16);
  }
  void Chunk(const char* tag, const std::vector<uint8_t>& body) {
    Tag(tag);
    // The size leaves out the padding byte that keeps the next chunk at an even offset.
    U32(uint32_t(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (body.size() % 2) bytes.push_back(0);
  }
  std::vector<uint8_t> Wave() const {
    RiffWriter riff;
    riff.Tag("RIFF");
    // Counts the chunks plus the 4 bytes of "WAVE", but not the 8 bytes before them. For 100 PCM
    // samples that is 4 + 24 + 208 = 236.
    riff.U32(uint32_t(bytes.size() + 4));
    riff.Tag("WAVE");
    riff.bytes.insert(riff.bytes.end(), bytes.begin(), bytes.end());
    return riff.bytes;
  }
};

}  // namespace

bool SoundSynth::WriteWav(const std::string& path, const Samples& samples, int rate) {
  RiffWriter format;
  format.U16(1);  // PCM
  format.U16(1);  // mono
  format.U32(uint32_t(rate));
  // Bytes a second, followed by bytes a sample and bits a sample; all three must change together.
  format.U32(uint32_t(rate) * 2);
  format.U16(2);
  format.U16(16);
  RiffWriter data;
  for (int16_t v : Pcm16(samples)) data.U16(uint16_t(v));
  RiffWriter file;
  file.Chunk("fmt ", format.bytes);
  file.Chunk("data", data.bytes);
  return WriteFile(path, file.Wave());
}

bool SoundSynth::WriteAdpcmWav(const std::string& path, const Samples& samples, int rate) {
  const std::vector<uint8_t> blocks = EncodeImaAdpcm(Pcm16(samples), kAdpcmBlockBytes);
  const uint32_t perBlock = uint32_t(kAdpcmBlockBytes - 4) * 2 + 1;
  RiffWriter format;
  format.U16(0x11);  // IMA ADPCM
  format.U16(1);     // mono
  format.U32(uint32_t(rate));
  // The average byte rate, headers included: 22050 * 1024 / 2041 gives 11062, rounded down.
  format.U32(uint32_t(uint64_t(rate) * kAdpcmBlockBytes / perBlock));
  format.U16(kAdpcmBlockBytes);
  format.U16(4);
  format.U16(2);  // extra format bytes
  format.U16(perBlock);
  RiffWriter fact;
  // The exact sample count, which the data size can't tell, since the last byte may hold an unused
  // nibble.
  fact.U32(uint32_t(samples.size()));
  RiffWriter file;
  file.Chunk("fmt ", format.bytes);
  file.Chunk("fact", fact.bytes);
  file.Chunk("data", blocks);
  return WriteFile(path, file.Wave());
}

}  // namespace netcord::assetgen
