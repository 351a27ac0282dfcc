#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "promo/ad_bundle_fixture.h"
#include "promo/ads_proto_serializer.h"
#include "promo/bundle_builder.h"
#include "promo/loopback_server.h"

namespace netcord {
namespace {

using testing::AdBundleFixture;
using testing::BundleParts;
using testing::LoopbackServer;
using testing::RecordingListener;

constexpr const char* kArchive = "netcord.zip";

// GetBundle loads the bundle when it is first needed, so calling this also settles which source is
// used. Flags such as useFastCache have to be set before it.
std::string Campaign(AdBundle& ads) { return ads.GetBundle().model->campaignName.value_or("(none)"); }

// The poll time of 0 differs from the frozen clock's kNowSeconds, so a test can tell from the
// saved log whether a poll was recorded.
InAppAdsLogModel KnownLog() {
  InAppAdsLogModel log;
  log.adLog = std::vector<AdLogModel>{{"com.example.one", 5, 2}};
  log.lastSuccessfullsuccessPollUnixTimestamp = 0;
  return log;
}

// The returned answer owns its body: it is called on the server's side after this function has
// returned, when a reference to the argument would be dangling.
LoopbackServer::Answer Serve(std::string body, int status = 200) {
  return [body = std::move(body), status](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, "application/zip");
  };
}

// SetUpCache is called by the tests and not by SetUp, because some of them need to start with an
// empty data directory.
class AdBundleDownload : public AdBundleFixture {
 protected:
  // A good cached archive "cached" and an ad log with one entry, before the game starts.
  void SetUpCache() {
    // The archive's bytes are kept so that a refused download can be shown to have left the file
    // unchanged, byte for byte.
    cached = BundleParts::Good("cached").Zip();
    dir.Write(kArchive, cached);
    dir.Write(InAppAdLog::kFileName, AdsProtoSerializer::Encode(KnownLog()));
  }
  std::string cached;
};

// Each answer of a server the game does not control, one per run: only the good bundle replaces
// the one in use and the cached archive; the ad log keeps its entries; the refresh never waits
// inside the call; exactly one line tells what happened.
TEST_F(AdBundleDownload, EveryAnswerLeavesTheGameInASafeStateWithOneClearLine) {
  const BundleParts good = BundleParts::Good("fresh");
  const std::string goodZip = good.Zip();
  auto spoil = [&good](auto change) {
    BundleParts p = good;
    change(p);
    return p.Zip();
  };
  const std::string bomb(50u << 20, '\0');
  struct Case {
    const char* what;
    LoopbackServer::Answer answer;
    const char* line;      // the one line at warning level or above (or the success line)
    bool replaced;         // the new bundle is taken and cached
    // Separate from replaced: a 406 and an archive that arrives but is refused both count as a
    // poll, so the same bad bundle is not fetched again at once. A 500, a redirect and a body past
    // the cap leave the old time of 0.
    bool pollRecorded;
  };
  // The redirect is expected to surface as HTTP 302, which shows that its target is not followed.
  // The last body is 9 MiB and fails while being downloaded, so no archive is read and no poll
  // recorded.
  const Case cases[] = {
      {"a good bundle", Serve(goodZip), "Successfull loading of AdBundle", true, true},
      {"a 406", Serve("", 406), "Error HTTP 406", false, true},
      {"a server error", Serve("oops", 500), "Error HTTP 500", false, false},
      {"no config.bytes", Serve(ZipArchive::Write({{"ads.png", good.png}, {"ads.txt", good.text}}, 6)),
       "no entry \"config.bytes\"", false, true},
      {"a zip bomb", Serve(spoil([&](BundleParts& p) { p.png = bomb; })), "inflates past", false, true},
      {"a declared size that lies",
       Serve(testing::ZipWithDeclaredSize(spoil([&](BundleParts& p) { p.config = bomb; }), "config.bytes", 100)),
       "inflates past", false, true},
      {"a PNG of 100000 x 100000",
       Serve(spoil([](BundleParts& p) { p.png = testing::PngClaiming(p.png, 100000, 100000); })), "\"ads.png\" refused",
       false, true},
      {"a frame outside the image",
       Serve(spoil([](BundleParts& p) { p.text = BundleParts::Atlas({{"one.png", 48}}, 32); })), "lies outside", false,
       true},
      {"a bad protobuf", Serve(spoil([](BundleParts& p) { p.config = "\x0a\x7f"; })), "invalid data", false, true},
      {"an ActionLinkType of 7", Serve(spoil([](BundleParts& p) { p.config = std::string("\x0a\x02\x10\x07", 4); })),
       "ActionLinkType 7", false, true},
      {"a redirect to file://",
       [](const httplib::Request&, httplib::Response& response) { response.set_redirect("file:///etc/passwd"); },
       "Error HTTP 302", false, false},
      {"a body past the size cap", Serve(std::string(9u << 20, 'z')), "Error body larger than", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ad log instance outlives a case's engine. Without this the next case would go on with
    // the log of the one before instead of reading the file that SetUpCache writes.
    InAppAdLog::ResetInstance();
    SetUpCache();
    // A new engine gives a new bundle, which has to load the cached archive again rather than keep
    // what the previous case left in memory.
    Engine caseEngine;
    HeadlessBackend caseBackend(caseEngine);
    // Every answer waits until the refresh call has returned: a call that waited for it would
    // never return.
    LoopbackServer* held = nullptr;
    LoopbackServer server([&](const httplib::Request& request, httplib::Response& response) {
      held->Hold();
      c.answer(request, response);
    });
    // The handler reaches the server through this pointer because it is created before the server
    // exists. It must be set before the address is published, or a request could find it null.
    held = &server;
    AdBundle::SetPublisherServer(server.address());
    AdBundle& bundle = *AdBundle::Instance(caseEngine);
    bundle.timeToNextPoll = 1e9f;  // only the forced refresh below
    // Loads the cache before the log capture begins, so the lines counted below come from the
    // refresh alone.
    ASSERT_EQ(Campaign(bundle), "cached");
    LogCapture log;
    RecordingListener listener;
    bundle.TryToRefreshBundle(true, &listener);
    // The call only started the download: frames go on while the server holds its answer.
    EXPECT_TRUE(bundle.inRequest);
    EXPECT_EQ(listener.started, 1);
    EXPECT_EQ(listener.completed, 0);
    caseBackend.RunFrames(3);
    EXPECT_TRUE(bundle.inRequest);
    server.Release();
    // The pause gives the server thread time to work. With 200 microseconds a check, 50000 frames
    // allow at least ten seconds before the wait is given up.
    ASSERT_TRUE(caseBackend.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return listener.completed > 0;
        },
        50000));
    EXPECT_EQ(listener.completed, 1);
    EXPECT_FALSE(bundle.inRequest);
    EXPECT_EQ(Campaign(bundle), c.replaced ? "fresh" : "cached");
    // Compared as raw bytes: a download that is taken is cached exactly as it was received, not
    // packed anew.
    EXPECT_EQ(dir.Read(kArchive), c.replaced ? goodZip : cached);
    InAppAdsLogModel saved;
    // Read back from the file, since the poll time must survive a restart and not just change in
    // memory.
    ASSERT_TRUE(AdsProtoSerializer::Deserialize(dir.Read(InAppAdLog::kFileName), saved));
    EXPECT_EQ(saved.adLog, KnownLog().adLog);
    EXPECT_EQ(saved.lastSuccessfullsuccessPollUnixTimestamp, c.pollRecorded ? kNowSeconds : 0);
    // Two counts together: the expected line appears once, and nothing else is logged as a
    // problem. For a good bundle the line is no problem, so Problems is 0; otherwise that line is
    // the single one.
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(log.Problems(), c.replaced ? 0 : 1);
    // The address is static and would otherwise still name this case's server after it has been
    // destroyed.
    AdBundle::SetPublisherServer(std::nullopt);
  }
}

