#pragma once
// The first scene of the game: the publisher's logo and "Loading...", a short chance for the ad
// bundle to refresh, then the menu. It never waits longer than `maxRequestDuration` real seconds
// for the network; a download still running then carries on in the persistent ad bundle, and
// its completion no longer reaches this screen (it is gone with its scene).

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "promo/ad_bundle.h"

namespace netcord {

class UiSprite;
class UiTextInstance;
class UiToolkit;

class SplashScreen : public Component, public AdBundleLoadingListener {
 public:
  static constexpr const char* kSceneName = "SplashScene";
  // The atlases the splash draws from: its own, with the logo and its font's page and nothing
  // else, all the game's first picture waits for.
  static constexpr const char* kAtlases[] = {"Atlas-Splash"};

  UiToolkit* sprites = nullptr;  // the atlas of the logo; the splash's own when not set
  std::shared_ptr<const WebRequest> request;
  float maxRequestDuration = 4.0f;  // real seconds
  float requestDuration = 0.0f;
  std::string sceneToLoad = "MenuScene";
  bool exiting = false;

  void Start() override;
  void Update() override;
  void OnRequestStarted(std::shared_ptr<const WebRequest> started) override { request = std::move(started); }
  void OnBundleLoadingComplete() override { LoadMain(); }
  void LoadMain();
  // The logo from `sprites` and "Loading..." below it, laid out for the canvas's screen (afresh
  // when called again). Start does it first unless it is done already.
  void Layout();

  const UiSprite* logo() const { return logo_.get(); }
  const UiTextInstance* loadingText() const { return loading_.get(); }

 private:
  std::unique_ptr<UiSprite> logo_;
  std::unique_ptr<UiTextInstance> loading_;
};

// Registers the scene "SplashScene" (SplashScreen::kSceneName).
void RegisterSplashScene(Engine& engine);

}  // namespace netcord
