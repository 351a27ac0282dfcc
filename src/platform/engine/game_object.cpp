/*
 * Reports an object's renaming and its new components to the engine, and walks up the transform's
 * parents to tell whether they are all active.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"

namespace netcord {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
  name_ = std::move(name);
  engine_.NoteObjectsChanged();
}

bool GameObject::ParentsActive() const {
  for (const Transform* t = transform_.parent(); t != nullptr; t = t->parent()) {
    if (!t->gameObject().active_) return false;
  }
  return true;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // These links are set before the engine hears of the component, but after its constructor has
  // run.
  component->gameObject_ = this;
  component->transform_ = &transform_;
  component->engine_ = &engine_;
  Component& ref = *component;
  components_.push_back(std::move(component));
  engine_.OnComponentAttached(ref);
}

}  // namespace netcord