// Starts with no archive and no ad log, so the time of the last poll is 0. The logged URL carries
// t=0 once, while the query that reaches the server carries it twice; both forms are pinned here.
TEST_F(AdBundleDownload, FirstStartAsksWithTimeZeroTwiceAndUsesTheBuiltInBundleUntilADownloadSucceeds) {
  const BundleParts fresh = BundleParts::Good("fresh");
  // The answer waits until the first frame is checked: on a loaded machine that frame can be
  // long enough for the whole download.
  LoopbackServer* held = nullptr;
  LoopbackServer server([&, answer = Serve(fresh.Zip())](const httplib::Request& request, httplib::Response& response) {
    held->Hold();
    answer(request, response);
  });
  held = &server;
  AdBundle::SetPublisherServer(server.address());
  LogCapture log;
  // Creates the bundle without asking for its contents; the poll comes from the frame that
  // follows, not from this call.
  ads();
  backend.RunFrame();  // the first frame of the bundle's life polls
  EXPECT_TRUE(ads().inRequest);
  EXPECT_EQ(Campaign(ads()), "ad");  // the built-in configuration asset
  EXPECT_TRUE(log.Has("URL " + server.address() + "/inappads/adbundle.php?app=netcord&t=0"));
  server.Release();
  ASSERT_TRUE(RunUntilIdle());
  // Comparing the whole list also proves that there was one request and no retry.
  EXPECT_EQ(server.queries(), std::vector<std::string>{"app=netcord&t=0&t=0"});
  EXPECT_EQ(Campaign(ads()), "fresh");
  EXPECT_TRUE(dir.Has(kArchive));
}

