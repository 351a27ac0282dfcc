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

glm::vec3 MathEx::Slerp(const glm::vec3& a, const glm::vec3& b, float t) { return Arc(a, b).At(t); }

MathEx::Arc::Arc(const glm::vec3& a, const glm::vec3& b) : a_(a), b_(b) {
  lengthA_ = glm::length(a);
  lengthB_ = glm::length(b);
  // A position at the origin has no direction to turn from: move in a straight line instead,
  // which meets the arc continuously as the length shrinks to zero.
  if (lengthA_ <= kUnitEpsilon || lengthB_ <= kUnitEpsilon) return;

  dirA_ = a / lengthA_;
  dirB_ = b / lengthB_;
  const float cosAngle = std::clamp(glm::dot(dirA_, dirB_), -1.0f, 1.0f);
  angle_ = SameMath::Acos(cosAngle);
  sinAngle_ = SameMath::Sin(angle_);
  if (sinAngle_ > 1e-4f) {
    turn_ = Turn::Angle;
  } else if (cosAngle > 0.0f) {
    // Nearly the same direction: a straight blend of the directions is as good and stays finite.
    turn_ = Turn::Blend;
  } else {
    // Exactly opposite: any plane through both will do; turn through the one that contains
    // the vertical where possible, so a move across the origin goes over the top.
    turn_ = Turn::Opposite;
    glm::vec3 axis = glm::cross(dirA_, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(axis) <= kUnitEpsilon) axis = glm::cross(dirA_, glm::vec3(1.0f, 0.0f, 0.0f));
    across_ = glm::normalize(glm::cross(axis, dirA_));
  }
}

glm::vec3 MathEx::Arc::At(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  if (turn_ == Turn::Straight) return a_ + (b_ - a_) * t;
  const float length = lengthA_ + (lengthB_ - lengthA_) * t;
  glm::vec3 dir;
  switch (turn_) {
    case Turn::Angle:
      dir = dirA_ * (SameMath::Sin((1.0f - t) * angle_) / sinAngle_) + dirB_ * (SameMath::Sin(t * angle_) / sinAngle_);
      break;
    case Turn::Blend:
      dir = UnitVector(dirA_ + (dirB_ - dirA_) * t);
      if (dir == glm::vec3(0.0f)) dir = dirA_;
      break;
    default: {  // Opposite
      const float turn = t * angle_;
      dir = dirA_ * SameMath::Cos(turn) + across_ * SameMath::Sin(turn);
    }
  }
  return dir * length;
}

}  // namespace netcord
