#include "physics/math_ex.h"

#include <algorithm>
#include <cmath>

#include "platform/base/same_math.h"

namespace netcord {

glm::vec3 MathEx::UnitVector(const glm::vec3& v) {
  const float length = glm::length(v);
  if (!(length > kUnitEpsilon)) return glm::vec3(0.0f);
  return v / length;
}

glm::vec3 MathEx::Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float lengthA = glm::length(a);
  const float lengthB = glm::length(b);
  // A position at the origin has no direction to turn from: move in a straight line instead,
  // which meets the arc continuously as the length shrinks to zero.
  if (lengthA <= kUnitEpsilon || lengthB <= kUnitEpsilon) return a + (b - a) * t;

  const glm::vec3 dirA = a / lengthA;
  const glm::vec3 dirB = b / lengthB;
  const float length = lengthA + (lengthB - lengthA) * t;
  const float cosAngle = std::clamp(glm::dot(dirA, dirB), -1.0f, 1.0f);
  const float angle = SameMath::Acos(cosAngle);
  const float sinAngle = SameMath::Sin(angle);

  glm::vec3 dir;
  if (sinAngle > 1e-4f) {
    dir = dirA * (SameMath::Sin((1.0f - t) * angle) / sinAngle) + dirB * (SameMath::Sin(t * angle) / sinAngle);
  } else if (cosAngle > 0.0f) {
    // Nearly the same direction: a straight blend of the directions is as good and stays finite.
    dir = UnitVector(dirA + (dirB - dirA) * t);
    if (dir == glm::vec3(0.0f)) dir = dirA;
  } else {
    // Exactly opposite: any plane through both will do; turn through the one that contains
    // the vertical where possible, so a move across the origin goes over the top.
    glm::vec3 axis = glm::cross(dirA, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(axis) <= kUnitEpsilon) axis = glm::cross(dirA, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 across = glm::normalize(glm::cross(axis, dirA));
    const float turn = t * angle;
    dir = dirA * SameMath::Cos(turn) + across * SameMath::Sin(turn);
  }
  return dir * length;
}

}  // namespace netcord