// Two clocks are at work. Game time brings the automatic poll round every 30 s, and the device
// clock decides whether that poll may send a request. The test moves them separately to show that
// the second one holds the requests back.
TEST_F(AdBundleDownload, After406TheNextAutomaticPollWaitsForTheFullInterval) {
  SetUpCache();  // interval of the cached bundle: 600 s
  LoopbackServer server(Serve("", 406));
  AdBundle::SetPublisherServer(server.address());
  ads();
  backend.RunFrame();
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_EQ(server.queries().size(), 1u);
  // The next polls come every 30 s; none is due before 600 s have passed on the device clock.
  SetClockSeconds(kNowSeconds + 599);
  // 61 game seconds take in two polls, at about 30 and 60. The device clock says 599 s since the
  // 406, one short of the interval, so neither sends anything.
  backend.RunGameSeconds(61.0);
  EXPECT_FALSE(ads().inRequest);
  EXPECT_EQ(server.queries().size(), 1u);
  // Exactly 600 s now count as due: the interval is reached, not exceeded. The next poll falls
  // within the 31 game seconds.
  SetClockSeconds(kNowSeconds + 600);
  backend.RunGameSeconds(31.0);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(server.queries().size(), 2u);
}

// The ad subsystem counts seconds on the device's local clock: a poll is due when the cached
// bundle's 600 s have passed since the last one as the local clock counts them, and a good poll
// is recorded in local seconds. A fresh bundle and ad log per row.
TEST_F(AdBundleDownload, PollsAreTimedAndRecordedOnTheLocalClock) {
  struct Case {
    int64_t localOffset;  // local time minus UTC, seconds
    int64_t sinceLastPoll;
    bool due;
  };
  const Case cases[] = {{3 * 3600, 599, false}, {3 * 3600, 600, true}, {-3 * 3600, 599, false}, {-3 * 3600, 600, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.localOffset) + " s from UTC, " + std::to_string(c.sinceLastPoll) + " s since");
    Clock::Freeze(Ticks::FromUnixSeconds(kNowSeconds), c.localOffset);
    const int64_t localNow = kNowSeconds + c.localOffset;
    InAppAdLog::ResetInstance();
    SetUpCache();
    LoopbackServer server(Serve(BundleParts::Good("fresh").Zip()));
    AdBundle::SetPublisherServer(server.address());
    Engine caseEngine;
    HeadlessBackend caseBackend(caseEngine);
    AdBundle& bundle = *AdBundle::Instance(caseEngine);
    bundle.timeToNextPoll = 1e9f;  // only the refresh below
    InAppAdLog::Instance().setLastSuccessfullPollUnixTimestamp(localNow - c.sinceLastPoll);
    RecordingListener listener;
    bundle.TryToRefreshBundle(false, &listener);
    EXPECT_EQ(listener.started, c.due ? 1 : 0);
    ASSERT_TRUE(caseBackend.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return listener.completed > 0;
        },
        50000));
    EXPECT_EQ(InAppAdLog::Instance().lastSuccessfullPollUnixTimestamp(), c.due ? localNow : localNow - c.sinceLastPoll);
    AdBundle::SetPublisherServer(std::nullopt);
  }
}

