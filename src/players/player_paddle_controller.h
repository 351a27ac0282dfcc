#pragma once
// The human's paddle on the near side. It follows the finger over a horizontal plane at its
// own height; the player never aims: the paddle's velocity over the last fixed step, at the
// moment it sweeps through the ball, decides depth, direction and spin of the shot. The same
// swing serves once the paddle has stayed behind the ball long enough. It also steers the
// match camera.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "physics/vector3_range.h"
#include "players/player_base.h"

namespace netcord {

class CameraController;
class Camera;
class Collider;
class Renderer;

class PlayerPaddleController : public PlayerBase {
 public:
  struct Movement {
    glm::vec3 position{0.0f};
    float deltaTime = 0.0f;    // game seconds since the previous sample
    glm::vec3 mousePos{0.0f};  // pointer, screen pixels
  };
  struct Area {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
  };
  using CameraBounds = Vector3Range;

  float tablePlaneY = 0.0f;  // the horizontal plane the pointer is projected on
  float tableCenterZ = 0.0f;
  float minServeDistance = 0.5f;
  float inactivityTimeout = 0.0f;  // game seconds
  float timeNeededBehindBallToActivate = 0.5f;
  float timeBehindBall = 0.0f;
  int maxMovementQueueSize = 2;
  Vector3Range speedRange{{-45.0f, 0.0f, 0.0f}, {45.0f, 0.0f, 60.0f}};  // units per second
  Area targetArea;
  float cameraSpeed = 4.0f;
  CameraBounds cameraBounds;
  float minDistanceForCameraMove = 0.0f;

  bool isInServe() const { return isInServe_; }
  bool canHitServe() const { return canHitServe_; }
  bool madeFirstTouch() const { return madeFirstTouch_; }
  bool leftHanded = false;  // from the profile when the match starts
  const std::vector<Movement>& movementQueue() const { return movementQueue_; }

  void StartServe() override;
  void ReceiveServe() override;
  void OnBecomeActivePlayer() override;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // The swing's speed over the samples, clamped into speedRange.
  glm::vec3 SpeedFromMovement() const;

 private:
  void AddPositionToMovementQueue(const glm::vec3& position, float deltaTime);
  void CheckIfBallTunneledThrough();
  void RefreshForward();
  // The ball has passed from in front of the paddle to behind it since the last step: strikes
  // it if the paddle swept through it on the way.
  void HitIfSweptThrough(const glm::vec3& ball, const glm::vec3& paddle);
  bool RayHitsPaddle(const glm::vec3& origin, const glm::vec3& dir, float maxDistance) const;
  void ColideWithBall();
  // The swing's average velocities over the movement queue, unclamped: the paddle's (units per
  // game second) and the finger's on the screen. Each pair of consecutive samples counts once,
  // over the later one's time step; zero with fewer than 2 samples.
  struct SwingVelocity {
    glm::vec3 paddle{0.0f};
    glm::vec3 pointer{0.0f};
  };
  SwingVelocity AverageSwing() const;
  void KickBallFromMovement();
  void DoKickBall(const glm::vec3& positionOnTable, float height, const glm::vec3& spin);
  void ServeUpdate();
  void ServeTaken();
  void OnTriggerEnterServe(const glm::vec3& positionOnTable, float height, const glm::vec3& spin);
  Routine TakeServe(glm::vec3 positionOnTable, float height, glm::vec3 spin);
  void SetBallAlpha(float alpha);
  void MoveCameraToIdle();
  float Side() const;

  // The finger on the paddle's plane at moments of game time: the ends of the recent frames
  // and the pointer's samples between them, oldest first. At each fixed step the paddle stands
  // where this path is at the step's time, so a swing reads the same however many frames cut it.
  struct FingerPoint {
    double time = 0.0;  // game seconds
    glm::vec3 onPlane{0.0f};
    glm::vec2 screen{0.0f};
  };
  void TakeFingerPoints();
  void MoveQueueUp();
  FingerPoint FingerAt(double time) const;

  std::vector<Movement> movementQueue_;
  std::vector<FingerPoint> fingerPath_;
  long fingerFrame_ = -1;  // the frame whose points fingerPath_ ends with
  glm::vec3 forward_{0.0f, 0.0f, 1.0f};
  uint64_t forwardWrites_ = ~uint64_t{0};
  glm::vec3 prevMyPosition_{0.0f};
  glm::vec3 prevBallPosition_{0.0f};
  bool lastInFront_ = false;       // the ball was in front of the paddle at the last step
  bool lastInFrontKnown_ = false;  // ... as measured along forward_
  bool isInServe_ = false;
  bool canHitServe_ = false;
  bool madeFirstTouch_ = false;
  bool pressOnButton_ = false;  // the pointer went down on a UI button and is still down
  bool serveLaunching_ = false;
  bool initialised_ = false;
  CameraController* camera_ = nullptr;
  Camera* mainCamera_ = nullptr;
  Collider* collider_ = nullptr;
  Renderer* ballRenderer_ = nullptr;  // its alpha shows whether the serve is armed
};

}  // namespace netcord
