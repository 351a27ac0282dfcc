#pragma once
// Behaviour attached to a scene object. The engine calls, in this order over a component's life:
//   Awake        when the component is added (for scene builders: while the scene is created)
//   Start        once, before the first frame or fixed step after it was added
//   FixedUpdate  every fixed step of game time, then the physics of that step
//   Update       every frame; LateUpdate after every Update and the routines of the frame
//   OnDestroy    at the end of the frame in which its object was destroyed
// and, as they happen: OnApplicationPause(paused), OnApplicationQuit, OnCollisionEnter,
// OnTriggerEnter. Disabled components (enabled = false) get no Update, FixedUpdate or LateUpdate;
// one resting its FixedUpdate (RestFixedUpdate) gets no FixedUpdate.

#include <string>

#include "platform/engine/collision.h"
#include "platform/engine/routine.h"

namespace netcord {

class Engine;
class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  // Kept beside the object: these are read on every step by most components.
  Transform& transform() const { return *transform_; }
  Engine& engine() const { return *engine_; }
  const std::string& name() const;

  bool enabled = true;
  // Enabled, and its object active.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void Start() {}
  // The three per-step callbacks do nothing unless overridden. Reaching one of these bodies
  // tells the engine so, and it stops calling that phase on this component (the call would
  // have done nothing): most components of a scene override one phase or none.
  virtual void FixedUpdate() { phases_ &= ~kFixedUpdatePhase; }
  virtual void Update() { phases_ &= ~kUpdatePhase; }
  virtual void LateUpdate() { phases_ &= ~kLateUpdatePhase; }
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnTriggerEnter(GameObject& other) {}

  // Runs the routine at once up to its first wait; it ends with this component.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  // For a component whose FixedUpdate would return at once for a while (a paddle with nowhere
  // to walk): while it rests, the engine skips the call, which costs more than the return. It
  // must be woken before the first step that has work for it again.
  void RestFixedUpdate(bool resting) { fixedUpdateResting_ = resting; }

 private:
  friend class GameObject;
  friend class Engine;
  static constexpr unsigned kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's own, set with gameObject_
  Engine* engine_ = nullptr;
  unsigned phases_ = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase;  // may be overridden
  bool started_ = false;
  bool fixedUpdateResting_ = false;
};

}  // namespace netcord