// The device clock stands still, so no time ever passes since the last poll. With an interval of 0
// that is still enough, and the 30 s timer alone sets the pace.
TEST_F(AdBundleDownload, ABundleWithSecondsTillPollZeroAsksAtEveryAutomaticPoll) {
  BundleParts parts = BundleParts::Good("eager");
  parts.model.secondsTillPoll = 0;
  // Zip packs the encoded config, not the model, so a changed model has no effect until it is
  // encoded again.
  parts.config = AdsProtoSerializer::Encode(parts.model);
  dir.Write(kArchive, parts.Zip());
  LoopbackServer server(Serve("", 406));
  AdBundle::SetPublisherServer(server.address());
  ads();
  for (int poll = 1; poll <= 3; ++poll) {
    backend.RunFrame();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(server.queries().size(), size_t(poll));
    // Brings the timer round to the next poll; the frame at the top of the loop catches it if it
    // has not fired yet.
    backend.RunGameSeconds(30.0);
  }
}

// The server holds its answer, which keeps the first download running for as long as the second
// call needs. The second listener must not wait for a download that it did not start.
TEST_F(AdBundleDownload, AForcedRefreshDuringADownloadMakesNoSecondRequestAndCompletesAtOnce) {
  LoopbackServer* heldServer = nullptr;
  LoopbackServer server([&heldServer](const httplib::Request&, httplib::Response& response) {
    heldServer->Hold();
    response.status = 406;
  });
  heldServer = &server;
  AdBundle::SetPublisherServer(server.address());
  ads().timeToNextPoll = 1e9f;
  RecordingListener first, second;
  ads().TryToRefreshBundle(true, &first);
  ASSERT_TRUE(ads().inRequest);
  ads().TryToRefreshBundle(true, &second);
  EXPECT_EQ(second.started, 0);
  // No frame has run since the call, so the second listener was told inside TryToRefreshBundle
  // itself.
  EXPECT_EQ(second.completed, 1);
  EXPECT_EQ(first.completed, 0);
  server.Release();
  ASSERT_TRUE(RunUntilComplete(first));
  EXPECT_EQ(server.queries().size(), 1u);
  // Still 1 after the download ends: the second listener was not kept and told again.
  EXPECT_EQ(second.completed, 1);
}

TEST_F(AdBundleDownload, WithTheFastCacheADownloadIsAlsoKeptAsThreeFilesThatAreReadFirst) {
  const BundleParts fresh = BundleParts::Good("fresh");
  LoopbackServer server(Serve(fresh.Zip()));
  AdBundle::SetPublisherServer(server.address());
  // Set before the refresh, because the three files are written when the download is taken.
  ads().useFastCache = true;
  ads().timeToNextPoll = 1e9f;
  RecordingListener listener;
  ads().TryToRefreshBundle(true, &listener);
  ASSERT_TRUE(RunUntilComplete(listener));
  EXPECT_EQ(dir.Read("netcordads.txt"), fresh.text);
  EXPECT_EQ(dir.Read("netcordconfig.bytes"), fresh.config);
  ASSERT_TRUE(dir.Has("netcordads.png"));
  // A different archive is put beside the three files, so the campaign name tells which source the
  // next engine reads: "fresh" from the files, "archived" from the zip.
  dir.Write(kArchive, BundleParts::Good("archived").Zip());
  Engine next;
  AdBundle& again = *AdBundle::Instance(next);
  again.useFastCache = true;
  EXPECT_EQ(Campaign(again), "fresh");
  // Compares decoded pixels, which shows that the image kept on disk gives the same picture as the
  // one in use.
  EXPECT_EQ(again.GetBundle().texture->rgba, ads().GetBundle().texture->rgba);
}

