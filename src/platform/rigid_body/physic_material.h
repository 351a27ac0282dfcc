#pragma once
// How bouncy a collider's surface is. At a contact the two materials' bounciness combine by the
// rule of higher rank (Average < Minimum < Multiply < Maximum), and the combined value scales
// the speed along the contact normal; the speed along the surface is kept (no friction). The
// ball uses Maximum so that a table bounce multiplies the vertical speed by the ball's own
// bounciness, as the launch solvers assume.

#include <algorithm>

namespace netcord {

struct PhysicMaterial {
  enum class Combine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

  float bounciness = 0.0f;  // [0, 1]: 0 stops dead along the normal, 1 keeps all of the speed
  Combine bounceCombine = Combine::Average;

  static float CombinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b) {
    const Combine rule = std::max(a.bounceCombine, b.bounceCombine);
    switch (rule) {
      case Combine::Minimum: return std::min(a.bounciness, b.bounciness);
      case Combine::Multiply: return a.bounciness * b.bounciness;
      case Combine::Maximum: return std::max(a.bounciness, b.bounciness);
      case Combine::Average: break;
    }
    return (a.bounciness + b.bounciness) * 0.5f;
  }
};

}  // namespace netcord
