#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <GLES3/gl3.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "platform/backend/sdl/motion_history.h"
#include "platform/backend/sdl/png_file.h"
#include "platform/base/log.h"
#include "platform/toolkit/atlas_cache.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"

namespace netcord {

namespace {

// Taken while the program's statics are set up, before main(): the start of the process as
// near as the game can see it.
const auto kProcessStart = std::chrono::steady_clock::now();

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

bool MapKey(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      key = Key::Escape;
      return true;
    case SDLK_SPACE:
      key = Key::Space;
      return true;
    case SDLK_RETURN:
      key = Key::Return;
      return true;
    case SDLK_p:
      key = Key::P;
      return true;
    default:
      return false;
  }
}

}  // namespace

SdlBackend::SdlBackend(Engine& engine) : engine_(engine) {
  fingers_.reserve(10);
  captured_.reserve(0);
}

SdlBackend::~SdlBackend() {
  renderer_.reset();
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL stays up: unloading the GL driver at exit only loses its memory to the leak checker.
  (void)ownsSdl_;
}

std::vector<std::string> SdlBackend::PreferredLocales() {
  std::vector<std::string> locales;
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return locales;
  for (const SDL_Locale* l = list; l->language; ++l) {
    locales.push_back(l->country ? std::string(l->language) + "-" + l->country : std::string(l->language));
  }
  SDL_free(list);
  return locales;
}

bool SdlBackend::Open(const WindowOptions& options) {
  // Touches are read as touches, and the mouse as the mouse: neither pretends to be the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#if defined(__linux__) && !defined(__ANDROID__)
  // Without an X or Wayland display SDL's probing only prints its own complaints (about
  // XDG_RUNTIME_DIR) before finding nothing; a driver asked for by name is still tried.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    Log::Warning("No display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning("No display to open a window on ({})", SDL_GetError());
    return false;
  }
  ownsSdl_ = true;
  // SDL falls back on a window nobody can see when it finds no display; that only counts as a
  // display when asked for by name (tests, benchmarks, screenshots on a server).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const std::string chosen = driver ? driver : "";
  if ((chosen == "offscreen" || chosen == "dummy" || chosen == "evdev") && !(asked && chosen == asked)) {
    Log::Warning("No display to open a window on (only SDL's \"{}\" driver)", chosen);
    return false;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // One sample per pixel: a multisampled window costs a software driver its context set-up and
  // every sample of every frame; the 3D scene has a multisampled target of its own.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options.width, 64), std::max(options.height, 64), flags);
  if (window_) glContext_ = SDL_GL_CreateContext(window_);
  if (!window_ || !glContext_) {
    Log::Warning("No OpenGL ES 3.0 window could be opened ({})", SDL_GetError());
    return false;
  }
#if defined(__EMSCRIPTEN__)
  // WebGL turns an extension on only when it is asked for, and asking costs the start a few
  // milliseconds each: the link leaves out emscripten's asking for every one the browser has
  // (GL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS), and these are the ones the game may use.
  for (const char* extension : {"WEBGL_compressed_texture_astc"}) {
    emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), extension);
  }
#endif
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0) {
    framePeriod_ = 1.0 / mode.refresh_rate;
  }
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
    engine_.screen().dpi = ddpi;
  }
  meshes_ = std::make_unique<MeshLibrary>();
  drawList_ = std::make_unique<SceneDrawList>(*meshes_);
  renderer_ = std::make_unique<GlesRenderer>(*meshes_);
  renderer_->releaseUploadedPixels = options.releaseUploadedPixels;
  renderer_->sceneSamples = options.samples;
  renderer_->textures = options.textures;
  if (!renderer_->Init()) {
    Log::Warning("The GL ES driver refused the game's shaders");
    return false;
  }
  // Atlases read from now on (and those being read) skip their PNG where the GPU takes ASTC.
  AtlasCache::SetGpuTakesAstc(renderer_->takesAstc());
  motion_ = &engine_.System<MotionHistory>();
  UpdateSizes();
  Log::Info("Window {}x{} ({}x{} pixels), {}, UI textures {}", windowWidth_, windowHeight_, drawableWidth_,
            drawableHeight_, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            renderer_->takesAstc() ? "ASTC" : "RGBA8");
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