// A listener that fails does not stop the refresh: its error is swallowed and logged.
TEST_F(AdBundleDownload, AListenerThatThrowsIsSkippedOver) {
  // Counts before it throws; otherwise RunUntilComplete would wait for a completion that never
  // shows.
  struct Throwing : RecordingListener {
    void OnRequestStarted(std::shared_ptr<const WebRequest>) override { throw std::runtime_error("started"); }
    void OnBundleLoadingComplete() override {
      ++completed;
      throw std::runtime_error("complete");
    }
  };
  LoopbackServer server(Serve("", 406));
  AdBundle::SetPublisherServer(server.address());
  ads().timeToNextPoll = 1e9f;
  LogCapture log;
  Throwing listener;
  ads().TryToRefreshBundle(true, &listener);
  ASSERT_TRUE(RunUntilComplete(listener));
  EXPECT_FALSE(ads().inRequest);
  // One line for each of the two callbacks: the failure at the start neither ends the download nor
  // keeps the completion from being reported.
  EXPECT_EQ(log.Count("Ad bundle listener failed"), 2);
}

// No frame is run here, so each completion has to come from inside the call. A caller waiting on
// its listener is thus released even when nothing is sent.
TEST_F(AdBundleFixture, ARefreshWithoutNetworkOrNotDueOrWithoutServerCompletesAtOnceWithoutARequest) {
  LogCapture log;
  RecordingListener offline;
  NetworkState::SetAnswerForTests(false);
  ads().TryToRefreshBundle(true, &offline);
  EXPECT_EQ(offline.completed, 1);
  EXPECT_EQ(offline.started, 0);
  EXPECT_FALSE(log.HasFragment("URL "));
  NetworkState::SetAnswerForTests(true);

  RecordingListener noServer;  // nothing configured, no --ad-endpoint
  ads().TryToRefreshBundle(true, &noServer);
  EXPECT_EQ(noServer.completed, 1);
  EXPECT_EQ(noServer.started, 0);
  EXPECT_FALSE(ads().inRequest);

  // Ten seconds since the last poll is too soon for an unforced refresh. The server address is set
  // as well, so that the missing server of the step before cannot be the reason for stopping.
  InAppAdLog::Instance().setLastSuccessfullPollUnixTimestamp(kNowSeconds - 10);
  AdBundle::SetPublisherServer("http://127.0.0.1:9");
  RecordingListener notDue;
  ads().TryToRefreshBundle(false, &notDue);
  EXPECT_EQ(notDue.completed, 1);
  EXPECT_EQ(notDue.started, 0);
  EXPECT_FALSE(ads().inRequest);
}

// Plain http only to this machine, as browsers treat it (a publisher's or a tester's own
// server); every other host is fetched over https or not at all.
TEST_F(AdBundleFixture, OnlyHttpsLeavesTheMachine) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://ads.example.com/inappads/adbundle.php", true},
      {"http://ads.example.com/inappads/adbundle.php", false},
      {"http://127.0.0.1:8080/x", true},
      {"http://127.255.3.4/x", true},
      {"http://localhost:9/x", true},
      {"http://[::1]:9/x", true},
      {"http://128.0.0.1/x", false},
      {"http://127.0.0.1.example.com/x", false},
      {"http://127.0.0.256/x", false},
      {"http://10.0.0.1/x", false},
      {"http://[::2]/x", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/x", false},
      {"gopher://127.0.0.1/x", false},
      // The host is what follows the last "@" and ends the authority, in any case.
      {"http://127.0.0.1@ads.example.com/x", false},
      {"http://127.0.0.1:80@ads.example.com/x", false},
      {"http://ads.example.com#@127.0.0.1/x", false},
      {"http://ads.example.com?@127.0.0.1/x", false},
      {"http://player@127.0.0.1/x", true},
      {"HTTP://LocalHost:9/x", true},
      {"https:///x", false},
      {"http://localhost /x", false},
      {"ads.example.com/x", false},
  };
  // The game's own options: what leaves the machine is its policy, not a test switch.
  const WebRequestOptions game;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    EXPECT_EQ(WebRequest::IsAllowedAddress(c.url, game.allowLoopbackHttp, &why), c.allowed) << why;
  }
  // With loopback http turned off, only https remains.
  std::string why;
  EXPECT_FALSE(WebRequest::IsAllowedAddress("http://127.0.0.1:8080/x", false, &why));
  auto request = WebRequest::Get("file:///etc/passwd", AdBundle::requestOptions());
  EXPECT_TRUE(request->isDone());
  EXPECT_NE(request->error().find("only https"), std::string::npos);
  EXPECT_TRUE(request->body().empty());
}

