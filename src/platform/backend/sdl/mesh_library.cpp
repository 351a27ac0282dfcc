#include "platform/backend/sdl/mesh_library.h"

#include <cmath>

namespace netcord {

namespace {

constexpr float kPi = 3.14159265358979f;

// Main surfaces (alpha 255) take the scene's colour; details keep their own (alpha 0).
constexpr glm::u8vec4 kTableBlue{28, 74, 140, 255};
constexpr glm::u8vec4 kLineWhite{242, 242, 238, 0};
constexpr glm::u8vec4 kFrameGrey{44, 46, 52, 0};
constexpr glm::u8vec4 kLegMetal{70, 74, 82, 0};
constexpr glm::u8vec4 kNetDark{30, 32, 36, 255};
constexpr glm::u8vec4 kTapeWhite{235, 235, 230, 0};
constexpr glm::u8vec4 kPostGrey{60, 62, 70, 255};
constexpr glm::u8vec4 kFloor{112, 52, 42, 255};
constexpr glm::u8vec4 kFloorLine{168, 170, 174, 0};
constexpr glm::u8vec4 kRubberRed{200, 30, 34, 255};
constexpr glm::u8vec4 kWood{196, 150, 96, 0};
constexpr glm::u8vec4 kHandle{150, 100, 58, 0};
constexpr glm::u8vec4 kBallWhite{250, 248, 240, 255};
constexpr glm::u8vec4 kMarkerYellow{255, 214, 40, 255};
constexpr glm::u8vec4 kShadowBlack{0, 0, 0, 0};

}  // namespace

void MeshData::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, glm::u8vec4 color) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (const glm::vec3& p : {a, b, c, d}) vertices.push_back({p, normal, color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void MeshData::AddBox(glm::vec3 lo, glm::vec3 hi, glm::u8vec4 color) {
  const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  AddQuad(c[0], c[1], c[2], c[3], {0, 0, -1}, color);
  AddQuad(c[5], c[4], c[7], c[6], {0, 0, 1}, color);
  AddQuad(c[4], c[0], c[3], c[7], {-1, 0, 0}, color);
  AddQuad(c[1], c[5], c[6], c[2], {1, 0, 0}, color);
  AddQuad(c[3], c[2], c[6], c[7], {0, 1, 0}, color);
  AddQuad(c[4], c[5], c[1], c[0], {0, -1, 0}, color);
}

void MeshData::AddCylinderY(glm::vec3 base, float radius, float height, int segments, glm::u8vec4 color) {
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    glm::vec3 p0 = base + d0 * radius, p1 = base + d1 * radius, up(0, height, 0);
    const uint32_t v = static_cast<uint32_t>(vertices.size());
    vertices.push_back({p0, d0, color});
    vertices.push_back({p1, d1, color});
    vertices.push_back({p1 + up, d1, color});
    vertices.push_back({p0 + up, d0, color});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(v + k);
    const uint32_t t = static_cast<uint32_t>(vertices.size());
    vertices.push_back({base + up, {0, 1, 0}, color});
    vertices.push_back({p0 + up, {0, 1, 0}, color});
    vertices.push_back({p1 + up, {0, 1, 0}, color});
    for (uint32_t k : {0u, 1u, 2u}) indices.push_back(t + k);
  }
}

void MeshData::ComputeBounds() {
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const MeshVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  fitBounds = bounds;
}

MeshLibrary::MeshLibrary() {
  for (MeshData (*make)() : {Table, Net, Post, Floor, Paddle, Ball, Marker, Shadow}) meshes_.push_back(make());
}

int MeshLibrary::Find(std::string_view name) const {
  for (size_t i = 0; i < meshes_.size(); ++i) {
    if (meshes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

MeshData MeshLibrary::Table() {
  // Centred on the object: the playing surface at +kTableTopY, the legs down to -kTableTopY,
  // below the floor, so that the box the game measures has the playing surface on top.
  MeshData m;
  m.name = "table";
  const float hw = kTableWidth / 2, hl = kTableLength / 2, top = kTableTopY;
  m.AddBox({-hw, top - 0.16f, -hl}, {hw, top, hl}, kTableBlue);
  // White lines: edges about 2 cm and the centre line 3 mm on a real table, a little wider
  // here so that they read on a phone.
  const float edge = 0.1f, centre = 0.05f, lift = 0.004f;
  const float y0 = top - 0.01f, y1 = top + lift;
  m.AddBox({-hw, y0, -hl}, {-hw + edge, y1, hl}, kLineWhite);
  m.AddBox({hw - edge, y0, -hl}, {hw, y1, hl}, kLineWhite);
  m.AddBox({-hw, y0, -hl}, {hw, y1, -hl + edge}, kLineWhite);
  m.AddBox({-hw, y0, hl - edge}, {hw, y1, hl}, kLineWhite);
  m.AddBox({-centre / 2, y0, -hl}, {centre / 2, y1, hl}, kLineWhite);
  // The frame under the top and the legs, set in from the edges.
  m.AddBox({-hw + 0.3f, top - 0.45f, -hl + 0.3f}, {hw - 0.3f, top - 0.16f, hl - 0.3f}, kFrameGrey);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      glm::vec3 c(sx * (hw - 0.7f), 0, sz * (hl - 1.0f));
      m.AddBox({c.x - 0.12f, -top, c.z - 0.12f}, {c.x + 0.12f, top - 0.45f, c.z + 0.12f}, kLegMetal);
    }
    // A stretcher between the legs of each side, low enough to read as furniture.
    m.AddBox({sx * (hw - 0.7f) - 0.06f, 1.0f, -hl + 1.0f}, {sx * (hw - 0.7f) + 0.06f, 1.12f, hl - 1.0f}, kLegMetal);
  }
  m.ComputeBounds();
  return m;
}

MeshData MeshLibrary::Net() {
  // A panel across the table, centred on the object; the renderer cuts its mesh holes below
  // the tape. It reaches a little beyond the table on both sides, where the posts hold it.
  MeshData m;
  m.name = "net";
  const float hw = kTableWidth / 2 + 0.3f, hh = kNetHeight / 2;
  m.AddBox({-hw, -hh, -0.01f}, {hw, kNetTapeFromCentre, 0.01f}, kNetDark);
  m.AddBox({-hw, kNetTapeFromCentre, -0.025f}, {hw, hh, 0.025f}, kTapeWhite);
  m.ComputeBounds();
  return m;
}

MeshData MeshLibrary::Post() {
  // An upright with the clamp that holds it to the table's edge; centred on the object.
  MeshData m;
  m.name = "post";
  const float h = kNetHeight + 0.15f;
  m.AddCylinderY({0, -h / 2, 0}, 0.06f, h, 12, kPostGrey);
  m.AddBox({-0.1f, -h / 2, -0.12f}, {0.1f, -h / 2 + 0.14f, 0.12f}, kPostGrey);
  m.ComputeBounds();
  m.fitBounds = {glm::vec3(0.0f), {0.06f, h / 2, 0.06f}};
  return m;
}

MeshData MeshLibrary::Floor() {
  // The hall floor at the object's height, with the boundary of the playing area marked.
  MeshData m;
  m.name = "floor";
  const float r = 80.0f;
  m.AddQuad({-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}, {0, 1, 0}, kFloor);
  const float bx = 16.0f, bz = 24.0f, w = 0.15f, y = 0.003f;
  m.AddQuad({-bx, y, -bz}, {bx, y, -bz}, {bx, y, -bz + w}, {-bx, y, -bz + w}, {0, 1, 0}, kFloorLine);
  m.AddQuad({-bx, y, bz - w}, {bx, y, bz - w}, {bx, y, bz}, {-bx, y, bz}, {0, 1, 0}, kFloorLine);
  m.AddQuad({-bx, y, -bz}, {-bx + w, y, -bz}, {-bx + w, y, bz}, {-bx, y, bz}, {0, 1, 0}, kFloorLine);
  m.AddQuad({bx - w, y, -bz}, {bx, y, -bz}, {bx, y, bz}, {bx - w, y, bz}, {0, 1, 0}, kFloorLine);
  m.ComputeBounds();
  return m;
}

MeshData MeshLibrary::Paddle() {
  // The blade stands in the object's x-y plane, its faces towards ±z; the handle hangs below.
  // The object's rotation carries the tilt the players give it.
  MeshData m;
  m.name = "paddle";
  const int n = 32;
  const float rx = kBladeRadius, ry = kBladeRadius * 1.04f, t = 0.035f;
  for (float side : {-1.0f, 1.0f}) {
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, 0, side * t}, {0, 0, side}, kRubberRed});
    for (int i = 0; i <= n; ++i) {
      float a = 2.0f * kPi * static_cast<float>(i) / n;
      m.vertices.push_back({{rx * std::cos(a), ry * std::sin(a), side * t}, {0, 0, side}, kRubberRed});
    }
    for (int i = 0; i < n; ++i) {
      m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
  }
  for (int i = 0; i < n; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / n, a1 = 2.0f * kPi * static_cast<float>(i + 1) / n;
    glm::vec3 p0(rx * std::cos(a0), ry * std::sin(a0), 0), p1(rx * std::cos(a1), ry * std::sin(a1), 0);
    glm::vec3 n0 = glm::normalize(glm::vec3(std::cos(a0), std::sin(a0), 0));
    glm::vec3 n1 = glm::normalize(glm::vec3(std::cos(a1), std::sin(a1), 0));
    const uint32_t v = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({p0 + glm::vec3(0, 0, -t), n0, kWood});
    m.vertices.push_back({p1 + glm::vec3(0, 0, -t), n1, kWood});
    m.vertices.push_back({p1 + glm::vec3(0, 0, t), n1, kWood});
    m.vertices.push_back({p0 + glm::vec3(0, 0, t), n0, kWood});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(v + k);
  }
  // The handle: a flared neck into the blade and a grip.
  m.AddBox({-0.1f, -ry - 0.12f, -0.05f}, {0.1f, -ry + 0.1f, 0.05f}, kWood);
  m.AddBox({-0.13f, -ry - 0.75f, -0.08f}, {0.13f, -ry - 0.12f, 0.08f}, kHandle);
  m.ComputeBounds();
  m.fitBounds = {glm::vec3(0.0f), {rx, ry, t}};
  return m;
}

