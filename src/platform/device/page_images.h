#pragma once
// Images the page decoded itself. In a browser the page fetches the UI atlases' PNG files from
// its first moment and decodes them with the browser's own decoder, off the main thread, while
// the game's code still compiles; the game takes the pixels instead of inflating the PNG on the
// main thread. Elsewhere there are none.

#include <cstdint>
#include <string>
#include <vector>

namespace netcord::PageImages {

#if defined(__EMSCRIPTEN__)
// The page's RGBA pixels of the PNG file at `path`, of width x height (the file's header says),
// handed over once; false where the page has none of that size.
bool Take(const std::string& path, int width, int height, std::vector<uint8_t>& rgba);
#else
inline bool Take(const std::string&, int, int, std::vector<uint8_t>&) { return false; }
#endif

}  // namespace netcord::PageImages
