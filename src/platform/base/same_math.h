#pragma once
// Float sin, cos, tan, atan2, asin and acos that give the same bits on every processor and C
// library the game is built for. glibc's float forms of tan, atan2, asin and acos are separate
// code on x86-64 and on 64-bit ARM and differ in the last bit for 0.1 to 1 per cent of inputs
// (measured over a million each), enough for two builds to play different games; the browser
// build's C library (musl's, in WebAssembly) differs from glibc in float sin and cos too. The
// double forms, rounded to float, agreed for every one of those inputs (four million each
// between glibc and the browser build), on ARM and on x86-64 with or without FMA. Float exp,
// pow, log and sqrt agree as they are.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace netcord::SameMath {

inline float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }

// glm::angleAxis (a turn of `angle` radians about the unit `axis`) through Sin and Cos.
inline glm::quat AngleAxis(float angle, const glm::vec3& axis) {
  const float half = angle * 0.5f;
  return glm::quat(Cos(half), axis * Sin(half));
}

}  // namespace netcord::SameMath
