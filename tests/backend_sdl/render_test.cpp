// The match on screen, as a player would check it: a real window on a virtual display with
// Mesa's software GL, a scripted finger, and the pixels read back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backend_sdl/virtual_display.h"
#include "match/match_controller.h"
#include "match/match_scene.h"
#include "menus/menu.h"
#include "platform/backend/sdl/png_file.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/renderer.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"
#include "sim/tap_driver.h"
#include "support/temp_data_dir.h"

// Mesa's shader compiler keeps memory until its library is unloaded at exit, where the leak
// checker can no longer name it; leaks of the game's own code are caught by the other tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace netcord {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class Frame {
 public:
  explicit Frame(const SdlBackend& backend)
      : width_(backend.capturedWidth()), height_(backend.capturedHeight()), rgba_(backend.capturedFrame()) {}
  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2]};
  }
  // The pixel nearest (x, y) within `radius` that `test` accepts, if any.
  template <typename Test>
  bool Any(int x, int y, int radius, Test test) const {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        if (dx * dx + dy * dy <= radius * radius && Inside(x + dx, y + dy) && test(At(x + dx, y + dy))) return true;
      }
    }
    return false;
  }
  // Stands out from what lies `gap` pixels to its left and right.
  bool StandsOut(int x, int y, int radius, int gap) const {
    const Rgb left = At(x - gap, y), right = At(x + gap, y);
    return Any(x, y, radius, [&](const Rgb& c) { return c.Distance(left) > 60 && c.Distance(right) > 60; });
  }
  double BlackShare() const {
    long black = 0;
    for (size_t i = 0; i < rgba_.size(); i += 4) {
      if (std::max({rgba_[i], rgba_[i + 1], rgba_[i + 2]}) < 8) ++black;
    }
    return static_cast<double>(black) / (static_cast<double>(rgba_.size()) / 4.0);
  }

 private:
  int width_, height_;
  std::vector<uint8_t> rgba_;
};

bool TableBlue(const Rgb& c) { return c.b > c.r + 40 && c.b > c.g + 20; }
bool LineWhite(const Rgb& c) { return c.r > 170 && c.g > 170 && c.b > 170; }

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = new testing::VirtualDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void Open(Engine& engine, SdlBackend& backend) {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    ASSERT_TRUE(backend.Open(options)) << "no window on " << display_->name();
    backend.fixedFrameSeconds = 1.0f / 60.0f;
    engine.SetTimeScale(1.0f);
  }

  glm::ivec2 Screen(Engine& engine, const glm::vec3& world) {
    const Camera* camera = engine.Find("Main Camera")->GetComponent<Camera>();
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
  }

  static testing::VirtualDisplay* display_;
};

// The window tests that draw the 3D match scene (see netcord_test).
class Scene3DWindow : public WindowTest {};

testing::VirtualDisplay* WindowTest::display_ = nullptr;

