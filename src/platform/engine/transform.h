#pragma once
// Position, rotation and scale of a scene object, optionally relative to a parent.
// Axes: x to the right, y up, z forward (a left-handed frame, as the match scene is laid out).
// Euler angles are in degrees and apply z first, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace netcord {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return owner_; }

  // World space.
  // (An object without a parent reads and writes its local values at once: most objects of a
  // scene have none, and these are read and written many times a step.)
  glm::vec3 position() const { return parent_ ? ParentedPosition() : localPosition_; }
  void SetPosition(const glm::vec3& position) {
    if (parent_) {
      SetParentedPosition(position);
      return;
    }
    localPosition_ = position;
    ++writes_;
  }
  glm::quat rotation() const { return parent_ ? ParentedRotation() : localRotation_; }
  void SetRotation(const glm::quat& rotation);
  glm::vec3 eulerAngles() const { return parent_ ? ParentedEulerAngles() : localEuler_; }
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const { return parent_ ? ParentedLossyScale() : localScale_; }

  // Relative to the parent (or the world without one).
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    ++writes_;
  }
  const glm::vec3& localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++writes_;
  }

  // Counts writes of the local values and changes of the parent: while it stays the same,
  // nothing about this transform itself has changed (a write may also leave a value as it was).
  uint64_t writeCount() const { return writes_; }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Turns the object so that its forward axis points at `target`; its up axis leans towards `worldUp`.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // With keepWorld the object stays where it is in the world; otherwise its local values are kept.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }

  glm::mat4 localToWorld() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  glm::vec3 ParentedPosition() const;
  void SetParentedPosition(const glm::vec3& position);
  glm::vec3 ParentedEulerAngles() const;
  glm::quat ParentedRotation() const;
  glm::vec3 ParentedLossyScale() const;
  glm::quat TurnFromEuler(const glm::vec3& degrees);

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::vec3 localEuler_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  uint64_t writes_ = 0;
  // The turn about each axis with the angle it was made from: most writes of the Euler angles
  // change one of them (a paddle tilting as it moves), and the same angle gives the same turn.
  glm::vec3 turnDegrees_{0.0f};
  glm::quat turns_[3];
  glm::quat turnYX_{1.0f, 0.0f, 0.0f, 0.0f};  // turns_[1] * turns_[0]
  bool turnsKept_ = false;
  std::vector<Transform*> children_;
};

}  // namespace netcord
