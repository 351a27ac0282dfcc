// Recording files: what a bad one gets (one line, no playback), and the replays folder that keeps
// the newest matches.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "persistence/replay_serializer.h"
#include "replay_records.pb.h"
#include "replay/replay_library.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

// A recording that passes as this build's own; tests then spoil one field. With 0 frames it still
// holds its one touch.
ReplayRecord SmallRecording(size_t frames) {
  ReplayRecord r;
  r.formatVersion = ReplaySerializer::kFormatVersion;
  r.buildVersion = ReplaySerializer::BuildVersion();
  r.screen = {0, 640, 360, 96.0f};
  r.randomState = 0x1234;
  r.randomInc = 0x55;
  r.frames.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    // The pointer sweeps from 320 to 369 and starts again: frame 60 has 60 % 50 = 10, so x is 330.
    // The changing values let a round trip show frames that were swapped or lost.
    r.frames[i] = {1.0f / 60.0f, 320.0f + static_cast<float>(i % 50), 200.0f, ReplayRecord::kButtonDown};
  }
  r.touches.push_back({2, 0, 0, 10.0f, 20.0f, 0.0f, 0.0f});
  return r;
}

// A refusal by the writer is noted as a test failure, but the caller still gets whatever bytes
// there are.
std::string Encode(const ReplayRecord& r) {
  std::string bytes;
  EXPECT_TRUE(ReplaySerializer::Serialize(r, bytes));
  return bytes;
}

// A well-formed recording of this build with one frame more than the cap.
std::string ForgeTooLong() {
  // Fills the wire message directly, past the writer and its cap. Magic, format and build are
  // right, so that the reader has no earlier reason to refuse the file.
  wire::ReplayModel m;
  m.set_magic(ReplaySerializer::kMagic);
  m.set_formatversion(ReplaySerializer::kFormatVersion);
  m.set_buildversion(ReplaySerializer::BuildVersion());
  m.mutable_screen()->set_width(640);
  m.mutable_screen()->set_height(360);
  const int frames = static_cast<int>(ReplaySerializer::kMaxFrames) + 1;
  // The count agrees with the four lists filled below, one entry a frame in each, so the length is
  // what is wrong and not a mismatch between them.
  m.set_framecount(static_cast<uint32_t>(frames));
  for (int i = 0; i < frames; ++i) {
    m.add_framesecondsbits(0);
    m.add_pointerxbits(0);
    m.add_pointerybits(0);
    m.add_buttons(0);
  }
  return m.SerializeAsString();
}

// A recording of this build changed by `change`; with `sealed` its digest is made anew to match,
// as a forger who knows the format would.
template <typename Change>
std::string Forge(Change change, bool sealed = true) {
  wire::ReplayModel m;
  EXPECT_TRUE(m.ParseFromString(Encode(SmallRecording(50))));
  change(m);
  if (sealed) {
    m.clear_digest();
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : m.SerializeAsString()) {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3ULL;
    }
    m.set_digest(h);
  }
  return m.SerializeAsString();
}

struct CommandRun {
  // Stays -1 when the command did not end by an exit of its own, so it cannot be taken for the
  // expected 1.
  int code = -1;
  std::string err;
};

