#include "players/player_base.h"

#include <algorithm>

#include "physics/ball_controller.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/rigid_body/rigidbody.h"

namespace netcord {

void PlayerBase::Init() {
  match_ = RallyReferee::Find(engine());
  ball_ = BallHolder::Create(engine());
  table_ = TableHolder::Create(engine());
  mySource_ = gameObject().GetComponent<AudioSource>();
}

void PlayerBase::setRotationFromPosition(const glm::vec3& position, float facing) {
  const float halfWidth = table_.width * 0.5f;
  float angle = halfWidth > 0.0f ? position.x * maxPaddleRotation / halfWidth : 0.0f;
  angle = std::clamp(angle, -maxPaddleRotation, maxPaddleRotation);
  angle *= facing * tiltSign;
  const glm::vec3 e = transform().eulerAngles();
  transform().SetEulerAngles({e.x, e.y, angle});
}

void PlayerBase::ReadFacing() {
  const Transform& t = transform();
  facingSign_ = t.forward().z >= 0.0f ? -1.0f : 1.0f;
  facingWrites_ = t.writeCount();
}

void PlayerBase::StandAnew(const glm::vec3& position) {
  Transform& t = transform();
  // Read before the position is written, which leaves the rotation as it was: the facing kept
  // since the last stand still holds unless someone else has turned the paddle since.
  const float facing = FacingSign();
  t.SetPosition(position);
  setRotationFromPosition(position, facing);
  // Read now for the rotation just written: the next step asks for it, whether the paddle
  // stands still or moves on.
  ReadFacing();
  stand_ = {t.writeCount(), position, maxPaddleRotation, tiltSign, table_.width, facing};
}

void PlayerBase::PlaySound(const AudioClip& sound, float volume) {
  if (sound.empty() || !mySource_) return;
  mySource_->volume = std::clamp(volume, 0.0f, 1.0f);
  mySource_->pitch = std::clamp(minPitch + (maxPitch - minPitch) * volume, minPitch, maxPitch);
  mySource_->PlayOneShot(sound);
}

bool PlayerBase::ServeBall(const glm::vec3& pointOnTable, float hm, const glm::vec3& spin) {
  if (!ball_.script || !ball_.script->ServeBall(pointOnTable, hm, spin)) return false;
  AfterStroke();
  return true;
}

bool PlayerBase::KickBall(const glm::vec3& pointOnTable, float hm, const glm::vec3& spin) {
  if (!ball_.script || !ball_.script->KickBallNetHeight(pointOnTable, hm, spin)) return false;
  AfterStroke();
  return true;
}

void PlayerBase::AfterStroke() {
  const Rigidbody* body = ball_.ball->GetComponent<Rigidbody>();
  // Read after the launch, so the loudness follows the outgoing speed: 20 units per second gives
  // volume 0.5 and, with the default pitches, pitch 1.05.
  const float speed = body ? glm::length(body->velocity) : 0.0f;
  PlaySound(paddleHitBallSound, speed / 40.0f);
  if (match_) match_->OnPlayerHitBall(gameObject());
}

}  // namespace netcord