MeshData MeshLibrary::Ball() {
  MeshData m;
  m.name = "ball";
  const int slices = 24, stacks = 16;
  for (int s = 0; s <= stacks; ++s) {
    float phi = kPi * static_cast<float>(s) / stacks;
    for (int i = 0; i <= slices; ++i) {
      float theta = 2.0f * kPi * static_cast<float>(i) / slices;
      glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m.vertices.push_back({n * kBallRadius, n, kBallWhite});
    }
  }
  for (int s = 0; s < stacks; ++s) {
    for (int i = 0; i < slices; ++i) {
      uint32_t a = static_cast<uint32_t>(s * (slices + 1) + i), b = a + slices + 1;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData MeshLibrary::Marker() {
  // A flat ring with a dot in its middle, lying just above the object's height.
  MeshData m;
  m.name = "marker";
  const int n = 32;
  const float outer = 0.38f, inner = 0.28f, dot = 0.08f, y = 0.012f;
  for (int i = 0; i < n; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / n, a1 = 2.0f * kPi * static_cast<float>(i + 1) / n;
    glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    m.AddQuad(d0 * inner + glm::vec3(0, y, 0), d1 * inner + glm::vec3(0, y, 0), d1 * outer + glm::vec3(0, y, 0),
              d0 * outer + glm::vec3(0, y, 0), {0, 1, 0}, kMarkerYellow);
    const uint32_t v = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, 1, 0}, kMarkerYellow});
    m.vertices.push_back({d0 * dot + glm::vec3(0, y, 0), {0, 1, 0}, kMarkerYellow});
    m.vertices.push_back({d1 * dot + glm::vec3(0, y, 0), {0, 1, 0}, kMarkerYellow});
    m.indices.insert(m.indices.end(), {v, v + 1, v + 2});
  }
  m.ComputeBounds();
  return m;
}

MeshData MeshLibrary::Shadow() {
  MeshData m;
  m.name = "shadow";
  m.AddQuad({-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}, kShadowBlack);
  m.ComputeBounds();
  return m;
}

}  // namespace netcord
