// The game's sound as heard: OpenAL Soft writes what it mixes to a WAV file, and the test finds
// each clip in it at the volume and pitch the game asked for.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/openal_audio.h"
#include "platform/backend/sdl/sound_directory.h"
#include "platform/backend/sdl/wav_file.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace netcord {
namespace {

std::vector<float> Mono(const WavClip& clip) {
  std::vector<float> out(clip.samples.size() / static_cast<size_t>(clip.channels));
  for (size_t i = 0; i < out.size(); ++i) out[i] = clip.samples[i * static_cast<size_t>(clip.channels)] / 32768.0f;
  return out;
}

// The clip as it sounds played `pitch` times faster.
std::vector<float> Resampled(const std::vector<float>& clip, float pitch) {
  std::vector<float> out(static_cast<size_t>(static_cast<float>(clip.size()) / pitch));
  for (size_t i = 0; i < out.size(); ++i) {
    const float at = static_cast<float>(i) * pitch;
    const size_t k = static_cast<size_t>(at);
    const float f = at - static_cast<float>(k);
    out[i] = k + 1 < clip.size() ? clip[k] * (1 - f) + clip[k + 1] * f : clip[std::min(k, clip.size() - 1)];
  }
  return out;
}

struct Match {
  double correlation = 0.0;
  double gain = 0.0;  // least-squares scale of the clip that best fits the recording
};

// How well the recording around `onset` is the clip (played at `pitch`), over small shifts.
Match Compare(const std::vector<float>& recording, size_t onset, const std::vector<float>& clip, float pitch) {
  const std::vector<float> ref = Resampled(clip, pitch);
  Match best;
  for (long lag = -200; lag <= 200; ++lag) {
    const long start = static_cast<long>(onset) + lag;
    if (start < 0 || static_cast<size_t>(start) + ref.size() > recording.size()) continue;
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
      const double x = recording[static_cast<size_t>(start) + i], y = ref[i];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    if (xx <= 0 || yy <= 0) continue;
    const double r = xy / std::sqrt(xx * yy);
    if (r > best.correlation) best = {r, xy / yy};
  }
  return best;
}

// Starts of sounds: the first loud sample after at least 50 ms of silence.
std::vector<size_t> Onsets(const std::vector<float>& s, int rate) {
  std::vector<size_t> onsets;
  size_t quiet = static_cast<size_t>(rate);
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::fabs(s[i]) > 0.01f) {
      if (quiet >= static_cast<size_t>(rate / 20)) onsets.push_back(i);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsets;
}

void Wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Points OpenAL Soft's output at a plain 16-bit mono WAV file in `dir`, whose path it returns.
std::filesystem::path HearThroughWaveFile(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path conf = dir / "alsoft.conf", out = dir / "heard.wav";
  std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\nfrequency=44100\n"
                         "dither=false\noutput-limiter=false\n[wave]\nfile="
                      << out.string() << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  unsetenv("ALSOFT_DRIVERS");
  return out;
}

TEST(OpenAlAudio, WithoutADeviceTheGameIsSilentAndSaysSoOnce) {
  EXPECT_EXIT(
      {
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        LogCapture log;
        Engine engine;
        GameObject& paddle = engine.CreateObject("Paddle");
        auto& source = paddle.AddComponent<AudioSource>();
        int code = 0;
        {
          OpenAlAudio audio(SoundDirectory::Default());
          engine.SetAudioOutput(&audio);
          for (int i = 0; i < 5; ++i) source.PlayOneShot(AudioClip{"stroke"});
          engine.SetAudioOutput(nullptr);
          if (audio.available() || audio.played() != 0) code = 1;
        }
        if (log.Count("No sound device") != 1) code = 2;
        std::exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

// On a machine without a sound card ALSA itself complains on stderr; the player's terminal
// gets the game's one line and nothing of ALSA's.
TEST(OpenAlAudio, ALibraryBelowItLeavesThePlayersTerminalAlone) {
  EXPECT_EXIT(
      {
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", "alsa", 1);
        setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);  // no device, on every machine
        const std::string errFile = std::filesystem::temp_directory_path() / ("netcord-alsa-" + std::to_string(getpid()));
        std::FILE* err = std::freopen(errFile.c_str(), "w", stderr);
        if (!err) std::exit(4);
        { OpenAlAudio audio(SoundDirectory::Default()); }
        std::fflush(stderr);
        std::ifstream in(errFile);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(errFile);
        std::exit(text.find("ALSA lib") == std::string::npos ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OpenAlAudio, StrokeAndBounceSoundTheirClipsAtTheGamesVolumesAndPitches) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("netcord_audio_" + std::to_string(getpid()));
  const std::filesystem::path out = HearThroughWaveFile(dir);

  // The values the game computes: a stroke that leaves the ball at 30 units per second plays
  // at 30 / 40 of full volume and, with the scene's pitch range 0.9 to 1.25, at pitch
  // 0.9 + 0.35 x 0.75; a bounce at 12 units per second plays at 12 / 30, pitch 1.
  const float strokeVolume = 30.0f / 40.0f, strokePitch = 0.9f + 0.35f * strokeVolume;
  const float bounceVolume = 12.0f / 30.0f;

  LogCapture log;
  Engine engine;
  auto& paddle = engine.CreateObject("Paddle").AddComponent<AudioSource>();
  auto& ball = engine.CreateObject("Ball").AddComponent<AudioSource>();
  {
    OpenAlAudio audio(SoundDirectory::Default());
    ASSERT_TRUE(audio.available());
    ASSERT_TRUE(audio.HasClip("stroke") && audio.HasClip("bounce"));
    engine.SetAudioOutput(&audio);
    Wait(200);
    paddle.PlayOneShot(AudioClip{"stroke"});  // full volume, pitch 1: the level everything is measured against
    Wait(400);
    paddle.volume = strokeVolume;
    paddle.pitch = strokePitch;
    paddle.PlayOneShot(AudioClip{"stroke"});
    Wait(400);
    ball.PlayOneShot(AudioClip{"whistle"});  // not among the clips: plays nothing
    ball.PlayOneShot(AudioClip{"whistle"});
    Wait(300);
    ball.volume = bounceVolume;
    ball.PlayOneShot(AudioClip{"bounce"});
    Wait(400);
    engine.SetAudioOutput(nullptr);
  }  // closing the device finishes the file
  EXPECT_EQ(log.Count("Sound clip \"whistle\" is missing"), 1);

  WavClip heard, stroke, bounce;
  ASSERT_TRUE(WavFile::Read(out.string(), heard));
  ASSERT_TRUE(WavFile::Read(SoundDirectory::Default() + "/stroke.wav", stroke));
  ASSERT_TRUE(WavFile::Read(SoundDirectory::Default() + "/bounce.wav", bounce));
  ASSERT_EQ(heard.sampleRate, 44100);
  const std::vector<float> recording = Mono(heard), strokeClip = Mono(stroke), bounceClip = Mono(bounce);
  const std::vector<size_t> onsets = Onsets(recording, heard.sampleRate);
  ASSERT_EQ(onsets.size(), 3u) << "the reference stroke, the game's stroke and the bounce";

  const Match reference = Compare(recording, onsets[0], strokeClip, 1.0f);
  const Match played = Compare(recording, onsets[1], strokeClip, strokePitch);
  const Match unpitched = Compare(recording, onsets[1], strokeClip, 1.0f);
  const Match bounced = Compare(recording, onsets[2], bounceClip, 1.0f);
  EXPECT_GT(reference.correlation, 0.97);
  EXPECT_GT(played.correlation, 0.97);
  EXPECT_GT(bounced.correlation, 0.97);
  EXPECT_LT(unpitched.correlation, played.correlation - 0.2) << "the stroke was not played higher";
  EXPECT_NEAR(played.gain / reference.gain, strokeVolume, 0.03);
  EXPECT_NEAR(bounced.gain / reference.gain, bounceVolume, 0.03);
  std::filesystem::remove_all(dir);
}

// The game opens its output on a worker thread while its first frames are drawn, then plays from
// its own thread: the clips are loaded and a stroke is heard.
TEST(OpenAlAudio, AnOutputOpenedOnAWorkerThreadIsHeardFromTheGamesThread) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("netcord_audio_async_" + std::to_string(getpid()));
  const std::filesystem::path out = HearThroughWaveFile(dir);

  Engine engine;
  auto& paddle = engine.CreateObject("Paddle").AddComponent<AudioSource>();
  {
    std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::OpenAsync(SoundDirectory::Default()).get();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->available());
    EXPECT_TRUE(audio->HasClip("stroke"));
    engine.SetAudioOutput(audio.get());
    Wait(200);
    paddle.PlayOneShot(AudioClip{"stroke"});
    Wait(400);
    engine.SetAudioOutput(nullptr);
    EXPECT_EQ(audio->played(), 1);
  }  // closing the device finishes the file

  WavClip heard, stroke;
  ASSERT_TRUE(WavFile::Read(out.string(), heard));
  ASSERT_TRUE(WavFile::Read(SoundDirectory::Default() + "/stroke.wav", stroke));
  const std::vector<float> recording = Mono(heard);
  const std::vector<size_t> onsets = Onsets(recording, heard.sampleRate);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_GT(Compare(recording, onsets[0], Mono(stroke), 1.0f).correlation, 0.97);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace netcord
