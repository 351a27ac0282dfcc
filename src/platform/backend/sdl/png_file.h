#pragma once
// PNG files of RGBA8 pixels (rows top to bottom): screenshots out, and images back in with
// size limits, so a hostile file cannot make the game allocate without bound.

#include <cstdint>
#include <string>
#include <vector>

namespace netcord {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

class PngFile {
 public:
  static constexpr int kMaxSide = 8192;  // pixels
  static constexpr size_t kMaxFileBytes = 256u << 20;

  // Writes through a temporary file renamed into place. False (with the reason) on failure.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                    std::string* error = nullptr);
  static bool Read(const std::string& path, PngImage& image, std::string* error = nullptr);
};

}  // namespace netcord
