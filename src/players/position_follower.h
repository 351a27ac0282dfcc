#pragma once
// Copies another object's position every frame; used for the ball's trail, which it hides
// between points and shows again, with its length, from the first stroke of a point.

#include "platform/engine/component.h"

namespace netcord {

class GameObject;
class RallyReferee;
class TrailRenderer;

class PositionFollower : public Component {
 public:
  GameObject* target = nullptr;  // the tracked object, set by the scene
  bool disableRenderWhenBallNotInGame = false;
  float trailTime = 0.0f;  // game seconds; the trail's length, kept while it is off

  void Start() override;
  void Update() override;

 private:
  TrailRenderer* trail_ = nullptr;
  RallyReferee* match_ = nullptr;
};

// Tells the referee when the ball starts touching the table.
class TableController : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;

 private:
  RallyReferee* match_ = nullptr;  // found at the first contact: "Match" may be built after the table
};

}  // namespace netcord
