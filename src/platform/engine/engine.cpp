#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>

#include "platform/base/log.h"

namespace netcord {

Engine::Engine(GameState& state) : gameState_(state) {
  input_.FollowClock(&clock_);
  NoteObjectsChanged();
}

void Engine::NoteObjectsChanged() {
  // One count for every engine of the process: an engine made where another was freed never
  // repeats its revisions.
  static std::atomic<long> revisions{0};
  objectsRevision_ = ++revisions;
}

Engine::~Engine() {
  GameState::Scope in(gameState_);
  // Objects go first so that OnDestroy still sees the scheduler and the systems.
  for (auto& object : objects_) MarkDestroyed(*object);
  FreeDestroyed();
  steppedSystems_.clear();
  systems_.clear();
}

GameObject& Engine::CreateObject(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  NoteObjectsChanged();
  return *objects_.back();
}

// With several objects of one name, the earliest created that is active wins.
GameObject* Engine::Find(std::string_view name) const {
  for (const auto& object : objects_) {
    if (object->name() == name && !object->isDestroyed() && object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

// Outside a frame the object is freed before this returns, unless a freeing pass is already
// running, which then picks it up.
void Engine::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  MarkDestroyed(object);
  if (!inFrame_) FreeDestroyed();
}

void Engine::MarkDestroyed(GameObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  pendingDestroys_ = true;
  for (Transform* child : object.transform().children()) MarkDestroyed(child->gameObject());
}

// Reaches the children attached at this moment. A persistent child of an ordinary parent is still
// destroyed with that parent on a scene load.
void Engine::DontDestroyOnLoad(GameObject& object) {
  object.persistent_ = true;
  for (Transform* child : object.transform().children()) DontDestroyOnLoad(child->gameObject());
}

void Engine::OnComponentAttached(Component& component) {
  pendingStarts_ = true;
  NoteObjectsChanged();
  component.Awake();
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

bool Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    // Copied because the onUnknownScene callback may change fallbackScene before the fallback is
    // loaded.
    const std::string fallback = fallbackScene;
    const bool fallBack = !fallback.empty() && name != fallback && HasScene(fallback);
    if (fallBack) {
      Log::Error("Scene \"{}\" is not part of this build; loading \"{}\" instead", name, fallback);
    } else {
      Log::Error("Scene \"{}\" is not part of this build; staying in \"{}\"", name, sceneName_);
    }
    if (onUnknownScene) onUnknownScene(std::string(name));
    // The fallback is known to be registered, so this goes one level deep. The result stays false
    // even though a scene loads.
    if (fallBack) LoadScene(fallback);
    return false;
  }
  if (!inFrame_) return LoadSceneNow(name);
  // A later request in the same frame replaces this one; true means only that the load is queued.
  pendingScene_ = std::string(name);
  hasPendingScene_ = true;
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  GameState::Scope in(gameState_);
  if (!HasScene(name)) return LoadScene(name);
  DoLoadScene(std::string(name));
  return true;
}

void Engine::DoLoadScene(const std::string& name) {
  for (auto& object : objects_) {
    if (!object->persistent_) MarkDestroyed(*object);
  }
  // The old scene is gone, with its OnDestroy calls made, before the builder creates the first new
  // object.
  FreeDestroyed();
  if (tap_) tap_->OnSceneLoad(name);
  sceneName_ = name;
  ++sceneLoads_;
  Log::Info("Loading scene {}", name);
  // Copy: a builder may register scenes.
  SceneBuilder builder = scenes_.find(name)->second;
  builder(*this);
}

void Engine::Quit() { quitRequested_ = true; }

void Engine::ApplicationPause(bool paused) {
  GameState::Scope in(gameState_);
  if (tap_) tap_->OnApplicationPause(paused);
  const size_t count = objects_.size();
  for (size_t i = 0; i < count; ++i) {
    GameObject& object = *objects_[i];
    if (object.destroyed_) continue;
    for (size_t c = 0; c < object.components_.size(); ++c) object.components_[c]->OnApplicationPause(paused);
  }
}

// Null selects the silent output, so audio_ can be used without a check. The output is not owned
// and must outlive its use here.
void Engine::SetAudioOutput(AudioOutput* output) { audio_ = output ? output : &silence_; }

template <typename F>
void Engine::ForEachEnabled(int phaseIndex, F&& f) {
  // The same calls, in the same order, as walking every object and each of its components:
  // the list holds every started component that may override the phase, in that order.
  // Components that start or objects that come during the pass join from the next pass.
  const unsigned phase = 1u << phaseIndex;
  PhaseList& list = phaseLists_[phaseIndex];
  if (list.generation != structureGeneration_) {
    list.components.clear();
    for (const auto& object : objects_) {
      for (const auto& component : object->components_) {
        if ((component->phases_ & phase) && component->started_) list.components.push_back(component.get());
      }
    }
    list.generation = structureGeneration_;
  }
  const long generation = structureGeneration_;
  // Read once: the list is rebuilt or shrunk only here, and a pass ends as soon as the
  // structure changes.
  Component* const* const items = list.components.data();
  const size_t count = list.components.size();
  const GameObject* object = nullptr;
  bool active = false;
  bool idle = false;
  for (size_t i = 0; i < count; ++i) {
    Component& component = *items[i];
    if (!(component.phases_ & phase)) {
      idle = true;
      continue;
    }
    if (!component.enabled) continue;
    if (phaseIndex == 0 && component.fixedUpdateResting_) continue;  // its call would return at once
    const GameObject& owner = *component.gameObject_;
    if (owner.destroyed_) continue;
    // The hierarchy is read once per object and pass, before the first of its calls.
    if (&owner != object) {
      object = &owner;
      active = owner.activeInHierarchy();
    }
    if (!active) continue;
    f(component);
    if (generation != structureGeneration_) return;
  }
  // Components found not to override the phase leave the list.
  if (idle) std::erase_if(list.components, [phase](const Component* c) { return !(c->phases_ & phase); });
}

void Engine::StartPending() {
  // Start may add further components; keep going until every one has started.
  while (pendingStarts_) {
    pendingStarts_ = startsWaiting_ = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject& object = *objects_[i];
      if (object.destroyed_) continue;
      const bool active = object.activeInHierarchy();
      for (size_t c = 0; c < object.components_.size(); ++c) {
        Component& component = *object.components_[c];
        if (component.started_) continue;
        if (!active || !component.enabled) {
          startsWaiting_ = true;
          continue;
        }
        component.started_ = true;
        ++structureGeneration_;
        component.Start();
      }
    }
  }
}

void Engine::Frame(float realSeconds) {
  GameState::Scope in(gameState_);
  if (tap_) tap_->OnFrame(realSeconds, input_, screen_);
  inFrame_ = true;
  pendingStarts_ |= startsWaiting_;
  StartPending();
  const int steps = clock_.BeginFrame(realSeconds);
  for (int s = 0; s < steps; ++s) FixedStep();
  clock_.EndFixedSteps();
  pendingStarts_ |= startsWaiting_;
  StartPending();
  ForEachEnabled(1, [](Component& c) { c.Update(); });
  routines_.ResumeFrameWaiters();
  ForEachEnabled(2, [](Component& c) { c.LateUpdate(); });
  EndOfFrame();
  inFrame_ = false;
}

// Kept out of line: one fixed step is the unit the step's cost is measured in
// (valgrind --tool=callgrind --toggle-collect='netcord::Engine::FixedStep()').
__attribute__((noinline)) void Engine::FixedStep() {
  clock_.BeginFixedStep();
  if (pendingStarts_) StartPending();
  ForEachEnabled(0, [](Component& c) { c.FixedUpdate(); });
  StepSystems(clock_.fixedDeltaTime());
  routines_.ResumeFixedStepWaiters();
}

void Engine::StepSystems(float dt) {
  // By index: a system made during the pass joins it, as it joins systems_.
  bool idle = false;
  for (size_t i = 0; i < steppedSystems_.size(); ++i) {
    EngineSystem& system = *steppedSystems_[i];
    system.FixedStep(dt);
    if (!system.steps_) idle = true;
  }
  // Systems found not to step leave the list.
  if (idle) std::erase_if(steppedSystems_, [](const EngineSystem* s) { return !s->steps_; });
}

void Engine::EndOfFrame() {
  if (pendingDestroys_) FreeDestroyed();
  if (hasPendingScene_) {
    // Cleared before the load, so that a scene requested by the builder is kept for the end of the
    // next frame.
    hasPendingScene_ = false;
    DoLoadScene(pendingScene_);
  }
  if (quitRequested_ && !quitDelivered_) {
    // Set before the calls, so OnApplicationQuit goes out in one frame only. It comes after a
    // scene load, so the new scene's objects hear it.
    quitDelivered_ = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
      for (auto& c : objects_[i]->components_) c->OnApplicationQuit();
    }
  }
  routines_.Sweep();
}

void Engine::FreeDestroyed() {
  if (freeing_) return;
  freeing_ = true;
  // OnDestroy may destroy further objects: repeat until nothing new is marked.
  while (pendingDestroys_) {
    pendingDestroys_ = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject& object = *objects_[i];
      if (!object.destroyed_ || object.destroyNotified_) continue;
      object.destroyNotified_ = true;
      for (size_t c = 0; c < object.components_.size(); ++c) {
        routines_.StopOwner(object.components_[c].get());
        object.components_[c]->OnDestroy();
      }
    }
    if (pendingDestroys_) continue;
    routines_.Sweep();
    for (auto& object : objects_) {
      if (!object->destroyed_) continue;
      for (auto& system : systems_) system->ObjectDestroyed(*object);
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    ++structureGeneration_;
    NoteObjectsChanged();
  }
  freeing_ = false;
}

}  // namespace netcord
