#pragma once
// The match scene: table, net, floor, both paddles, the ball with its trail and marker, the
// camera and the Match object. Every tuning value of the scene lives in MatchSceneTuning.
//
// Layout (scene units, y up): the floor just below y = 0, the table's playing surface at
// y = topY with the net across it at z = 0; the human plays from negative z, the computer from
// positive z.

#include <glm/glm.hpp>

#include <functional>

namespace netcord {

class Engine;
class GameObject;

struct MatchSceneTuning {
  // Table: 8 wide (x), 14.4 long (z), playing surface at y = 4.
  glm::vec3 tableHalfSize{4.0f, 4.0f, 7.2f};
  // Net: across the table at z = 0, standing 0.8 above the surface, a little wider than the table.
  float netHeight = 0.8f;
  float netHalfWidth = 4.5f;
  float netHalfThickness = 0.03f;

  // Ball.
  float ballRadius = 0.16f;
  float ballBounciness = 0.87f;  // from 30.5 cm back up to about 23 cm, as real balls do
  float trailTime = 0.25f;       // game seconds
  float trailWidth = 0.18f;

  // The floor: a ball is down once its centre is at y <= 0, so the floor's top lies one ball
  // radius and a little more below 0, and a ball lying on it is down whatever its size.
  float restingBallBelowZero = 0.05f;  // the centre of a ball lying on the floor, below 0
  float floorTopY() const { return -(ballRadius + restingBallBelowZero); }

  // Human paddle ("Paddle"): its box decides how forgiving a swing is.
  glm::vec3 humanPaddleStart{0.0f, 5.67f, -9.0f};
  glm::vec3 humanPaddleHalfSize{1.0f, 1.4f, 0.35f};
  // Computer paddle ("AIPaddle"), and its reach: the trigger volume the ball must enter.
  float aiPlayerY = 5.67f;
  glm::vec3 aiPaddleHalfSize{0.6f, 0.8f, 0.1f};
  // Scaled by the difficulty's reach (DifficultyProfile::reachScale).
  glm::vec3 aiReachHalfSize{0.75f, 1.4f, 0.4f};
  glm::vec3 paddleBladeHalfSize{0.55f, 0.6f, 0.05f};

  // Stroke sound pitch range.
  float minPitch = 0.9f;
  float maxPitch = 1.25f;

  // Camera behind and above the human's end, looking down the table.
  glm::vec3 cameraPosition{0.0f, 10.0f, -16.0f};
  glm::vec3 cameraLookAt{0.0f, 3.6f, 3.0f};
  float cameraFieldOfView = 50.0f;  // vertical, degrees
};

const MatchSceneTuning& DefaultMatchSceneTuning();

// Puts the match display on the "Match" object before the referee is created there. Without
// one the referee uses the headless display, which keeps only the display's timing.
using MatchDisplayFactory = std::function<void(GameObject& match)>;

// Builds the scene into the engine (the scene builder of "MatchScene").
void BuildMatchScene(Engine& engine, const MatchSceneTuning& tuning = DefaultMatchSceneTuning(),
                     const MatchDisplayFactory& addDisplay = {});

// Registers "MatchScene" with the engine.
void RegisterMatchScene(Engine& engine, MatchDisplayFactory addDisplay = {});

}  // namespace netcord
