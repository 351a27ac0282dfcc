// The JNI bridge against a real Java VM (Debian's OpenJDK), with Java doubles of the host's
// classes compiled at build time. The VM runs with -Xcheck:jni, which reports a local
// reference kept past a call's capacity and a JNI call made while an exception is pending;
// every such report fails the test.

#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "career/player_settings.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/device/jni_bridge.h"
#include "services/config_base.h"
#include "services/tq_notification_center.h"
#include "services/tq_social_gaming_android.h"
#include "services/tq_social_gaming_game_circle.h"
#include "services/tq_support_menu_android.h"
#include "support/temp_data_dir.h"

// The VM keeps its own allocations until the process ends; they are not the game's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace netcord {
namespace {

constexpr const char* kProbeClass = "com.quillfern.hostutil.BridgeProbe";

// One VM per process: the invocation API cannot make a second one.
struct JavaVm {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;  // of the main thread, which made the VM
  std::mutex lock;
  std::string output;  // everything the VM printed (checks of -Xcheck:jni included)
};

JavaVm& Vm();

jint JNICALL CaptureVmOutput(FILE*, const char* format, va_list args) {
  char line[2048];
  const int n = std::vsnprintf(line, sizeof line, format, args);
  std::lock_guard<std::mutex> guard(Vm().lock);
  Vm().output += line;
  return n;
}

JavaVm& Vm() {
  static JavaVm* const jvm = [] {
    auto* made = new JavaVm();
    std::string classPath = std::string("-Djava.class.path=") + NETCORD_TEST_CLASSPATH;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},  // leaves the process's signals alone
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureVmOutput)},
    };
    JavaVMInitArgs init{JNI_VERSION_1_8, static_cast<jint>(std::size(options)), options, JNI_FALSE};
    if (JNI_CreateJavaVM(&made->vm, reinterpret_cast<void**>(&made->env), &init) != JNI_OK) made->vm = nullptr;
    return made;
  }();
  return *jvm;
}

std::u16string ReadJavaString(JNIEnv* env, jstring text) {
  if (text == nullptr) return u"(null)";
  const jchar* chars = env->GetStringChars(text, nullptr);
  std::u16string out(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env->GetStringLength(text)));
  env->ReleaseStringChars(text, chars);
  return out;
}

// Calls a static method of the probe class straight through JNI, apart from the bridge.
jobject CallProbeStatic(const char* method, const char* signature) {
  JNIEnv* env = Vm().env;
  jclass cls = env->FindClass("com/quillfern/hostutil/BridgeProbe");
  jmethodID id = env->GetStaticMethodID(cls, method, signature);
  jobject result = env->CallStaticObjectMethod(cls, id);
  EXPECT_FALSE(env->ExceptionCheck()) << method;
  env->DeleteLocalRef(cls);
  return result;
}

class JniBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Vm().vm, nullptr) << "the Java VM did not start";
    bridge = std::make_unique<JniBridge>(Vm().vm);
    Journal();
    std::lock_guard<std::mutex> guard(Vm().lock);
    Vm().output.clear();
  }

  void TearDown() override {
    if (Vm().vm == nullptr) return;
    EXPECT_FALSE(Vm().env->ExceptionCheck()) << "a Java exception was left pending";
    std::lock_guard<std::mutex> guard(Vm().lock);
    EXPECT_EQ(Vm().output.find("WARNING"), std::string::npos) << Vm().output;
  }

  // What the doubles were asked since the last look, one call a line, as Java holds it.
  static std::u16string Journal() {
    jobject text = CallProbeStatic("takeJournal", "()Ljava/lang/String;");
    std::u16string out = ReadJavaString(Vm().env, static_cast<jstring>(text));
    Vm().env->DeleteLocalRef(text);
    return out;
  }

  // Waits for the host threads the doubles started.
  static void JoinHostThreads() { CallProbeStatic("joinWorkers", "()V"); }

  BridgeRef Probe() {
    const BridgeRef cls = bridge->FindClass(kProbeClass);
    const BridgeRef probe = bridge->CallStaticObject(cls, "instance", {});
    bridge->Release(cls);
    return probe;
  }

  std::unique_ptr<JniBridge> bridge;
};

using S = std::string;