TEST_F(Scene3DWindow, MatchSceneShowsTableBallAndPaddlesWhereTheCameraSeesThem) {
  Random::Seed(11);
  Engine engine;
  SdlBackend backend(engine);
  Open(engine, backend);
  RegisterMatchScene(engine);
  ASSERT_TRUE(engine.LoadSceneNow("MatchScene"));

  // A finger that presses and sweeps the paddle across the near end, then comes to rest in
  // the middle.
  int frame = 0;
  backend.script = [&frame](Engine& e, Input& input) {
    const float t = static_cast<float>(frame++) / 60.0f;
    const float sweep = frame < 120 ? std::sin(t * 3.0f) * 0.25f : 0.0f;
    input.SetPointer({e.screen().width * (0.5f + sweep), e.screen().height * 0.8f}, true);
  };
  for (int i = 0; i < 150; ++i) backend.RunFrame();
  backend.RunFrame(true);
  const Frame shot(backend);
  ASSERT_EQ(shot.width(), 640);
  ASSERT_EQ(shot.height(), 360);

  const MatchController* match = MatchController::Find(engine);
  ASSERT_NE(match, nullptr);
  const float topY = match->table().topY, halfW = match->table().width / 2;

  // The table: blue on both halves, with its white side lines left and right, not mirrored.
  for (glm::vec3 p : {glm::vec3(-halfW * 0.5f, topY, -2.5f), glm::vec3(halfW * 0.5f, topY, 3.0f)}) {
    const glm::ivec2 s = Screen(engine, p);
    EXPECT_TRUE(TableBlue(shot.At(s.x, s.y))) << "table surface at " << s.x << "," << s.y;
  }
  const glm::ivec2 right = Screen(engine, {halfW - 0.04f, topY, -1.5f});
  const glm::ivec2 left = Screen(engine, {-halfW + 0.04f, topY, -1.5f});
  EXPECT_GT(right.x, shot.width() / 2);
  EXPECT_LT(left.x, shot.width() / 2);
  EXPECT_TRUE(shot.Any(right.x, right.y, 2, LineWhite)) << "right edge line";
  EXPECT_TRUE(shot.Any(left.x, left.y, 2, LineWhite)) << "left edge line";
  EXPECT_TRUE(TableBlue(shot.At(right.x - 8, right.y))) << "inside the right edge line";

  // The ball and both paddles stand out from what is around them.
  const GameObject* ball = engine.Find("Ball");
  const GameObject* human = engine.Find("Paddle");
  const GameObject* computer = engine.Find("AIPaddle");
  ASSERT_TRUE(ball && human && computer);
  const glm::ivec2 b = Screen(engine, ball->transform().position());
  EXPECT_TRUE(shot.Inside(b.x, b.y));
  EXPECT_TRUE(shot.StandsOut(b.x, b.y, 1, 8)) << "ball at " << b.x << "," << b.y;
  const glm::ivec2 h = Screen(engine, human->transform().position());
  EXPECT_TRUE(shot.Any(h.x, h.y, 3, [](const Rgb& c) { return c.r > 110 && c.g * 2 < c.r && c.b * 2 < c.r; }))
      << "red blade of the near paddle at " << h.x << "," << h.y;
  const glm::ivec2 c = Screen(engine, computer->transform().position());
  EXPECT_TRUE(shot.StandsOut(c.x, c.y, 1, 30)) << "far paddle at " << c.x << "," << c.y;

  // Nothing black, nothing left over from another frame: drawing the same moment again gives
  // the same picture.
  EXPECT_LT(shot.BlackShare(), 0.01);
  const std::vector<uint8_t> first = backend.capturedFrame();
  backend.Redraw(true);
  EXPECT_TRUE(first == backend.capturedFrame());
  EXPECT_LE(backend.stats().drawCalls, 12);

  // Kept for people who want to look at it.
  if (const char* dir = std::getenv("NETCORD_SCREENSHOT_DIR")) backend.SaveScreenshot(std::string(dir) + "/match.png");
}

TEST_F(WindowTest, TheMenuOnScreenAndAScriptedFingerThroughItsScreens) {
  testing::TempDataDir data(true);
  Engine engine;
  SdlBackend backend(engine);
  Open(engine, backend);
  RegisterMenuScene(engine);
  ASSERT_TRUE(engine.LoadSceneNow(Menu::kSceneName));
  TapDriver finger;
  backend.script = [&finger](Engine& e, Input& input) { finger.Drive(e, input); };

  // Where a button is drawn, its own colour is on the screen (the orange arcade button, the green
  // novice button), not the background behind it.
  auto colourAt = [&](const char* sprite) {
    backend.RunFrame(true);
    const UiButton* button = TapDriver::Find(engine, {sprite});
    EXPECT_NE(button, nullptr) << sprite;
    const glm::vec2 c = button ? button->screenRect().center() : glm::vec2(0.0f);
    return Frame(backend).At(int(c.x), int(c.y + 0.35f * (button ? button->height() : 0.0f)));
  };
  for (int i = 0; i < 5; ++i) backend.RunFrame();
  const Rgb arcade = colourAt("arcade-button.png");
  EXPECT_GT(arcade.r, arcade.b + 80) << "arcade button orange";

  finger.Queue({"arcade-button.png"});
  for (int i = 0; i < 60 && finger.pending() > 0; ++i) backend.RunFrame();
  for (int i = 0; i < 40; ++i) backend.RunFrame();
  const Rgb novice = colourAt("novice-difficulty.png");
  EXPECT_GT(novice.g, novice.r + 40) << "novice button green";
  EXPECT_EQ(TapDriver::Find(engine, {"arcade-button.png"}), nullptr);  // slid away and hidden
  if (const char* dir = std::getenv("NETCORD_SCREENSHOT_DIR")) backend.SaveScreenshot(std::string(dir) + "/menu.png");
}

