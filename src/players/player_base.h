#pragma once
// The common base of the two players. Every stroke goes through the ball's launch operations,
// plays the paddle's sound and reports itself to the referee; both paddles tilt the same way.

#include <glm/glm.hpp>

#include <bit>
#include <cstdint>

#include "match/records/match_records.h"
#include "match/records/rally_referee.h"
#include "physics/ball_holder.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace netcord {

class PlayerBase : public Component {
 public:
  float maxPaddleRotation = 45.0f;  // degrees
  float tiltSign = 1.0f;            // -1: the paddle leans the other way (held in the left hand)
  AudioClip paddleHitBallSound{"stroke"};
  float minPitch = 0.9f;
  float maxPitch = 1.2f;

  // What the referee asks, in this order.
  // The ball has been placed above this player's end line: serve it.
  virtual void StartServe() = 0;
  // The other player is about to serve.
  virtual void ReceiveServe() = 0;
  // The opponent has just struck the ball; this player must return it.
  virtual void OnBecomeActivePlayer() = 0;

  const BallHolder& ball() const { return ball_; }
  const TableHolder& table() const { return table_; }
  RallyReferee* match() const { return match_; }

 protected:
  // Finds the referee, the ball, the table and the paddle's audio source.
  void Init();
  // Tilts the paddle for its sideways position: upright in the middle, fully at the side edges,
  // leaning by `facing` (FacingSign) and tiltSign.
  void setRotationFromPosition(const glm::vec3& position, float facing);
  // Stands the paddle at `position`, tilted for it. A paddle still standing as this left it,
  // asked for the same place, is left alone: writing it again would give the same values.
  // (The check is inline: most steps ask a still paddle.)
  void StandAt(const glm::vec3& position) {
    if (!StillStandsAt(position)) StandAnew(position);
  }
  // Volume clamped to [0, 1]; harder strokes sound higher.
  void PlaySound(const AudioClip& sound, float volume);
  // The strokes return whether the ball was launched; only a launched ball is a stroke, told
  // to the referee. A bounce serve: `hm` is the apex between its two bounces, above the table top.
  bool ServeBall(const glm::vec3& pointOnTable, float hm, const glm::vec3& spin);
  // A return over the net at height `hm` above the table top.
  bool KickBall(const glm::vec3& pointOnTable, float hm, const glm::vec3& spin);
  bool KickBall(const glm::vec3& pointOnTable, float hm) { return KickBall(pointOnTable, hm, glm::vec3(0.0f)); }

  static bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
  static bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
  }

  BallHolder ball_;
  TableHolder table_;
  RallyReferee* match_ = nullptr;
  AudioSource* mySource_ = nullptr;

 private:
  void AfterStroke();
  // -1 or 1 as the paddle faces along +z or not, kept while its transform is not written (and
  // has no parent whose turns would turn it).
  float FacingSign() {
    const Transform& t = transform();
    if (facingWrites_ != t.writeCount() || t.parent() != nullptr) ReadFacing();
    return facingSign_;
  }
  void ReadFacing();
  // Unwritten since the last stand, without a parent (whose moves would move it) and asked the
  // same: the tilt would come out the same too, as long as the paddle still faces the way it
  // was tilted for.
  bool StillStandsAt(const glm::vec3& position) {
    const Transform& t = transform();
    return t.writeCount() == stand_.writes && t.parent() == nullptr && SameBits(position, stand_.position) &&
           SameBits(maxPaddleRotation, stand_.maxRotation) && SameBits(tiltSign, stand_.tilt) &&
           SameBits(table_.width, stand_.width) && FacingSign() == stand_.facing;
  }
  void StandAnew(const glm::vec3& position);

  uint64_t facingWrites_ = ~uint64_t{0};
  float facingSign_ = 1.0f;
  // What the last StandAt wrote, and the transform's write count just after it.
  struct Stand {
    uint64_t writes = ~uint64_t{0};
    glm::vec3 position{0.0f};
    float maxRotation = 0.0f, tilt = 0.0f, width = 0.0f, facing = 0.0f;
  } stand_;
};

}  // namespace netcord
