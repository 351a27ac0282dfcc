// Cost of the record files: encoding and decoding a full league, and a whole save (temporary
// file, flush, rename) of it. Run: build/<dir>/bench/persistence/persistence_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "persistence/proto_io.h"
#include "platform/base/log.h"
#include "platform/device/device_settings.h"

namespace netcord {
namespace {

// Builds one fixed eight-member league and feeds it to the three benchmarks, so their figures
// describe the same record. Each benchmark prepares its input before its state loop, which keeps
// that work out of the measured time.
LeagueDAO FullLeague() {
  LeagueDAO league;
  // Creates the empty list first: the push_back below goes through the optional, which must hold a
  // value.
  league.participants.emplace();
  for (int i = 0; i < 8; ++i) {
    LeagueMemberDAO m;
    m.name = "Member " + std::to_string(i);
    m.isHuman = i == 0;
    m.flag = i;
    m.wins = 3;
    m.points = 60 + i;
    // Cycles 0, 1, 2, so member 7 gets 1.
    m.difficulty = i % 3;
    m.prevRank = i + 1;
    league.participants->push_back(m);
  }
  league.machesPlayed = 4;
  league.nextMatchActiveTime = 638'000'000'000'000'000;
  league.creationTime = 637'900'000'000'000'000;
  return league;
}

void BM_EncodeLeague(benchmark::State& state) {
  const LeagueDAO league = FullLeague();
  for (auto _ : state) benchmark::DoNotOptimize(ProtoSerializer::Encode(league));
}
BENCHMARK(BM_EncodeLeague);

void BM_DecodeLeague(benchmark::State& state) {
  const std::string bytes = ProtoSerializer::Encode(FullLeague());
  for (auto _ : state) {
    // A fresh record each pass, so no members carry over from the previous decode; constructing
    // and destroying it is timed too.
    LeagueDAO league;
    benchmark::DoNotOptimize(ProtoSerializer::Deserialize(bytes, league));
  }
  // Iterations times the encoded size lets the library report bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeLeague);

void BM_SaveLeague(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "netcord-bench-saves").string();
  std::filesystem::create_directories(dir);
  DeviceSettings settings;
  settings.dataDir = dir;
  // Must precede the loop, so that saves go to the scratch directory.
  DeviceSettings::Apply(settings);
  Log::SetConsoleEnabled(false);  // one "Saving to file" line per save
  const LeagueDAO league = FullLeague();
  for (auto _ : state) benchmark::DoNotOptimize(ProtoIO::SaveToFile("league.bytes", league));
  Log::SetConsoleEnabled(true);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLeague)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace netcord
