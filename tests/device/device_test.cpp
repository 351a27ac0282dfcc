/*
 * Checks the layer between the game and the machine it runs on: files, settings, network, time,
 * text conversion and the desktop's answers to the Android bridge. The file tests work in a
 * temporary directory and look at the disk afterwards, as a refusal must leave both the file and
 * the caller's string as they were. Settings and the frozen clock are shared by the whole process,
 * so what one test leaves there can reach the next. Checks that could block, or that load a
 * library, run through InChild.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/in_child.h"
#include "support/temp_data_dir.h"
#include "platform/device/clock.h"
#include "platform/device/data_directory.h"
#include "platform/device/desktop_bridge.h"
#include "platform/device/files.h"
#include "platform/device/install_id_store.h"
#include "platform/device/network_state.h"
#include "platform/device/ticks.h"
#include "platform/device/utf16.h"
#include "platform/device/web_request.h"

namespace netcord {
namespace {

TEST(Files, AtomicWriteReplacesWholeFilesAndLeavesNoTemporary) {
  testing::TempDataDir dir;
  const std::string path = dir.File("a.bytes");
  ASSERT_TRUE(Files::WriteAtomic(path, std::string(10000, 'x')));
  // Shorter than the first write, so a rewrite in place without truncation would leave a tail of
  // x.
  ASSERT_TRUE(Files::WriteAtomic(path, "short"));
  std::string back;
  ASSERT_TRUE(Files::ReadAll(path, back));
  EXPECT_EQ(back, "short");
  EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(path)));
  EXPECT_EQ(Files::ListDirectory(dir.path()), std::vector<std::string>{"a.bytes"});
}

TEST(Files, ReadsRefuseWhatIsNoRecordFile) {
  testing::TempDataDir dir;
  std::string out = "untouched";
  std::string why;
  EXPECT_FALSE(Files::ReadAll(dir.File("missing"), out, &why));
  EXPECT_NE(why.find("cannot open"), std::string::npos);
  EXPECT_FALSE(Files::ReadAll(dir.path(), out, &why));
  EXPECT_NE(why.find("not a regular file"), std::string::npos);
  dir.Write("big", std::string(100, 'b'));
  // The file has 100 bytes and the limit is 99: a file over the limit is refused whole, not cut.
  EXPECT_FALSE(Files::ReadAll(dir.File("big"), out, &why, 99));
  EXPECT_NE(why.find("more than the 99"), std::string::npos);
  EXPECT_EQ(out, "untouched");
}

// Opening a FIFO for reading waits for a writer; a record file must never wait for anything.
TEST(Files, SpecialFilesAreRefusedWithoutWaiting) {
  testing::TempDataDir dir;
  const std::string fifo = dir.File("player.bytes");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The three would fail differently if opened: the FIFO would block, /dev/null would read as an
  // empty record, and a directory opens but cannot be read. The file type is what refuses them
  // all.
  for (const std::string& path : {fifo, std::string("/dev/null"), dir.path()}) {
    SCOPED_TRACE(path);
    const auto refused = [&path] {
      std::string out = "untouched";
      std::string why;
      return !Files::ReadAll(path, out, &why) && out == "untouched" && why.find("not a regular file") != std::string::npos;
    };
    EXPECT_EQ(testing::InChild(refused), testing::ChildOutcome::True);
  }
}

// A header is read without the rest of the file; a shorter file gives what it has.
TEST(Files, PrefixReadsGiveTheHeadOnly) {
  testing::TempDataDir dir;
  dir.Write("image", "0123456789");
  struct Case {
    size_t count;
    const char* expected;
  };
  for (const Case& c : {Case{4, "0123"}, Case{10, "0123456789"}, Case{64, "0123456789"}, Case{0, ""}}) {
    std::string out = "stale";
    ASSERT_TRUE(Files::ReadPrefix(dir.File("image"), c.count, out)) << c.count;
    EXPECT_EQ(out, c.expected) << c.count;
  }
  std::string out = "untouched";
  std::string why;
  EXPECT_FALSE(Files::ReadPrefix(dir.File("missing"), 4, out, &why));
  EXPECT_FALSE(Files::ReadPrefix(dir.path(), 4, out, &why));
  EXPECT_NE(why.find("not a regular file"), std::string::npos);
  EXPECT_EQ(out, "untouched");
}

// curl and its TLS, Kerberos and LDAP libraries load with the first download, not with the game:
// checking an address (as the options do) or refusing one needs none of them.
TEST(WebRequest, CurlIsLoadedByTheFirstRequestOnly) {
  const auto loadedLate = [] {
    // RTLD_NOLOAD returns a handle only for a library already in the process, so asking does not
    // load it.
    const auto curlLoaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
    // Loaded before the first request, libcurl would make the rest of the check meaningless, so
    // this counts as a failure.
    if (curlLoaded()) return false;
    std::string why;
    const bool checked = WebRequest::IsAllowedAddress("https://ads.example.com/ads.zip", true, &why);
    auto refused = WebRequest::Get("ftp://127.0.0.1/ads.zip");
    if (!checked || !refused->isDone() || refused->error().find("only https") == std::string::npos || curlLoaded()) {
      return false;
    }
    auto request = WebRequest::Get("http://127.0.0.1:9/ads.zip");  // nothing listens there
    return curlLoaded();
  };
  EXPECT_EQ(testing::InChild(loadedLate), testing::ChildOutcome::True);
}

// Whatever sits under the temporary name when a save begins (a link planted to another file,
// a hard link left by someone else) is replaced, never written through.
TEST(Files, AtomicWritesNeverFollowWhatIsPlantedUnderTheTemporaryName) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const std::string& temporary, const std::string& victim)> plant;
    // False for the dangling link: writing through it would create the victim, so its absence is
    // checked instead of its content.
    bool victimExists;
  };
  const Case cases[] = {
      {"symlink to a file", [](const std::string& t, const std::string& v) { fs::create_symlink(v, t); }, true},
      {"dangling symlink", [](const std::string& t, const std::string& v) { fs::create_symlink(v, t); }, false},
      {"hard link to a file", [](const std::string& t, const std::string& v) { fs::create_hard_link(v, t); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDataDir dir;
    const std::string path = dir.File("league.bytes");
    const std::string victim = dir.File("victim");
    if (c.victimExists) dir.Write("victim", "precious");
    c.plant(Files::TemporaryPathFor(path), victim);

    std::string why;
    ASSERT_TRUE(Files::WriteAtomic(path, "new record", &why)) << why;
    std::string back;
    ASSERT_TRUE(Files::ReadAll(path, back));
    EXPECT_EQ(back, "new record");
    // A planted link that was renamed into place would make the record itself a link.
    EXPECT_FALSE(fs::is_symlink(path));
    // symlink_status looks at the link itself; a plain exists follows it and would report a
    // dangling link as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Files::TemporaryPathFor(path))));
    if (c.victimExists) {
      EXPECT_EQ(dir.Read("victim"), "precious");
    } else {
      EXPECT_FALSE(dir.Has("victim"));
    }
  }
}

// A file the reader would refuse is not written either.
TEST(Files, AtomicWritesRefuseMoreThanAReadAccepts) {
  testing::TempDataDir dir;
  const std::string path = dir.File("a.bytes");
  ASSERT_TRUE(Files::WriteAtomic(path, "old"));
  std::string why;
  // One byte over the limit fails and keeps the old record; exactly the limit, below, can be
  // written and read back, so both directions share one bound.
  EXPECT_FALSE(Files::WriteAtomic(path, std::string(Files::kDefaultMaxRead + 1, 'x'), &why));
  EXPECT_NE(why.find("more than the"), std::string::npos) << why;
  std::string back;
  ASSERT_TRUE(Files::ReadAll(path, back));
  EXPECT_EQ(back, "old");
  EXPECT_TRUE(Files::WriteAtomic(path, std::string(Files::kDefaultMaxRead, 'x')));
  EXPECT_TRUE(Files::ReadAll(path, back));
}

TEST(DataDirectory, SettingsChooseTheDirectoryWithoutTrailingSeparator) {
  testing::TempDataDir dir;
  DeviceSettings settings;
  // Neither level exists in the fresh directory, so applying the settings has to create both, and
  // the two trailing slashes must go.
  settings.dataDir = dir.path() + "/nested/deeper//";
  DeviceSettings::Apply(settings);
  EXPECT_EQ(DataDirectory::Path(), dir.path() + "/nested/deeper");
  EXPECT_TRUE(Files::IsDirectory(dir.path() + "/nested/deeper"));
}

TEST(DataDirectory, PlatformDefaultIsAnExistingDirectoryWithoutSeparator) {
  const std::string path = DataDirectory::PlatformDefault();
  ASSERT_FALSE(path.empty());
  EXPECT_NE(path.back(), '/');
  EXPECT_TRUE(Files::IsDirectory(path));
}

TEST(NetworkState, OfflineForcesFalse) {
  DeviceSettings previous = DeviceSettings::Current();
  DeviceSettings offline = previous;
  offline.offline = true;
  DeviceSettings::Apply(offline);
  // EXPECT rather than ASSERT: a failure must not skip the line that restores the settings, or
  // later tests would run offline.
  EXPECT_FALSE(NetworkState::IsConnected());
  DeviceSettings::Apply(previous);
}

TEST(Ticks, CivilTimesAndUnixSeconds) {
  struct Case {
    CivilTime civil;
    int64_t ticks;
  };
  // A tick is 100 nanoseconds counted from the start of year 1, so the last field of a civil time
  // runs up to 9'999'999. The rows cover both ends of the range and a leap day in 2000, a century
  // year that is divisible by 400.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 1, 0, 0, 0, 0}, Ticks::kUnixEpoch},
      {{2015, 12, 24, 0, 0, 0, 0}, 635'865'120'000'000'000},
      {{2000, 2, 29, 23, 59, 59, 9'999'999}, 630'874'655'999'999'999},
      {{9999, 12, 31, 23, 59, 59, 9'999'999}, 3'155'378'975'999'999'999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ticks::FromCivil(c.civil), c.ticks) << c.civil.year;
    const CivilTime back = Ticks::ToCivil(c.ticks);
    EXPECT_EQ(Ticks::FromCivil(back), c.ticks) << c.civil.year;
  }
  EXPECT_EQ(Ticks::FromCivil({2015, 2, 29, 0, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(Ticks::FromCivil({2015, 13, 1, 0, 0, 0, 0}), std::nullopt);
  EXPECT_EQ(Ticks::ToUnixSeconds(Ticks::FromUnixSeconds(1'450'915'200)), 1'450'915'200);
  // 1'450'915'200 seconds are 14'509'152'000'000'000 ticks; added to the 621'355'968'000'000'000
  // of the Unix epoch they give the midnight of the third row above.
  EXPECT_EQ(Ticks::FromUnixSeconds(1'450'915'200), 635'865'120'000'000'000);
}

TEST(Ticks, ParsesIsoAndUsFormsAndWritesTheUsForm) {
  const int64_t evening = *Ticks::FromCivil({2015, 12, 24, 18, 5, 0, 0});
  const int64_t midnight = *Ticks::FromCivil({2015, 12, 24, 0, 0, 0, 0});
  const int64_t noon = *Ticks::FromCivil({2015, 12, 24, 12, 0, 0, 0});
  struct Case {
    const char* text;
    std::optional<int64_t> ticks;
  };
  // A US time without AM or PM is read on the 24-hour clock, so 18:05 is accepted but 13 PM is
  // not. A trailing Z changes nothing, while a numeric offset is refused rather than dropped,
  // since ignoring +02:00 would shift the time by two hours.
  const Case cases[] = {
      {"2015-12-24T18:05:00", evening},
      {"2015-12-24 18:05", evening},
      {"2015-12-24T18:05:00Z", evening},
      {"2015-12-24T18:05:00.5", evening + 5'000'000},
      {"2015-12-24", midnight},
      {"12/24/2015 6:05:00 PM", evening},
      {"12/24/2015 6:05 pm", evening},
      {"12/24/2015 12:00:00 AM", midnight},
      {"12/24/2015 12:00:00 PM", noon},
      {"12/24/2015", midnight},
      {" 12/24/2015 18:05:00 ", evening},
      {"", std::nullopt},
      {"24.12.2015", std::nullopt},
      {"13/24/2015", std::nullopt},
      {"12/24/2015 13:00:00 PM", std::nullopt},
      {"2015-12-24T25:00", std::nullopt},
      {"2015-12-24T18:05:00+02:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Ticks::Parse(c.text), c.ticks) << c.text;
  EXPECT_EQ(Ticks::ToText(evening), "12/24/2015 6:05:00 PM");
  EXPECT_EQ(Ticks::ToText(midnight), "12/24/2015 12:00:00 AM");
}

TEST(Clock, FrozenClockGivesUtcLocalAndUnixSeconds) {
  const int64_t utc = Ticks::FromUnixSeconds(1'000'000);
  Clock::Freeze(utc, 3600);
  EXPECT_EQ(Clock::UtcNowTicks(), utc);
  EXPECT_EQ(Clock::LocalNowTicks(), utc + 3600 * Ticks::kPerSecond);
  // The offset is part of this count: 1'000'000 + 3'600 seconds.
  EXPECT_EQ(Clock::LocalUnixSeconds(), 1'003'600);
  // No value lets the clock run again; without it the tests after this one would see the frozen
  // time.
  Clock::Freeze(std::nullopt);
  EXPECT_GT(Clock::UtcNowTicks(), Ticks::FromUnixSeconds(1'700'000'000));
}

TEST(InstallIdStore, NewIdsAreLowerCaseHyphenatedAndDistinct) {
  const std::string a = InstallIdStore::NewId();
  const std::string b = InstallIdStore::NewId();
  EXPECT_NE(a, b);
  ASSERT_EQ(a.size(), 36u);
  for (size_t i = 0; i < a.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(a[i], '-') << a;
    } else {
      EXPECT_TRUE((a[i] >= '0' && a[i] <= '9') || (a[i] >= 'a' && a[i] <= 'f')) << a;
    }
  }
  // The first digit of the third group is the UUID version; 4 stands for random.
  EXPECT_EQ(a[14], '4') << a;
}

TEST(DesktopBridge, AnswersTheSupportMenuLikeADeviceWithoutAStore) {
  testing::TempDataDir dir;
  DesktopBridge bridge;
  EXPECT_EQ(bridge.FindClass("com.quillfern.hostutil.TqGooglePlayServices"), 0u);
  const BridgeRef cls = bridge.FindClass(DesktopBridge::kSupportMenuClass);
  ASSERT_NE(cls, 0u);
  const BridgeRef menu = bridge.CallStaticObject(cls, "instance", {});
  ASSERT_NE(menu, 0u);
  EXPECT_EQ(bridge.CallString(menu, "getInternalPath", {}), dir.path());
  EXPECT_EQ(bridge.CallString(menu, "getStoreUrl", {std::string("GooglePlay"), true}), "");
  EXPECT_FALSE(bridge.CallBool(menu, "isAppInstalled", {std::string("com.example")}));
  EXPECT_TRUE(bridge.CallBool(menu, "isWifiConnected", {}));
  // Compared with NetworkState instead of a fixed answer, as the machine running the test may be
  // offline.
  EXPECT_EQ(bridge.CallBool(menu, "isNetworkConnected", {}), NetworkState::IsConnected());
}

TEST(Utf16, TextForJavaKeepsEveryCharacterAndReplacesBrokenBytes) {
  struct Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  };
  // Literals such as "a\x80" "b" are split because a hex escape takes in every hex digit that
  // follows, and b is one. The table tennis bat is U+1F3D3: less 0x10000 that leaves 0xF3D3, whose
  // upper ten bits 0x3C give D83C and lower ten 0x3D3 give DFD3.
  const Case cases[] = {
      {"ASCII and U+0000", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two and three bytes", "Zoë 日本", u"Zoë 日本"},
      {"past the BMP", "🏓", u"\xD83C\xDFD3"},
      {"stray continuation byte", "a\x80" "b", u"a\xFFFD" u"b"},
      {"cut short at the end", "a\xE6\x97", u"a\xFFFD"},
      {"cut short by ASCII", "\xE6\x97" "z", u"\xFFFD" u"z"},
      {"overlong slash", "\xC0\xAF", u"\xFFFD"},
      {"a surrogate written as UTF-8", "\xED\xA0\x80", u"\xFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD"},
      {"impossible lead byte", "\xFF", u"\xFFFD"},
  };
  // One U+FFFD stands for a whole broken sequence: two bytes for the overlong slash, four for the
  // value past U+10FFFF.
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.what;
  // Back from Java: pairs join, a lone half of a pair does not.
  EXPECT_EQ(Utf16ToUtf8(u"Zoë 日本 \xD83C\xDFD3"), "Zoë 日本 🏓");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"x\0y", 3)), std::string("x\0y", 3));
  // The lone high half becomes EF BF BD, the UTF-8 form of U+FFFD, and the z after it is kept.
  EXPECT_EQ(Utf16ToUtf8(u"\xD83C" u"z"), "\xEF\xBF\xBD" "z");
  EXPECT_EQ(Utf16ToUtf8(u"\xDFD3"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace netcord
