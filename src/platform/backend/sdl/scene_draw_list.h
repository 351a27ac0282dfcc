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

class Camera;
class Component;
class Engine;
class GameObject;
class MotionHistory;
class Renderer;
class Rigidbody;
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
  // A component that draws (a Renderer or a TrailRenderer), in the scene's order of objects and
  // components, with what is looked up about it kept until the scene's objects change.
  struct Drawer {
    GameObject* object = nullptr;
    const Component* component = nullptr;
    const Renderer* renderer = nullptr;       // or
    const TrailRenderer* trail = nullptr;
    const Rigidbody* body = nullptr;          // the object's first rigid body
    bool firstOfObject = false;               // the object's first Renderer
    // Read from the renderer's mesh name, again whenever the name changes.
    bool meshRead = false;
    std::string meshName;
    int mesh = -1;
    bool net = false, ball = false, table = false, floor = false;
  };
  struct Viewer {
    GameObject* object = nullptr;
    Camera* camera = nullptr;  // the object's first camera
    bool main = false;         // named "Main Camera"
  };
  void Collect(Engine& engine);
  Drawer& Fresh(Drawer& drawer);
  Camera* FindCamera() const;
  glm::vec3 TrailHead(const GameObject& trailObject, const MotionHistory* motion, float alpha) const;
  void AddShadow(glm::vec3 ballCentre, float radius, float alpha);
  void AddTrail(const TrailRenderer& renderer, glm::vec3 head, TrailTracker& trails, double now);

  const MeshLibrary& meshes_;
  int shadowMesh_ = -1;
  std::vector<std::string> reportedMeshes_;
  long collectedRevision_ = -1;  // the engine's objectsRevision() that drawers_ and viewers_ were read at
  std::vector<Drawer> drawers_;
  std::vector<Viewer> viewers_;  // objects named "Main Camera" or with a camera, in the scene's order
};

}  // namespace netcord
