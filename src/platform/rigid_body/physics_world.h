#pragma once
// The rigid-body world the ball flies in: the engine's system of type PhysicsWorld
// (engine.System<PhysicsWorld>()), stepped after the components' FixedUpdate of every fixed step.
//
// What one step does, for each active Rigidbody with a SphereCollider:
//   - flies the ball exactly for constant acceleration (gravity + the body's `acceleration`);
//   - finds the first contact inside the step against every box, sweeping the ball along its
//     arc and against the box's own motion since the last step (a box moved by code, like a
//     paddle, is taken to move in a straight line during the step, turned as it stands at its
//     end; one that jumps more than 10 units was placed, not moved), so no ball the game can
//     launch passes through the net, a paddle's trigger or the table;
//   - at a solid contact, reverses the speed along the normal times the combined bounciness
//     and keeps the rest; below bounceThreshold it only loses the speed into the box (a speed
//     already leaving it, as off a rounded edge, stays) and rests or slides on it: for the rest
//     of the step neither its velocity nor its acceleration points into that surface;
//   - moves the ball to the contact, then calls OnCollisionEnter / OnTriggerEnter on the
//     components of both objects at once, inside the step, so they read the ball where it
//     touched; what they change (velocity, acceleration, kinematic, position) counts for the rest
//     of the step. Enter is reported when a contact begins: a body resting on or sliding along a
//     box, or staying inside a trigger, reports it once.
// Kinematic bodies only enter triggers, swept from where the last step left them to where code
// put them (a jump of more than 2 units is a placement and is not swept). Spheres are only bodies' shapes, never obstacles; bodies
// never collide with each other. The world is deterministic: the same scene and inputs give the
// same steps bit for bit. A step allocates nothing; colliders added during a step join after it.
//
// What is guaranteed: a contact is found at its exact time for faces; at box edges and corners
// it is found to within 0.00001 units. A ball that grazes an edge in a way that needs more than
// a few dozen refinements in one step may be caught one step late, pushed back out. A body that
// meets more than kMaxContactsPerStep contacts in one step slides for the rest of it along the
// surfaces it met; it never stands still only because the contacts ran out.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"

namespace netcord {

class Collider;
class Rigidbody;
struct PoseInputs;
class SphereCollider;

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // units per second²
  float bounceThreshold = 1.0f;          // units per second along the normal
  // Turn bodies by their angular velocity. Only the eye needs it, and writing the rotation is
  // the dearest part of a step: headless simulations switch it off (the flight is the same).
  bool turnBodies = true;

  void FixedStep(float dt) override;
  void ObjectDestroyed(GameObject& object) override;

  bool isStepping() const { return stepping_; }
  long stepCount() const { return stepCount_; }

  // Called by the components themselves when added and destroyed.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);

  static constexpr int kMaxContactsPerStep = 8;
  static constexpr int kMaxTracked = 16;  // contacts and triggers a body can be in at once

 private:
  struct ColliderEntry;
  struct BodyEntry;
  struct Event;
  struct Flight;
  struct FirstContact;

  // Each box's pose for the step: as it stood, or where code moved it. The pose of a box that
  // moved is worked out only when something comes near it (SettlePose), from what it was at
  // the step's start: exactly what working it out at once would have given.
  void UpdateColliderPoses(float dt);
  static bool StillStanding(const ColliderEntry& entry);
  bool LeavePoseUnknown(ColliderEntry& entry) const;
  void SettlePose(ColliderEntry& entry, const PoseInputs& in, float dt) const;
  // A simulated body's step, in the order it is taken:
  void StepBody(BodyEntry& body, const SphereCollider* sphere, float dt);
  //   where it starts (afresh, when code moved it), its sphere, velocity and acceleration;
  Flight BeginFlight(BodyEntry& body, const SphereCollider* sphere);
  //   the first contact on the arc of what is left of the step (-1: none);
  FirstContact FindFirstContact(const BodyEntry& body, Flight& flight, float dt);
  //   flown to it, the bounce or the rest on a solid, the event to report (or not: false);
  bool MeetContact(BodyEntry& body, Flight& flight, const FirstContact& first, Event& event);
  void Bounce(Flight& flight, const glm::vec3& normal, const glm::vec3& boxVelocity, float bounciness) const;
  //   after the callbacks: where they put the body, and how it now moves;
  void TakeBackFromCallbacks(const Rigidbody& body, Flight& flight, const glm::vec3& written) const;
  //   out of contacts for the step: sliding along every surface met;
  void SlideOut(Flight& flight, float dt);
  //   written back, with its visible turn.
  void EndFlight(Rigidbody& body, const Flight& flight, float dt);
  void TurnBody(Rigidbody& body, float dt) const;
  // The body's own acceleration and gravity, with nothing pointing into a surface it rests on.
  glm::vec3 Acceleration(const Rigidbody& body, const Flight& flight) const;
  void StepKinematicBody(BodyEntry& body, const SphereCollider* sphere, float dt);
  void EndContacts(BodyEntry& body, float dt);
  void Dispatch(BodyEntry& body, const Event& event);
  // The body's sphere if it can be used this step: its own, or the first on its object.
  const SphereCollider* UsableSphere(BodyEntry& body) const;
  SphereCollider* FindSphere(const GameObject& object) const;
  void MergePending();
  bool HasPending() const { return pending_; }

  Engine& engine_;
  std::vector<ColliderEntry> colliders_;  // the boxes
  std::vector<SphereCollider*> spheres_;
  std::vector<BodyEntry> bodies_;
  std::vector<Collider*> pendingColliders_;
  std::vector<Rigidbody*> pendingBodies_;
  bool stepping_ = false;
  bool removedDuringStep_ = false;
  bool pending_ = false;  // entries removed, or colliders or bodies waiting to join
  long stepCount_ = 0;
};

}  // namespace netcord
