#pragma once
// The game's menu scene on the headless backend, over the game's art, with a finger that taps
// its real buttons, a fresh data directory, and a recording Android side behind the store
// bridge and the leaderboards (Game Center forwarding to the Google Play bridge, so that every
// leaderboard call of the menu reaches the recording side).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/game_scenes.h"
#include "menus/menu.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/asset_directory.h"
#include "platform/device/network_state.h"
#include "platform/device/recording_bridge.h"
#include "platform/engine/game_object.h"
#include "platform/toolkit/ui_canvas.h"
#include "services/config_base.h"
#include "services/game_network.h"
#include "services/tq_game_center.h"
#include "services/tq_social_gaming_android.h"
#include "services/tq_support_menu_android.h"
#include "sim/tap_driver.h"
#include "support/temp_data_dir.h"

namespace netcord::testing {

// A configuration asset of our own for the test's lifetime.
class MenuConfig {
 public:
  explicit MenuConfig(const std::string& fields) {
    std::filesystem::create_directories(std::filesystem::path(dir_.path()) / "config");
    std::ofstream(std::filesystem::path(dir_.path()) / "config" / "Config.json")
        << R"({"type":"ConfigBase")" << (fields.empty() ? "" : ",") << fields << "}";
    AssetDirectory::Override(dir_.path());
    ConfigBase::Unload();
  }
  ~MenuConfig() {
    AssetDirectory::Override("");
    ConfigBase::Unload();
  }

 private:
  TempDataDir dir_;
};

// The recording Android side in place of the device's store bridge and leaderboards.
class RecordedAndroidSide {
 public:
  RecordedAndroidSide() {
    for (std::string_view cls : {TqSupportMenuAndroid::kBridgeClass, TqSocialGamingAndroid::kBridgeClass}) {
      bridge.classes.emplace_back(cls);
      bridge.objectFactories.push_back(std::string(cls) + ".instance");
    }
    support = TqSupportMenuAndroid::Create(bridge, true);
    social = TqSocialGamingAndroid::Create(bridge, true);
    center = std::make_unique<TqGameCenter>(RuntimePlatform::IOS, social.get());
    network = std::make_unique<GameNetwork>(*center);
    TqSupportMenu::SetInstanceForTests(support.get());
    GameNetwork::SetInstanceForTests(network.get());
    bridge.calls.clear();
  }
  ~RecordedAndroidSide() {
    TqSupportMenu::SetInstanceForTests(nullptr);
    GameNetwork::SetInstanceForTests(nullptr);
  }
  RecordedAndroidSide(const RecordedAndroidSide&) = delete;
  RecordedAndroidSide& operator=(const RecordedAndroidSide&) = delete;

  // The methods called on bridge objects, by name, in order; the data directory's look-ups
  // (every save asks for it) left out.
  std::vector<std::string> Methods() const {
    std::vector<std::string> names;
    for (const BridgeCall& call : Calls()) names.push_back(call.name);
    return names;
  }
  std::vector<BridgeCall> Calls() const {
    std::vector<BridgeCall> calls = bridge.MethodCalls();
    std::erase_if(calls, [](const BridgeCall& c) { return c.name == "getInternalPath"; });
    return calls;
  }

  RecordingBridge bridge;
  std::unique_ptr<TqSupportMenuAndroid> support;
  std::unique_ptr<TqSocialGamingAndroid> social;
  std::unique_ptr<TqGameCenter> center;
  std::unique_ptr<GameNetwork> network;
};

// Insets the device reports: by default none, so that the screens' rules hold to the pixel
// against the screen's edges; std::nullopt for a device that reports nothing (the fixed margins).
// The UI scale factor is the screen's unless given (a window resized after start keeps its own).
class MenuScene {
 public:
  explicit MenuScene(int width = 480, int height = 320, std::optional<ScreenInsets> deviceInsets = ScreenInsets{},
                     int scaleFactor = 0)
      : backend(engine), finger(backend) {
    engine.screen().width = width;
    engine.screen().height = height;
    engine.screen().deviceInsets = deviceInsets;
    if (scaleFactor != 0) canvas().SetScaleFactor(scaleFactor);
    // The Android side names the data directory, and answers "not connected" unless told.
    android.bridge.stringAnswers["getInternalPath"] = data.path();
    app::RegisterGameScenes(engine);
    engine.LoadSceneNow(Menu::kSceneName);
    backend.RunFrame();  // the menu's Start
  }
  ~MenuScene() { MatchController::ClearInitParameters(); }
  MenuScene(const MenuScene&) = delete;
  MenuScene& operator=(const MenuScene&) = delete;

  // The menu of the scene now loaded, or nullptr.
  Menu* menu() const {
    GameObject* object = engine.Find("Menu");
    return object ? object->GetComponent<Menu>() : nullptr;
  }
  UiCanvas& canvas() { return engine.System<UiCanvas>(); }

  // The menu scene loaded again, as after a match: the first visit's hint is over.
  void Revisit() {
    engine.LoadSceneNow(Menu::kSceneName);
    backend.RunFrame();
  }

  // Taps a button, then lets the slide it starts run to its end.
  void Tap(const ButtonQuery& button) {
    ASSERT_TRUE(finger.Tap(button)) << button.Describe();
    Settle();
  }
  void Back() {
    finger.PressBack();
    Settle();
  }
  // Half a game second more than a slide: it has ended and its old screen is hidden.
  void Settle() { backend.RunGameSeconds(Menu::kSlideSeconds + 0.5); }

  // Not offline: the recording Android side decides what the network state is.
  TempDataDir data{false};
  RecordedAndroidSide android;
  Engine engine;
  HeadlessBackend backend;
  TapDriver finger;
};

}  // namespace netcord::testing
