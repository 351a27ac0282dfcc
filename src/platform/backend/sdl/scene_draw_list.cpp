/*
 * Each frame the scene is flattened into lists of things to draw, with matrices and colours
 * already worked out. The scan for drawing components and cameras is costly, so its result is kept
 * and repeated only when the engine's object revision changes; activity, enabled flags and mesh
 * names are still checked every frame. The camera is chosen first, because depths and trail
 * ribbons depend on its view and eye. Then the kept components are walked in scene order, and a
 * ball adds its shadow and a trail its triangles along the way.
 */
#include "platform/backend/sdl/scene_draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/motion_history.h"
#include "platform/backend/sdl/trail_tracker.h"
#include "platform/base/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/rigid_body/rigidbody.h"
#include <glm/gtc/matrix_transform.hpp>

namespace netcord {

namespace {

constexpr size_t kReservedItems = 64;
// Six vertices for each stretch between two points, with room for four trails of the greatest
// length.
constexpr size_t kReservedTrailVertices = TrailTracker::kMaxPoints * 6 * 4;

// Clamping comes first because converting an out-of-range float to a byte is undefined. The added
// half rounds to the nearest value: 0.5 becomes 128, not 127.
glm::u8vec4 ToBytes(glm::vec4 c) {
  c = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.a)};
}

bool IsWhite(const glm::vec4& c) { return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f; }

// Where an object is drawn: a physics body between its last two steps, anything else that the
// fixed steps move between the positions the motion history kept.
glm::mat4 DrawnTransform(const GameObject& object, const Rigidbody* body, const MotionHistory* motion, float alpha) {
  const Transform& t = object.transform();
  // The pose built here contains no parent matrix, so a parented body takes the general path
  // below. Without a parent the local scale is also the world scale.
  if (body && !t.parent()) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), body->InterpolatedPosition(alpha)) *
                  glm::mat4_cast(body->InterpolatedRotation(alpha));
    return glm::scale(m, t.localScale());
  }
  glm::mat4 world = t.localToWorld();
  // Only the translation column is replaced; rotation and scale stay those of the current
  // transform.
  if (motion) world[3] = glm::vec4(motion->Interpolated(object, alpha), 1.0f);
  return world;
}

// This must make the same choice as DrawnTransform, or a trail would start beside the object it
// follows.
glm::vec3 DrawnPosition(const GameObject& object, const Rigidbody* body, const MotionHistory* motion, float alpha) {
  if (body && !object.transform().parent()) return body->InterpolatedPosition(alpha);
  return motion ? motion->Interpolated(object, alpha) : object.transform().position();
}

}  // namespace

SceneDrawList::SceneDrawList(const MeshLibrary& meshes) : meshes_(meshes), shadowMesh_(meshes.Find("shadow")) {
  opaque.reserve(kReservedItems);
  shadows.reserve(kReservedItems);
  blended.reserve(kReservedItems);
  trailVertices.reserve(kReservedTrailVertices);
}

// Works on each axis by itself. A mesh centred at 1 with extent 2, declared at centre 5 with
// extent 4, gets scale 2 and offset 3, so its edge at 3 lands on 9, the declared edge. The small
// threshold also keeps the division away from zero.
glm::mat4 SceneDrawList::Fit(const Bounds& mesh, const Bounds& declared) {
  glm::mat4 m(1.0f);
  for (int axis = 0; axis < 3; ++axis) {
    if (mesh.extents[axis] <= 1e-6f || declared.extents[axis] <= 1e-6f) continue;
    const float scale = declared.extents[axis] / mesh.extents[axis];
    m[axis][axis] = scale;
    m[3][axis] = declared.center[axis] - mesh.center[axis] * scale;
  }
  return m;
}

