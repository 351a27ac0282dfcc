#include "platform/device/web_storage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, netcord_persist, (), {
  if (Module.netcordPersist) Module.netcordPersist();
});
// clang-format on

namespace netcord::WebStorage {

void Persist() { netcord_persist(); }

}  // namespace netcord::WebStorage
