#pragma once
// Plays the human's side the way a finger would: each frame it only sets a screen position and
// the primary button. It reads where the ball will be, moves the paddle into its path and
// sweeps through it forward at a chosen speed with a chosen sideways share; it serves by holding
// the paddle behind the ball until the serve is armed, then swinging.
//
// `skill` (0 to 1) sets how well it judges the contact (timing and placement errors shrink) and
// how fast it swings. It has its own random generator, so the game's draws are not disturbed.

#include <glm/glm.hpp>

#include <cstdint>
#include <random>

namespace netcord {

class Camera;
class Engine;
class Input;
class MatchController;
class PlayerPaddleController;

class Autopilot {
 public:
  Autopilot(float skill, uint64_t seed);

  // Sets this frame's pointer; called before the engine runs the frame.
  void Drive(Engine& engine, Input& input);

  float skill() const { return skill_; }

 private:
  enum class Phase { Idle, ServeHold, ServeSwing, Waiting, Swinging, Recover };

  struct Plan {
    double contactTime = 0.0;  // game seconds
    glm::vec3 contact{0.0f};   // where the paddle meets the ball
    glm::vec3 swing{0.0f};     // paddle velocity through the contact, units per second
  };

  bool Bind(Engine& engine);
  bool PlanReturn(Engine& engine);
  void StartServe(Engine& engine);
  float Uniform(float lo, float hi);
  float Gaussian(float sigma);
  // Moves the finger on to game time `at`, `dt` after where it was.
  void MoveFinger(double at, float dt, const glm::vec3& ball, float paddleY);
  glm::vec2 ToScreen(const glm::vec3& world) const;

  float skill_;
  std::mt19937_64 rng_;
  Phase phase_ = Phase::Idle;
  Plan plan_;
  glm::vec3 target_{0.0f, 0.0f, -9.0f};
  glm::vec3 home_{0.0f, 0.0f, -9.0f};
  double holdUntil_ = 0.0;
  double phaseStart_ = 0.0;
  double fingerTime_ = 0.0;  // game time the finger has been moved to
  double moveFrom_ = 0.0;    // game time the finger sets off for the planned return
  int plannedShot_ = -1;  // numShotsInPoint the plan answers
  Engine* engine_ = nullptr;
  long sceneLoad_ = -1;
  const Camera* camera_ = nullptr;
  MatchController* match_ = nullptr;
  PlayerPaddleController* paddle_ = nullptr;
};

}  // namespace netcord
