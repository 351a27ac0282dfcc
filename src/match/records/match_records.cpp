/*
 * Turns the rendered bounds of the scene's table into the sizes a match works with.
 */
#include "match/records/match_records.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"

namespace netcord {

TableHolder TableHolder::Create(Engine& engine) {
  TableHolder holder;
  holder.table = engine.Find("Table");
  const Renderer* renderer = holder.table ? holder.table->GetComponent<Renderer>() : nullptr;
  // Also reached when the object exists without a renderer: table is then set while the sizes stay
  // zero.
  if (!renderer) {
    Log::Error("The scene has no \"Table\" with a renderer; the table measures zero");
    return holder;
  }
  Bounds b = renderer->bounds();
  holder.length = b.extents.z * 2.0f;
  holder.width = b.extents.x * 2.0f;
  holder.height = b.extents.y * 2.0f;
  // Holds for a table centred on y = 0: a height of 8 gives 4.
  holder.topY = holder.height * 0.5f;
  return holder;
}

}  // namespace netcord
