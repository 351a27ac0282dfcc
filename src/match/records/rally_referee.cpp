/*
 * Looks the referee up through the scene, giving null when the object or its component is absent.
 */
#include "match/records/rally_referee.h"

#include "platform/engine/engine.h"

namespace netcord {

RallyReferee* RallyReferee::Find(Engine& engine) {
  GameObject* match = engine.Find("Match");
  return match ? match->GetComponent<RallyReferee>() : nullptr;
}

}  // namespace netcord
