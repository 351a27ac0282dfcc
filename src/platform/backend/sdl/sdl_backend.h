#pragma once
// The windowed backend: an SDL2 window with an OpenGL ES 3.0 context, input from the mouse,
// touches and keys, and the real-time loop that drives the engine.
//
// One frame (RunFrame):
//   1. events: pointer and fingers into the engine's Input, Escape (the device's back key),
//      focus and minimising as the application's pause and resume
//   2. the engine's frame with the real seconds since the last one; the game clock scales
//      them, cuts fixed steps from its accumulator and caps the backlog after a stall
//   3. the draw list read from the scene, interpolated between the last two fixed steps
//   4. GL drawing (scene, then the UI's overlay) and presenting, at the display's rate

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/sdl/gles_renderer.h"
#include "platform/backend/sdl/mesh_library.h"
#include "platform/backend/sdl/scene_draw_list.h"
#include "platform/backend/sdl/trail_tracker.h"
#include "platform/engine/engine.h"
#include "platform/toolkit/ui_draw_list.h"

struct SDL_Window;
union SDL_Event;

namespace netcord {

class MotionHistory;

struct WindowOptions {
  int width = 1280;  // window size; a high-DPI screen gives more pixels
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int samples = 4;  // multisampling of the 3D scene; none when the driver refuses
  std::string title = "Netcord";
  // Atlas pixels that last for the process are freed once on the GPU (the game; tests that
  // also read the atlases in software keep them).
  bool releaseUploadedPixels = false;
  // Whether atlases that come with ASTC blocks are drawn from them (see UiTextures).
  UiTextures textures = UiTextures::Auto;
};

// Milliseconds of CPU per part of the last frame.
struct FrameStats {
  double gameMs = 0.0;      // the engine's frame: components, fixed steps, routines
  double drawListMs = 0.0;  // reading the scene into the draw list
  double submitMs = 0.0;    // GL calls of the scene and the overlay
  double finishMs = 0.0;    // waiting for the driver to finish the frame's pixels (finishFrames)
  double presentMs = 0.0;   // swapping buffers (waiting for the display or the driver)
  int drawCalls = 0;
  long frames = 0;
};

class SdlBackend {
 public:
  explicit SdlBackend(Engine& engine);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The languages the desktop prefers, most preferred first ("de-AT", "en"); empty when it names
  // none.
  static std::vector<std::string> PreferredLocales();

  // The UI's textures on the GPU now (none before the window opens).
  GlesRenderer::TextureMemory textureMemory() const {
    return renderer_ ? renderer_->textureMemory() : GlesRenderer::TextureMemory{};
  }
  // Opens the window. False, with one log line, when there is no display or no GL ES 3.0.
  bool Open(const WindowOptions& options);
  bool isOpen() const { return window_ != nullptr; }

  // One frame as described above. With `capture` the drawn frame is kept for SaveScreenshot. A
  // frame at whose end the scene changed is neither drawn, shown nor kept.
  void RunFrame(bool capture = false);
  // Draws the scene as it stands again, without advancing the game or presenting.
  void Redraw(bool capture);
  // Draws the scene as it stands and shows it, without advancing the game: a scene loaded
  // before the loop is on the screen before the game's first frame (which may replace it).
  void Present();
  // Frames until the game quits, the window is closed or `exitAfterSeconds` of real time
  // have passed (negative: no limit). The last frame is kept as a screenshot when a path is
  // given. Returns the process exit code.
  int Run(double exitAfterSeconds = -1.0, const std::string& screenshotPath = "");

  // The frame kept by the last RunFrame(true), RGBA8 rows top to bottom.
  const std::vector<uint8_t>& capturedFrame() const { return captured_; }
  int capturedWidth() const { return capturedWidth_; }
  int capturedHeight() const { return capturedHeight_; }
  bool SaveScreenshot(const std::string& path) const;

