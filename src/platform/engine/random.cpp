#include "platform/engine/random.h"

#include <random>

#include "platform/base/game_state.h"

namespace netcord {

namespace {

// PCG32 (O'Neill): small, fast and good enough for a game's draws.
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  void Seed(uint64_t seed, uint64_t stream) {
    state = 0;
    inc = (stream << 1u) | 1u;
    Next();
    state += seed;
    Next();
  }

  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
  }
};

uint64_t EntropySeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Each game's own generator, seeded from the machine's entropy when the game first draws.
struct GameGenerator {
  GameGenerator() { pcg.Seed(EntropySeed(), 54); }
  Pcg32 pcg;
};

Pcg32& Generator() { return GameState::Current().Get<GameGenerator>().pcg; }

}  // namespace

void Random::Seed(uint64_t seed) { Generator().Seed(seed, 54); }

void Random::Reseed() { Generator().Seed(EntropySeed(), 54); }

uint32_t Random::NextU32() { return Generator().Next(); }

Random::State Random::GetState() { return {Generator().state, Generator().inc}; }

void Random::SetState(State state) {
  Generator().state = state.state;
  // The increment of a PCG stream is odd; an even one would be a broken state.
  Generator().inc = state.inc | 1u;
}

float Random::Value() {
  // 24 bits over (2^24 - 1) reaches both 0 and 1 exactly.
  constexpr float kScale = 1.0f / 16777215.0f;
  return static_cast<float>(NextU32() >> 8) * kScale;
}

float Random::Range(float min, float max) {
  float u = Value();
  float v = min + (max - min) * u;
  // Rounding may step just outside the range; the range is closed, so clamp to it.
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's unbiased bounded draw.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  auto low = static_cast<uint32_t>(m);
  if (low < span) {
    auto threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

}  // namespace netcord
