#pragma once
// What the renderer will draw this frame, read from the scene's components on the CPU: the
// camera, every enabled Renderer whose mesh is known (fitted to its declared bounds and placed
// where the fixed steps interpolate it), the ball's soft shadow on the surface below it, and
// the trails as one strip of triangles. Building it never allocates once a match runs; the GL
// side (GlesRenderer) only submits it.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/backend/sdl/mesh_library.h"

namespace netcord {

class Engine;
class MotionHistory;
class TrailTracker;
class TrailRenderer;

enum class ShadeMode : int {
  Lit = 0,     // lit by the hall's light
  Net = 1,     // lit, with the net's mesh holes cut below its tape
  Shadow = 2,  // a soft dark blob, brightest at the centre
  Trail = 3,   // unlit, its vertices carry colour and fade
};

struct DrawItem {
  int mesh = -1;
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  float paint = 0.0f;  // 1 when the main surface takes `color` instead of its own
  ShadeMode mode = ShadeMode::Lit;
  float viewDepth = 0.0f;
};

class SceneDrawList {
 public:
  // The colour behind everything: the far hall in its haze, light enough that a dark paddle
  // at the far end still stands out against it.
  static constexpr glm::vec4 kClearColor{0.22f, 0.25f, 0.31f, 1.0f};

  explicit SceneDrawList(const MeshLibrary& meshes);

  void Build(Engine& engine, const MotionHistory* motion, TrailTracker& trails);

  // The matrix that maps a mesh's own box onto the box a Renderer declares. An axis on which
  // either box is flat keeps the mesh's own size and place.
  static glm::mat4 Fit(const Bounds& mesh, const Bounds& declared);

  bool hasCamera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> shadows;
  std::vector<DrawItem> blended;  // back to front
  std::vector<MeshVertex> trailVertices;  // triangles; colour alpha is the fade

  int itemCount() const { return static_cast<int>(opaque.size() + shadows.size() + blended.size()); }

 private:
  void AddShadow(Engine& engine, glm::vec3 ballCentre, float radius, float alpha);
  void AddTrail(const TrailRenderer& renderer, glm::vec3 head, TrailTracker& trails, double now);

  const MeshLibrary& meshes_;
  int shadowMesh_ = -1;
  std::vector<std::string> reportedMeshes_;
};

}  // namespace netcord
