#include "physics/trajectory.h"

#include <cmath>

#include "physics/math_ex.h"
#include "platform/base/log.h"

namespace netcord {

namespace {

// Accelerations weaker than this (units per second², downwards) do not bring a ball down.
constexpr double kMinPull = 0.001;
constexpr float kAngularScale = 300.0f;
// A serve needs some bounce to rise again after its first contact.
constexpr float kMinServeBounciness = 0.01f;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

bool FiniteLaunch(const Trajectory::Launch& l) {
  return Finite(l.velocity) && Finite(l.angularVelocity) && Finite(l.landingPosition) &&
         Finite(l.highestPositionAfterRebound) && Finite(l.seemingHighestPositionAfterRebound);
}

bool FiniteSetup(const Trajectory::Setup& s, const glm::vec3& target, float height, const glm::vec3& spin) {
  return Finite(s.position) && Finite(s.gravity) && Finite(s.bounciness) && Finite(s.tableTopY) && Finite(target) &&
         Finite(height) && Finite(spin);
}

Trajectory::Launch Invalid(const char* solver) {
  Log::Warning("{}: a position, height or setting is not a finite number; the stroke is ignored", solver);
  Trajectory::Launch launch;
  launch.valid = false;
  return launch;
}

// Nothing pulls the ball down, so no arc exists: send it straight at the point on the table.
Trajectory::Launch StraightShot(const Trajectory::Setup& s, const glm::vec3& target) {
  Trajectory::Launch launch;
  launch.velocity = (target - s.position) / Trajectory::kStraightShotTime;
  launch.landingPosition = target;
  launch.highestPositionAfterRebound = target;
  launch.seemingHighestPositionAfterRebound = target;
  launch.flightTime = Trajectory::kStraightShotTime;
  return launch;
}

// Time for a ball leaving height h0 with vertical speed vy to come down to the table under g,
// or a negative value when it never does after the launch.
double FallTime(double vy, double g, double h0) {
  const double disc = vy * vy - 2.0 * g * h0;
  if (disc < 0.0) return -1.0;
  return (-vy - std::sqrt(disc)) / g;
}

double ApexLaunchSpeed(double g, double hm, double h0) {
  const double k = -2.0 * g * (hm - h0);
  return k > 0.0 ? std::sqrt(k) : -std::sqrt(-k);
}

}  // namespace

// Compiled once, never inlined: GCC 12 at -O3, when it inlined the two calls of
// KickBallNetHeight side by side and vectorised them together, got the last bit of some of
// their coordinates wrong (correctly rounded here; off there for about one stroke in seven).
// Whether it inlined them hung on unrelated code in the same function, such as how a log line
// is built, so the same stroke could fly differently from one build to the next.
[[gnu::noinline]] glm::vec3 Trajectory::PositionAfterRebound(const glm::vec3& u, const glm::vec3& R, float gravity,
                                                             float spinY) {
  const double a = static_cast<double>(gravity) + spinY;
  // Without a downward pull there is no apex: the bounce point is the best guess.
  const double t = a < -kMinPull ? std::max(u.y / -a, 0.0) : 0.0;
  return {static_cast<float>(R.x + u.x * t), static_cast<float>(u.y * t + 0.5 * a * t * t),
          static_cast<float>(R.z + u.z * t)};
}

Trajectory::Launch Trajectory::KickBall(const Setup& s, const glm::vec3& target, float hm, const glm::vec3& spin) {
  if (!FiniteSetup(s, target, hm, spin)) return Invalid("KickBall");
  const double g = s.gravity;
  if (!(g < -kMinPull)) {
    Log::Warning("KickBall: gravity {} does not pull the ball down; sending it straight at the target", g);
    return StraightShot(s, target);
  }
  const double h0 = static_cast<double>(s.position.y) - s.tableTopY;
  double apex = hm;
  double vy = ApexLaunchSpeed(g, apex, h0);
  double t = FallTime(vy, g, h0);
  if (!(t >= kMinFlightTime)) {
    // From below (or at) the table top an apex this low never brings the ball down onto it.
    apex = std::max<double>(hm, kMinApexHeight);
    Log::Warning("KickBall: no arc from {:.3f} above the table with its apex at {:.3f} comes down on the table; "
                 "raising the apex to {:.3f}",
                 h0, hm, apex);
    vy = ApexLaunchSpeed(g, apex, h0);
    t = FallTime(vy, g, h0);
    if (!(t >= kMinFlightTime)) return StraightShot(s, target);
  }
  Launch launch;
  launch.velocity = glm::vec3(static_cast<float>((target.x - s.position.x) / t), static_cast<float>(vy),
                              static_cast<float>((target.z - s.position.z) / t));
  launch.landingPosition = target;
  const glm::vec3 rebound(launch.velocity.x, launch.velocity.y * s.bounciness, launch.velocity.z);
  launch.highestPositionAfterRebound = PositionAfterRebound(rebound, target, s.gravity, spin.y);
  launch.seemingHighestPositionAfterRebound = launch.highestPositionAfterRebound;
  launch.flightTime = static_cast<float>(t);
  if (!FiniteLaunch(launch)) return StraightShot(s, target);
  return launch;
}

Trajectory::Launch Trajectory::KickBallNetHeight(const Setup& s, const glm::vec3& target, float hn,
                                                 const glm::vec3& spin) {
  if (!FiniteSetup(s, glm::vec3(target.x, 0.0f, target.z), hn, spin)) return Invalid("KickBallNetHeight");
  const glm::vec3 landing(target.x, s.tableTopY, target.z);
  auto apexKick = [&]() {
    Launch launch = KickBall(s, landing, hn, spin);
    launch.usedApexKick = true;
    return launch;
  };

  const glm::dvec3 d(static_cast<double>(target.x) - s.position.x, static_cast<double>(s.tableTopY) - s.position.y,
                     static_cast<double>(target.z) - s.position.z);
  const double D = glm::length(d);
  if (!(D > MathEx::kUnitEpsilon)) {
    Log::Warning("KickBallNetHeight: the ball is already at its target; kicking it up to {:.3f} instead", hn);
    return apexKick();
  }
  const double r = std::abs(static_cast<double>(s.position.z)) / D;
  const double a = static_cast<double>(s.gravity) + spin.y;
  if (!(a < -kMinPull)) {
    Log::Warning("KickBallNetHeight: gravity and spin ({:.3f}) do not pull the ball down; using the apex kick", a);
    return apexKick();
  }
  const double h0 = static_cast<double>(s.position.y) - s.tableTopY;
  const double T2 = 2.0 * (hn - h0 + r * h0) / ((r - 1.0) * r * a);
  if (!std::isfinite(T2)) {
    if (r < 0.5) {
      Log::Warning("KickBallNetHeight: the ball is right over the net; using the apex kick");
    } else {
      Log::Warning("KickBallNetHeight: the ball at z = {:.3f} is as far from the net as from its target; "
                   "using the apex kick",
                   s.position.z);
    }
    return apexKick();
  }
  if (!(T2 > 0.0)) {
    Log::Debug("KickBallNetHeight: no flight passes the net at {:.3f}; apex kick", hn);
    return apexKick();
  }
  const double T = std::sqrt(T2);
  if (T < kMinFlightTime) {
    Log::Warning("KickBallNetHeight: a flight of {:.4f} s is too short to play; using the apex kick", T);
    return apexKick();
  }

  Launch launch;
  launch.velocity = glm::vec3(static_cast<float>(d.x / T - 0.5 * spin.x * T),
                              static_cast<float>((-2.0 * h0 - a * T2) / (2.0 * T)), static_cast<float>(d.z / T));
  launch.angularVelocity = glm::cross(launch.velocity, spin * kAngularScale);
  launch.setsAngularVelocity = true;
  launch.landingPosition = landing;
  const glm::vec3 v = launch.velocity;
  launch.highestPositionAfterRebound = PositionAfterRebound(
      glm::vec3(v.x + spin.x * static_cast<float>(T), v.y * s.bounciness, v.z), landing, s.gravity, spin.y);
  launch.seemingHighestPositionAfterRebound =
      PositionAfterRebound(glm::vec3(v.x, v.y * s.bounciness, v.z), landing, s.gravity, spin.y);
  launch.flightTime = static_cast<float>(T);
  if (!FiniteLaunch(launch)) {
    Log::Warning("KickBallNetHeight: the flight to ({:.3f}, {:.3f}) overflows; using the apex kick", target.x,
                 target.z);
    return apexKick();
  }
  return launch;
}

Trajectory::Launch Trajectory::ServeBall(const Setup& s, const glm::vec3& target, float H, const glm::vec3& spin) {
  if (!FiniteSetup(s, target, H, spin)) return Invalid("ServeBall");
  const double a = static_cast<double>(s.gravity) + spin.y;
  if (!(a < -kMinPull)) {
    Log::Warning("ServeBall: gravity and spin ({:.3f}) do not pull the ball down; sending it straight at the target",
                 a);
    return StraightShot(s, target);
  }
  double b = s.bounciness;
  if (!(b >= kMinServeBounciness)) {
    Log::Warning("ServeBall: a bounciness of {:.3f} cannot make the ball rise after its first bounce; using {:.2f}", b,
                 kMinServeBounciness);
    b = kMinServeBounciness;
  }
  const double h0 = static_cast<double>(s.position.y) - s.tableTopY;
  double apex = std::max<double>(H, 0.0);
  if (!(H >= 0.0f)) Log::Warning("ServeBall: an apex {:.3f} below the table is taken as 0", H);

  double w = 0.0, u = 0.0, t1 = 0.0, T = 0.0;
  auto solve = [&]() {
    w = std::sqrt(-2.0 * a * apex);
    u = -w / b;
    double disc = u * u + 2.0 * a * h0;
    if (disc < 0.0) {
      // Dropped from this high the ball hits the table too fast to rise only to `apex`: serve it
      // flat, and it bounces as low as it can from here.
      const double lowest = b * b * h0;
      Log::Warning("ServeBall: from {:.3f} above the table the ball cannot bounce as low as {:.3f}; it rises to {:.3f}",
                   h0, apex, lowest);
      apex = lowest;
      w = std::sqrt(-2.0 * a * apex);
      u = -w / b;
      disc = 0.0;
    }
    if (h0 >= 0.0) {
      t1 = (-u - std::sqrt(disc)) / -a;
    } else {
      // Below the table top the downward launch would meet the table in the past: toss it up so
      // that it comes down onto the server's side instead.
      t1 = (-u + std::sqrt(disc)) / -a;
    }
    T = t1 - 2.0 * w / a;
  };
  if (h0 < 0.0) Log::Warning("ServeBall: the ball is {:.3f} below the table top; tossing it up", -h0);
  solve();
  if (!(T >= kMinFlightTime)) {
    Log::Warning("ServeBall: a serve of {:.4f} s is too short to play; raising its apex to {:.2f}", T, kMinApexHeight);
    apex = std::max<double>(apex, kMinApexHeight);
    solve();
    if (!(T >= kMinFlightTime)) return StraightShot(s, target);
  }

  Launch launch;
  launch.velocity = glm::vec3(static_cast<float>((target.x - s.position.x) / T - 0.5 * spin.x * T),
                              static_cast<float>(u - a * t1), static_cast<float>((target.z - s.position.z) / T));
  launch.angularVelocity = glm::cross(launch.velocity, spin * kAngularScale);
  launch.setsAngularVelocity = true;
  launch.landingPosition = target;
  const glm::vec3 v = launch.velocity;
  const float rise = static_cast<float>(w * s.bounciness);
  launch.highestPositionAfterRebound =
      PositionAfterRebound(glm::vec3(v.x + spin.x * static_cast<float>(T), rise, v.z), target, s.gravity, spin.y);
  launch.seemingHighestPositionAfterRebound =
      PositionAfterRebound(glm::vec3(v.x, rise, v.z), target, s.gravity, spin.y);
  launch.flightTime = static_cast<float>(T);
  if (!FiniteLaunch(launch)) {
    Log::Warning("ServeBall: the serve to ({:.3f}, {:.3f}) overflows; sending it straight", target.x, target.z);
    return StraightShot(s, target);
  }
  return launch;
}

}  // namespace netcord
