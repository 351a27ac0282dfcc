#include "platform/rigid_body/box_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace netcord {

namespace {

// How far the refinement near edges and corners gets before it calls it a contact (units).
constexpr float kEdgeTolerance = 0.00001f;
constexpr int kMaxRefinements = 48;

// Roots of ½·a·τ² + b·τ + c = 0 (in double: the contact time decides where the ball bounces).
int SolveArc(double a, double b, double c, double roots[2]) {
  if (std::abs(a) < 1e-12) {
    if (std::abs(b) < 1e-15) return 0;
    roots[0] = -c / b;
    return 1;
  }
  const double half = 0.5 * a;
  const double disc = b * b - 4.0 * half * c;
  if (disc < 0.0) return 0;
  const double s = std::sqrt(disc);
  const double q = -0.5 * (b + (b >= 0.0 ? s : -s));
  if (q == 0.0) {
    roots[0] = 0.0;
    return 1;
  }
  roots[0] = q / half;
  roots[1] = c / q;
  return 2;
}

float At(float q0, float v, float a, float t) { return q0 + v * t + 0.5f * a * t * t; }

}  // namespace

float BoxSweep::SignedDistance(const glm::vec3& q, const glm::vec3& e) {
  const glm::vec3 d = glm::abs(q) - e;
  const float outside = glm::length(glm::max(d, glm::vec3(0.0f)));
  const float inside = std::min(std::max(d.x, std::max(d.y, d.z)), 0.0f);
  return outside + inside;
}

glm::vec3 BoxSweep::SurfaceNormal(const glm::vec3& q, const glm::vec3& e) {
  const glm::vec3 d = glm::abs(q) - e;
  const glm::vec3 outside = glm::max(d, glm::vec3(0.0f));
  const float length = glm::length(outside);
  if (length > 1e-7f) {
    return glm::vec3(std::copysign(outside.x, q.x), std::copysign(outside.y, q.y), std::copysign(outside.z, q.z)) /
           length;
  }
  // On or inside the box: the face nearest to the point.
  int axis = 0;
  if (d.y > d[axis]) axis = 1;
  if (d.z > d[axis]) axis = 2;
  glm::vec3 n(0.0f);
  n[axis] = q[axis] >= 0.0f ? 1.0f : -1.0f;
  return n;
}

BoxSweep::Result BoxSweep::Sweep(const glm::vec3& q0, const glm::vec3& v, const glm::vec3& a, const glm::vec3& e,
                                 float r, float duration, float touchDistance) {
  Result result;
  const float startDistance = SignedDistance(q0, e) - r;
  if (startDistance <= touchDistance) {
    result.kind = Kind::StartsTouching;
    result.normal = SurfaceNormal(q0, e);
    result.startDistance = startDistance;
    return result;
  }

  // First, where the centre enters the box grown by r on every side. Inside that, the faces'
  // middles are exact contacts; near edges and corners the rounded shape needs refining.
  const glm::vec3 fat = e + glm::vec3(r);
  float entry = std::numeric_limits<float>::infinity();
  int entryAxis = -1;
  const bool insideFat = std::abs(q0.x) <= fat.x && std::abs(q0.y) <= fat.y && std::abs(q0.z) <= fat.z;
  if (insideFat) {
    entry = 0.0f;
  } else {
    for (int axis = 0; axis < 3; ++axis) {
      for (float side = -1.0f; side <= 1.0f; side += 2.0f) {
        double roots[2];
        const int count = SolveArc(a[axis], v[axis], static_cast<double>(q0[axis]) - side * fat[axis], roots);
        for (int k = 0; k < count; ++k) {
          const float t = static_cast<float>(roots[k]);
          if (!(t >= 0.0f && t <= duration && t < entry)) continue;
          // Only crossings towards the inside.
          if (side * (v[axis] + a[axis] * t) >= 0.0f) continue;
          bool within = true;
          for (int other = 0; other < 3 && within; ++other) {
            if (other == axis) continue;
            within = std::abs(At(q0[other], v[other], a[other], t)) <= fat[other] * (1.0f + 1e-6f) + 1e-6f;
          }
          if (!within) continue;
          entry = t;
          entryAxis = axis;
        }
      }
    }
    if (entryAxis < 0) return result;
  }

  glm::vec3 q(At(q0.x, v.x, a.x, entry), At(q0.y, v.y, a.y, entry), At(q0.z, v.z, a.z, entry));
  if (entryAxis >= 0) {
    bool faceMiddle = true;
    for (int other = 0; other < 3; ++other) {
      if (other != entryAxis && std::abs(q[other]) > e[other]) faceMiddle = false;
    }
    if (faceMiddle) {
      result.kind = Kind::Hit;
      result.time = entry;
      result.normal = glm::vec3(0.0f);
      result.normal[entryAxis] = q[entryAxis] >= 0.0f ? 1.0f : -1.0f;
      return result;
    }
  }

  // Near an edge or corner: advance no farther than the distance left allows at the top speed.
  const float speedBound = glm::length(v) + glm::length(a) * duration + 1e-6f;
  float t = entry;
  for (int i = 0; i < kMaxRefinements; ++i) {
    q = glm::vec3(At(q0.x, v.x, a.x, t), At(q0.y, v.y, a.y, t), At(q0.z, v.z, a.z, t));
    const float d = SignedDistance(q, e) - r;
    if (d <= kEdgeTolerance) {
      result.kind = Kind::Hit;
      result.time = t;
      result.normal = SurfaceNormal(q, e);
      return result;
    }
    t += d / speedBound;
    if (t > duration) break;
  }
  return result;
}

float BoxSweep::CastRay(const glm::vec3& o, const glm::vec3& dir, const glm::vec3& e, float maxDistance,
                    glm::vec3& normal) {
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int nearAxis = -1;
  float nearSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(dir[axis]) < 1e-12f) {
      if (std::abs(o[axis]) > e[axis]) return -1.0f;
      continue;
    }
    const float inv = 1.0f / dir[axis];
    float t1 = (-e[axis] - o[axis]) * inv;
    float t2 = (e[axis] - o[axis]) * inv;
    float sign = -1.0f;  // entering through the face on the negative side
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = axis;
      nearSign = sign;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return -1.0f;
  }
  if (tFar < 0.0f) return -1.0f;
  if (tNear <= 0.0f || nearAxis < 0) {
    normal = -dir;
    return 0.0f;
  }
  if (tNear > maxDistance) return -1.0f;
  normal = glm::vec3(0.0f);
  normal[nearAxis] = nearSign;
  return tNear;
}

}  // namespace netcord
