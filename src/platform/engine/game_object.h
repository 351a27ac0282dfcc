#pragma once
// A named object of a scene: a transform and a list of components.
// Objects are created and destroyed through the Engine; a destroyed object lives on until the
// end of the frame, so callbacks running in that frame may still use it.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace netcord {

class Engine;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  // An inactive object gets no callbacks, is not found by name and is not drawn.
  bool activeSelf() const { return active_; }
  // Active itself and all its parents.
  bool activeInHierarchy() const { return active_ && (transform_.parent() == nullptr || ParentsActive()); }
  void SetActive(bool active) { active_ = active; }
  bool isDestroyed() const { return destroyed_; }
  bool isPersistent() const { return persistent_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  bool ParentsActive() const;

  Engine& engine_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool destroyNotified_ = false;
};

}  // namespace netcord
