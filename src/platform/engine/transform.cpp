/*
 * Holds an object's pose as local values and composes them with the parent chain each time a world
 * value is read, so no world pose is cached. Rotation is stored as both a quaternion and Euler
 * degrees, and the two local rotation setters update them together. World setters convert into the
 * parent's frame and store the result locally. Writes raise writes_, which the physics pass
 * compares to skip boxes that have not moved.
 */
#include "platform/engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/base/same_math.h"

namespace netcord {

namespace {
float Normalise360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 after the addition above; this
  // brings it to 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Transform::~Transform() {
  if (parent_) std::erase(parent_->children_, this);
  for (Transform* child : children_) {
    child->parent_ = nullptr;
    // The orphan's local values now read as world values, so its pose can change though none of
    // them was written.
    ++child->writes_;
  }
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = SameMath::AngleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = SameMath::AngleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = SameMath::AngleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
  // Inverse of EulerToQuat: R = Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row].
  float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = SameMath::Asin(sinX);
  float y, z;
  // Beyond about 89.7 degrees of pitch both arguments of each Atan2 shrink towards zero and the
  // angles would be mostly rounding noise.
  if (std::abs(sinX) < 0.99999f) {
    y = SameMath::Atan2(m[2][0], m[2][2]);
    z = SameMath::Atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: roll and yaw share one axis, put it all in yaw.
    y = SameMath::Atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  return {Normalise360(deg.x), Normalise360(deg.y), Normalise360(deg.z)};
}

glm::quat Transform::TurnFromEuler(const glm::vec3& degrees) {
  // EulerToQuat, each axis's turn made only when its angle differs in any bit.
  // The turn about y then x is kept too: a paddle tilting changes only its z angle.
  static const glm::vec3 kAxes[3] = {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
  bool yxChanged = false;
  for (int i = 0; i < 3; ++i) {
    // Comparing bits tells -0 from 0 and lets a repeated NaN match itself. Until turnsKept_ is
    // set, all three turns are made whatever the angles.
    if (!turnsKept_ || std::bit_cast<uint32_t>(degrees[i]) != std::bit_cast<uint32_t>(turnDegrees_[i])) {
      turnDegrees_[i] = degrees[i];
      turns_[i] = SameMath::AngleAxis(glm::radians(degrees[i]), kAxes[i]);
      yxChanged = yxChanged || i < 2;
    }
  }
  if (yxChanged) turnYX_ = turns_[1] * turns_[0];
  turnsKept_ = true;
  return turnYX_ * turns_[2];
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localEuler_ = degrees;
  localRotation_ = TurnFromEuler(degrees);
  ++writes_;
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  localEuler_ = QuatToEuler(localRotation_);
  ++writes_;
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 Transform::ParentedPosition() const {
  return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetParentedPosition(const glm::vec3& position) {
  // Needs a parent matrix that can be inverted, so no zero scale along the chain.
  localPosition_ = glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(position, 1.0f));
  ++writes_;
}

glm::quat Transform::ParentedRotation() const { return parent_->rotation() * localRotation_; }

void Transform::SetRotation(const glm::quat& rotation) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::ParentedEulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) {
  if (!parent_) {
    // Keeps the degrees as given: -30 reads back as -30, whereas the route through a quaternion
    // below gives 330.
    SetLocalEulerAngles(degrees);
    return;
  }
  SetRotation(EulerToQuat(degrees));
}

// Multiplies axis by axis without regard to rotation, so a turned child of an unevenly scaled
// parent gets only an approximation.
glm::vec3 Transform::ParentedLossyScale() const { return parent_->lossyScale() * localScale_; }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 f = target - position();
  float len = glm::length(f);
  if (len <= 0.00001f) return;
  f /= len;
  // The order matters: up (0,1,0) crossed with forward (0,0,1) gives right (1,0,0).
  glm::vec3 r = glm::cross(worldUp, f);
  if (glm::length(r) <= 0.00001f) {
    // Looking along the up axis: any right axis will do, keep the current one.
    r = right();
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  SetRotation(glm::quat_cast(m));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // The world pose must be read before parent_ changes, since these getters go through it.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  ++writes_;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 becomes 0.5; the floor prevents division by zero.
    localScale_ = worldScale / glm::max(ps, glm::vec3(1e-6f));
    ++writes_;
  }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace netcord