TEST_F(JniBridgeTest, SupportMenuReachesTheHostAndReadsItsAnswers) {
  LogCapture log;
  auto menu = TqSupportMenuAndroid::Create(*bridge, true);
  ASSERT_TRUE(menu);
  EXPECT_EQ(bridge->LiveReferences(), 1u);  // the object; the class handle is let go of

  EXPECT_EQ(menu->GetInternalPath(), "/data/user/0/com.quillfern.netcord/files");
  EXPECT_EQ(menu->appUrl("google", true), "https://play.google.com/store/apps/details?id=com.quillfern.netcord");
  EXPECT_EQ(menu->appUrl("google", false), "market://details?id=com.quillfern.netcord");
  EXPECT_EQ(menu->appUrl("amazon", true), "");  // the host answers null
  EXPECT_TRUE(menu->isAppInstalled("com.quillfern.chess"));
  EXPECT_FALSE(menu->isAppInstalled("com.quillfern.other"));
  menu->OpenStoreUrl("com.quillfern.chess", "google");
  menu->OpenPublisherStoreUrl("Quillfern", "google");
  EXPECT_TRUE(menu->isNetworkConnected());
  EXPECT_FALSE(menu->isWifiConnected());  // the host throws: logged, answered false
  menu->SubmitFeedback("Zoë & Co", "Netcord", "");

  const std::string feedback = ConfigBase::instance().suggestionUrl + "?player_name=Zo%C3%AB%20%26%20Co&game=Netcord";
  const std::u16string expected =
      u"getInternalPath()\n"
      u"getStoreUrl(google, true)\n"
      u"getStoreUrl(google, false)\n"
      u"getStoreUrl(amazon, true)\n"
      u"isAppInstalled(com.quillfern.chess)\n"
      u"isAppInstalled(com.quillfern.other)\n"
      u"openStoreUrl(com.quillfern.chess, google)\n"
      u"openPublisherStoreUrl(Quillfern, google)\n"
      u"isNetworkConnected()\n"
      u"isWifiConnected()\n"
      u"showFeedbackWebPage(" +
      std::u16string(feedback.begin(), feedback.end()) + u")";
  EXPECT_EQ(Journal(), expected);
  EXPECT_TRUE(log.HasFragment("isWifiConnected()Z failed: java.lang.SecurityException: ACCESS_WIFI_STATE not granted"));

  menu.reset();
  EXPECT_EQ(bridge->LiveReferences(), 0u);
}

