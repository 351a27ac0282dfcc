#include "physics/ball_controller.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/renderer.h"
#include "platform/rigid_body/physics_world.h"
#include "platform/rigid_body/rigidbody.h"
#include "platform/rigid_body/sphere_collider.h"

namespace netcord {

namespace {
// Relative speed of a table contact that plays the bounce at full volume (units per second).
constexpr float kFullVolumeSpeed = 30.0f;
}  // namespace

void BallController::SetMarkerVisible(bool visible) {
  if (!marker) return;
  // The marker is hidden at every step between points: its renderer is looked for again only
  // once it is another object, or objects or their components have changed.
  if (marker != markerSeen_ || engine().objectsRevision() != markerRevision_) FindMarkerRenderer();
  if (markerRenderer_) {
    markerRenderer_->enabled = visible;
  } else {
    marker->SetActive(visible);
  }
}

// Out of line: the search kept out of the step that hides the marker leaves that step with no
// registers to save.
[[gnu::noinline]] void BallController::FindMarkerRenderer() {
  markerSeen_ = marker;
  markerRevision_ = engine().objectsRevision();
  markerRenderer_ = marker->GetComponent<Renderer>();
}

void BallController::Start() {
  SetMarkerVisible(false);
  Resolve();
}

// Runs its lookups once, on whichever comes first: Start, a launch or MakeKinematic. The flag is
// set up front, so components added later are not picked up.
void BallController::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  match = RallyReferee::Find(engine());
  table = TableHolder::Create(engine());
  body_ = gameObject().GetComponent<Rigidbody>();
  collider_ = gameObject().GetComponent<SphereCollider>();
  audio_ = gameObject().GetComponent<AudioSource>();
  if (!body_ || !collider_) Log::Warning("The ball \"{}\" has no rigid body or sphere collider; it will not fly", name());
}

Trajectory::Setup BallController::Setup() {
  Resolve();
  Trajectory::Setup setup;
  setup.position = collider_ ? collider_->worldCenter() : transform().position();
  setup.gravity = engine().System<PhysicsWorld>().gravity.y;
  setup.bounciness = collider_ ? collider_->material.bounciness : 0.87f;
  // The solvers work with the ball's centre: a table top at 5 and a radius of 0.5 give a contact
  // height of 5.5.
  setup.tableTopY = table.topY + (collider_ ? collider_->worldRadius() : 0.0f);
  return setup;
}

void BallController::SetSpin(const glm::vec3& value) {
  spin = value;
  if (body_) body_->acceleration = spin;
}

void BallController::Apply(const Trajectory::Launch& launch) {
  if (body_) {
    body_->velocity = launch.velocity;
    if (launch.setsAngularVelocity) body_->angularVelocity = launch.angularVelocity;
  }
  myLandingPosition = launch.landingPosition;
  launchTime_ = engine().time();
  myHighestPositionAfterRebound = launch.highestPositionAfterRebound;
  seemingHighestPositionAfterRebound_ = launch.seemingHighestPositionAfterRebound;
}

bool BallController::ServeBall(const glm::vec3& pointOnTable, float maxHeight, const glm::vec3& serveSpin) {
  const Trajectory::Setup setup = Setup();
  const Trajectory::Launch launch = Trajectory::ServeBall(setup, pointOnTable, maxHeight, serveSpin);
  if (!launch.valid) return false;
  isServe_ = true;
  contactsWithTable = 0.0f;
  touchedNet = false;
  SetSpin(serveSpin);
  Apply(launch);
  return true;
}

bool BallController::KickBall(const glm::vec3& pointOnTable, float hm) {
  const Trajectory::Setup setup = Setup();
  const Trajectory::Launch launch = Trajectory::KickBall(setup, pointOnTable, hm, spin);
  if (!launch.valid) return false;
  isServe_ = false;
  contactsWithTable = 0.0f;
  touchedNet = false;
  Apply(launch);
  return true;
}

bool BallController::KickBallNetHeight(const glm::vec3& pointOnTable, float hn, const glm::vec3& kickSpin) {
  const Trajectory::Setup setup = Setup();
  Trajectory::Launch launch = Trajectory::KickBallNetHeight(setup, pointOnTable, hn, kickSpin);
  if (!launch.valid) return false;
  isServe_ = false;
  contactsWithTable = 0.0f;
  touchedNet = false;
  SetSpin(kickSpin);
  // Where the ball touches the table: on its top, below the centre the solver aimed.
  launch.landingPosition.y = table.topY;
  Apply(launch);
  return true;
}

void BallController::MakeKinematic(bool isKinematic) {
  // Recorded before the body check, so the request is remembered even when there is no body.
  kinematic = isKinematic;
  Resolve();
  if (!body_) return;
  body_->isKinematic = isKinematic;
  body_->useGravity = !isKinematic;
  if (isKinematic) {
    // Clears leftover motion so that it does not carry on once the ball is released.
    body_->velocity = glm::vec3(0.0f);
    body_->angularVelocity = glm::vec3(0.0f);
  }
}

void BallController::ShowMarker(const glm::vec3& pos) {
  if (!marker) {
    if (!warnedNoMarker_) Log::Warning("The ball has no landing marker to show");
    warnedNoMarker_ = true;
    return;
  }
  marker->transform().SetPosition(pos);
  SetMarkerVisible(true);
}

void BallController::HideMarker() { SetMarkerVisible(false); }

void BallController::PlaySound(const AudioClip& sound, float volume) {
  if (sound.empty() || !audio_) return;
  audio_->volume = std::clamp(volume, 0.0f, 1.0f);
  audio_->PlayOneShot(sound);
}

void BallController::FixedUpdate() {
  // The spin acts through the body's acceleration, which the world adds every step; keep it in
  // step with `spin` in case someone changed the field directly.
  if (body_) body_->acceleration = spin;
  if (match && !match->isBallInGame()) HideMarker();
}

void BallController::OnCollisionEnter(const Collision& collision) {
  const bool isTable = collision.other && collision.other->name() == "Table";
  if (collision.other && (collision.other->name() == "Net" || collision.other->name() == "NetPost")) touchedNet = true;
  if (isTable) {
    contactsWithTable += 1.0f;
    PlaySound(ballHitTableSound, glm::length(collision.relativeVelocity) / kFullVolumeSpeed);
  }
  // A serve keeps its spin across its first bounce on the server's side; anything else stops it.
  if (!(isServe_ && isTable && contactsWithTable == 1.0f)) SetSpin(glm::vec3(0.0f));
  HideMarker();
}

}  // namespace netcord
