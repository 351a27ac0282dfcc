#include "platform/backend/sdl/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/backend/sdl/wav_file.h"
#include "platform/base/log.h"
#include "platform/base/worker_threads.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/device/shared_library.h"
#endif

namespace netcord {

// Every OpenAL call the output makes.
#define NETCORD_OPENAL_CALLS(X)                                                                              \
  X(alcOpenDevice) X(alcCreateContext) X(alcMakeContextCurrent) X(alcDestroyContext) X(alcCloseDevice)        \
  X(alGenSources) X(alDeleteSources) X(alSourcei) X(alSource3f) X(alSourcef) X(alGetSourcei) X(alSourcePlay) \
  X(alSourceStop) X(alSourceStopv) X(alGenBuffers) X(alDeleteBuffers) X(alBufferData) X(alGetError)

struct OpenAlCalls {
#define NETCORD_OPENAL_FIELD(name) decltype(&::name) name = nullptr;
  NETCORD_OPENAL_CALLS(NETCORD_OPENAL_FIELD)
#undef NETCORD_OPENAL_FIELD
};

namespace {

#if !defined(__EMSCRIPTEN__)
// OpenAL Soft is loaded by the thread that opens the output, not with the game: the first picture
// does not wait for it and the libraries it brings (the output opens on a worker meanwhile).
// Loaded once and kept. nullptr, with the reason, where it cannot be loaded: the game is silent.
const OpenAlCalls* LoadOpenAl(std::string& why) {
  return SharedLibrary::Load<OpenAlCalls>({"libopenal.so.1", "libopenal.so"}, "OpenAL", why,
                                          [](SharedLibrary& library, OpenAlCalls& calls) {
#define NETCORD_OPENAL_BIND(name) library.Bind(calls.name, #name);
                                            NETCORD_OPENAL_CALLS(NETCORD_OPENAL_BIND)
#undef NETCORD_OPENAL_BIND
                                          });
}
#else
// A browser's OpenAL is emscripten's, in the page's code.
const OpenAlCalls* LoadOpenAl(std::string&) {
  static const OpenAlCalls calls = [] {
    OpenAlCalls c;
#define NETCORD_OPENAL_DIRECT(name) c.name = &::name;
    NETCORD_OPENAL_CALLS(NETCORD_OPENAL_DIRECT)
#undef NETCORD_OPENAL_DIRECT
    return c;
  }();
  return &calls;
}
#endif

#if !defined(__EMSCRIPTEN__)
// ALSA's error handler, as its library declares it: printf-like, after where it was raised.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

void AlsaToDebugLog(const char*, int, const char* function, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Log::Debug("ALSA: {}: {}", function ? function : "", text);
}

// ALSA, which OpenAL Soft loads on Linux, prints its own errors to stderr, whatever OpenAL's
// log level. Where the library exists, its handler is pointed at our debug log. OpenAL's
// later load of it is the same library, so the handler holds; it is never unloaded.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;  // no ALSA here (Android, or a machine without it): nothing to quiet
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&AlsaToDebugLog);
}
#else
void QuietAlsa() {}  // a browser's audio has no ALSA below it
#endif

// OpenAL Soft's own complaints (a machine without a sound card) would reach the player's
// terminal; the game says it once in its own words. An explicit setting wins. Called on the
// thread that opens the output, before any worker exists that could read the environment.
void QuietLibraryLog() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  static std::once_flag once;
  std::call_once(once, QuietAlsa);
}

}  // namespace

std::future<std::unique_ptr<OpenAlAudio>> OpenAlAudio::OpenAsync(std::string clipDirectory) {
  QuietLibraryLog();
  if (!kHasWorkerThreads) {
    // Without threads the output opens on the main thread when the game first asks for it, in a
    // later frame: the page shows its first picture only once the call that drew it returns.
    return std::async(std::launch::deferred, [directory = std::move(clipDirectory)] {
      return std::make_unique<OpenAlAudio>(directory);
    });
  }
  return std::async(std::launch::async,
                    [directory = std::move(clipDirectory)] { return std::make_unique<OpenAlAudio>(directory); });
}

