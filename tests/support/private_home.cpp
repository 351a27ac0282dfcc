// Every test program keeps the game's files in an empty home of its own, removed when it ends:
// a test that forgets its temporary data directory still never reads or writes the files of
// whoever runs the tests (their profile, league, replays). Set before main, so the game's data
// directory, worked out on first use, lands there; child games started by a test inherit it.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class PrivateHome {
 public:
  PrivateHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "netcord-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  ~PrivateHome() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

 private:
  std::string path_;
};

const PrivateHome home;

}  // namespace
