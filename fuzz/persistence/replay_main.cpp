// Runs a fuzz entry point without libFuzzer: every file of the seed folders, then a number of
// mutations of them (bit flips, cuts, inserted and repeated bytes, splices), from a fixed seed
// so that a failure repeats. Used by ctest in every build; the real fuzzing uses the fuzz preset.
//
//   fuzz_replay_player_model [--mutations N] corpus-folder...

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const std::string* current = nullptr;

// A failing input is printed in hex before the process ends, so it can be added to the corpus.
void PrintCurrentInput(int sig) {
  static const char kHex[] = "0123456789abcdef";
  const char header[] = "\ninput that failed (hex): ";
  (void)!::write(2, header, sizeof header - 1);
  if (current) {
    for (const char c : *current) {
      const char pair[2] = {kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
      (void)!::write(2, pair, 2);
    }
  }
  (void)!::write(2, "\n", 1);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void Run(const std::string& input) {
  current = &input;
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  current = nullptr;
}

std::string Mutate(const std::vector<std::string>& seeds, std::mt19937& rng) {
  std::string s = seeds[rng() % seeds.size()];
  const int steps = 1 + static_cast<int>(rng() % 4);
  for (int k = 0; k < steps; ++k) {
    const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 7) {
      case 0:
        if (!s.empty()) s[at % s.size()] = static_cast<char>(s[at % s.size()] ^ (1 << (rng() % 8)));
        break;
      case 1:
        s.resize(at);
        break;
      case 2:
        s.insert(at, 1, static_cast<char>(rng()));
        break;
      case 3:
        if (!s.empty()) s.erase(at % s.size(), 1 + rng() % 4);
        break;
      case 4: {
        static const unsigned char kInteresting[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0x0a, 0x0b, 0x0c, 0x0d, 0x0f};
        s.insert(at, 1, static_cast<char>(kInteresting[rng() % sizeof kInteresting]));
        break;
      }
      case 5:
        if (!s.empty()) {
          const size_t from = rng() % s.size();
          const size_t len = 1 + rng() % std::min<size_t>(16, s.size() - from);
          s.insert(at, s.substr(from, len));
        }
        break;
      default: {
        const std::string& other = seeds[rng() % seeds.size()];
        s = s.substr(0, at) + other.substr(other.empty() ? 0 : rng() % other.size());
        break;
      }
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 0;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mutations" && i + 1 < argc) {
      mutations = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
      std::ifstream in(entry.path(), std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (ec) {
      std::fprintf(stderr, "cannot read corpus %s: %s\n", arg.c_str(), ec.message().c_str());
      return 2;
    }
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "no seed inputs\n");
    return 2;
  }
  std::signal(SIGABRT, PrintCurrentInput);
  std::signal(SIGSEGV, PrintCurrentInput);
  for (const std::string& seed : seeds) Run(seed);
  std::mt19937 rng(12345);
  for (long i = 0; i < mutations; ++i) Run(Mutate(seeds, rng));
  std::printf("%zu seeds and %ld mutations ran\n", seeds.size(), mutations);
  return 0;
}
