#pragma once
// The points behind each TrailRenderer: sampled once a frame where the trail's object is
// drawn, dropped when older than the trail's time (game seconds), wiped when the trail is
// cleared or switched off. Fixed capacity per trail: drawing never allocates.

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace netcord {

class TrailRenderer;

class TrailTracker {
 public:
  static constexpr int kMaxPoints = 96;

  struct Point {
    glm::vec3 position{0.0f};
    double time = 0.0;  // game seconds
  };

  struct Trail {
    const TrailRenderer* renderer = nullptr;
    std::array<Point, kMaxPoints> points{};  // ring buffer, oldest at `first`
    int first = 0;
    int count = 0;
    long clearCount = 0;
    const Point& at(int i) const { return points[static_cast<size_t>((first + i) % kMaxPoints)]; }
  };

  TrailTracker() {
    trails_.reserve(8);
    seen_.reserve(16);
  }

  // Adds this frame's point of a trail at `position` and drops the expired ones.
  // Returns the trail's points, oldest first.
  const Trail& Sample(const TrailRenderer& renderer, glm::vec3 position, double now);
  // Forgets trails whose renderer was not sampled since the last call.
  void EndFrame();
  // The renderer is going away.
  void Forget(const TrailRenderer& renderer);

 private:
  std::vector<Trail> trails_;
  std::vector<const TrailRenderer*> seen_;
};

}  // namespace netcord
