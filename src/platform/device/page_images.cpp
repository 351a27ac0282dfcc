#include "platform/device/page_images.h"

#include <emscripten.h>

// clang-format off
// Module.netcordImages (page/page.js): the file's path to {width, height, rgba} once decoded,
// "pending" while the page decodes it: asked for then, the game decodes the file itself, and the
// page drops its pixels when they come.
EM_JS(int, netcord_page_image_fits, (const char* path, int width, int height), {
  var images = Module.netcordImages, name = UTF8ToString(path), image = images && images[name];
  if (image === "pending") images[name] = "late";
  if (!image || typeof image !== "object") return 0;
  return image.width === width && image.height === height && image.rgba.length === width * height * 4 ? 1 : 0;
});
EM_JS(void, netcord_page_image_take, (const char* path, unsigned char* out), {
  var name = UTF8ToString(path);
  HEAPU8.set(Module.netcordImages[name].rgba, out);
  delete Module.netcordImages[name];
  (Module.netcordImagesTaken = Module.netcordImagesTaken || []).push(name);
});
// clang-format on

namespace netcord::PageImages {

bool Take(const std::string& path, int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || !netcord_page_image_fits(path.c_str(), width, height)) return false;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  netcord_page_image_take(path.c_str(), rgba.data());
  return true;
}

}  // namespace netcord::PageImages
