#pragma once
// The 2D overlay as the renderer receives it each frame: textured quads in screen pixels
// (origin top-left), already sorted back to front and grouped into batches by texture.
// The toolkit builds it; the backend's renderer draws each batch with one draw call,
// over the 3D scene, with straight (not premultiplied) alpha blending.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace netcord {

// The pixels of an image as ASTC blocks, the GPU's own compressed form: 16 bytes a block, in
// rows of blocks from the image's top row, as a GPU that offers ASTC reads them unchanged.
struct AstcBlocks {
  int blockWidth = 0;  // pixels a block covers
  int blockHeight = 0;
  std::vector<uint8_t> bytes;
};

// Pixels of one texture, RGBA8, rows top to bottom. The address stays valid while the
// atlas that owns it lives; `version` changes whenever the pixels do.
struct UiImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // The same picture compressed, when the atlas comes with it (then `rgba` may be empty: an
  // atlas for a GPU that takes ASTC is not decoded to RGBA).
  AstcBlocks astc;
  uint64_t version = 1;
  // The image lives as long as the process and its pixels never change (an atlas of the asset
  // directory, decoded once): a renderer that keeps them on the GPU may free `rgba` after the upload.
  bool lastsForProcess = false;
};

struct UiVertex {
  glm::vec2 position;  // screen pixels
  glm::vec2 uv;        // [0, 1], v = 0 at the image's top row
  glm::u8vec4 color;   // multiplies the texel
};

struct UiBatch {
  const UiImage* texture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  std::vector<UiBatch> batches;   // in drawing order
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

}  // namespace netcord
