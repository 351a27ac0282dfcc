/*
 * Rasterises a draw list on the CPU. Draw() walks the batches and hands each index triple to
 * DrawTriangle(), which tests the pixels of the triangle's bounding box and blends the covered
 * ones into the target's bytes, taking texture colours from Sample(). Blending follows list order,
 * so later triangles land on top of earlier ones. The target's `rgba` must already hold width x
 * height x 4 bytes, as Blank() makes it.
 */
#include "platform/toolkit/ui_software_renderer.h"

#include <algorithm>
#include <cmath>

namespace netcord {

namespace {

glm::vec4 Sample(const UiImage& image, glm::vec2 uv) {
  // An image without pixels (an atlas read for its layout alone) samples as plain white.
  if (image.rgba.size() < size_t(image.width) * size_t(image.height) * 4 || image.width <= 0 || image.height <= 0) {
    return glm::vec4(1.0f);
  }
  // Texel centres lie at half-integers: uv 0.5 on an image 4 wide gives x = 1.5, an even mix of
  // texels 1 and 2.
  const float x = uv.x * float(image.width) - 0.5f;
  const float y = uv.y * float(image.height) - 0.5f;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  auto texel = [&](int tx, int ty) {
    // Repeats the border texels outwards: at uv 0, x is -0.5 and both neighbours resolve to texel
    // 0.
    tx = std::clamp(tx, 0, image.width - 1);
    ty = std::clamp(ty, 0, image.height - 1);
    const uint8_t* p = &image.rgba[(size_t(ty) * image.width + tx) * 4];
    // Premultiplied while filtering, so transparent texels do not bleed their colour.
    const float a = p[3] / 255.0f;
    return glm::vec4(p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a);
  };
  const glm::vec4 top = glm::mix(texel(x0, y0), texel(x0 + 1, y0), fx);
  const glm::vec4 bottom = glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx);
  return glm::mix(top, bottom, fy);
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line a-b the
// point lies.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

void DrawTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiImage& texture, UiImage& target) {
  const float area = Edge(a.position, b.position, c.position);
  // A degenerate triangle covers nothing, and its area would be a divisor near zero below.
  if (std::abs(area) < 1e-6f) return;
  const int minX = std::max(0, int(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
  const int maxX = std::min(target.width - 1, int(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
  const int minY = std::max(0, int(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
  const int maxY = std::min(target.height - 1, int(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      // Nudged off the pixel centre so that a pixel on an edge two triangles share is drawn once.
      const glm::vec2 p(float(x) + 0.5f + 1.3e-4f, float(y) + 0.5f + 2.9e-4f);
      // Dividing by the signed area makes the weights positive inside for either winding, so
      // mirrored quads draw too. Each weight belongs to the corner opposite its edge: w0 to a, w1
      // to b, w2 to c.
      float w0 = Edge(b.position, c.position, p) / area;
      float w1 = Edge(c.position, a.position, p) / area;
      float w2 = Edge(a.position, b.position, p) / area;
      if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
      const glm::vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
      const glm::vec4 tint = (glm::vec4(a.color) * w0 + glm::vec4(b.color) * w1 + glm::vec4(c.color) * w2) / 255.0f;
      glm::vec4 s = texture.width > 0 ? Sample(texture, uv) : glm::vec4(1.0f);
      // Back to straight colour, tinted.
      const float alpha = s.a * tint.a;
      if (alpha <= 0.0f) continue;
      const glm::vec3 color = (s.a > 0.0f ? glm::vec3(s) / s.a : glm::vec3(0.0f)) * glm::vec3(tint);
      uint8_t* d = &target.rgba[(size_t(y) * target.width + x) * 4];
      for (int k = 0; k < 3; ++k) {
        // Straight-alpha blend: white at alpha 0.5 over a byte of 0 gives 0.5, stored as 128.
        const float out = color[k] * alpha + (d[k] / 255.0f) * (1.0f - alpha);
        d[k] = uint8_t(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
      }
      // Coverage adds up rather than being replaced, so an opaque target stays opaque.
      const float outA = alpha + (d[3] / 255.0f) * (1.0f - alpha);
      d[3] = uint8_t(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255.0f));
    }
  }
}

}  // namespace

void UiSoftwareRenderer::Draw(const UiDrawList& list, UiImage& target) {
  if (target.width <= 0 || target.height <= 0) return;
  for (const UiBatch& batch : list.batches) {
    if (!batch.texture) continue;
    // Cut to the index list; together with the i + 3 test below, an incomplete last triple is
    // dropped.
    const uint32_t end = std::min<uint32_t>(batch.firstIndex + batch.indexCount, uint32_t(list.indices.size()));
    for (uint32_t i = batch.firstIndex; i + 3 <= end; i += 3) {
      DrawTriangle(list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                   list.vertices[list.indices[i + 2]], *batch.texture, target);
    }
  }
  ++target.version;
}

// Alpha is taken from `color` as given, so the image is opaque only when that is 255.
UiImage UiSoftwareRenderer::Blank(int width, int height, glm::u8vec4 color) {
  UiImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(size_t(width) * height * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = color.r;
    image.rgba[i + 1] = color.g;
    image.rgba[i + 2] = color.b;
    image.rgba[i + 3] = color.a;
  }
  return image;
}

}  // namespace netcord