  // When set, called every frame instead of reading the device's pointer: a scripted finger
  // (tests, the autopilot). Keys and touches are still read, and while the device's own finger
  // or mouse button is down (and the frame it comes up) the device has the pointer instead.
  std::function<void(Engine&, Input&)> script;
  // Called at the start of every frame, outside the engine's frame (scene changes load at once).
  std::function<void()> beforeFrame;
  // The UI's draw list for this frame, or nullptr for none. Unset: the UI toolkit's canvas
  // (UiCanvas), when the engine has one.
  std::function<const UiDrawList*()> uiDrawList;
  // When > 0 every frame advances the game by this many real seconds, whatever the wall
  // clock says (repeatable tests and benchmarks).
  float fixedFrameSeconds = 0.0f;
  // When set, called after the input script with the frame's measured real seconds; returns the
  // seconds the game advances instead (a recording played back gives its own frames' lengths).
  std::function<float(float measured)> frameLength;
  // Waits for every frame's pixels before presenting it (benchmarks: a GL call only queues
  // work, and a software driver does the drawing when it is waited for).
  bool finishFrames = false;
  // When set, called every frame with the input set and the real seconds the frame advances,
  // before the engine's frame; an engine it returns is drawn (scene and UI) in place of this
  // one for the frame (another match shown over a paused one). It may change the input.
  std::function<Engine*(Input&, float realSeconds)> cover;

  const FrameStats& stats() const { return stats_; }
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Where the game is drawn in the drawable (y down): all of it, or a letterbox's middle band.
  const ScreenViewport& viewport() const { return viewport_; }
  // Asks the window for a new size in window units; the game lays itself out again when the
  // window reports it.
  void ResizeWindow(int width, int height);
  const SceneDrawList& drawList() const { return *drawList_; }
#if defined(__EMSCRIPTEN__)
  // The scene, the frames run and the buttons a finger can tap now with their places on the
  // page (CSS pixels), as JSON, for automating the page.
  std::string PageButtonsJson() const;
#endif
  // Milliseconds from process start to the first presented frame (0 before it).
  double firstFrameMs() const { return firstFrameMs_; }

 private:
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void SetPaused(bool minimised, bool focused);
  void UpdateSizes();
  void Draw(bool capture, const UiDrawList* ui);
  const UiDrawList* OverlayList();
  void NoteFirstFrame();  // logs the first presented frame once

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  bool ownsSdl_ = false;
  std::unique_ptr<MeshLibrary> meshes_;
  std::unique_ptr<SceneDrawList> drawList_;
  std::unique_ptr<GlesRenderer> renderer_;
  TrailTracker trails_;
  TrailTracker coverTrails_;
  Engine* covered_ = nullptr;  // the engine drawn this frame in place of engine_, if any
  MotionHistory* motion_ = nullptr;
  int windowWidth_ = 0, windowHeight_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  ScreenViewport viewport_;
  double framePeriod_ = 1.0 / 60.0;  // real seconds between presents the display wants
  uint64_t lastCounter_ = 0;
  bool quit_ = false;
  bool presented_ = false;  // the last RunFrame swapped a picture onto the screen
  // Input gathered from events, applied once per frame.
  glm::vec2 mouse_{0.0f};
  bool mouseDown_ = false;
  bool releaseNextFrame_ = false;
  bool mouseDownShown_ = false;  // the game has seen the mouse button's last press
  bool mouseHeldLastFrame_ = false;
  bool deviceHadPointer_ = false;  // the device drove the pointer last frame, in place of a script
  std::vector<Touch> fingers_;
  std::optional<int> primaryFinger_;  // the finger that is the pointer
  // Where the mouse or the pointer's finger moved since the last frame, with the event's time (ms),
  // and when the last frame's events were taken.
  struct Motion {
    uint32_t ticks = 0;
    glm::vec2 position{0.0f};
  };
  std::vector<Motion> motions_;
  uint32_t lastPumpTicks_ = 0;
  bool minimised_ = false, focused_ = true, paused_ = false;
  std::vector<uint8_t> captured_;
  int capturedWidth_ = 0, capturedHeight_ = 0;
  FrameStats stats_;
  double firstFrameMs_ = 0.0;
};

}  // namespace netcord
