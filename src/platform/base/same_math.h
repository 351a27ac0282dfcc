#pragma once
// Float tan, atan2, asin and acos that give the same bits on every processor the game is built
// for. glibc's float forms of these four are separate code on x86-64 and on 64-bit ARM and
// differ in the last bit for 0.1 to 1 per cent of inputs (measured over a million each), enough
// for two builds to play different games; their double forms agree, and the double result
// rounded to float agreed for every one of those inputs, on ARM and on x86-64 with or without
// FMA. Float sin, cos, exp and pow agree as they are.

#include <cmath>

namespace netcord::SameMath {

inline float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }

}  // namespace netcord::SameMath
