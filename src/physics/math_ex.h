#pragma once
// Small numeric helpers shared by the launch solvers, the paddles and the cameras.
//   Hermite(t)            the smooth-step easing t·t·(3 − 2t): 0 at 0, 0.5 at 0.5, 1 at 1
//   SignZeroPositive(v)   +1 for v >= 0 (zero counts as positive), else −1
//   UnitVector(v)         v scaled to length 1; a vector of length at most kUnitEpsilon has the
//                         zero vector as its unit vector, everywhere in the game
//   Slerp(a, b, t)        positions taken as vectors from the world origin: the direction turns
//                         from a's towards b's by the fraction t (clamped to [0, 1]) of the angle
//                         between them, the length is the linear blend of |a| and |b|. Paddles
//                         and cameras therefore move along an arc about the origin (on the floor
//                         below the middle of the net), not along a straight line.
//   Arc(a, b).At(t)       the same points as Slerp(a, b, t), bit for bit, with what depends on
//                         the ends alone worked out once: for a walk asked for a point each step.

#include <glm/glm.hpp>

namespace netcord {

class MathEx {
 public:
  static constexpr float kUnitEpsilon = 0.00001f;

  static float Hermite(float t) { return t * t * (3.0f - (t + t)); }
  static float SignZeroPositive(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static glm::vec3 UnitVector(const glm::vec3& v);
  static glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);

  class Arc {
   public:
    Arc() = default;
    Arc(const glm::vec3& a, const glm::vec3& b);
    glm::vec3 At(float t) const;

   private:
    // How the direction turns: not at all (an end at the origin: a straight line), through the
    // angle between the ends, by a straight blend (nearly the same direction), or over the top
    // (exactly opposite).
    enum class Turn { Straight, Angle, Blend, Opposite };
    Turn turn_ = Turn::Straight;
    glm::vec3 a_{0.0f}, b_{0.0f};
    glm::vec3 dirA_{0.0f}, dirB_{0.0f};
    glm::vec3 across_{0.0f};  // Opposite: the direction a quarter turn on from dirA_
    float lengthA_ = 0.0f, lengthB_ = 0.0f;
    float angle_ = 0.0f, sinAngle_ = 0.0f;
  };
};

}  // namespace netcord
