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
constexpr size_t kReservedTrailVertices = TrailTracker::kMaxPoints * 6 * 4;

glm::u8vec4 ToBytes(glm::vec4 c) {
  c = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.a)};
}

bool IsWhite(const glm::vec4& c) { return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f; }

Camera* FindCamera(Engine& engine) {
  if (GameObject* main = engine.Find("Main Camera")) {
    if (Camera* camera = main->GetComponent<Camera>(); camera && camera->enabled) return camera;
  }
  for (const auto& object : engine.objects()) {
    if (object->isDestroyed() || !object->activeInHierarchy()) continue;
    if (Camera* camera = object->GetComponent<Camera>(); camera && camera->enabled) return camera;
  }
  return nullptr;
}

// Where an object is drawn: a physics body between its last two steps, anything else that the
// fixed steps move between the positions the motion history kept.
glm::mat4 DrawnTransform(const GameObject& object, const MotionHistory* motion, float alpha) {
  const Transform& t = object.transform();
  if (const Rigidbody* body = object.GetComponent<Rigidbody>(); body && !t.parent()) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), body->InterpolatedPosition(alpha)) *
                  glm::mat4_cast(body->InterpolatedRotation(alpha));
    return glm::scale(m, t.localScale());
  }
  glm::mat4 world = t.localToWorld();
  if (motion) world[3] = glm::vec4(motion->Interpolated(object, alpha), 1.0f);
  return world;
}

glm::vec3 DrawnPosition(const GameObject& object, const MotionHistory* motion, float alpha) {
  if (const Rigidbody* body = object.GetComponent<Rigidbody>(); body && !object.transform().parent()) {
    return body->InterpolatedPosition(alpha);
  }
  return motion ? motion->Interpolated(object, alpha) : object.transform().position();
}

// A trail that follows a drawn object (the ball's) starts where that object is drawn, not
// where its follower stood at the last frame.
glm::vec3 TrailHead(Engine& engine, const GameObject& trailObject, const MotionHistory* motion, float alpha) {
  const glm::vec3 at = trailObject.transform().position();
  for (const auto& object : engine.objects()) {
    if (object.get() == &trailObject || object->isDestroyed() || !object->GetComponent<Renderer>()) continue;
    if (glm::distance(object->transform().position(), at) < 1e-4f) return DrawnPosition(*object, motion, alpha);
  }
  return at;
}

}  // namespace

SceneDrawList::SceneDrawList(const MeshLibrary& meshes) : meshes_(meshes), shadowMesh_(meshes.Find("shadow")) {
  opaque.reserve(kReservedItems);
  shadows.reserve(kReservedItems);
  blended.reserve(kReservedItems);
  trailVertices.reserve(kReservedTrailVertices);
}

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

