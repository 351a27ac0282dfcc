// The game as a player starts it: the executable, the splash first, in a window of SDL's
// offscreen driver. The splash's first picture comes before the rest of the art and before the
// 3D scene's shaders; these tests see that what comes later is there when it is first drawn.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backend/sdl/png_file.h"
#include "support/command_output.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

struct Shot {
  PngImage image;
  std::string error;
  bool taken = false;
};

// `netcord` in a 640 x 360 offscreen window with these arguments, its last frame as a PNG. A
// minute at most: taps that never find their buttons end in a picture of where they stopped.
// Mesa's shader compiler keeps memory until its library is unloaded at exit, where the leak
// checker of a sanitized build can no longer name it: the game's own leaks are caught elsewhere.
Shot RunGame(const testing::TempDataDir& dir, const std::string& name, const std::string& args) {
  const std::string file = dir.File(name + ".png");
  const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " +
                              std::string(NETCORD_BINARY) +
                              " --size 640x360 --offline --exit-after 60 --data-dir '" + dir.path() + "' --screenshot '" + file +
                              "' " + args + " >/dev/null 2>&1";
  Shot shot;
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    shot.error = "netcord " + args + " exited with " + std::to_string(status);
    return shot;
  }
  shot.taken = PngFile::Read(file, shot.image, &shot.error);
  return shot;
}

struct Pixel {
  int r, g, b;
};

Pixel At(const PngImage& image, int x, int y) {
  const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
  return {p[0], p[1], p[2]};
}

// Points of a region whose colour `test` accepts.
template <typename Test>
int Count(const PngImage& image, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += test(At(image, x, y)) ? 1 : 0;
  }
  return n;
}

// The menu reached through the splash is the picture of the menu opened directly (whose art is
// all read before its first frame), once its buttons stand still. A returning player's: the
// first start of an install points at the league with a moving hand.
TEST(GameStart, TheMenuAfterTheSplashHasAllItsArt) {
  testing::TempDataDir dir;
  ASSERT_TRUE(RunGame(dir, "install", "--taps '?arcade-button.png,quit'").taken);
  const Shot direct = RunGame(dir, "direct", "--scene MenuScene --taps '?arcade-button.png,quit'");
  const Shot started = RunGame(dir, "started", "--taps '?arcade-button.png,quit'");
  ASSERT_TRUE(direct.taken) << direct.error;
  ASSERT_TRUE(started.taken) << started.error;
  ASSERT_EQ(started.image.width, direct.image.width);
  ASSERT_EQ(started.image.height, direct.image.height);
  EXPECT_TRUE(started.image.rgba == direct.image.rgba) << "the menu after the splash differs from the menu itself";
}

// Taps from the splash's menu into an arcade match (Sweden against Poland), shot once the
// pause button stands still: the table (the 3D scene's shaders and meshes) and both flags (the
// match display's art) are on the screen.
TEST(Scene3DGameStart, TheFirstMatchAfterTheSplashShowsTheTableAndTheFlags) {
  testing::TempDataDir dir;
  const Shot shot = RunGame(
      dir, "match", "--taps 'arcade-button.png,novice-difficulty.png,sweeden-flag.png,poland-flag.png,?pause-button.png,quit'");
  ASSERT_TRUE(shot.taken) << shot.error;
  const PngImage& image = shot.image;
  ASSERT_EQ(image.width, 640);
  // The table's blue top around the middle of the picture.
  const int blue = Count(image, 220, 200, 420, 260, [](Pixel c) { return c.b > c.r + 60 && c.b > c.g + 30; });
  EXPECT_GT(blue, 200 * 60 / 3) << "no table in the match";
  // Sweden's yellow cross on the left, Poland's red on the right, at the top.
  const int yellow = Count(image, 20, 60, 120, 120, [](Pixel c) { return c.r > 200 && c.g > 160 && c.b < 90; });
  const int red = Count(image, 520, 60, 620, 120, [](Pixel c) { return c.r > 180 && c.g < 80 && c.b < 90; });
  EXPECT_GT(yellow, 100) << "no Swedish flag";
  EXPECT_GT(red, 300) << "no Polish flag";
}

// Where in `text` the first line that holds both `a` and `b` starts, or npos.
size_t LineWith(const std::string& text, const std::string& a, const std::string& b) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    if (line.find(a) != std::string_view::npos && line.find(b) != std::string_view::npos) return start;
    start = end + 1;
  }
  return std::string::npos;
}

// Libraries the game loads when it wants them, not at its start (the loader's own lines, beside
// the game's diagnostic lines on the same stream, in a start that goes on to the menu): the sound
// output's, loaded by its worker after the first frame; the archives', loaded with the first ad
// bundle, which an offline start never reads.
TEST(GameStart, TheSoundAndArchiveLibrariesComeAfterTheFirstFrame) {
  testing::TempDataDir dir;
  const std::string command = "LD_DEBUG=libs SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " +
                              std::string(NETCORD_BINARY) + " --size 640x360 --offline --exit-after 0 --verbose --data-dir '" +
                              dir.path() + "' 2>&1 >/dev/null";
  const testing::CommandOutput run = testing::RunCommand(command);
  ASSERT_EQ(run.status, 0);
  const std::string& out = run.text;
  const size_t firstFrame = out.find("First frame presented");
  ASSERT_NE(firstFrame, std::string::npos) << "no first frame";
  const struct {
    const char* library;
    bool loaded;  // in this start at all
  } kLibraries[] = {{"libopenal.so", true}, {"libzip.so", false}};
  for (const auto& row : kLibraries) {
    const size_t at = LineWith(out, "calling init: ", row.library);
    EXPECT_EQ(at != std::string::npos, row.loaded) << row.library;
    if (at != std::string::npos) {
      EXPECT_GT(at, firstFrame) << row.library << " was loaded before the first frame";
    }
  }
}

}  // namespace
}  // namespace netcord
