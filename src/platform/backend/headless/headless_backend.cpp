#include "platform/backend/headless/headless_backend.h"

#include <algorithm>

namespace netcord {

void RecordingAudio::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume, float pitch) {
  if (!recording) return;
  played.push_back({source.name(), clip.name, volume, pitch, engine_.time()});
}

int RecordingAudio::Count(const std::string& clip) const {
  return static_cast<int>(
      std::count_if(played.begin(), played.end(), [&](const PlayedSound& p) { return p.clip == clip; }));
}

HeadlessBackend::HeadlessBackend(Engine& engine, float frameSeconds_)
    : frameSeconds(frameSeconds_), audio(engine), engine_(engine) {
  engine_.SetAudioOutput(&audio);
}

HeadlessBackend::~HeadlessBackend() { engine_.SetAudioOutput(nullptr); }

void HeadlessBackend::RunFrame() {
  Input& input = engine_.input();
  input.BeginFrame();
  if (script) script(engine_, input);
  engine_.Frame(frameSeconds);
}

void HeadlessBackend::RunFrames(int frames) {
  for (int i = 0; i < frames && !engine_.quitRequested(); ++i) RunFrame();
}

void HeadlessBackend::RunGameSeconds(double gameSeconds) {
  const double end = engine_.time() + gameSeconds - 1e-9;
  double realSeconds = 0.0;
  while (engine_.time() < end && !engine_.quitRequested()) {
    RunFrame();
    realSeconds += frameSeconds;
    // A stopped clock (a paused match) never reaches the end: the same span of real time
    // passes instead, as a player waiting on a paused screen would see it.
    if (engine_.timeScale() == 0.0f && realSeconds >= gameSeconds) break;
    if (realSeconds > 1000.0 * gameSeconds + 60.0) break;  // a clock crawling nearly still
  }
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& condition, long maxFrames) {
  for (long i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    if (engine_.quitRequested()) return condition();
    RunFrame();
  }
  return condition();
}

}  // namespace netcord
