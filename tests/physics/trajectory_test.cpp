/*
 * Checks the stroke solvers by flying their answers again. A solver returns a launch velocity and
 * a flight time; the test applies constant acceleration over that time with Fly and compares where
 * the ball ends up with the target. SetupAt supplies the shared input, with the table top at y =
 * kTop and the net at z = 0. Spin enters as plain acceleration: its x pushes sideways and its y
 * adds to gravity. The maths helpers and the rebound formula are tested before the solvers that
 * are compared with them, and inputs beyond the solvers' limits come last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "physics/math_ex.h"
#include "physics/trajectory.h"
#include "physics/vector3_range.h"
#include "platform/base/log.h"

namespace netcord {
namespace {

constexpr float kG = -9.81f;
constexpr float kTop = 4.12f;  // table top plus the ball's radius

// Tests that need another gravity or table height overwrite those fields on the returned copy
// before they call a solver.
Trajectory::Setup SetupAt(glm::vec3 position, float bounciness = 0.87f) {
  Trajectory::Setup s;
  s.position = position;
  s.gravity = kG;
  s.bounciness = bounciness;
  s.tableTopY = kTop;
  return s;
}

// The flight model every solver assumes: constant acceleration from the stroke.
glm::vec3 Fly(const glm::vec3& p, const glm::vec3& v, const glm::vec3& a, float t) {
  return p + v * t + a * (0.5f * t * t);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(MathEx, SignHermiteAndUnitVector) {
  EXPECT_EQ(MathEx::SignZeroPositive(0.0f), 1.0f);
  // -0.0f compares equal to zero, so it counts as positive although its sign bit is set.
  EXPECT_EQ(MathEx::SignZeroPositive(-0.0f), 1.0f);
  EXPECT_EQ(MathEx::SignZeroPositive(-1e-9f), -1.0f);
  EXPECT_EQ(MathEx::SignZeroPositive(3.0f), 1.0f);
  EXPECT_FLOAT_EQ(MathEx::Hermite(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(MathEx::Hermite(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(MathEx::Hermite(1.0f), 1.0f);
  // 3t² − 2t³ at 0.25 is 0.1875 − 0.03125 = 0.15625. The three values above also lie on a straight
  // line, so this one shows the curve.
  EXPECT_FLOAT_EQ(MathEx::Hermite(0.25f), 0.15625f);

  // A length of 0.00001 still counts as zero and gives the zero vector, while 0.00002 is
  // normalised to length 1. Without a cut-off the zero vector would be divided by zero.
  EXPECT_EQ(MathEx::UnitVector(glm::vec3(0.00001f, 0.0f, 0.0f)), glm::vec3(0.0f));
  EXPECT_EQ(MathEx::UnitVector(glm::vec3(0.0f)), glm::vec3(0.0f));
  const glm::vec3 small = MathEx::UnitVector(glm::vec3(0.0f, 0.00002f, 0.0f));
  EXPECT_NEAR(small.y, 1.0f, 1e-6f);
}

TEST(MathEx, SlerpTurnsAboutTheOriginAndBlendsTheLength) {
  const glm::vec3 a(10.0f, 0.0f, 0.0f), b(0.0f, 0.0f, 20.0f);
  EXPECT_EQ(MathEx::Slerp(a, b, 0.0f), a);
  EXPECT_NEAR(glm::distance(MathEx::Slerp(a, b, 1.0f), b), 0.0f, 1e-5f);
  EXPECT_EQ(MathEx::Slerp(a, b, -3.0f), a);  // the fraction is clamped
  EXPECT_NEAR(glm::distance(MathEx::Slerp(a, b, 7.0f), b), 0.0f, 1e-5f);
  const glm::vec3 mid = MathEx::Slerp(a, b, 0.5f);
  // Halfway between lengths 10 and 20 is 15, so x and z are about 10.61 each. A straight blend
  // would give (5, 0, 10), only 11.2 long.
  EXPECT_NEAR(glm::length(mid), 15.0f, 1e-4f);
  EXPECT_NEAR(mid.x, mid.z, 1e-4f);  // half of the right angle
  EXPECT_NEAR(mid.y, 0.0f, 1e-6f);

  // Not used by the game's moves, but must stay finite and start and end where asked.
  struct Case {
    const char* what;
    glm::vec3 from, to;
  };
  const Case odd[] = {
      {"opposite", {3.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}},
      {"opposite along the vertical", {0.0f, 2.0f, 0.0f}, {0.0f, -2.0f, 0.0f}},
      {"from the origin", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}},
      {"to the origin", {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}},
      {"same direction", {1.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 0.0f}},
  };
  for (const Case& c : odd) {
    glm::vec3 previous = MathEx::Slerp(c.from, c.to, 0.0f);
    EXPECT_NEAR(glm::distance(previous, c.from), 0.0f, 1e-5f) << c.what;
    for (int i = 1; i <= 100; ++i) {
      const glm::vec3 p = MathEx::Slerp(c.from, c.to, i / 100.0f);
      ASSERT_TRUE(Finite(p)) << c.what;
      // A hundredth of a half turn at length 5 is about 0.16, so 0.3 leaves room for a smooth
      // path, while a flip to the opposite side within one step fails.
      EXPECT_LT(glm::distance(p, previous), 0.3f) << c.what << " jumps at " << i;
      previous = p;
    }
    EXPECT_NEAR(glm::distance(previous, c.to), 0.0f, 1e-4f) << c.what;
  }
}

TEST(Vector3Range, ClampsEachCoordinateOnItsOwn) {
  // The first corner holds the minima, the second the maxima. Both limits of y are 0, which pins
  // it: (-80, 5, 30) becomes (-45, 0, 30).
  const Vector3Range speed{{-45.0f, 0.0f, 0.0f}, {45.0f, 0.0f, 60.0f}};
  EXPECT_EQ(speed.Clamp({-80.0f, 5.0f, 30.0f}), glm::vec3(-45.0f, 0.0f, 30.0f));
  EXPECT_EQ(speed.Clamp({10.0f, -2.0f, 99.0f}), glm::vec3(10.0f, 0.0f, 60.0f));
  EXPECT_EQ(speed.Clamp({0.0f, 0.0f, -1.0f}), glm::vec3(0.0f, 0.0f, 0.0f));
}

TEST(PositionAfterRebound, RisesToTheApexOrStaysAtTheBounce) {
  const glm::vec3 R(1.0f, kTop, 3.0f);
  // Falling or flat rebound: no rise, the apex is the bounce point.
  for (float uy : {0.0f, -2.0f}) {
    const glm::vec3 apex = Trajectory::PositionAfterRebound({4.0f, uy, -6.0f}, R, kG, 0.0f);
    EXPECT_EQ(apex, glm::vec3(R.x, 0.0f, R.z)) << uy;
  }
  // Rising: t = uy / -(g + sy); y is the rise above the bounce, not a world height.
  const float a = kG - 3.0f;
  const float t = 6.0f / -a;
  // With a = -12.81 the climb takes 6 / 12.81 = 0.468, which gives x = 2.87, a rise of 36 / 25.62
  // = 1.41 and z = 0.19.
  const glm::vec3 apex = Trajectory::PositionAfterRebound({4.0f, 6.0f, -6.0f}, R, kG, -3.0f);
  EXPECT_NEAR(apex.x, R.x + 4.0f * t, 1e-5f);
  EXPECT_NEAR(apex.y, 36.0f / (2.0f * -a), 1e-5f);
  EXPECT_NEAR(apex.z, R.z - 6.0f * t, 1e-5f);
}

TEST(KickBall, RisesToTheApexAndComesDownOnTheTarget) {
  struct Case {
    glm::vec3 from;
    float hm;
  };
  const Case cases[] = {
      {{1.0f, 5.7f, 8.0f}, 2.5f},   // apex above the ball
      {{-2.0f, 7.0f, 6.0f}, 1.0f},  // apex below the ball: a downward launch of the same speed
      {{0.0f, 4.5f, 7.0f}, 3.5f},
  };
  const glm::vec3 target(-1.5f, kTop, -4.0f);
  for (const Case& c : cases) {
    const Trajectory::Launch l = Trajectory::KickBall(SetupAt(c.from), target, c.hm, glm::vec3(0.0f));
    // hm is measured from the table top, so the ball's height must be too. In the first case h0 =
    // 1.58 and hm = 2.5: the climb is 0.92 and needs a vertical speed of √(2 · 9.81 · 0.92) =
    // 4.25.
    const float h0 = c.from.y - kTop;
    if (c.hm > h0) {
      EXPECT_NEAR(c.from.y + l.velocity.y * l.velocity.y / (2.0f * -kG) - kTop, c.hm, 1e-4f);
    } else {
      // In the second case h0 = 2.88 and hm = 1, so the speed is √(2 · 9.81 · 1.88) = 6.07, aimed
      // down. The minus sign matters, as an upward launch of that speed would take longer to land.
      EXPECT_NEAR(l.velocity.y, -std::sqrt(2.0f * -kG * (h0 - c.hm)), 1e-4f);
    }
    const glm::vec3 end = Fly(c.from, l.velocity, {0.0f, kG, 0.0f}, l.flightTime);
    EXPECT_NEAR(glm::distance(end, target), 0.0f, 1e-4f) << c.hm;
    EXPECT_FALSE(l.setsAngularVelocity);
    EXPECT_EQ(l.landingPosition, target);
    EXPECT_EQ(l.highestPositionAfterRebound, l.seemingHighestPositionAfterRebound);
  }
}

TEST(KickBallNetHeight, PassesTheNetAtItsHeightAndLandsOnTheTargetWhateverTheSideSpin) {
  const glm::vec3 from(1.2f, 5.67f, -8.0f);
  const glm::vec3 target(-2.0f, 123.0f, 5.0f);  // its y is ignored
  for (float sx : {0.0f, 7.0f, -16.0f}) {
    for (float sy : {0.0f, -12.5f}) {
      const glm::vec3 spin(sx, sy, 0.0f);
      const float hn = 3.1f;
      const Trajectory::Launch l = Trajectory::KickBallNetHeight(SetupAt(from), target, hn, spin);
      ASSERT_FALSE(l.usedApexKick);
      EXPECT_GT(l.velocity.y, 0.0f) << "hn above h0 launches upwards";
      const float T = l.flightTime;
      const glm::vec3 d(target.x - from.x, kTop - from.y, target.z - from.z);
      // r is the share of the flight time at which the height is checked. It divides by the length
      // of the whole displacement, not by its z part: 8 / 13.48 = 0.594 here, not 8 / 13 = 0.615.
      // With another r the height would be read at another moment.
      const float r = std::abs(from.z) / glm::length(d);
      const glm::vec3 acc(sx, kG + sy, 0.0f);
      // Without spin T is 1.445 and the vertical speed 6.01. At r · T = 0.858 the ball is 1.55 +
      // 5.16 − 3.61 = 3.10 above the table top, which is hn.
      EXPECT_NEAR(Fly(from, l.velocity, acc, r * T).y - kTop, hn, 1e-4f);
      const glm::vec3 landing = Fly(from, l.velocity, acc, T);
      EXPECT_NEAR(landing.y, kTop, 1e-4f);
      EXPECT_NEAR(landing.x, target.x, 1e-4f) << "side spin " << sx;
      EXPECT_NEAR(landing.z, target.z, 1e-4f);
      EXPECT_EQ(l.landingPosition, glm::vec3(target.x, kTop, target.z));

      EXPECT_TRUE(l.setsAngularVelocity);
      // Swapping the factors would reverse the rotation. With zero spin the product is zero, yet
      // the flag above must still be set. The factor of 300 makes the components large, hence a
      // wider tolerance than for positions.
      const glm::vec3 w = glm::cross(l.velocity, spin * 300.0f);
      EXPECT_NEAR(glm::distance(l.angularVelocity, w), 0.0f, 1e-2f);

      // The rebound rises from the launch's vertical speed times b; the drift adds sx·T·t in x.
      const float t = l.velocity.y * 0.87f / -(kG + sy);
      EXPECT_NEAR(l.highestPositionAfterRebound.x - l.seemingHighestPositionAfterRebound.x, sx * T * t, 1e-3f);
      EXPECT_NEAR(l.seemingHighestPositionAfterRebound.x, target.x + l.velocity.x * t, 1e-3f);
      EXPECT_NEAR(l.highestPositionAfterRebound.z, target.z + l.velocity.z * t, 1e-3f);
    }
  }
}

// The predicted apexes are exactly PositionAfterRebound of the rebound velocities, to the last
// bit, for strokes all over the table: an optimiser that gets that arithmetic wrong in one
// build makes the same stroke fly differently from one build to the next.
TEST(KickBallNetHeight, ItsApexesAreThoseOfPositionAfterReboundBitForBit) {
  uint32_t state = 12345u;
  auto next = [&state](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, as many as a float holds exactly. Divided by 2^24 they
    // give a fraction from 0 to just below 1.
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  };
  int solved = 0;
  for (int i = 0; i < 4000; ++i) {
    Trajectory::Setup s = SetupAt({next(-1.5f, 1.5f), next(0.3f, 1.5f), next(-2.7f, -1.5f)});
    s.tableTopY = 0.79f;
    s.gravity = kG * next(0.5f, 2.5f);
    const glm::vec3 target(next(-0.7f, 0.7f), 0.0f, next(-0.4f, 1.4f));
    const glm::vec3 spin(next(-4.0f, 4.0f), next(-7.0f, 1.0f), 0.0f);
    const Trajectory::Launch l = Trajectory::KickBallNetHeight(s, target, next(0.1f, 0.7f), spin);
    // Strokes that took the apex kick are not compared. The count checked after the loop keeps the
    // test from passing with hardly a stroke solved.
    if (l.usedApexKick) continue;
    ++solved;
    const glm::vec3 v = l.velocity;
    const glm::vec3 landing(target.x, s.tableTopY, target.z);
    // By landing, the sideways speed has grown by spin.x times the flight time. The comparison
    // below is exact, so rearranging this arithmetic into a mathematically equal form, here or in
    // the solver, can fail it by a single rounding.
    const glm::vec3 apex = Trajectory::PositionAfterRebound(
        glm::vec3(v.x + spin.x * l.flightTime, v.y * s.bounciness, v.z), landing, s.gravity, spin.y);
    const glm::vec3 seeming =
        Trajectory::PositionAfterRebound(glm::vec3(v.x, v.y * s.bounciness, v.z), landing, s.gravity, spin.y);
    ASSERT_EQ(l.highestPositionAfterRebound, apex) << "stroke " << i;
    ASSERT_EQ(l.seemingHighestPositionAfterRebound, seeming) << "stroke " << i;
  }
  EXPECT_GT(solved, 1000);
}

TEST(KickBallNetHeight, FallsBackToTheApexKickWhenNoFlightPassesTheNet) {
  const glm::vec3 from(0.5f, 9.0f, -6.0f);  // high above the table: h0 ≈ 4.9
  const glm::vec3 target(1.0f, 0.0f, 4.0f);
  const glm::vec3 d(target.x - from.x, kTop - from.y, target.z - from.z);
  const float r = std::abs(from.z) / glm::length(d);
  const float h0 = from.y - kTop;
  const float hn = 2.2f;
  // The straight line from ball to target is h0 · (1 − r) = 4.88 · 0.461 = 2.25 above the table at
  // share r. A flight that accelerates downwards bows above that line, so hn = 2.2 has no
  // solution. With an hn above 2.25 the fallback would not be needed.
  ASSERT_LT(hn, h0 * (1.0f - r));
  const glm::vec3 spin(3.0f, -6.0f, 0.0f);

  const Trajectory::Launch l = Trajectory::KickBallNetHeight(SetupAt(from), target, hn, spin);
  EXPECT_TRUE(l.usedApexKick);
  EXPECT_LT(l.velocity.y, 0.0f) << "the apex kick with hm below the ball launches downwards";
  const Trajectory::Launch apex = Trajectory::KickBall(SetupAt(from), {target.x, kTop, target.z}, hn, spin);
  EXPECT_EQ(l.velocity, apex.velocity);
  EXPECT_EQ(l.landingPosition, glm::vec3(target.x, kTop, target.z));
  // The spin is not zero here, but the flag follows the apex kick, which sets no rotation.
  EXPECT_FALSE(l.setsAngularVelocity);
}

TEST(ServeBall, BouncesOnceRisesToTheApexAndLandsOnTheTarget) {
  const glm::vec3 from(-1.0f, 5.67f, -7.2f);
  const glm::vec3 target(2.0f, kTop, 4.5f);
  for (float b : {0.87f, 1.0f}) {
    for (float sx : {0.0f, -8.0f}) {
      const glm::vec3 spin(sx, -6.25f, 0.0f);
      const float H = 3.0f;
      const Trajectory::Launch l = Trajectory::ServeBall(SetupAt(from, b), target, H, spin);
      const float a = kG + spin.y;
      // Worked back from the apex: w is the speed that climbs to H, and u the speed before the
      // bounce that leaves w after the loss. With a = -16.06 and b = 0.87, w = 9.82 and u =
      // -11.28.
      const float w = std::sqrt(-2.0f * a * H);
      const float u = -w / b;
      EXPECT_LT(l.velocity.y, 0.0f) << "a serve is sent down";
      // First bounce: the ball comes down to the table at vertical speed u.
      const float t1 = (u - l.velocity.y) / a;
      const glm::vec3 acc(sx, a, 0.0f);
      const glm::vec3 bounce = Fly(from, l.velocity, acc, t1);
      EXPECT_NEAR(bounce.y, kTop, 1e-4f);
      EXPECT_GT(l.flightTime, t1);
      if (b == 1.0f) {
        EXPECT_NEAR(-u, w, 1e-5f) << "without loss the speed before equals the speed after";
      }
      // After the bounce: vertical w, same horizontal flight, down again at Q after the arc.
      const glm::vec3 afterV(l.velocity.x + sx * t1, w, l.velocity.z);
      const glm::vec3 landing = Fly(bounce, afterV, acc, l.flightTime - t1);
      EXPECT_NEAR(landing.y, kTop, 1e-3f);
      EXPECT_NEAR(landing.x, target.x, 1e-3f);
      EXPECT_NEAR(landing.z, target.z, 1e-3f);
      EXPECT_NEAR(w * w / (2.0f * -a), H, 1e-4f);
      EXPECT_EQ(l.landingPosition, target);
      // Where it will peak after landing: it leaves the table at w·b (not at its launch speed times
      // b) and drifts on at the sideways speed it lands with; the seeming apex leaves the drift out.
      const float up = w * b, tUp = up / -a;
      EXPECT_NEAR(l.highestPositionAfterRebound.x, target.x + (l.velocity.x + sx * l.flightTime) * tUp, 1e-3f);
      EXPECT_NEAR(l.highestPositionAfterRebound.z, target.z + l.velocity.z * tUp, 1e-3f);
      EXPECT_NEAR(l.highestPositionAfterRebound.y, up * up / (2.0f * -a), 1e-3f);
      EXPECT_NEAR(l.seemingHighestPositionAfterRebound.x, target.x + l.velocity.x * tUp, 1e-3f);
      EXPECT_NEAR(l.seemingHighestPositionAfterRebound.z, l.highestPositionAfterRebound.z, 1e-4f);
    }
  }
}

// Inputs outside every solver's limits: each must still give finite numbers, and say why.
TEST(Trajectory, NoInputGivesAnInvalidVelocity) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    glm::vec3 from;
    glm::vec3 target;
    float height;
    glm::vec3 spin;
    float gravity;
    float bounciness;
    bool expectWarning;
  };
  // Several rows make a term vanish. Spin against gravity makes their sum 0, a ball at its target
  // makes the displacement 0, one over the net makes r = 0, and one 4 from the net and 4 from its
  // target makes r = 1. Adding 1e-7 to kTop is lost in float rounding, so that ball starts at
  // table height. The square of 1e30 overflows a float.
  const Case cases[] = {
      {"ordinary stroke", {0.0f, 5.67f, -7.0f}, {1.0f, 0.0f, 4.0f}, 3.0f, {0.0f, -6.0f, 0.0f}, kG, 0.87f, false},
      {"ball far below the table", {0.0f, 0.5f, -7.0f}, {1.0f, 0.0f, 4.0f}, -1.0f, {}, kG, 0.87f, true},
      {"ball at table height, apex below it", {0.0f, kTop, -7.0f}, {1.0f, 0.0f, 4.0f}, -0.5f, {}, kG, 0.87f, true},
      {"ball at its target", {1.0f, kTop, 4.0f}, {1.0f, kTop, 4.0f}, 0.0f, {}, kG, 0.87f, true},
      {"serve from far above its apex", {0.0f, 40.0f, -7.0f}, {1.0f, 0.0f, 4.0f}, 0.5f, {}, kG, 0.87f, true},
      {"ball right over the net", {0.0f, 5.67f, 0.0f}, {1.0f, 0.0f, 4.0f}, 3.0f, {}, kG, 0.87f, true},
      {"ball as far from the net as from its target", {0.0f, kTop, -4.0f}, {0.0f, 0.0f, -8.0f}, 3.0f, {}, kG, 0.87f,
       true},
      {"no gravity", {0.0f, 5.67f, -7.0f}, {1.0f, 0.0f, 4.0f}, 3.0f, {}, 0.0f, 0.87f, true},
      {"gravity upwards", {0.0f, 5.67f, -7.0f}, {1.0f, 0.0f, 4.0f}, 3.0f, {}, 9.81f, 0.87f, true},
      {"spin cancelling gravity", {0.0f, 5.67f, -7.0f}, {1.0f, 0.0f, 4.0f}, 3.0f, {0.0f, 9.81f, 0.0f}, kG, 0.87f, true},
      {"dead ball", {0.0f, 5.67f, -7.0f}, {1.0f, 0.0f, 4.0f}, 3.0f, {}, kG, 0.0f, true},
      {"huge numbers", {1e30f, 1e30f, -1e30f}, {-1e30f, 0.0f, 1e30f}, 1e30f, {1e30f, -1e30f, 0.0f}, kG, 0.87f, true},
      {"tiny heights", {0.0f, kTop + 1e-7f, -7.0f}, {0.0f, 0.0f, 4.0f}, 1e-7f, {}, kG, 0.87f, true},
      {"not a number", {nan, 5.0f, 0.0f}, {1.0f, 0.0f, 4.0f}, 3.0f, {}, kG, 0.87f, true},
      {"infinite height", {0.0f, 5.0f, -7.0f}, {1.0f, 0.0f, 4.0f}, inf, {}, kG, 0.87f, true},
  };
  for (const Case& c : cases) {
    Trajectory::Setup s = SetupAt(c.from, c.bounciness);
    s.gravity = c.gravity;
    const Trajectory::Launch launches[] = {
        Trajectory::KickBall(s, c.target, c.height, c.spin),
        Trajectory::KickBallNetHeight(s, c.target, c.height, c.spin),
        Trajectory::ServeBall(s, c.target, c.height, c.spin),
    };
    LogCapture log;
    (void)Trajectory::KickBall(s, c.target, c.height, c.spin);
    (void)Trajectory::KickBallNetHeight(s, c.target, c.height, c.spin);
    (void)Trajectory::ServeBall(s, c.target, c.height, c.spin);
    for (const Trajectory::Launch& l : launches) {
      // A solver may give up, but then the velocity has to be exactly zero; the launch's other
      // fields are not checked.
      if (!l.valid) {
        EXPECT_EQ(l.velocity, glm::vec3(0.0f)) << c.what;
        continue;
      }
      EXPECT_TRUE(Finite(l.velocity)) << c.what;
      EXPECT_TRUE(Finite(l.angularVelocity)) << c.what;
      EXPECT_TRUE(Finite(l.landingPosition)) << c.what;
      EXPECT_TRUE(Finite(l.highestPositionAfterRebound)) << c.what;
      EXPECT_TRUE(Finite(l.seemingHighestPositionAfterRebound)) << c.what;
    }
    // The three solvers share one log: a problem from one of them is enough for a row marked true,
    // while the ordinary stroke needs all three to stay quiet.
    EXPECT_EQ(log.Problems() > 0, c.expectWarning) << c.what;
  }
}

TEST(Trajectory, FallbacksAreStrokesAPlayerWouldRecognise) {
  // A ball below the table top with a low apex is lifted over the table and still lands on Q.
  {
    LogCapture log;
    const glm::vec3 from(0.0f, 3.0f, -7.5f), target(1.0f, kTop, 4.0f);
    // The ball is 1.12 below the table top and the requested apex 0.5 below it, so that flight
    // would never reach table height.
    const Trajectory::Launch l = Trajectory::KickBall(SetupAt(from), target, -0.5f, {});
    EXPECT_GT(l.velocity.y, 0.0f);
    const glm::vec3 end = Fly(from, l.velocity, {0.0f, kG, 0.0f}, l.flightTime);
    EXPECT_NEAR(glm::distance(end, target), 0.0f, 1e-3f);
    EXPECT_TRUE(log.HasFragment("raising the apex"));
  }
  // A serve from too high for its apex is sent flat and bounces as low as it can, onto Q.
  {
    LogCapture log;
    const glm::vec3 from(0.0f, kTop + 6.0f, -7.0f), target(1.0f, kTop, 4.0f);
    const float H = 1.0f;
    // A ball that starts level at 6 rebounds to 6 · 0.87² = 4.54, far above H. An apex of 1 needs
    // a start no higher than 1 / 0.87² = 1.32, so this one forces the fallback.
    ASSERT_GT(6.0f, H / (0.87f * 0.87f));
    const Trajectory::Launch l = Trajectory::ServeBall(SetupAt(from), target, H, {});
    EXPECT_NEAR(l.velocity.y, 0.0f, 1e-3f);
    const float t1 = std::sqrt(2.0f * 6.0f / -kG);
    const glm::vec3 bounce = Fly(from, l.velocity, {0.0f, kG, 0.0f}, t1);
    // kG · t1 is the vertical speed at the bounce, about -10.85. Reversed and scaled by the
    // bounciness, it leaves 9.44 upwards.
    const float w = 0.87f * -(kG * t1);
    const glm::vec3 landing = Fly(bounce, {l.velocity.x, w, l.velocity.z}, {0.0f, kG, 0.0f}, l.flightTime - t1);
    EXPECT_NEAR(landing.x, target.x, 1e-3f);
    EXPECT_NEAR(landing.z, target.z, 1e-3f);
    EXPECT_NEAR(landing.y, kTop, 1e-3f);
    EXPECT_TRUE(log.HasFragment("cannot bounce as low as"));
  }
}

}  // namespace
}  // namespace netcord
