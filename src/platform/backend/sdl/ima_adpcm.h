#pragma once
// One step of the IMA ADPCM decoder: the state after one 4-bit code. The game's clip reader
// decodes with it, and the sound generator encodes against it, so the two cannot drift apart.

#include <algorithm>

namespace netcord {

struct ImaAdpcmState {
  static constexpr int kMaxIndex = 88;

  int predicted = 0;  // the last sample, 16-bit
  int index = 0;      // into the step table, 0 to kMaxIndex

  ImaAdpcmState After(int nibble) const {
    static constexpr int kSteps[kMaxIndex + 1] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr int kIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    const int step = kSteps[index];
    int delta = step >> 3;
    if (nibble & 4) delta += step;
    if (nibble & 2) delta += step >> 1;
    if (nibble & 1) delta += step >> 2;
    return {std::clamp(predicted + ((nibble & 8) ? -delta : delta), -32768, 32767),
            std::clamp(index + kIndexMoves[nibble & 7], 0, kMaxIndex)};
  }
};

}  // namespace netcord
