#pragma once
// The ball of the match: a Rigidbody with a SphereCollider under the physics world's gravity,
// launched by the players through three strokes (serve, apex kick, net-height kick), carrying its
// spin as a constant extra acceleration, remembering where it will land and how high it will rise
// after that, and showing a landing marker for the human. It judges nothing: the table reports
// its contacts to the referee, and the players read its predictions.
//
// The solvers aim the ball's centre: heights are taken above the height the centre has when the
// ball touches the table (the table top plus the ball's radius), so the ball touches the table
// exactly at the point it was aimed at. `landingPosition` of a net-height kick is that point on
// the table top.
//
// Contacts: a table contact counts in `contactsWithTable` and plays `ballHitTableSound` at
// |relative velocity| / 30; every contact stops the spin except a serve's first bounce, and
// hides the marker. The marker also hides whenever the referee says no point is being played.
// The object needs a Rigidbody, a SphereCollider and an AudioSource; without them the launches
// still compute their predictions but nothing moves or sounds.

#include <glm/glm.hpp>

#include "match/records/match_records.h"
#include "match/records/rally_referee.h"
#include "physics/trajectory.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"

namespace netcord {

class AudioSource;
class GameObject;
class Renderer;
class Rigidbody;
class SphereCollider;

class BallController : public Component {
 public:
  TableHolder table;                   // built from the object "Table" when the ball starts
  GameObject* marker = nullptr;        // set by the scene
  RallyReferee* match = nullptr;       // the referee on "Match", found when the ball starts
  float contactsWithTable = 0.0f;      // table contacts since the last launch
  bool touchedNet = false;             // the net (or a post) was touched since the last launch
  glm::vec3 spin{0.0f};                // units per second², acting while the ball flies
  AudioClip ballHitTableSound{"bounce"};
  // What MakeKinematic last asked for (also without a Rigidbody).
  bool kinematic = false;

  bool isServe() const { return isServe_; }
  const glm::vec3& landingPosition() const { return myLandingPosition; }
  const glm::vec3& highestPositionAfterRebound() const { return myHighestPositionAfterRebound; }
  const glm::vec3& seemingHighestPositionAfterRebound() const { return seemingHighestPositionAfterRebound_; }
  // Game time of the last launch (at a fixed step, the step's time).
  double launchTime() const { return launchTime_; }

  // The launches return whether the ball was launched: one whose numbers are not finite is
  // refused and leaves the ball as it was.
  // Bounce serve from where the ball is: first bounce on the server's side, apex maxHeight
  // above the table, landing at pointOnTable.
  bool ServeBall(const glm::vec3& pointOnTable, float maxHeight, const glm::vec3& spin);
  bool ServeBall(const glm::vec3& pointOnTable, float maxHeight) { return ServeBall(pointOnTable, maxHeight, glm::vec3(0.0f)); }
  // Apex kick: velocity only; the spin and the angular velocity are left as they are.
  bool KickBall(const glm::vec3& pointOnTable, float hm);
  // Net-height kick over the net at hn above the table (pointOnTable's y is ignored); falls back
  // to the apex kick with hm = hn, still keeping the new spin.
  bool KickBallNetHeight(const glm::vec3& pointOnTable, float hn, const glm::vec3& spin);
  bool KickBallNetHeight(const glm::vec3& pointOnTable, float hn) {
    return KickBallNetHeight(pointOnTable, hn, glm::vec3(0.0f));
  }
  // Held (kinematic, no gravity, still) or simulated (with gravity). Launches leave it as it is.
  void MakeKinematic(bool isKinematic);

  void ShowMarker(const glm::vec3& pos);
  void HideMarker();
  // Plays the clip once on the ball's audio source at volume clamped to [0, 1].
  void PlaySound(const AudioClip& sound, float volume);

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void Resolve();
  Trajectory::Setup Setup();
  void Apply(const Trajectory::Launch& launch);
  void SetSpin(const glm::vec3& value);
  void SetMarkerVisible(bool visible);
  void FindMarkerRenderer();

  glm::vec3 myLandingPosition{0.0f};
  glm::vec3 myHighestPositionAfterRebound{0.0f};
  glm::vec3 seemingHighestPositionAfterRebound_{0.0f};
  double launchTime_ = 0.0;
  bool isServe_ = false;
  bool resolved_ = false;
  bool warnedNoMarker_ = false;
  Rigidbody* body_ = nullptr;
  SphereCollider* collider_ = nullptr;
  AudioSource* audio_ = nullptr;
  GameObject* markerSeen_ = nullptr;  // the marker markerRenderer_ belongs to
  long markerRevision_ = 0;           // the engine's objects revision it was found at
  Renderer* markerRenderer_ = nullptr;
};

}  // namespace netcord