// A phone held upright: the landscape game in a 4:3 band across the middle, black above and
// below, the pointer measured inside the band; turned back to landscape it fills the window.
TEST_F(Scene3DWindow, APortraitWindowShowsTheLandscapeGameLetterboxed) {
  Random::Seed(11);
  Engine engine;
  SdlBackend backend(engine);
  WindowOptions options;
  options.width = 360;
  options.height = 640;
  options.vsync = false;
  ASSERT_TRUE(backend.Open(options)) << "no window on " << display_->name();
  backend.fixedFrameSeconds = 1.0f / 60.0f;
  RegisterMatchScene(engine);
  ASSERT_TRUE(engine.LoadSceneNow("MatchScene"));
  EXPECT_EQ(backend.viewport(), (ScreenViewport{0, 185, 360, 270}));
  EXPECT_EQ(engine.screen().width, 360);
  EXPECT_EQ(engine.screen().height, 270);

  // The mouse over the band's middle is the middle of the game's screen.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  motion.motion.x = 180;
  motion.motion.y = 185 + 135;
  SDL_PushEvent(&motion);
  for (int i = 0; i < 30; ++i) backend.RunFrame();
  EXPECT_EQ(engine.input().pointerPosition, glm::vec2(180, 135));

  backend.RunFrame(true);
  const Frame shot(backend);
  ASSERT_EQ(shot.height(), 640);
  auto black = [](const Rgb& c) { return std::max({c.r, c.g, c.b}) < 8; };
  for (int y : {0, 100, 184, 455, 600, 639}) {
    for (int x : {0, 180, 359}) EXPECT_TRUE(black(shot.At(x, y))) << "bar at " << x << "," << y;
  }
  // The table's middle, where the camera sees it inside the band.
  const MatchController* match = MatchController::Find(engine);
  ASSERT_NE(match, nullptr);
  const glm::ivec2 middle = Screen(engine, {0.0f, match->table().topY, -2.5f});
  EXPECT_TRUE(TableBlue(shot.At(middle.x + 20, middle.y + 185))) << middle.x << "," << middle.y;
  EXPECT_FALSE(black(shot.At(180, 186)));

  backend.ResizeWindow(640, 360);
  for (int i = 0; i < 10; ++i) backend.RunFrame();
  EXPECT_EQ(backend.viewport(), (ScreenViewport{0, 0, 640, 360}));
  EXPECT_EQ(engine.screen().width, 640);
  EXPECT_EQ(engine.screen().height, 360);
}

