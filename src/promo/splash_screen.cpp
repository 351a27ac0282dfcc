/*
 * Shows the logo and the loading text, then leaves for the next scene on whichever comes first:
 * the bundle's completion callback, the time limit checked in Update, or Start itself when there
 * is no connection or no bundle. Each path goes through LoadMain, where the exiting flag lets only
 * the first one load the scene.
 */
#include "promo/splash_screen.h"

#include <algorithm>

#include "localisation/game_texts.h"
#include "platform/base/log.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"
#include "platform/toolkit/ui_text_instance.h"
#include "services/tq_support_menu.h"

namespace netcord {

void SplashScreen::Start() {
  if (!logo_) Layout();
  if (TqSupportMenu::instance().isNetworkConnected()) {
    if (AdBundle* bundle = AdBundle::Instance(engine())) {
      bundle->TryToRefreshBundle(false, this);
      return;
    }
  }
  LoadMain();
}

void SplashScreen::Layout() {
  logo_.reset();
  loading_.reset();
  UiCanvas& canvas = engine().System<UiCanvas>();
  UiToolkit& atlas = sprites ? *sprites : canvas.Toolkit(kAtlases[0]);
  const float s = float(canvas.scaleFactor());
  const float screenW = canvas.screenWidth(), screenH = canvas.screenHeight();

  logo_ = atlas.AddSprite("quillfern.png", 0, 0, 1);
  const float logoW = logo_->unscaledWidth() * logo_->localScale().x;
  const float logoH = logo_->unscaledHeight() * logo_->localScale().y;
  // A logo without a size would mean dividing by zero. The 1.0 keeps a small logo from growing: at
  // 1000 by 500 on an 800 by 600 screen the other factors are 0.64 and 0.9, so it shrinks to 0.64.
  if (logoW > 0.0f && logoH > 0.0f) {
    const float fit = std::min({1.0f, 0.8f * screenW / logoW, 0.75f * screenH / logoH});
    logo_->SetLocalScale(logo_->localScale() * fit);
  }
  logo_->Centerize();
  logo_->PixelsFromCenter(0.0f, 0.0f);

  UiText font(canvas.Toolkit(kAtlases[0]), "futura-19", "futura-19.png");
  loading_ = font.AddTextInstance(Texts::Get("SplashLoading"), 0, 0, 1.0f, 1, glm::vec4(1.0f), UiTextAlignMode::Center,
                                  UiTextVerticalAlignMode::Top);
  // Read only after the logo has been scaled and placed, because the text's position follows from
  // both.
  const float y = logo_->position().y, h = logo_->height(), t = loading_->height();
  const float top = screenH - (y + screenH - t - h / 2.0f) / 2.0f;
  loading_->PixelsFromTop(top / s, 0.0f);
}

void SplashScreen::Update() {
  if (exiting) return;
  // Unscaled time, so a changed time scale neither stretches nor shortens the limit.
  requestDuration += engine().clock().unscaledDeltaTime();
  if (requestDuration > maxRequestDuration) {
    Log::Info("Request duration exceeded");
    LoadMain();
  }
}

void SplashScreen::LoadMain() {
  Log::Info("Exit started");
  if (exiting) return;
  // Set before the load, so a further call does nothing but log.
  exiting = true;
  engine().LoadScene(sceneToLoad);
}

void RegisterSplashScene(Engine& engine) {
  engine.RegisterScene(SplashScreen::kSceneName,
                       [](Engine& e) {
                         // Laid out as the scene is built: a window can show the logo before the
                         // scene's first frame, whose start may already move on to the menu.
                         e.CreateObject("SplashScreen").AddComponent<SplashScreen>().Layout();
                       });
}

}  // namespace netcord
