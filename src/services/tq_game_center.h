#pragma once
// Game Center leaderboards: acts only when the game runs on iOS, and then forwards to the
// social-gaming bridge. Elsewhere every operation does nothing.

#include <string>

#include "platform/device/runtime_platform.h"

namespace netcord {

class TqSocialGaming;

class TqGameCenter {
 public:
  // The one wrapper, for the platform the game runs on, over TqSocialGaming::instance().
  static TqGameCenter& instance();

  // A wrapper for `platform`; `socialGaming` null means TqSocialGaming::instance() at each call.
  explicit TqGameCenter(RuntimePlatform platform, TqSocialGaming* socialGaming = nullptr)
      : platform_(platform), socialGaming_(socialGaming) {}
  virtual ~TqGameCenter() = default;

  virtual void authenticate();
  // The score is widened to 64 bits for the service.
  virtual void reportScore(int score, const std::string& category);
  virtual void showLeaderboard(const std::string& category);

 private:
  bool forwards() const { return platform_ == RuntimePlatform::IOS; }
  TqSocialGaming& socialGaming() const;

  RuntimePlatform platform_;
  TqSocialGaming* socialGaming_;
};

}  // namespace netcord