void SdlBackend::UpdateSizes() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // Screen pixels are the drawable's pixels, in the part of it the game is drawn in; the
  // camera's aspect and the UI's layout follow that part.
  viewport_ = ScreenShape::Letterbox(drawableWidth_, drawableHeight_);
  engine_.screen().width = viewport_.width;
  engine_.screen().height = viewport_.height;
}

void SdlBackend::ResizeWindow(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(window_, std::max(width, 64), std::max(height, 64));
}

void SdlBackend::SetPaused(bool minimised, bool focused) {
  minimised_ = minimised;
  focused_ = focused;
  const bool paused = minimised_ || !focused_;
  if (paused == paused_) return;
  paused_ = paused;
  engine_.ApplicationPause(paused);
  // The time away is not game time: the next frame starts from now.
  lastCounter_ = SDL_GetPerformanceCounter();
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  const float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
  const float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1.0f;
  // Input is in screen pixels of the game's part of the window.
  const glm::vec2 origin(static_cast<float>(viewport_.x), static_cast<float>(viewport_.y));
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      engine_.Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true, focused_);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false, focused_);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateSizes();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetPaused(true, focused_);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          SetPaused(false, focused_);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPaused(minimised_, false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPaused(minimised_, true);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = glm::vec2(static_cast<float>(event.motion.x) * sx, static_cast<float>(event.motion.y) * sy) - origin;
      if (fingers_.empty()) motions_.push_back({event.motion.timestamp, mouse_});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      mouse_ = glm::vec2(static_cast<float>(event.button.x) * sx, static_cast<float>(event.button.y) * sy) - origin;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        releaseNextFrame_ = false;
        mouseDownShown_ = false;
      } else if (mouseDownShown_ || !mouseDown_) {
        mouseDown_ = false;
      } else {
        // Pressed and released within one frame: the game still sees the press.
        releaseNextFrame_ = true;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = static_cast<int>(event.tfinger.fingerId);
      const glm::vec2 at = glm::vec2(event.tfinger.x * static_cast<float>(drawableWidth_),
                                     event.tfinger.y * static_cast<float>(drawableHeight_)) - origin;
      auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Touch& t) { return t.fingerId == id; });
      if (event.type == SDL_FINGERDOWN) {
        if (it == fingers_.end() && fingers_.size() < fingers_.capacity()) {
          fingers_.push_back({id, at, {0, 0}, TouchPhase::Began});
          if (!primaryFinger_) primaryFinger_ = id;
        }
      } else if (it != fingers_.end()) {
        it->deltaPosition += at - it->position;
        it->position = at;
        if (primaryFinger_ && id == *primaryFinger_) motions_.push_back({event.tfinger.timestamp, at});
        if (event.type == SDL_FINGERUP) {
          it->phase = TouchPhase::Ended;
        } else if (it->phase != TouchPhase::Began) {
          it->phase = TouchPhase::Moved;
        }
      }
      break;
    }
    case SDL_KEYDOWN: {
      Key key;
      if (!event.key.repeat && MapKey(event.key.keysym.sym, key)) engine_.input().PressKey(key);
      break;
    }
    default:
      break;
  }
}