TEST_F(WindowTest, OverlayDrawsEachBatchOverTheSceneAndUploadsOnlyNewPixels) {
  Engine engine;
  SdlBackend backend(engine);
  Open(engine, backend);

  // Four texels: red, green / blue, white; drawn as one quad each half of which we sample.
  UiImage image;
  image.width = 2;
  image.height = 2;
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  UiDrawList list;
  auto quad = [&list](glm::vec2 lo, glm::vec2 hi, glm::u8vec4 color) {
    const uint32_t base = static_cast<uint32_t>(list.vertices.size());
    list.vertices.push_back({{lo.x, lo.y}, {0, 0}, color});
    list.vertices.push_back({{hi.x, lo.y}, {1, 0}, color});
    list.vertices.push_back({{hi.x, hi.y}, {1, 1}, color});
    list.vertices.push_back({{lo.x, hi.y}, {0, 1}, color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
  };
  quad({100, 100}, {200, 200}, {255, 255, 255, 255});
  list.batches.push_back({&image, 0, 6});
  // A half-transparent untextured square over the scene's dark background.
  quad({300, 100}, {400, 200}, {255, 255, 255, 128});
  list.batches.push_back({nullptr, 6, 6});
  backend.uiDrawList = [&list] { return &list; };

  backend.RunFrame(true);
  Frame shot(backend);
  // Texel rows run top to bottom: red top-left, white bottom-right.
  EXPECT_GT(shot.At(110, 110).r, 200);
  EXPECT_LT(shot.At(110, 110).g, 60);
  EXPECT_GT(shot.At(190, 110).g, 200);
  EXPECT_GT(shot.At(110, 190).b, 200);
  EXPECT_TRUE(LineWhite(shot.At(190, 190)));
  // Straight alpha: half of white over the background.
  const Rgb half = shot.At(350, 150), background = shot.At(500, 150);
  EXPECT_NEAR(half.r, (255 + background.r) / 2, 6);
  EXPECT_EQ(backend.stats().drawCalls, 2);  // no camera: only the two batches

  backend.RunFrame();
  image.rgba[0] = 0;  // red becomes black...
  backend.RunFrame(true);
  EXPECT_GT(Frame(backend).At(110, 110).r, 200) << "...but nobody said so";
  ++image.version;
  backend.RunFrame(true);
  EXPECT_LT(Frame(backend).At(110, 110).r, 40);
}

// Writes down what the game sees of the device, frame by frame.
class InputProbe : public Component {
 public:
  void Update() override {
    const Input& input = engine().input();
    if (input.pointerPressed) ++presses;
    if (input.GetKeyDown(Key::Escape)) ++backKeys;
    lastPointer = input.pointerPosition;
  }
  void OnApplicationPause(bool paused) override { pauses += paused ? "P" : "R"; }
  int presses = 0;
  int backKeys = 0;
  glm::vec2 lastPointer{0.0f};
  std::string pauses;
};

TEST_F(WindowTest, DeviceEventsReachTheGameAsPointerBackKeyAndPause) {
  Engine engine;
  SdlBackend backend(engine);
  Open(engine, backend);
  auto& probe = engine.CreateObject("Probe").AddComponent<InputProbe>();
  backend.RunFrame();

  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event e{};
  // A click shorter than a frame: the game still sees the press.
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 200;
  e.button.y = 100;
  push(e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  push(e);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  backend.RunFrame();
  EXPECT_EQ(probe.presses, 1);
  EXPECT_EQ(probe.backKeys, 1);
  EXPECT_FLOAT_EQ(probe.lastPointer.x, 200.0f * backend.drawableWidth() / 640.0f);
  backend.RunFrame();
  EXPECT_FALSE(engine.input().pointerDown);
  EXPECT_EQ(probe.backKeys, 1);

  // Losing focus, being minimised and coming back: one pause and one resume.
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    w.window.event = what;
    push(w);
  }
  backend.RunFrame();
  for (Uint8 what : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    w.window.event = what;
    push(w);
  }
  backend.RunFrame();
  backend.RunFrame();
  EXPECT_EQ(probe.pauses, "PR");
}

TEST_F(WindowTest, TheFirstFingerIsThePointerAndASecondNeverMovesIt) {
  Engine engine;
  SdlBackend backend(engine);
  Open(engine, backend);
  backend.RunFrame();
  const Input& input = engine.input();
  const float w = static_cast<float>(backend.drawableWidth());
  const float h = static_cast<float>(backend.drawableHeight());
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  struct Step {
    const char* what;
    std::vector<std::tuple<Uint32, SDL_FingerID, float, float>> events;
    bool down;
    float x, y;  // where the pointer is, in parts of the drawable
  };
  const std::vector<Step> steps = {
      {"the first finger touches", {{SDL_FINGERDOWN, 7, 0.25f, 0.5f}}, true, 0.25f, 0.5f},
      {"a second finger touches", {{SDL_FINGERDOWN, 9, 0.75f, 0.2f}}, true, 0.25f, 0.5f},
      {"both move", {{SDL_FINGERMOTION, 9, 0.8f, 0.3f}, {SDL_FINGERMOTION, 7, 0.3f, 0.6f}}, true, 0.3f, 0.6f},
      {"the first is lifted", {{SDL_FINGERUP, 7, 0.3f, 0.6f}}, false, 0.3f, 0.6f},
      {"the second moves on alone", {{SDL_FINGERMOTION, 9, 0.9f, 0.9f}}, false, 0.3f, 0.6f},
      {"the second is lifted", {{SDL_FINGERUP, 9, 0.9f, 0.9f}}, false, 0.3f, 0.6f},
      {"a new touch is the pointer", {{SDL_FINGERDOWN, 11, 0.6f, 0.4f}}, true, 0.6f, 0.4f},
  };
  for (const Step& step : steps) {
    for (const auto& [type, id, x, y] : step.events) finger(type, id, x, y);
    backend.RunFrame();
    EXPECT_EQ(input.pointerDown, step.down) << step.what;
    EXPECT_NEAR(input.pointerPosition.x, step.x * w, 1.0f) << step.what;
    EXPECT_NEAR(input.pointerPosition.y, step.y * h, 1.0f) << step.what;
  }
}

TEST_F(Scene3DWindow, RunWritesTheLastFrameAsPng) {
  Engine engine;
  SdlBackend backend(engine);
  Open(engine, backend);
  RegisterMatchScene(engine);
  ASSERT_TRUE(engine.LoadSceneNow("MatchScene"));
  const std::string path = (std::filesystem::temp_directory_path() / "netcord_run_screenshot.png").string();
  std::filesystem::remove(path);
  ASSERT_EQ(backend.Run(0.2, path), 0);
  PngImage image;
  ASSERT_TRUE(PngFile::Read(path, image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 360);
  EXPECT_TRUE(image.rgba == backend.capturedFrame());
  std::filesystem::remove(path);
}

// A scene that moves on in its first frame, as the splash does offline, and one that knows
// whether it has started.
struct MovesOnToB : Component {
  void Start() override { engine().LoadScene("B"); }
};
struct Starts : Component {
  bool started = false;
  void Start() override { started = true; }
};

TEST_F(WindowTest, AScreenshotIsOfAFrameThatWasShownNotOfASceneNotYetStarted) {
  Engine engine;
  SdlBackend backend(engine);
  Open(engine, backend);
  Starts* b = nullptr;
  engine.RegisterScene("A", [](Engine& e) { e.CreateObject("a").AddComponent<MovesOnToB>(); });
  engine.RegisterScene("B", [&b](Engine& e) { b = &e.CreateObject("b").AddComponent<Starts>(); });
  std::vector<bool> drawnStarted;  // for every picture drawn: had scene B started?
  backend.uiDrawList = [&]() -> const UiDrawList* {
    drawnStarted.push_back(b != nullptr && b->started);
    return nullptr;
  };
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  backend.Present();
  const std::string path = (std::filesystem::temp_directory_path() / "netcord_moving_on.png").string();
  std::filesystem::remove(path);
  ASSERT_EQ(backend.Run(0.0, path), 0);
  ASSERT_FALSE(drawnStarted.empty());
  EXPECT_TRUE(drawnStarted.back()) << "the screenshot drew a scene that had not started";
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace netcord