void SceneDrawList::Build(Engine& engine, const MotionHistory* motion, TrailTracker& trails) {
  opaque.clear();
  shadows.clear();
  blended.clear();
  trailVertices.clear();

  Camera* camera = FindCamera(engine);
  hasCamera = camera != nullptr;
  if (!camera) return;
  view = camera->viewMatrix();
  projection = camera->projectionMatrix();
  eye = camera->transform().position();

  const float alpha = engine.clock().interpolation();
  const double now = engine.time();
  for (const auto& object : engine.objects()) {
    if (object->isDestroyed() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (!component->enabled) continue;
      if (auto* trail = dynamic_cast<const TrailRenderer*>(component.get())) {
        AddTrail(*trail, TrailHead(engine, *object, motion, alpha), trails, now);
        continue;
      }
      auto* renderer = dynamic_cast<const Renderer*>(component.get());
      if (!renderer) continue;
      const int mesh = meshes_.Find(renderer->mesh);
      if (mesh < 0) {
        if (std::find(reportedMeshes_.begin(), reportedMeshes_.end(), renderer->mesh) == reportedMeshes_.end()) {
          reportedMeshes_.push_back(renderer->mesh);
          Log::Warning("No mesh named \"{}\": \"{}\" is not drawn", renderer->mesh, object->name());
        }
        continue;
      }
      const MeshData& data = meshes_.mesh(mesh);
      DrawItem item;
      item.mesh = mesh;
      const bool declared = renderer->localBounds.extents != glm::vec3(0.0f);
      item.model = DrawnTransform(*object, motion, alpha) * (declared ? Fit(data.fitBounds, renderer->localBounds) : glm::mat4(1.0f));
      if (renderer->mirrored) item.model = item.model * glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
      item.color = renderer->color;
      item.paint = IsWhite(renderer->color) ? 0.0f : 1.0f;
      // The net is see-through gauze between its cords: drawn blended, like a fading ball.
      item.mode = renderer->mesh == "net" ? ShadeMode::Net : ShadeMode::Lit;
      const glm::vec3 centre(item.model * glm::vec4(data.bounds.center, 1.0f));
      item.viewDepth = (view * glm::vec4(centre, 1.0f)).z;
      if (renderer->color.a < 0.999f || item.mode == ShadeMode::Net) {
        blended.push_back(item);
      } else {
        opaque.push_back(item);
      }
      if (renderer->mesh == "ball" && renderer->color.a > 0.0f) {
        const float radius = data.bounds.extents.x * glm::length(glm::vec3(item.model[0]));
        AddShadow(engine, centre, radius, renderer->color.a);
      }
    }
  }
  trails.EndFrame();
  std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

void SceneDrawList::AddShadow(Engine& engine, glm::vec3 ball, float radius, float alpha) {
  // The light stands straight above the table, so the shadow sits right under the ball: on
  // the table when the ball is over it, otherwise on the floor. Higher balls cast a larger,
  // fainter shadow, which is how a player reads the ball's height.
  bool found = false;
  float surface = 0.0f;
  for (const auto& object : engine.objects()) {
    if (object->isDestroyed() || !object->activeInHierarchy()) continue;
    const Renderer* r = object->GetComponent<Renderer>();
    if (!r || !r->enabled || (r->mesh != "table" && r->mesh != "floor")) continue;
    Bounds b = r->bounds();
    if (r->localBounds.extents == glm::vec3(0.0f)) {
      // No declared box: the mesh's own, under the object's transform.
      const int index = meshes_.Find(r->mesh);
      if (index < 0) continue;
      const MeshData& mesh = meshes_.mesh(index);
      b = {glm::vec3(object->transform().localToWorld() * glm::vec4(mesh.bounds.center, 1.0f)), mesh.bounds.extents};
    }
    const float top = b.max().y;
    if (top > ball.y) continue;
    const bool over = ball.x >= b.min().x && ball.x <= b.max().x && ball.z >= b.min().z && ball.z <= b.max().z;
    if (!over && r->mesh == "table") continue;
    if (!found || top > surface) {
      surface = top;
      found = true;
    }
  }
  if (!found || shadowMesh_ < 0) return;
  const float height = ball.y - surface;
  const float size = radius * (1.4f + 0.12f * height);
  DrawItem item;
  item.mesh = shadowMesh_;
  item.model = glm::mat4(1.0f);
  item.model[0][0] = size;
  item.model[2][2] = size;
  item.model[3] = glm::vec4(ball.x, surface + 0.006f, ball.z, 1.0f);
  item.color = glm::vec4(0.0f, 0.0f, 0.0f, alpha * 0.55f * std::clamp(1.0f - height / 10.0f, 0.25f, 1.0f));
  item.mode = ShadeMode::Shadow;
  shadows.push_back(item);
}

void SceneDrawList::AddTrail(const TrailRenderer& renderer, glm::vec3 head, TrailTracker& trails, double now) {
  const TrailTracker::Trail& trail = trails.Sample(renderer, head, now);
  if (trail.count < 2 || renderer.time <= 0.0f) return;
  auto fade = [&](const TrailTracker::Point& p) {
    return std::clamp(1.0f - static_cast<float>((now - p.time) / renderer.time), 0.0f, 1.0f);
  };
  for (int i = 0; i + 1 < trail.count; ++i) {
    const TrailTracker::Point& a = trail.at(i);
    const TrailTracker::Point& b = trail.at(i + 1);
    const glm::vec3 along = b.position - a.position;
    glm::vec3 side = glm::cross(along, eye - a.position);
    const float len = glm::length(side);
    if (len < 1e-6f) continue;
    side /= len;
    const float fa = fade(a), fb = fade(b);
    // Narrower and fainter towards the tail.
    const glm::vec3 sa = side * (renderer.width * 0.5f * (0.3f + 0.7f * fa));
    const glm::vec3 sb = side * (renderer.width * 0.5f * (0.3f + 0.7f * fb));
    const glm::u8vec4 ca = ToBytes({renderer.color.r, renderer.color.g, renderer.color.b, renderer.color.a * fa});
    const glm::u8vec4 cb = ToBytes({renderer.color.r, renderer.color.g, renderer.color.b, renderer.color.a * fb});
    const glm::vec3 n(0, 1, 0);
    const MeshVertex quad[6] = {{a.position - sa, n, ca}, {a.position + sa, n, ca}, {b.position + sb, n, cb},
                                {a.position - sa, n, ca}, {b.position + sb, n, cb}, {b.position - sb, n, cb}};
    if (trailVertices.size() + 6 > trailVertices.capacity()) return;
    trailVertices.insert(trailVertices.end(), std::begin(quad), std::end(quad));
  }
}

}  // namespace netcord
