// `netcord adbundle serve` and the game's own ad-bundle code, end to end over loopback http:
// the server runs as its own process, and the game polls it at the address --ad-endpoint
// sets, with the request options the game ships with.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "promo/ad_bundle_fixture.h"
#include "promo/bundle_builder.h"
#include "support/command_output.h"

extern char** environ;

namespace netcord {
namespace {

using testing::AdBundleFixture;
using testing::BundleParts;
using testing::RecordingListener;

// `netcord adbundle serve DIR --port 0`, stopped when it goes; address() as it printed it.
class ServeCommand {
 public:
  explicit ServeCommand(const std::string& directory) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // exec: the shell becomes netcord (through the build's emulator, if any), so the pid is the server's.
    const std::string command = "exec " + std::string(NETCORD_BINARY) + " adbundle serve '" + directory + "' --port 0";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid_, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    FILE* lines = ::fdopen(out[0], "r");
    char line[1024] = {};
    if (lines && std::fgets(line, sizeof line, lines)) firstLine_ = line;
    if (lines) std::fclose(lines);
    const size_t at = firstLine_.find("--ad-endpoint ");
    if (at != std::string::npos) {
      address_ = firstLine_.substr(at + 14);
      while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    }
  }
  ~ServeCommand() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  const std::string& address() const { return address_; }
  const std::string& firstLine() const { return firstLine_; }
  // Whether the running server has a file whose name holds `name` mapped.
  bool Maps(const std::string& name) const {
    std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
    for (std::string line; std::getline(maps, line);) {
      if (line.find(name) != std::string::npos) return true;
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  std::string firstLine_;
  std::string address_;
};

void WriteBundle(const std::string& path, const std::string& zip, std::chrono::seconds age) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(zip.data(), 1, zip.size(), f);
  std::fclose(f);
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

std::string Campaign(AdBundle& ads) { return ads.GetBundle().model->campaignName.value_or("(none)"); }

class AdBundleServe : public AdBundleFixture {
 protected:
  AdBundleServe() {
    // What the game ships with, not the fixture's test switch.
    AdBundle::requestOptions() = WebRequestOptions{};
    std::filesystem::create_directory(served);
  }
  // One forced poll of `bundle`, run to its end; the log lines it wrote.
  void Poll(AdBundle& bundle, Engine& e, HeadlessBackend& b, LogCapture& log) {
    log.Clear();
    RecordingListener listener;
    bundle.TryToRefreshBundle(true, &listener);
    ASSERT_TRUE(b.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return listener.completed > 0;
        },
        300000));
    (void)e;
  }
  std::string served = dir.File("served");
  const std::string archive = "netcord.zip";  // the game's cached copy
};

// The HTTP library (with OpenSSL and Brotli) is a module only a server loads: the game's own
// commands start without it, and the serving command loads it once it serves.
TEST_F(AdBundleServe, OnlyTheServerLoadsTheHttpLibrary) {
  ServeCommand server(served);
  ASSERT_EQ(server.address().rfind("http://127.0.0.1:", 0), 0u) << server.firstLine();
  EXPECT_TRUE(server.Maps("libnetcord_http"));
  EXPECT_TRUE(server.Maps("httplib"));
  const std::string command = "LD_DEBUG=libs " + std::string(NETCORD_BINARY) + " sim --matches 1 --seed 1 --data-dir '" +
                              dir.File("sim") + "' 2>&1 >/dev/null";
  const testing::CommandOutput run = testing::RunCommand(command);
  ASSERT_NE(run.status, -1);
  EXPECT_EQ(run.status, 0);
  const std::string& loaded = run.text;
  EXPECT_NE(loaded.find("calling init:"), std::string::npos) << "the loader said nothing";
  for (const char* library : {"httplib", "libssl", "libbrotli", "libnetcord_http"}) {
    EXPECT_EQ(loaded.find(library), std::string::npos) << library << " is loaded by a game that serves nothing";
  }
}

TEST_F(AdBundleServe, FirstFetchThenTheCachedCopyThen406ThenANewBundle) {
  const std::string first = BundleParts::Good("first").Zip();
  // Packed a while ago; the game has nothing yet.
  WriteBundle(served + "/first.zip", first, std::chrono::seconds(100));
  ServeCommand server(served);
  ASSERT_EQ(server.address().rfind("http://127.0.0.1:", 0), 0u) << server.firstLine();
  AdBundle::SetPublisherServer(server.address());
  LogCapture log;

  // The first fetch: the bundle is taken and cached byte for byte.
  AdBundle& game = ads();
  game.timeToNextPoll = 1e9f;
  Poll(game, engine, backend, log);
  EXPECT_EQ(Campaign(game), "first");
  EXPECT_EQ(dir.Read(archive), first);
  EXPECT_TRUE(log.Has("Successfull loading of AdBundle")) << log.Lines().size();
  EXPECT_EQ(log.Problems(), 0);

  // The next start reads the cached copy; its poll hears 406 and keeps it.
  {
    Engine next;
    HeadlessBackend nextBackend(next);
    AdBundle& restarted = *AdBundle::Instance(next);
    restarted.timeToNextPoll = 1e9f;
    log.Clear();
    EXPECT_EQ(Campaign(restarted), "first");
    EXPECT_TRUE(log.Has("AdBundle loaded from Cache"));
    InAppAdLog::Instance().setLastSuccessfullPollUnixTimestamp(0);
    Poll(restarted, next, nextBackend, log);
    EXPECT_EQ(log.Count("Error HTTP 406"), 1);
    EXPECT_EQ(log.Problems(), 1);
    EXPECT_EQ(Campaign(restarted), "first");
    EXPECT_EQ(dir.Read(archive), first);
    // A 406 is a poll that succeeded: the next one waits for the full interval.
    EXPECT_EQ(InAppAdLog::Instance().lastSuccessfullPollUnixTimestamp(), kNowSeconds);
  }

  // The publisher packs a new bundle: the next poll picks it up.
  const std::string second = BundleParts::Good("second").Zip();
  WriteBundle(served + "/second.zip", second, std::chrono::seconds(0));
  Poll(game, engine, backend, log);
  EXPECT_EQ(Campaign(game), "second");
  EXPECT_EQ(dir.Read(archive), second);
  EXPECT_TRUE(log.Has("Successfull loading of AdBundle"));
}

// What the server refuses to answer: a query the game never sends, and a bundle the game would
// refuse (it would ask for it again and again).
TEST_F(AdBundleServe, AnswersOnlyWhatTheGameAsksWithWhatTheGameTakes) {
  ServeCommand server(served);
  ASSERT_FALSE(server.address().empty()) << server.firstLine();
  const auto status = [&](const std::string& query) {
    auto request = WebRequest::Get(server.address() + std::string(AdBundle::kEndpointPath) + query);
    for (int i = 0; i < 200000 && !request->Poll(); ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return request->responseCode();
  };
  EXPECT_EQ(status("?app=netcord&t=0&t=0"), 404);  // nothing packed yet
  WriteBundle(served + "/broken.zip", "PK not a bundle", std::chrono::seconds(10));
  EXPECT_EQ(status("?app=netcord&t=0&t=0"), 500);
  WriteBundle(served + "/good.zip", BundleParts::Good("good").Zip(), std::chrono::seconds(5));
  EXPECT_EQ(status("?app=netcord&t=0&t=0"), 200);
  EXPECT_EQ(status("?t=0"), 400);
  EXPECT_EQ(status("?app=netcord&t=soon"), 400);
  EXPECT_EQ(status("?app=netcord&t=1&t=2"), 400);
  EXPECT_EQ(status("?app=netcord&t=" + std::to_string(std::time(nullptr) + 60)), 406);
}

}  // namespace
}  // namespace netcord
