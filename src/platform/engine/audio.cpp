/*
 * Forwards a one-shot clip to the engine's audio output, scaling the source's volume per call.
 */
#include "platform/engine/audio.h"

#include "platform/engine/engine.h"

namespace netcord {

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  if (clip.empty() || muted) return;
  engine().audio().PlayOneShot(*this, clip, volume * volumeScale, pitch);
}

}  // namespace netcord
