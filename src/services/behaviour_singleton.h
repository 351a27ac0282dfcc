#pragma once
// A component of which each engine (one run of the application) holds at most one, on a scene
// object kept across scene loads:
//
//   class TqNotificationCenter : public BehaviourSingleton<TqNotificationCenter> { ... };
//   TqNotificationCenter* center = TqNotificationCenter::Instance(engine);
//
// Instance finds the component among the scene's objects or creates an object named after the
// type with the component on it. Once the component has been destroyed (the application is
// quitting) it returns none and creates nothing. A derived class that overrides OnDestroy
// calls BehaviourSingleton<T>::OnDestroy.

#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace netcord {

// The per-engine state of every BehaviourSingleton type: its instance and its quitting flag.
class SingletonRegistry : public EngineSystem {
 public:
  explicit SingletonRegistry(Engine&) {}

  struct Slot {
    Component* instance = nullptr;
    bool applicationIsQuitting = false;
  };
  Slot& For(std::type_index type) { return slots_[type]; }

 private:
  std::unordered_map<std::type_index, Slot> slots_;
};

// The type's name without its namespaces ("TqNotificationCenter").
std::string SingletonTypeName(const std::type_info& type);

template <typename T>
class BehaviourSingleton : public Component {
 public:
  static T* Instance(Engine& engine) {
    SingletonRegistry::Slot& slot = engine.System<SingletonRegistry>().For(typeid(T));
    const std::string typeName = SingletonTypeName(typeid(T));
    if (slot.applicationIsQuitting) {
      Log::Warning("[Singleton] Instance '{}' already destroyed on application quit. Won't create again - returning null.",
                   typeName);
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(Lock());
    if (slot.instance == nullptr || slot.instance->gameObject().isDestroyed()) {
      const std::vector<T*> found = FindInScene(engine);
      if (found.size() > 1) {
        Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
            "scene might fix it.");
        slot.instance = found.front();
      } else if (found.empty()) {
        GameObject& object = engine.CreateObject(typeName);
        slot.instance = &object.AddComponent<T>();
        engine.DontDestroyOnLoad(object);
        Log::Info("[Singleton] An instance of {} is needed in the scene, so '{} (GameObject)' was created and kept "
                  "across scene loads.",
                  typeName, object.name());
      } else {
        slot.instance = found.front();
        Log::Info("[Singleton] Using instance already created: {}", found.front()->gameObject().name());
      }
    }
    return static_cast<T*>(slot.instance);
  }

  static T* instance(Engine& engine) { return Instance(engine); }

  static bool applicationIsQuitting(Engine& engine) {
    return engine.System<SingletonRegistry>().For(typeid(T)).applicationIsQuitting;
  }

  void OnDestroy() override {
    if (SingletonRegistry* registry = engine().template FindSystem<SingletonRegistry>()) {
      SingletonRegistry::Slot& slot = registry->For(typeid(T));
      slot.applicationIsQuitting = true;
      if (slot.instance == this) slot.instance = nullptr;
    }
  }

 private:
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }

  static std::vector<T*> FindInScene(Engine& engine) {
    std::vector<T*> found;
    for (const auto& object : engine.objects()) {
      if (object->isDestroyed() || !object->activeInHierarchy()) continue;
      for (const auto& component : object->components()) {
        if (auto* t = dynamic_cast<T*>(component.get())) found.push_back(t);
      }
    }
    return found;
  }
};

}  // namespace netcord
