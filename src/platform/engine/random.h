#pragma once
// The game's one random generator (one per GameState). Unseeded it starts from the machine's entropy;
// tests and simulations seed it so that a run can be repeated exactly.
// The generator and both ranges are our own code, so a seed gives the same draws everywhere.

#include <cstdint>

namespace netcord {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Back to an entropy seed.
  static void Reseed();

  // Uniform float in the closed range [min, max].
  static float Range(float min, float max);
  // Uniform integer in the half-open range [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform float in [0, 1].
  static float Value();

  static uint32_t NextU32();

  // The generator's whole state: set back, it gives the same draws again.
  struct State {
    uint64_t state = 0;
    uint64_t inc = 0;
  };
  static State GetState();
  static void SetState(State state);
};

}  // namespace netcord
