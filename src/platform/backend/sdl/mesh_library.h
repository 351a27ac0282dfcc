#pragma once
// The meshes of the match, built in code and named as the game's renderers name them:
// "table", "net", "post", "floor", "paddle", "ball", "marker", plus the renderer's own
// "shadow" (a unit quad for the ball's soft shadow).
//
// Each mesh is built at the size the match scene uses (units), in the object's own frame
// (x right, y up, z forward). The renderer stretches a mesh's box onto the box its Renderer
// declares, so the drawn object and the bounds the game measures always agree.
//
// Vertex colours carry the mesh's own look. A vertex whose alpha is 255 belongs to the main
// surface, which takes the Renderer's colour when the scene sets one other than white; details
// (the lines of the table, the legs, the handle of a paddle) keep their own colour.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/renderer.h"

namespace netcord {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::u8vec4 color;  // rgb, and 255 in alpha for the paintable main surface
};

struct MeshData {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  Bounds bounds;                  // box of the vertices
  // The part a Renderer's declared box describes: the whole mesh, or for a paddle its blade
  // (the handle hangs below the declared box), for a net post its upright.
  Bounds fitBounds;

  void AddBox(glm::vec3 lo, glm::vec3 hi, glm::u8vec4 color);
  // A cylinder along y from lo.y to hi.y around (x, z), with its caps.
  void AddCylinderY(glm::vec3 base, float radius, float height, int segments, glm::u8vec4 color);
  void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, glm::u8vec4 color);
  // Sets both boxes to the box of the vertices.
  void ComputeBounds();
};

class MeshLibrary {
 public:
  // Sizes of the match scene, in units.
  static constexpr float kTableWidth = 8.0f;    // along x
  static constexpr float kTableLength = 14.4f;  // along z
  static constexpr float kTableTopY = 4.0f;
  static constexpr float kNetHeight = 0.8f;
  static constexpr float kBallRadius = 0.2f;
  static constexpr float kBladeRadius = 0.75f;
  // The net's white tape starts this far above the net's centre (mesh units).
  static constexpr float kNetTapeFromCentre = 0.3f;

  MeshLibrary();

  // Index of a mesh by name, or -1.
  int Find(std::string_view name) const;
  const MeshData& mesh(int index) const { return meshes_[static_cast<size_t>(index)]; }
  const std::vector<MeshData>& meshes() const { return meshes_; }

  static MeshData Table();
  static MeshData Net();
  static MeshData Post();
  static MeshData Floor();
  static MeshData Paddle();
  static MeshData Ball();
  static MeshData Marker();
  static MeshData Shadow();

 private:
  std::vector<MeshData> meshes_;
};

}  // namespace netcord
