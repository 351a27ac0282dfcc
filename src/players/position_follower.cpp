/*
 * Ties the trail's visibility to the rally state that the referee reports, and passes the ball's
 * table contacts to that referee. The position copy runs even when the trail or the referee was
 * not found; only the hiding depends on both.
 */
#include "players/position_follower.h"

#include "match/records/rally_referee.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"

namespace netcord {

void PositionFollower::Start() {
  trail_ = gameObject().GetComponent<TrailRenderer>();
  if (trail_) trailTime = trail_->time;
  match_ = RallyReferee::Find(engine());
}

void PositionFollower::Update() {
  if (target && !target->isDestroyed()) transform().SetPosition(target->transform().position());
  if (!disableRenderWhenBallNotInGame || !trail_ || !match_) return;
  if (trail_->enabled && !match_->isBallInGame()) {
    trail_->enabled = false;
    // Saved before the length is zeroed, because the branch below restores it: a trail of 0.4
    // would otherwise come back with length 0.
    trailTime = trail_->time;
    trail_->time = 0.0f;
    trail_->Clear();
  } else if (!trail_->enabled && match_->isBallInGame() && match_->numShotsInPoint() > 0) {
    trail_->enabled = true;
    trail_->time = trailTime;
  }
}

void TableController::OnCollisionEnter(const Collision& collision) {
  if (!match_) match_ = RallyReferee::Find(engine());
  if (match_ && collision.other && collision.other->name() == "Ball") match_->OnBallHitTable();
}

}  // namespace netcord