TEST_F(JniBridgeTest, RatingsAndLikesFromHostThreadsReachTheProfileAtTheNextFrame) {
  testing::TempDataDir dir;
  Engine engine;
  HeadlessBackend backend(engine);
  PlayerSettings& profile = PlayerSettings::instance(engine);
  const int coins = profile.model.coins;
  std::vector<std::thread::id> deliveredOn;
  TqNotificationCenter::Instance(engine)->onMessage.Subscribe(
      [&](const std::string&) { deliveredOn.push_back(std::this_thread::get_id()); });

  auto menu = TqSupportMenuAndroid::Create(*bridge, true);
  ASSERT_TRUE(menu);
  menu->showRateApp("google");
  menu->showFacebookLike();
  JoinHostThreads();
  EXPECT_EQ(Journal(), u"showRateApp(google)\nshowFacebookLike()");
  // Arrived, but nothing runs on the host's threads.
  EXPECT_TRUE(deliveredOn.empty());
  EXPECT_FALSE(profile.model.playerRatedApp);

  backend.RunFrame();
  EXPECT_EQ(deliveredOn, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
  EXPECT_TRUE(profile.model.playerRatedApp);
  EXPECT_TRUE(profile.model.playerLikedFacebookPage);
  EXPECT_EQ(profile.model.coins, coins + PlayerSettings::CoinsForLike());
}

TEST_F(JniBridgeTest, BroadcastTextFromAJavaThreadArrivesWhole) {
  Engine engine;
  HeadlessBackend backend(engine);
  std::vector<std::string> heard;
  TqNotificationCenter::Instance(engine)->onMessage.Subscribe([&](const std::string& m) { heard.push_back(m); });
  LogCapture log;
  const BridgeRef probe = Probe();
  bridge->CallVoid(probe, "broadcastFromThread", {S("Grüße 🏓")});
  bridge->CallVoid(probe, "broadcastNull", {});  // ignored, with a line in the log
  EXPECT_TRUE(heard.empty());
  backend.RunFrame();
  EXPECT_EQ(heard, std::vector<std::string>{"Grüße 🏓"});
  EXPECT_TRUE(log.Has("Android bridge: Broadcast(null) ignored"));
  bridge->Release(probe);
}

TEST_F(JniBridgeTest, LeaderboardsOfBothServicesGetTheirCallsAndSixtyFourBitScores) {
  auto play = TqSocialGamingAndroid::Create(*bridge, true);
  auto circle = TqSocialGamingGameCircle::Create(*bridge, true);
  ASSERT_TRUE(play);
  ASSERT_TRUE(circle);

  EXPECT_FALSE(play->isSignedIn());
  play->signIn();
  EXPECT_TRUE(play->isSignedIn());
  EXPECT_TRUE(play->isAvailable());
  play->submitScore("TotalScoreLeaderboard", 1234);
  play->submitScore("TotalScoreLeaderboard", 5'000'000'123);  // past 32 bits
  play->unlockAchievement("Première victoire 🏓");
  play->displayAchivements();
  play->displayAllLeaderboards();
  play->displayLeaderboards("TotalScoreLeaderboard");
  play->signOut();
  EXPECT_EQ(Journal(),
            u"isSignedIn()\n"
            u"HostBeginUserInitiatedSignIn()\n"
            u"isSignedIn()\n"
            u"HostIsGooglePlayServicesAvailable()\n"
            u"HostSubmitScore(TotalScoreLeaderboard, 1234)\n"
            u"HostSubmitScore(TotalScoreLeaderboard, 5000000123)\n"
            u"HostUnlockAchievement(Première victoire 🏓)\n"
            u"HostDisplayAchivements()\n"
            u"HostDisplayAllLeaderboards()\n"
            u"HostDisplayLeaderboard(TotalScoreLeaderboard)\n"
            u"HostSignOut()");

  EXPECT_TRUE(circle->isSignedIn());  // GameCircle signs in by itself: no call
  EXPECT_FALSE(circle->isAvailable());
  circle->submitScore("TotalScoreLeaderboard", std::numeric_limits<int64_t>::min());
  circle->unlockAchievement("Ünï");
  circle->displayLeaderboards("TotalScoreLeaderboard");
  EXPECT_EQ(Journal(),
            u"isGameCircleAvailable()\n"
            u"HostSubmitScore(TotalScoreLeaderboard, -9223372036854775808)\n"
            u"HostUnlockAchievement(Ünï)\n"
            u"HostDisplayLeaderboard(TotalScoreLeaderboard)");

  play.reset();
  circle.reset();
  EXPECT_EQ(bridge->LiveReferences(), 0u);
}

TEST_F(JniBridgeTest, ArgumentsAndAnswersOfEveryKindCrossUnchanged) {
  const BridgeRef probe = Probe();
  ASSERT_NE(probe, 0u);
  // Game -> Java: Java names the code points it received (supplementary ones and U+0000 too).
  EXPECT_EQ(bridge->CallString(probe, "codePoints", {S("Aé日🏓") + S(1, '\0') + "z"}),
            "U+0041 U+00E9 U+65E5 U+1F3D3 U+0000 U+007A");
  // Broken UTF-8 from the game reaches Java as replacement characters.
  EXPECT_EQ(bridge->CallString(probe, "codePoints", {S("a\xC3") + "b\xFF"}), "U+0061 U+FFFD U+0062 U+FFFD");
  // Java -> game: text Java built from code points.
  EXPECT_EQ(bridge->CallString(probe, "sample", {}), S("Grüße 日本 🏓 ") + S(1, '\0') + "end");
  EXPECT_EQ(bridge->CallString(probe, "nothing", {}), "");

  EXPECT_TRUE(bridge->CallBool(probe, "both", {true, true}));
  EXPECT_FALSE(bridge->CallBool(probe, "both", {true, false}));
  EXPECT_EQ(bridge->CallLong(probe, "sum", {int64_t{1} << 40, int64_t{7}}), (int64_t{1} << 40) + 7);
  EXPECT_EQ(bridge->CallLong(probe, "sum", {int64_t{-5'000'000'000}, int64_t{-1}}), -5'000'000'001);
  EXPECT_EQ(bridge->CallLong(probe, "mixed", {S("abc"), true, int64_t{4'294'967'296}}),
            1'000'000'000'000 + 3'000 + 4'294'967'296);
  bridge->CallVoid(probe, "touch", {S("x")});
  EXPECT_EQ(bridge->CallLong(probe, "calls", {}), 8);

  // A factory declared to return Object serves as well; each call gives its own reference.
  const BridgeRef cls = bridge->FindClass(kProbeClass);
  const BridgeRef other = bridge->CallStaticObject(cls, "anyInstance", {});
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, probe);
  EXPECT_EQ(bridge->CallLong(other, "calls", {}), 0);
  EXPECT_EQ(bridge->LiveReferences(), 3u);
  for (BridgeRef ref : {cls, other, probe}) bridge->Release(ref);
  EXPECT_EQ(bridge->LiveReferences(), 0u);
}

TEST_F(JniBridgeTest, EveryFailureGivesTheFailedResultAndIsLogged) {
  const BridgeRef probe = Probe();
  const BridgeRef cls = bridge->FindClass(kProbeClass);
  ASSERT_NE(probe, 0u);
  ASSERT_NE(cls, 0u);
  const BridgeRef released = Probe();
  bridge->Release(released);

  struct Case {
    const char* what;
    std::function<std::string()> call;  // the result, as text
    const char* logged;
  };
  auto text = [](auto value) { return ::testing::PrintToString(value); };
  const std::vector<Case> cases = {
      {"missing class", [&] { return text(bridge->FindClass("com.quillfern.hostutil.Missing")); },
       "class com.quillfern.hostutil.Missing failed: java.lang.NoClassDefFoundError"},
      {"not a class name", [&] { return text(bridge->FindClass("[Ljava/lang/String;")); }, "is not a class name"},
      {"missing method", [&] { return text(bridge->CallBool(probe, "isTablet", {})); }, "isTablet()Z failed: java.lang.NoSuchMethodError"},
      {"other argument kinds", [&] { return text(bridge->CallLong(probe, "sum", {S("1"), S("2")})); },
       "sum(Ljava/lang/String;Ljava/lang/String;)J failed: java.lang.NoSuchMethodError"},
      {"other return kind", [&] { return bridge->CallString(probe, "calls", {}); }, "calls()Ljava/lang/String; failed"},
      {"throws, flag", [&] { return text(bridge->CallBool(probe, "fails", {})); },
       "fails()Z failed: java.lang.UnsupportedOperationException: not on this device"},
      {"throws, text", [&] { return bridge->CallString(probe, "failsWithText", {}); }, "failed: java.lang.RuntimeException: boom"},
      {"throws, 64-bit", [&] { return text(bridge->CallLong(probe, "failsWithLong", {})); }, "java.lang.ArithmeticException: overflow"},
      {"throws an Error, void", [&] { bridge->CallVoid(probe, "failsQuietly", {}); return S("0"); }, "java.lang.Error: host error"},
      {"factory throws", [&] { return text(bridge->CallStaticObject(cls, "failingInstance", {})); },
       "failingInstance()Lcom/quillfern/hostutil/BridgeProbe; failed: java.lang.IllegalStateException: no probe today"},
      {"factory missing", [&] { return text(bridge->CallStaticObject(cls, "nobody", {})); }, "nobody()Lcom/quillfern/hostutil/BridgeProbe; failed"},
      {"released object", [&] { return text(bridge->CallLong(released, "calls", {})); }, "the bridge does not hold"},
      {"class called as an object", [&] { return text(bridge->CallBool(cls, "both", {true, true})); }, "the bridge does not hold"},
      {"object called as a class", [&] { return text(bridge->CallStaticObject(probe, "instance", {})); }, "the bridge does not hold"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::string result = c.call();
    EXPECT_TRUE(result == "0" || result == "false" || result.empty()) << c.what << ": " << result;
    EXPECT_TRUE(log.HasFragment(c.logged)) << c.what;
    EXPECT_FALSE(Vm().env->ExceptionCheck()) << c.what;
  }
  // A null answer of a factory is no failure, just no object.
  EXPECT_EQ(bridge->CallStaticObject(cls, "noInstance", {}), 0u);
  // After all that the bridge still works and holds only what it handed out.
  EXPECT_EQ(bridge->CallLong(probe, "sum", {int64_t{2}, int64_t{3}}), 5);
  EXPECT_EQ(bridge->LiveReferences(), 2u);
  bridge->Release(probe);
  bridge->Release(cls);
}

TEST_F(JniBridgeTest, AHundredThousandCallsKeepNoReferences) {
  const BridgeRef probe = Probe();
  ASSERT_NE(probe, 0u);
  // Every call makes local references (its text arguments, the object's class, the answer);
  // with -Xcheck:jni any of them kept past the call makes the VM warn.
  for (int i = 0; i < 25'000; ++i) {
    bridge->CallVoid(probe, "touch", {S("café")});
    bridge->CallString(probe, "codePoints", {S("ü")});
    bridge->CallBool(probe, "both", {true, i % 2 == 0});
    bridge->CallLong(probe, "mixed", {S("x"), false, int64_t{i}});
  }
  EXPECT_EQ(bridge->CallLong(probe, "calls", {}), 100'000);
  EXPECT_EQ(bridge->LiveReferences(), 1u);
  bridge->Release(probe);
}

// Java's count of live threads; an attached native thread counts as one.
jint JavaThreadCount(JNIEnv* env) {
  jclass cls = env->FindClass("java/lang/Thread");
  const jint count = env->CallStaticIntMethod(cls, env->GetStaticMethodID(cls, "activeCount", "()I"));
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(cls);
  return count;
}

TEST_F(JniBridgeTest, ANativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
  const BridgeRef probe = Probe();
  const jint before = JavaThreadCount(Vm().env);
  int64_t fromThread = 0;
  jint during = 0;
  std::thread([&] {
    fromThread = bridge->CallLong(probe, "sum", {int64_t{40}, int64_t{2}});
    JNIEnv* env = nullptr;  // this thread's own, there since the bridge attached it
    if (Vm().vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) during = JavaThreadCount(env);
  }).join();
  EXPECT_EQ(fromThread, 42);
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(JavaThreadCount(Vm().env), before);
  bridge->Release(probe);
}

}  // namespace
}  // namespace netcord