OpenAlAudio::OpenAlAudio(std::string clipDirectory) : directory_(std::move(clipDirectory)) {
  QuietLibraryLog();
  std::string why;
  const OpenAlCalls* al = LoadOpenAl(why);
  if (!al) {
    Log::Warning("No sound library ({}): the game plays without sound", why);
    return;
  }
  al_ = al;
  device_ = al_->alcOpenDevice(nullptr);
  if (!device_) {
    Log::Warning("No sound device: the game plays without sound");
    return;
  }
  context_ = al_->alcCreateContext(device_, nullptr);
  if (!context_ || !al_->alcMakeContextCurrent(context_)) {
    Log::Warning("The sound device refused a context: the game plays without sound");
    if (context_) al_->alcDestroyContext(context_);
    context_ = nullptr;
    al_->alcCloseDevice(device_);
    device_ = nullptr;
    return;
  }
  al_->alGenSources(kVoices, voices_.data());
  for (unsigned voice : voices_) {
    // One-shots sound as recorded wherever their source stands: no distance fall-off.
    al_->alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    al_->alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    al_->alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
  }
  LoadClips();
}

OpenAlAudio::~OpenAlAudio() {
  if (!context_) return;
  al_->alSourceStopv(kVoices, voices_.data());
  al_->alDeleteSources(kVoices, voices_.data());
  for (const Clip& clip : clips_) al_->alDeleteBuffers(1, &clip.buffer);
  al_->alcMakeContextCurrent(nullptr);
  al_->alcDestroyContext(context_);
  al_->alcCloseDevice(device_);
}

void OpenAlAudio::LoadClips() {
  std::error_code ec;
  std::filesystem::directory_iterator it(directory_, ec);
  if (ec) {
    Log::Warning("No sound clips in \"{}\": {}", directory_, ec.message());
    return;
  }
  for (const auto& entry : it) {
    if (entry.path().extension() != ".wav") continue;
    WavClip wav;
    std::string why;
    if (!WavFile::Read(entry.path().string(), wav, &why)) {
      Log::Warning("Sound clip {} is not played: {}", entry.path().string(), why);
      continue;
    }
    Clip clip{entry.path().stem().string(), 0};
    al_->alGenBuffers(1, &clip.buffer);
    al_->alBufferData(clip.buffer, wav.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, wav.samples.data(),
                 static_cast<ALsizei>(wav.samples.size() * sizeof(int16_t)), wav.sampleRate);
    if (al_->alGetError() != AL_NO_ERROR) {
      Log::Warning("Sound clip {} is not played: the device refused it", entry.path().string());
      al_->alDeleteBuffers(1, &clip.buffer);
      continue;
    }
    clips_.push_back(std::move(clip));
  }
}

bool OpenAlAudio::HasClip(const std::string& name) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == name; });
}

void OpenAlAudio::PlayOneShot(const AudioSource&, const AudioClip& clip, float volume, float pitch) {
  if (!context_ || clip.empty()) return;
  const Clip* found = nullptr;
  for (const Clip& c : clips_) {
    if (c.name == clip.name) found = &c;
  }
  if (!found) {
    if (std::find(missingReported_.begin(), missingReported_.end(), clip.name) == missingReported_.end()) {
      missingReported_.push_back(clip.name);
      Log::Warning("Sound clip \"{}\" is missing from \"{}\": it plays nothing", clip.name, directory_);
    }
    return;
  }
  // A free voice, or else the one that started longest ago.
  int chosen = 0;
  for (int i = 0; i < kVoices; ++i) {
    ALint state = AL_STOPPED;
    al_->alGetSourcei(voices_[static_cast<size_t>(i)], AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      chosen = i;
      break;
    }
    if (startedAt_[static_cast<size_t>(i)] < startedAt_[static_cast<size_t>(chosen)]) chosen = i;
  }
  const unsigned voice = voices_[static_cast<size_t>(chosen)];
  const float gain = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  const float rate = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
  al_->alSourceStop(voice);
  al_->alSourcei(voice, AL_BUFFER, static_cast<ALint>(found->buffer));
  al_->alSourcef(voice, AL_GAIN, gain);
  al_->alSourcef(voice, AL_PITCH, rate);
  al_->alSourcePlay(voice);
  startedAt_[static_cast<size_t>(chosen)] = ++played_;
}

}  // namespace netcord
