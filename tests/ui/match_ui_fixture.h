#pragma once
// The match display on its own, in a scene of its own, over the game's art on a 480 x 320 screen
// (scale 1, or a multiple of it) with a scripted finger and back key. The game clock runs at twice real time, as in a
// match. Tests count the display's events and see which scene it asks for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "match/match_controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/asset_directory.h"
#include "platform/toolkit/ui_canvas.h"
#include "services/config_base.h"
#include "support/temp_data_dir.h"
#include "ui/match_ui.h"

namespace netcord::testing {

// A configuration asset of our own, with the rating prompt allowed or not.
class RateConfig {
 public:
  explicit RateConfig(bool canUseRate) {
    std::filesystem::create_directories(std::filesystem::path(data_.path()) / "config");
    std::ofstream(std::filesystem::path(data_.path()) / "config" / "Config.json")
        << R"({"type":"ConfigBase","rateProvider":"GooglePlay","canUseRate":)" << (canUseRate ? "true" : "false")
        << "}";
    AssetDirectory::Override(data_.path());
    ConfigBase::Unload();
  }
  ~RateConfig() {
    AssetDirectory::Override("");
    ConfigBase::Unload();
  }

 private:
  TempDataDir data_;
};

class MatchUiScene {
 public:
  // A screen of 480 x 320 logical pixels: 480 x 320 times `scale`, laid out at that UI scale
  // factor (the art of the packed set at or above it), on a device that reports no insets, so the
  // display's places are measured from the screen's very edges.
  explicit MatchUiScene(MatchController::GameMode mode = MatchController::GameModeArcade, int scale = 1)
      : MatchUiScene(mode, ScreenInsets{}, 480 * scale, 320 * scale, float(scale)) {}
  // Any screen; without insets given, the fixed safe margins apply; without a scale factor, the
  // screen's own.
  MatchUiScene(MatchController::GameMode mode, std::optional<ScreenInsets> insets, int width, int height,
               float scaleFactor = 0.0f)
      : backend(engine) {
    engine.screen().width = width;
    engine.screen().height = height;
    engine.screen().deviceInsets = insets;
    if (scaleFactor > 0.0f) engine.System<UiCanvas>().SetScaleFactor(scaleFactor);
    MatchController::SetInitParameters({1, 2, PlayerInventory::EasyModeItem, mode});
    engine.RegisterScene("Display", [this](Engine& e) {
      ui = &e.CreateObject("Match").AddComponent<MatchUI>();
    });
    engine.RegisterScene("MenuScene", [](Engine&) {});
    engine.RegisterScene("MatchScene", [](Engine&) {});
    engine.LoadSceneNow("Display");
    engine.SetTimeScale(2.0f);
    ui->onPause.Subscribe([this] { ++pauses; });
    ui->onResume.Subscribe([this] { ++resumes; });
    ui->onRateComplete.Subscribe([this] { ++rateCompletes; });
    ui->Init(1, 2);
    backend.script = [this](Engine&, Input& input) {
      input.SetPointer(finger, fingerDown);
      if (backKey) input.PressKey(Key::Escape);
      backKey = false;
    };
  }
  ~MatchUiScene() { MatchController::ClearInitParameters(); }
  MatchUiScene(const MatchUiScene&) = delete;
  MatchUiScene& operator=(const MatchUiScene&) = delete;

  UiCanvas& canvas() { return engine.System<UiCanvas>(); }

  // A touch that goes down and up again at the same point, one frame each.
  void Tap(const UiObject& target) {
    finger = target.screenRect().center();
    fingerDown = true;
    backend.RunFrame();
    fingerDown = false;
    backend.RunFrame();
  }
  void PressBack() {
    backKey = true;
    backend.RunFrame();
  }

  TempDataDir data;
  Engine engine;
  HeadlessBackend backend;
  MatchUI* ui = nullptr;  // stale once another scene has loaded
  int pauses = 0, resumes = 0, rateCompletes = 0;
  glm::vec2 finger{0.0f};
  bool fingerDown = false;
  bool backKey = false;
};

}  // namespace netcord::testing