// A publisher's or a tester's own https server: its certificate is trusted when given as the
// certificates to trust, and not otherwise (the system's store knows nothing of it).
TEST_F(AdBundleFixture, AnHttpsServerOfOneselfIsTrustedThroughTheGivenCertificates) {
  const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
                           "subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                           "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";
  const std::string zip = BundleParts::Good("own").Zip();
  httplib::SSLServer server(cert.c_str(), key.c_str());
  server.Get(std::string(AdBundle::kEndpointPath), [&zip](const httplib::Request&, httplib::Response& response) {
    response.set_content(zip, "application/zip");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&server] { server.listen_after_bind(); });
  AdBundle::SetPublisherServer("https://127.0.0.1:" + std::to_string(port));
  AdBundle& bundle = ads();
  bundle.timeToNextPoll = 1e9f;
  for (const bool trusted : {false, true}) {
    SCOPED_TRACE(trusted);
    AdBundle::requestOptions().caBundleFile = trusted ? cert : std::string();
    LogCapture log;
    RecordingListener listener;
    bundle.TryToRefreshBundle(true, &listener);
    ASSERT_TRUE(RunUntilComplete(listener, 300000));
    EXPECT_EQ(Campaign(bundle), trusted ? "own" : "ad");  // else the built-in bundle stays
    EXPECT_EQ(log.Has("Successfull loading of AdBundle"), trusted);
    if (!trusted) {
      EXPECT_TRUE(log.HasFragment("certificate")) << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
  }
  server.stop();
  serving.join();
}

// A poll counts as done on the server's 406 (the game's copy is current), never because an
// error's text holds the digits: a refused connection to port 14061 is no answer at all.
TEST_F(AdBundleFixture, APollIsJudgedByItsHttpStatusNotByTheErrorText) {
  AdBundle::SetPublisherServer("http://127.0.0.1:14061");
  AdBundle& bundle = ads();
  bundle.timeToNextPoll = 1e9f;
  LogCapture log;
  RecordingListener listener;
  bundle.TryToRefreshBundle(true, &listener);
  ASSERT_TRUE(RunUntilComplete(listener));
  ASSERT_TRUE(listener.request);
  if (listener.request->responseCode() != 0 || listener.request->error().find("406") == std::string::npos) {
    GTEST_SKIP() << "something answers on port 14061: " << listener.request->error();
  }
  EXPECT_EQ(InAppAdLog::Instance().lastSuccessfullPollUnixTimestamp(), 0);
  EXPECT_EQ(log.Count("Error "), 1);
}

// An empty name and an absent one are different values in the model but must give the same
// fallback. Each case has its own engine, so its bundle reads the archive just written.
TEST_F(AdBundleFixture, TheCampaignNameIsCampWhenEmptyOrAbsent) {
  struct Case {
    std::optional<std::string> campaign;
    const char* expected;
  };
  const Case cases[] = {{std::string(""), "camp"}, {std::nullopt, "camp"}, {std::string("spring"), "spring"}};
  for (const Case& c : cases) {
    BundleParts parts = BundleParts::Good();
    parts.model.campaignName = c.campaign;
    parts.config = AdsProtoSerializer::Encode(parts.model);
    dir.Write(kArchive, parts.Zip());
    Engine e;
    AdBundle& bundle = *AdBundle::Instance(e);
    bundle.GetBundle();
    EXPECT_EQ(bundle.getCampaignName(), c.expected);
  }
}

// A source that is refused does not end the search: the broken archive is logged and the built-in
// bundle takes its place.
TEST_F(AdBundleFixture, TheBundleComesFromTheFastCacheThenTheArchiveThenTheBuiltInOne) {
  LogCapture log;
  dir.Write(kArchive, "not a zip at all");
  EXPECT_EQ(Campaign(ads()), "ad");
  EXPECT_TRUE(log.HasFragment("refused"));
  ASSERT_TRUE(ads().GetBundle().texture.has_value());  // the built-in icons

  BundleParts fast = BundleParts::Good("fast");
  dir.Write("netcordads.png", fast.png);
  dir.Write("netcordads.txt", fast.text);
  dir.Write("netcordconfig.bytes", fast.config);
  dir.Write(kArchive, BundleParts::Good("archived").Zip());
  {
    // The three files are there too, but the flag has not been set, so they are passed over and
    // the archive is used.
    Engine e;
    EXPECT_EQ(Campaign(*AdBundle::Instance(e)), "archived");
  }
  Engine e;
  AdBundle& withFastCache = *AdBundle::Instance(e);
  withFastCache.useFastCache = true;
  EXPECT_EQ(Campaign(withFastCache), "fast");
}

TEST_F(AdBundleFixture, ShownAdsAreCountedAndSavedAndClicksCountOnlyWithTheNetwork) {
  // Must stand before the clicks: the store name GooglePlay in the expected entries comes from
  // this configuration. Its destructor puts the packaged one back.
  testing::StoreBuildConfig googlePlay;
  testing::RecordingStore store;
  ads().supportMenu = &store;
  const AdConfigModel app = testing::Ad("com.example.one", "one.png", 1.0f);
  AdConfigModel publisher = testing::Ad("Quillfern Games", "two.png", 1.0f);
  publisher.linkType = ActionLinkType::PublisherLink;
  // One ad appears twice in a single report. It adds 2 to that ad's entry instead of making a
  // second one, so the log holds two entries with 2 and 1.
  ads().ReportShownAds({app, publisher, app});
  InAppAdsLogModel saved;
  ASSERT_TRUE(AdsProtoSerializer::Deserialize(dir.Read(InAppAdLog::kFileName), saved));
  ASSERT_EQ(saved.adLog->size(), 2u);
  EXPECT_EQ((*saved.adLog)[0].timesShown, 2);
  EXPECT_EQ((*saved.adLog)[1].timesShown, 1);

  ads().ReportAdClick(app);
  ads().ReportAdClick(publisher);
  // Turns off the network as the support menu reports it. Three pages are opened in all, but the
  // first ad, clicked twice, ends with one counted click.
  store.connected = false;
  ads().ReportAdClick(app);  // the store page opens, the click does not count
  EXPECT_EQ(store.opened, (std::vector<std::string>{"app:com.example.one@GooglePlay",
                                                    "publisher:Quillfern Games@GooglePlay",
                                                    "app:com.example.one@GooglePlay"}));
  ASSERT_TRUE(AdsProtoSerializer::Deserialize(dir.Read(InAppAdLog::kFileName), saved));
  EXPECT_EQ((*saved.adLog)[0].timesClicked, 1);
  EXPECT_EQ((*saved.adLog)[1].timesClicked, 1);
}

// The two bytes do not decode as a log. They are moved to a file of their own before the new log
// is written, so the old contents are not lost.
TEST_F(AdBundleFixture, AnUnreadableAdLogIsKeptAsideAndAFreshOneSavedAtOnce) {
  dir.Write(InAppAdLog::kFileName, "\x0a\x09");
  InAppAdLog& log = InAppAdLog::Instance();
  EXPECT_TRUE(log.model.adLog.has_value());
  EXPECT_TRUE(log.model.adLog->empty());
  EXPECT_TRUE(dir.Has("AdLog.bytes.unreadable"));
  EXPECT_EQ(dir.Read(InAppAdLog::kFileName), "");
  // Entries are indexed by link, the first of two with one link wins.
  InAppAdsLogModel twice;
  twice.adLog = std::vector<AdLogModel>{{"x", 1, 0}, {"x", 7, 0}};
  dir.Write(InAppAdLog::kFileName, AdsProtoSerializer::Encode(twice));
  // Drops the log in memory so that the next Instance call reads the file just written.
  InAppAdLog::ResetInstance();
  EXPECT_EQ(InAppAdLog::Instance().LogForAd(testing::Ad("x", "", 0)).timesShown, 1);
  // An ad with no entry yet gets its own weight back unchanged, and asking for it adds an entry.
  // That makes three below: the two with link "x", both kept in the list, and "new".
  EXPECT_EQ(AdBundle::GetWeight(testing::Ad("new", "", 2.5f)), 2.5f);
  EXPECT_EQ(InAppAdLog::Instance().model.adLog->size(), 3u);
}

}  // namespace
}  // namespace netcord
