/*
 * Looks the ball up by object name and returns it with its controller, even when the lookup fails.
 */
#include "physics/ball_holder.h"

#include "physics/ball_controller.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace netcord {

BallHolder BallHolder::Create(Engine& engine) {
  BallHolder holder;
  holder.ball = engine.Find("Ball");
  holder.script = holder.ball ? holder.ball->GetComponent<BallController>() : nullptr;
  // A missing ball also lands here, so one check covers both; callers can receive a null `script`.
  if (!holder.script) Log::Error("The scene has no \"Ball\" with a ball controller");
  return holder;
}

}  // namespace netcord