void SdlBackend::PumpEvents() {
  Input& input = engine_.input();
  input.BeginFrame();
  // Fingers lifted last frame are gone; the others stand still until they move.
  std::erase_if(fingers_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : fingers_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  bool release = releaseNextFrame_;
  releaseNextFrame_ = false;
  if (release) mouseDown_ = false;
  motions_.clear();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  const uint32_t pumpTicks = SDL_GetTicks();
  const uint32_t frameTicks = pumpTicks - lastPumpTicks_;
  lastPumpTicks_ = pumpTicks;

  input.touches.assign(fingers_.begin(), fingers_.end());
  // A press of the device's own (a finger, the mouse button) takes the pointer from a script
  // while it lasts (the mouse: up to the frame it is lifted in), so that a player can tap the
  // pause button of a match the autopilot plays.
  const bool mouseHeld = mouseDown_ || releaseNextFrame_;
  const bool scripted = script && fingers_.empty() && !mouseHeld && !mouseHeldLastFrame_;
  mouseHeldLastFrame_ = mouseHeld;
  if (script && !scripted && !deviceHadPointer_ && input.pointerDown) {
    // The script's finger is lifted first: the device's press is a press of its own.
    input.SetPointer(input.pointerPosition, false);
  }
  deviceHadPointer_ = script && !scripted;
  if (scripted) {
    // A scripted pointer stands in for the device's.
    script(engine_, input);
  } else {
    if (!fingers_.empty()) {
      // The pointer is the finger that touched first. Another finger never moves it, not even
      // once the first is lifted: the pointer is up until a finger touches anew.
      auto primary = std::find_if(fingers_.begin(), fingers_.end(),
                                  [&](const Touch& t) { return primaryFinger_ && t.fingerId == *primaryFinger_; });
      if (primary != fingers_.end()) {
        const bool down = primary->phase != TouchPhase::Ended && primary->phase != TouchPhase::Canceled;
        input.SetPointer(primary->position, down);
        if (!down) primaryFinger_.reset();
      } else {
        input.SetPointer(input.pointerPosition, false);
      }
    } else {
      input.SetPointer(mouse_, mouseDown_ || releaseNextFrame_);
      if (input.pointerDown) mouseDownShown_ = true;
    }
    // A slow frame still knows the finger's path through it: some of the moves it saw, at their
    // times (the paddle follows them step by step). A frame of 40 fps or more needs none.
    constexpr size_t kMaxSamples = 8;
    if (frameTicks >= 25 && motions_.size() > 1) {
      const size_t stride = (motions_.size() + kMaxSamples - 1) / kMaxSamples;
      for (size_t i = 0; i + 1 < motions_.size(); i += stride) {
        const uint32_t ago = pumpTicks - motions_[i].ticks;
        if (ago == 0 || ago >= frameTicks) continue;
        const float at = 1.0f - static_cast<float>(ago) / static_cast<float>(frameTicks);
        if (!input.pointerSamples.empty() && at <= input.pointerSamples.back().at) continue;
        input.pointerSamples.push_back({at, motions_[i].position});
      }
    }
  }
}

void SdlBackend::RunFrame(bool capture) {
  if (!window_) return;
  if (beforeFrame) beforeFrame();
  PumpEvents();
  if (minimised_) {
    // Nothing is drawn while minimised; wait for the window to come back (a browser calls no
    // frame while its tab is hidden).
#if !defined(__EMSCRIPTEN__)
    SDL_WaitEventTimeout(nullptr, 100);
#endif
    lastCounter_ = SDL_GetPerformanceCounter();
    return;
  }
  const uint64_t now = SDL_GetPerformanceCounter();
  float real = static_cast<float>(static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  lastCounter_ = now;
  if (fixedFrameSeconds > 0.0f) real = fixedFrameSeconds;
  if (frameLength) real = frameLength(real);
  covered_ = cover ? cover(engine_.input(), real) : nullptr;

  auto t0 = std::chrono::steady_clock::now();
  const long sceneLoads = engine_.sceneLoadCount();
  try {
    engine_.Frame(real);
  } catch (const std::exception& e) {
    Log::Error("A frame of the game failed: {}", e.what());
  }
  auto t1 = std::chrono::steady_clock::now();
  if (engine_.sceneLoadCount() != sceneLoads && firstFrameMs_ != 0.0) {
    // The scene loaded at the end of this frame has not started: nothing of it is laid out, and
    // the last picture (the splash, the menu) stays on the screen until its first frame.
    stats_.gameMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    ++stats_.frames;
    presented_ = false;
    return;
  }
  if (covered_) {
    drawList_->Build(*covered_, &covered_->System<MotionHistory>(), coverTrails_);
  } else {
    drawList_->Build(engine_, motion_, trails_);
  }
  const UiDrawList* ui = OverlayList();
  auto t2 = std::chrono::steady_clock::now();
  Draw(capture, ui);
  auto t3 = std::chrono::steady_clock::now();
  if (finishFrames) glFinish();
  auto t3f = std::chrono::steady_clock::now();
  SDL_GL_SwapWindow(window_);
  NoteFirstFrame();
  presented_ = true;
  auto t4 = std::chrono::steady_clock::now();
  using Ms = std::chrono::duration<double, std::milli>;
  stats_.gameMs = Ms(t1 - t0).count();
  stats_.drawListMs = Ms(t2 - t1).count();
  stats_.submitMs = Ms(t3 - t2).count();
  stats_.finishMs = Ms(t3f - t3).count();
  stats_.presentMs = Ms(t4 - t3f).count();
  stats_.drawCalls = renderer_->drawCalls();
  ++stats_.frames;
}

const UiDrawList* SdlBackend::OverlayList() {
  if (covered_) {
    UiCanvas* canvas = covered_->FindSystem<UiCanvas>();
    // Laid out, like the live one, in the game's part of the window (a letterbox's band).
    return canvas ? &canvas->BuildDrawList(viewport_.width, viewport_.height) : nullptr;
  }
  if (uiDrawList) return uiDrawList();
  // The UI toolkit's canvas, when the scene has one.
  if (UiCanvas* canvas = engine_.FindSystem<UiCanvas>()) return &canvas->BuildDrawList(viewport_.width, viewport_.height);
  return nullptr;
}

void SdlBackend::Draw(bool capture, const UiDrawList* ui) {
  renderer_->DrawScene(*drawList_, viewport_, drawableWidth_, drawableHeight_);
  if (ui) renderer_->DrawUi(*ui, viewport_, drawableHeight_);
  if (capture) {
    glFinish();
    renderer_->ReadPixels(drawableWidth_, drawableHeight_, captured_);
    capturedWidth_ = drawableWidth_;
    capturedHeight_ = drawableHeight_;
  }
}

void SdlBackend::NoteFirstFrame() {
  if (firstFrameMs_ != 0.0) return;
  // The first frame is reported once its pixels are out of the driver, not when it is queued.
  glFinish();
  firstFrameMs_ = MillisecondsSince(kProcessStart);
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  Log::Info("First frame presented {:.1f} ms after start (monotonic {} ns)", firstFrameMs_,
            static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
#if defined(__EMSCRIPTEN__)
  // A page counts from its navigation: the page's own clock says when the first frame was there.
  EM_ASM({ Module.netcordFirstFrameMs = performance.now(); });
#endif
}

void SdlBackend::Present() {
  if (!window_) return;
  covered_ = nullptr;
  drawList_->Build(engine_, motion_, trails_);
  Draw(false, OverlayList());
  SDL_GL_SwapWindow(window_);
  NoteFirstFrame();
  // The game's next frame counts its time from this picture on.
  lastCounter_ = SDL_GetPerformanceCounter();
}

void SdlBackend::Redraw(bool capture) {
  if (!window_) return;
  covered_ = nullptr;
  drawList_->Build(engine_, motion_, trails_);
  Draw(capture, OverlayList());
  stats_.drawCalls = renderer_->drawCalls();
}

#if defined(__EMSCRIPTEN__)
namespace {
SdlBackend* livePage = nullptr;  // the backend the page's frames drive
}  // namespace

std::string SdlBackend::PageButtonsJson() const {
  // What a finger can tap now, where on the page (CSS pixels), for the page's automation.
  std::string json = "{\"scene\":\"" + engine_.sceneName() + "\",\"frames\":" + std::to_string(stats_.frames) +
                     ",\"buttons\":[";
  const UiCanvas* canvas = engine_.FindSystem<UiCanvas>();
  const float toCss = drawableWidth_ > 0 ? float(windowWidth_) / float(drawableWidth_) : 1.0f;
  bool first = true;
  for (UiButton* button : canvas ? canvas->buttons() : std::vector<UiButton*>{}) {
    const AtlasFrame* frame = button->normalFrame();
    if (!frame || !button->acceptsTouches() || button->alpha() <= 0.0f) continue;
    const glm::vec2 c = button->screenRect().center();
    if (c.x < 0 || c.y < 0 || c.x >= viewport_.width || c.y >= viewport_.height || canvas->ButtonAt(c) != button) continue;
    json += std::string(first ? "" : ",") + "{\"sprite\":\"" + frame->name + "\",\"tag\":" +
            std::to_string(button->tag) + ",\"x\":" + std::to_string((c.x + viewport_.x) * toCss) +
            ",\"y\":" + std::to_string((c.y + viewport_.y) * toCss) + "}";
    first = false;
  }
  return json + "]}";
}

int SdlBackend::Run(double, const std::string&) {
  if (!window_) return 1;
  livePage = this;
  // A picture drawn before the loop (Present) goes to the screen with the browser's next frame,
  // once that frame's callback has returned: the first callback draws nothing, so that the
  // picture does not wait for a game frame's work (the sound device opening, the next scene).
  static bool shownFirst = false;
  shownFirst = firstFrameMs_ == 0.0;
  // The browser calls every frame (its frame callback, at the display's rate, none while the tab
  // is hidden). This call does not return: the page is the program from here on, and what the
  // caller holds stays where it is.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto& backend = *static_cast<SdlBackend*>(self);
        if (!shownFirst) {
          shownFirst = true;
          return;
        }
        backend.RunFrame();
        if (backend.quit_ || backend.engine_.quitRequested()) emscripten_cancel_main_loop();
      },
      this, 0, 1);
  return 0;
}
#else
int SdlBackend::Run(double exitAfterSeconds, const std::string& screenshotPath) {
  if (!window_) return 1;
  const auto start = std::chrono::steady_clock::now();
  int unshownLastFrames = 0;
  while (!quit_ && !engine_.quitRequested()) {
    const auto frameStart = std::chrono::steady_clock::now();
    const bool last = exitAfterSeconds >= 0.0 && MillisecondsSince(start) >= exitAfterSeconds * 1000.0;
    RunFrame(last && !screenshotPath.empty());
    // The last frame is one that was shown (and captured): a frame that changed the scene shows
    // nothing, so the new scene's first frame is taken instead.
    if (last && (presented_ || ++unshownLastFrames > 3)) break;
    // Where vsync does not hold the loop (a virtual display), keep to the display's rate. A frame
    // that showed nothing (the scene changed) is followed at once by the new scene's first one.
    const double spent = MillisecondsSince(frameStart) / 1000.0;
    if (presented_ && spent < framePeriod_ * 0.9 && fixedFrameSeconds <= 0.0f) {
      SDL_Delay(static_cast<Uint32>((framePeriod_ - spent) * 1000.0));
    }
  }
  const GlesRenderer::TextureMemory memory = textureMemory();
  Log::Info("UI textures on the GPU: {} KB in {} textures, {} of them ASTC (as RGBA8: {} KB)", memory.bytes / 1024,
            memory.textures, memory.compressedTextures, memory.rgbaBytes / 1024);
  if (!screenshotPath.empty()) {
    if (captured_.empty()) Redraw(true);
    if (!SaveScreenshot(screenshotPath)) return 1;
    Log::Info("Screenshot written to {}", screenshotPath);
  }
  return 0;
}

#endif

bool SdlBackend::SaveScreenshot(const std::string& path) const {
  std::string why;
  if (!PngFile::Write(path, capturedWidth_, capturedHeight_, captured_, &why)) {
    Log::Error("The screenshot could not be written to {}: {}", path, why);
    return false;
  }
  return true;
}

}  // namespace netcord

#if defined(__EMSCRIPTEN__)
// The page's back gesture (and the browser's back button) arrive as the device's back key.
// The page's automation: the scene, the frames run and the buttons a finger can tap, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* netcord_web_buttons() {
  static std::string json;
  json = netcord::livePage ? netcord::livePage->PageButtonsJson() : "{}";
  return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void netcord_web_back() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  event.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&event);
}
#endif