// `netcord replay FILE --json`, its exit code and what it wrote to the error stream.
CommandRun ReplayCommand(const std::string& file, const std::string& errFile) {
  // The quotes keep a path with spaces in one piece. Standard output is thrown away, because the
  // tests judge the error stream and the exit code.
  const std::string command = std::string(NETCORD_BINARY) + " replay '" + file + "' --json >/dev/null 2>'" + errFile + "'";
  CommandRun run;
  const int status = std::system(command.c_str());
  // std::system returns a wait status and not the exit code, so the code has to be taken out of
  // it; a process ended by a signal has none.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

TEST(ReplayFile, AWholeRecordingReadsBackAsItWasWritten) {
  const ReplayRecord r = SmallRecording(300);
  ReplayRecord back;
  std::string why;
  ASSERT_TRUE(ReplaySerializer::Deserialize(Encode(r), back, &why)) << why;
  // Asserted, not just expected: the loop below indexes both lists by the length of the original.
  ASSERT_EQ(back.frames.size(), r.frames.size());
  for (size_t i = 0; i < r.frames.size(); ++i) {
    // Compared for equality, without a tolerance: a playback needs the same floats that were
    // recorded, not near ones.
    EXPECT_EQ(back.frames[i].seconds, r.frames[i].seconds);
    EXPECT_EQ(back.frames[i].pointerX, r.frames[i].pointerX);
    EXPECT_EQ(back.frames[i].pointerY, r.frames[i].pointerY);
    EXPECT_EQ(back.frames[i].buttons, r.frames[i].buttons);
  }
  EXPECT_EQ(back.randomState, r.randomState);
  ASSERT_EQ(back.touches.size(), 1u);
  EXPECT_EQ(back.touches[0].x, 10.0f);
}

TEST(ReplayFile, BadRecordingsAreRefusedWithOneLine) {
  testing::TempDataDir dir(true);
  const std::string whole = Encode(SmallRecording(500));
  ReplayRecord otherBuild = SmallRecording(50);
  otherBuild.buildVersion = "0.0.1";
  ReplayRecord otherFormat = SmallRecording(50);
  otherFormat.formatVersion = ReplaySerializer::kFormatVersion + 1;
  ReplayRecord tooLong = SmallRecording(0);
  tooLong.frames.assign(ReplaySerializer::kMaxFrames + 1, {1.0f / 60.0f, 1.0f, 1.0f, 0});
  std::string garbage(4000, '\0');
  std::mt19937 rng(3);
  for (char& c : garbage) c = static_cast<char>(rng());

  struct Case {
    const char* name;
    std::string bytes;
    const char* why;  // in the one line
  };
  std::vector<Case> cases = {
      {"cut in half", whole.substr(0, whole.size() / 2), "cut short"},
      {"last byte missing", whole.substr(0, whole.size() - 1), "cut short"},
      {"header only", whole.substr(0, 40), "cut short"},
      {"another build", Encode(otherBuild), "made by build 0.0.1"},
      {"another format", Encode(otherFormat), "plays only its own recordings"},
      {"garbage", garbage, "not a recording"},
      {"empty file", "", "not a recording"},
      {"text", "netcord replay\n", "not a recording"},
      // The magic, then a build version that is not UTF-8: protobuf itself has a word to say.
      {"build version not UTF-8", std::string("\x0d" "NCRP" "\x1a\x02\xff\xfe", 9), "not a recording"},
  };
  // The writer will not write more frames than the cap, so that file is forged.
  {
    std::string bytes;
    EXPECT_FALSE(ReplaySerializer::Serialize(tooLong, bytes));
  }
  cases.push_back({"too many frames", ForgeTooLong(), "more than the 1000000 a recording may hold"});
  // Any field changed without the digest made anew: refused as damaged, the header as the frames.
  using M = wire::ReplayModel;
  cases.push_back({"a forged clock", Forge([](M& m) { m.mutable_clock()->set_time(12345.0); }, false), "does not match its digest"});
  cases.push_back({"a forged seed", Forge([](M& m) { m.set_randomstate(m.randomstate() + 1); }, false), "does not match its digest"});
  cases.push_back({"a forged frame", Forge([](M& m) { m.set_buttons(7, 3); }, false), "does not match its digest"});
  // Sealed anew, a value no match starts from is still refused.
  const std::pair<const char*, std::function<void(M&)>> forged[] = {
      {"an unknown difficulty", [](M& m) { m.set_difficulty(7); }},
      {"an unknown game mode", [](M& m) { m.set_gamemode(-1); }},
      {"an unknown country flag", [](M& m) { m.set_player2flag(14); }},
      {"a game clock out of range", [](M& m) { m.mutable_clock()->set_time(std::nan("")); }},
      {"a game clock out of range", [](M& m) { m.mutable_clock()->set_fixedtime(-1.0); }},
      {"a clock accumulator out of range", [](M& m) { m.mutable_clock()->set_accumulator(1e300); }},
      {"a time scale the game never sets", [](M& m) { m.mutable_clock()->set_timescale(3.0f); }},
      {"an impossible screen size", [](M& m) { m.mutable_screen()->set_dpi(std::nanf("")); }},
      {"an impossible screen size", [](M& m) { m.mutable_screen()->set_width(0); }},
      {"a frame of an impossible length", [](M& m) { m.set_framesecondsbits(3, 0x7f800000LL - m.framesecondsbits(0)); }},
  };
  for (const auto& [why, change] : forged) cases.push_back({why, Forge(change), why});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.File("bad.replay");
    dir.Write("bad.replay", c.bytes);
    std::string error;
    EXPECT_FALSE(ReplayLibrary::Load(file, &error).has_value());
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    const CommandRun run = ReplayCommand(file, dir.File("err.txt"));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, error + "\n");
  }
}

// A recording that ends before its match does is played, printed and reported as unfinished:
// exit code 1, as sim has for an unfinished game, and its game seconds are a number.
TEST(ReplayFile, APlaybackThatEndsUnfinishedExitsWithOne) {
  testing::TempDataDir dir(true);
  dir.Write("short.replay", Encode(SmallRecording(120)));
  const std::string command = std::string(NETCORD_BINARY) + " replay '" + dir.File("short.replay") + "' --json";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << out;
  EXPECT_NE(out.find("\"finished\":false"), std::string::npos) << out;
  EXPECT_EQ(out.find("\"game_seconds\":null"), std::string::npos) << out;
  EXPECT_NE(out.find("\"unfinished\":1"), std::string::npos) << out;
}

TEST(ReplayFile, TheReplaysFolderKeepsTheNewestTwenty) {
  testing::TempDataDir dir(true);
  std::vector<std::string> written;
  for (int i = 0; i < 23; ++i) {
    ReplayRecord r = SmallRecording(10);
    // Marks each recording with its number, so that the newest can be told by its content as well
    // as by its name.
    r.randomState = static_cast<uint64_t>(i);
    written.push_back(ReplayLibrary::Save(r));
    ASSERT_FALSE(written.back().empty());
  }
  const std::vector<std::string> kept = ReplayLibrary::List();
  ASSERT_EQ(kept.size(), ReplayLibrary::kLimit);
  // The list runs from oldest to newest. Of 23 saved, numbers 0 to 2 are gone, so it begins with
  // number 3 and ends with number 22.
  EXPECT_EQ(kept.front(), written[3]);
  EXPECT_EQ(kept.back(), written.back());
  EXPECT_FALSE(std::filesystem::exists(written[0]));
  const std::optional<ReplayRecord> newest = ReplayLibrary::Load(kept.back());
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->randomState, 22u);
  // Only the recordings: no temporary file is left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ReplayLibrary::Folder()), {}), 20);
}

}  // namespace
}  // namespace netcord