// The entries hold raw pointers into the scene, so they may be used only while the revision
// recorded at the end still matches the engine's.
void SceneDrawList::Collect(Engine& engine) {
  drawers_.clear();
  viewers_.clear();
  for (const auto& object : engine.objects()) {
    Viewer viewer{object.get(), nullptr, object->name() == "Main Camera"};
    const Rigidbody* body = nullptr;
    const size_t firstDrawer = drawers_.size();
    bool hasRenderer = false;
    for (const auto& component : object->components()) {
      if (!viewer.camera) viewer.camera = dynamic_cast<Camera*>(component.get());
      if (!body) body = dynamic_cast<const Rigidbody*>(component.get());
      Drawer drawer;
      drawer.object = object.get();
      drawer.component = component.get();
      // Trails are tested first, so a component that passes both casts is kept as a trail only.
      // Trails do not count towards the object's first Renderer.
      if ((drawer.trail = dynamic_cast<const TrailRenderer*>(component.get()))) {
        drawers_.push_back(std::move(drawer));
      } else if ((drawer.renderer = dynamic_cast<const Renderer*>(component.get()))) {
        drawer.firstOfObject = !hasRenderer;
        hasRenderer = true;
        drawers_.push_back(std::move(drawer));
      }
    }
    // Filled in afterwards because the rigid body may come later in the component list than the
    // renderer.
    for (size_t i = firstDrawer; i < drawers_.size(); ++i) drawers_[i].body = body;
    if (viewer.camera || viewer.main) viewers_.push_back(viewer);
  }
  collectedRevision_ = engine.objectsRevision();
}

// Looks the mesh up again only when the name differs from the cached one. The separate read flag
// forces the first lookup even for an empty name, which equals the initial cached name, and keeps
// a missing mesh from being searched for on every call.
SceneDrawList::Drawer& SceneDrawList::Fresh(Drawer& drawer) {
  const std::string& name = drawer.renderer->mesh;
  if (!drawer.meshRead || name != drawer.meshName) {
    drawer.meshRead = true;
    drawer.meshName = name;
    drawer.mesh = meshes_.Find(name);
    drawer.net = name == "net";
    drawer.ball = name == "ball";
    drawer.table = name == "table";
    drawer.floor = name == "floor";
  }
  return drawer;
}

Camera* SceneDrawList::FindCamera() const {
  // The first active object named "Main Camera" when its camera is on; otherwise the first
  // active object whose camera is on.
  for (const Viewer& v : viewers_) {
    if (!v.main || v.object->isDestroyed() || !v.object->activeInHierarchy()) continue;
    if (v.camera && v.camera->enabled) return v.camera;
    // The first active object of that name settles the matter. If its camera is off or absent,
    // later ones of the same name get no preference and the plain scene order below decides.
    break;
  }
  for (const Viewer& v : viewers_) {
    if (!v.camera || v.object->isDestroyed() || !v.object->activeInHierarchy()) continue;
    if (v.camera->enabled) return v.camera;
  }
  return nullptr;
}

// A trail that follows a drawn object (the ball's) starts where that object is drawn, not
// where its follower stood at the last frame.
glm::vec3 SceneDrawList::TrailHead(const GameObject& trailObject, const MotionHistory* motion, float alpha) const {
  // The followed object is found by position alone: the first other object with a Renderer less
  // than 0.0001 units away. The comparison uses current transforms, and only the result is
  // interpolated.
  const glm::vec3 at = trailObject.transform().position();
  for (const Drawer& d : drawers_) {
    if (!d.firstOfObject || d.object == &trailObject || d.object->isDestroyed()) continue;
    if (glm::distance(d.object->transform().position(), at) < 1e-4f) return DrawnPosition(*d.object, d.body, motion, alpha);
  }
  return at;
}

