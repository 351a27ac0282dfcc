#pragma once
// The launch solvers: every stroke picks a point on the table and a height, and the ball gets
// exactly the velocity that carries it there. Pure functions of numbers; no physics engine.
//
// Flight model (the physics world reproduces it): between contacts the ball moves under the
// constant acceleration (sx, g + sy, sz) — gravity g < 0 along y plus the spin s; every stroke
// has sz = 0 and sy <= 0. A table bounce reverses the vertical speed times the bounciness b and
// keeps the horizontal velocity. Heights (h0, hm, hn, H) are above `tableTopY`, the height the
// ball's centre has when it touches the table; the net is at z = 0.
//
//   KickBall           apex kick: rises to hm above the table (or drops to it) and comes down
//                      at Q; ignores spin.
//   KickBallNetHeight  passes the net at hn, taking r = |z0| / |Q − P0| of its flight to reach
//                      it, and lands at (qx, tableTopY, qz) with spin s; where that has no
//                      solution (T² <= 0) it falls back to KickBall with hm = hn.
//   ServeBall          sent down onto the server's side, bounces once, rises to H, lands at Q.
//   PositionAfterRebound  the apex (x, z in the world; y as the rise above the bounce point)
//                      after a bounce with rebound velocity u at R.
//
// Inputs without a real solution never give an invalid velocity: each solver logs a warning
// and falls back to the nearest stroke that exists (an apex lifted above the table, a serve
// that bounces higher than asked, a straight shot when nothing pulls the ball down), so the
// ball is always launched with finite numbers. Non-finite inputs give an invalid launch
// (`valid` false) that the ball ignores.

#include <glm/glm.hpp>

namespace netcord {

class Trajectory {
 public:
  // What every solver needs besides the stroke itself.
  struct Setup {
    glm::vec3 position{0.0f};  // P0: the ball at the stroke
    float gravity = -9.81f;    // g: vertical acceleration of gravity, units per second²
    float bounciness = 0.87f;  // b: the ball's bounciness
    float tableTopY = 0.0f;    // Y: world height of the ball's centre at a table contact
  };

  struct Launch {
    bool valid = true;
    glm::vec3 velocity{0.0f};         // units per second
    glm::vec3 angularVelocity{0.0f};  // for the ball's visible rotation
    bool setsAngularVelocity = false;
    glm::vec3 landingPosition{0.0f};
    glm::vec3 highestPositionAfterRebound{0.0f};
    glm::vec3 seemingHighestPositionAfterRebound{0.0f};
    bool usedApexKick = false;  // a net-height kick that fell back to the apex kick
    float flightTime = 0.0f;    // seconds to the landing the solver aimed at
  };

  // Shortest flight the solvers accept (game seconds); a shorter one counts as no solution.
  static constexpr float kMinFlightTime = 0.02f;
  // Apex used when the asked one cannot bring the ball down on the table (units).
  static constexpr float kMinApexHeight = 0.5f;
  // Flight time of the straight shot used when nothing pulls the ball down (game seconds).
  static constexpr float kStraightShotTime = 1.0f;

  // `spin` is the ball's current spin: it only shapes the predicted apex after the rebound.
  static Launch KickBall(const Setup& setup, const glm::vec3& target, float hm, const glm::vec3& spin);
  static Launch KickBallNetHeight(const Setup& setup, const glm::vec3& target, float hn, const glm::vec3& spin);
  static Launch ServeBall(const Setup& setup, const glm::vec3& target, float H, const glm::vec3& spin);
  static glm::vec3 PositionAfterRebound(const glm::vec3& u, const glm::vec3& R, float gravity, float spinY);
};

}  // namespace netcord
