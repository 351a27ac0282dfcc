#pragma once
// The engine: the objects of the running scene, the scene registry, the game clock, the routines,
// and the frame loop that calls the components. A backend (headless or windowed) owns one Engine,
// feeds it input and real time, and draws and plays what its components describe.
//
// One frame (Frame):
//   1. Start on components added since the last frame
//   2. the fixed steps the clock owes: FixedUpdate, then each system's step (physics),
//      then routines waiting for a fixed step
//   3. Update, then routines waiting for a frame or for game time, then LateUpdate
//   4. end of frame: destroyed objects go, a requested scene is loaded, quit is honoured
//
// The engine plays in one GameState (the random generator, the profile, the next match...):
// the one current when it was made unless it is given another. Every call that runs the
// game (Frame, LoadSceneNow, ApplicationPause, the end) makes that state current meanwhile.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/game_state.h"
#include "platform/engine/audio.h"
#include "platform/engine/frame_tap.h"
#include "platform/engine/game_clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/routine.h"
#include "platform/engine/screen_shape.h"

namespace netcord {

class Engine;

// Something stepped with the fixed steps after the components' FixedUpdate (the physics world).
// Systems are constructed with the engine they belong to: T(Engine&).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Does nothing unless overridden. Reaching this body tells the engine so, and it stops
  // stepping the system: many systems only keep state for others (the UI canvas, say).
  virtual void FixedStep(float dt) { steps_ = false; }
  // An object is about to be freed; drop every reference to it.
  virtual void ObjectDestroyed(GameObject& object) {}

 private:
  friend class Engine;
  bool steps_ = true;  // may override FixedStep
};

using SceneBuilder = std::function<void(Engine&)>;

// The screen the game is laid out on: in a window, the landscape part the game is drawn in
// (see ScreenShape).
struct Screen {
  int width = 1280;   // screen pixels
  int height = 720;
  float dpi = 96.0f;
  // The device's safe insets (notches, rounded corners), when the platform reports them.
  std::optional<ScreenInsets> deviceInsets;
};

class Engine {
 public:
  explicit Engine(GameState& state = GameState::Current());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- objects
  GameObject& CreateObject(std::string name);
  // The first active, not destroyed object with this name, or nullptr.
  GameObject* Find(std::string_view name) const;
  // Marks the object and its children; they go at the end of the frame.
  void Destroy(GameObject& object);
  // The object (and its children) survive scene loads.
  void DontDestroyOnLoad(GameObject& object);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Changes whenever an object is made, renamed or freed or a component is attached, and is
  // never the same for two engines: what a reader keeps about the objects and their components
  // (which of them draw, say) holds while it stays the same.
  long objectsRevision() const { return objectsRevision_; }

  // --- scenes
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Loads at the end of this frame: every object not kept across loads is destroyed, then the
  // builder creates the new scene. Returns false (and logs) for a scene that is not registered
  // (the fallback scene, if any, then loads in its place).
  bool LoadScene(std::string_view name);
  // Loads at once, outside a frame (start-up and tests).
  bool LoadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  // Counts scene loads: pointers into a scene are stale once it changes.
  long sceneLoadCount() const { return sceneLoads_; }
  // A request for a scene that is not registered is a bug: it logs one error line naming the
  // scene and, when this names a registered scene (the game's home), loads that one instead;
  // otherwise the current scene stays.
  std::string fallbackScene;
  // Called after every unknown scene request, with its name.
  std::function<void(const std::string&)> onUnknownScene;

  // --- application
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  void ApplicationPause(bool paused);

  GameState& gameState() const { return gameState_; }

  // --- time
  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  float timeScale() const { return clock_.timeScale; }
  void SetTimeScale(float scale) { clock_.timeScale = scale; }
  float deltaTime() const { return clock_.deltaTime(); }
  double time() const { return clock_.time(); }

  // --- routines
  RoutineScheduler& routines() { return routines_; }

  // --- devices
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  AudioOutput& audio() { return *audio_; }
  void SetAudioOutput(AudioOutput* output);
  // The one listener to the engine's outside inputs (a recording), or nullptr.
  void SetFrameTap(FrameTap* tap) { tap_ = tap; }

  // The engine's system of type T (the physics world, say), created on first use and kept
  // until the engine ends. Systems are stepped in creation order.
  template <typename T>
  T& System() {
    for (auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    }
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    steppedSystems_.push_back(system.get());
    systems_.push_back(std::move(system));
    return ref;
  }
  template <typename T>
  T* FindSystem() const {
    for (auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // --- the loop
  void Frame(float realSeconds);
  bool inFrame() const { return inFrame_; }

 private:
  friend class GameObject;
  void StartPending();
  void FixedStep();
  void StepSystems(float dt);
  // The started components that may override one per-step phase, in object order, rebuilt
  // when components start or objects go (structureGeneration_).
  struct PhaseList {
    std::vector<Component*> components;
    long generation = -1;
  };
  template <typename F>
  void ForEachEnabled(int phaseIndex, F&& f);
  void EndOfFrame();
  void FreeDestroyed();
  void DoLoadScene(const std::string& name);
  void MarkDestroyed(GameObject& object);
  void OnComponentAttached(Component& component);

  GameState& gameState_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  long sceneLoads_ = 0;
  bool hasPendingScene_ = false;
  bool quitRequested_ = false;
  bool quitDelivered_ = false;
  bool inFrame_ = false;
  bool pendingStarts_ = false;
  // Some component waits to start on an object switched off or with itself disabled: each frame
  // looks again, as nothing tells the engine when either is switched back on.
  bool startsWaiting_ = false;
  bool pendingDestroys_ = false;
  bool freeing_ = false;
  GameClock clock_;
  RoutineScheduler routines_{clock_};
  Input input_;
  Screen screen_;
  SilentAudio silence_;
  AudioOutput* audio_ = &silence_;
  FrameTap* tap_ = nullptr;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> steppedSystems_;  // those of systems_ that may step, in their order
  long structureGeneration_ = 0;
  void NoteObjectsChanged();
  long objectsRevision_ = 0;
  PhaseList phaseLists_[3];  // FixedUpdate, Update, LateUpdate
};

}  // namespace netcord