void SceneDrawList::Build(Engine& engine, const MotionHistory* motion, TrailTracker& trails) {
  // Clearing keeps each vector's capacity, so the memory reserved at construction is used again.
  opaque.clear();
  shadows.clear();
  blended.clear();
  trailVertices.clear();
  if (engine.objectsRevision() != collectedRevision_) Collect(engine);

  Camera* camera = FindCamera();
  hasCamera = camera != nullptr;
  // The lists are empty at this point, while the matrices and the eye keep their earlier values;
  // hasCamera tells the two cases apart.
  if (!camera) return;
  view = camera->viewMatrix();
  projection = camera->projectionMatrix();
  eye = camera->transform().position();

  const float alpha = engine.clock().interpolation();
  const double now = engine.time();
  const GameObject* object = nullptr;
  bool shown = false;
  for (Drawer& drawer : drawers_) {
    // The hierarchy is read once per object.
    if (drawer.object != object) {
      object = drawer.object;
      shown = !object->isDestroyed() && object->activeInHierarchy();
    }
    if (!shown || !drawer.component->enabled) continue;
    if (drawer.trail) {
      AddTrail(*drawer.trail, TrailHead(*object, motion, alpha), trails, now);
      continue;
    }
    const Renderer* renderer = drawer.renderer;
    const Drawer& d = Fresh(drawer);
    if (d.mesh < 0) {
      // One warning for each mesh name, however many objects use it and however many frames pass.
      if (std::find(reportedMeshes_.begin(), reportedMeshes_.end(), renderer->mesh) == reportedMeshes_.end()) {
        reportedMeshes_.push_back(renderer->mesh);
        Log::Warning("No mesh named \"{}\": \"{}\" is not drawn", renderer->mesh, object->name());
      }
      continue;
    }
    const MeshData& data = meshes_.mesh(d.mesh);
    DrawItem item;
    item.mesh = d.mesh;
    // Zero extents stand for no declared box; the mesh then keeps its own size.
    const bool declared = renderer->localBounds.extents != glm::vec3(0.0f);
    item.model = DrawnTransform(*object, d.body, motion, alpha) *
                 (declared ? Fit(data.fitBounds, renderer->localBounds) : glm::mat4(1.0f));
    // Multiplied on the right, so the flip acts on the mesh's own x axis before the fit and the
    // object's placement.
    if (renderer->mirrored) item.model = item.model * glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    item.color = renderer->color;
    item.paint = IsWhite(renderer->color) ? 0.0f : 1.0f;
    // The net is see-through gauze between its cords: drawn blended, like a fading ball.
    item.mode = d.net ? ShadeMode::Net : ShadeMode::Lit;
    const glm::vec3 centre(item.model * glm::vec4(data.bounds.center, 1.0f));
    item.viewDepth = (view * glm::vec4(centre, 1.0f)).z;
    if (renderer->color.a < 0.999f || item.mode == ShadeMode::Net) {
      blended.push_back(item);
    } else {
      opaque.push_back(item);
    }
    if (d.ball && renderer->color.a > 0.0f) {
      // The length of the first column is the scale along x, fit included, and rotation does not
      // alter it.
      const float radius = data.bounds.extents.x * glm::length(glm::vec3(item.model[0]));
      AddShadow(centre, radius, renderer->color.a);
    }
  }
  // Comes after the loop, once every trail shown this frame has been sampled.
  trails.EndFrame();
  std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

void SceneDrawList::AddShadow(glm::vec3 ball, float radius, float alpha) {
  // The light stands straight above the table, so the shadow sits right under the ball: on
  // the table when the ball is over it, otherwise on the floor. Higher balls cast a larger,
  // fainter shadow, which is how a player reads the ball's height.
  bool found = false;
  // Means nothing until found is set, so a surface below zero is accepted too.
  float surface = 0.0f;
  for (Drawer& drawer : drawers_) {
    if (!drawer.firstOfObject || drawer.object->isDestroyed() || !drawer.object->activeInHierarchy()) continue;
    const Renderer* r = drawer.renderer;
    if (!r->enabled) continue;
    const Drawer& d = Fresh(drawer);
    if (!d.table && !d.floor) continue;
    Bounds b = r->bounds();
    if (r->localBounds.extents == glm::vec3(0.0f)) {
      // No declared box: the mesh's own, under the object's transform.
      if (d.mesh < 0) continue;
      const MeshData& mesh = meshes_.mesh(d.mesh);
      b = {glm::vec3(d.object->transform().localToWorld() * glm::vec4(mesh.bounds.center, 1.0f)), mesh.bounds.extents};
    }
    const float top = b.max().y;
    // A surface higher than the ball's centre cannot receive its shadow: a ball that has dropped
    // below the table top is left to the floor.
    if (top > ball.y) continue;
    const bool over = ball.x >= b.min().x && ball.x <= b.max().x && ball.z >= b.min().z && ball.z <= b.max().z;
    // Only a table needs the ball within its edges; a floor counts wherever the ball is.
    if (!over && d.table) continue;
    // The highest candidate wins, so over the table its top is taken and not the floor beneath.
    if (!found || top > surface) {
      surface = top;
      found = true;
    }
  }
  if (!found || shadowMesh_ < 0) return;
  const float height = ball.y - surface;
  // With radius 0.02 and height 1 the size is 0.02 * 1.52, or 0.0304.
  const float size = radius * (1.4f + 0.12f * height);
  DrawItem item;
  item.mesh = shadowMesh_;
  item.model = glm::mat4(1.0f);
  item.model[0][0] = size;
  item.model[2][2] = size;
  // The small lift keeps the shadow from flickering against the surface at equal depth.
  item.model[3] = glm::vec4(ball.x, surface + 0.006f, ball.z, 1.0f);
  // For an opaque ball the strength is 0.44 at height 2. From height 7.5 up the factor stays at
  // 0.25, so the shadow never fades out completely.
  item.color = glm::vec4(0.0f, 0.0f, 0.0f, alpha * 0.55f * std::clamp(1.0f - height / 10.0f, 0.25f, 1.0f));
  item.mode = ShadeMode::Shadow;
  shadows.push_back(item);
}

void SceneDrawList::AddTrail(const TrailRenderer& renderer, glm::vec3 head, TrailTracker& trails, double now) {
  // Sampled before the checks, so that a trail still too short to draw is sampled as well.
  const TrailTracker::Trail& trail = trails.Sample(renderer, head, now);
  if (trail.count < 2 || renderer.time <= 0.0f) return;
  // Falls from 1 for a new point to 0 at the trail's full age: with a time of 0.5, a point 0.2 old
  // gives 0.6. The check above rules out division by zero.
  auto fade = [&](const TrailTracker::Point& p) {
    return std::clamp(1.0f - static_cast<float>((now - p.time) / renderer.time), 0.0f, 1.0f);
  };
  for (int i = 0; i + 1 < trail.count; ++i) {
    const TrailTracker::Point& a = trail.at(i);
    const TrailTracker::Point& b = trail.at(i + 1);
    const glm::vec3 along = b.position - a.position;
    // Perpendicular to both the stretch and the line to the eye, which turns the ribbon's flat
    // side to the camera.
    glm::vec3 side = glm::cross(along, eye - a.position);
    const float len = glm::length(side);
    // The cross product vanishes when two points coincide or the stretch points straight at the
    // eye; normalising it would then divide by zero.
    if (len < 1e-6f) continue;
    side /= len;
    const float fa = fade(a), fb = fade(b);
    // Narrower and fainter towards the tail.
    const glm::vec3 sa = side * (renderer.width * 0.5f * (0.3f + 0.7f * fa));
    const glm::vec3 sb = side * (renderer.width * 0.5f * (0.3f + 0.7f * fb));
    const glm::u8vec4 ca = ToBytes({renderer.color.r, renderer.color.g, renderer.color.b, renderer.color.a * fa});
    const glm::u8vec4 cb = ToBytes({renderer.color.r, renderer.color.g, renderer.color.b, renderer.color.a * fb});
    const glm::vec3 n(0, 1, 0);
    // Two triangles that share the diagonal from one side of the older end to the opposite side of
    // the other.
    const MeshVertex quad[6] = {{a.position - sa, n, ca}, {a.position + sa, n, ca}, {b.position + sb, n, cb},
                                {a.position - sa, n, ca}, {b.position + sb, n, cb}, {b.position - sb, n, cb}};
    // Stops at the reserved capacity, dropping the remaining stretches, because growing the vector
    // would allocate during a frame.
    if (trailVertices.size() + 6 > trailVertices.capacity()) return;
    trailVertices.insert(trailVertices.end(), std::begin(quad), std::end(quad));
  }
}

}  // namespace netcord
