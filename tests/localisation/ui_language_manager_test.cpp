/*
 * Tests how the language manager loads sets of texts and switches them together. Each test writes
 * small JSON files into a temporary folder that replaces the packaged assets, opens managers by
 * set name, registers languages and switches, then looks at the texts, the current language, the
 * listener count and the log. The managers, the registered languages and the current language are
 * static, so the fixture resets them around each test. A language has to be registered before a
 * switch to it can work, and a failed switch has to leave the current language as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localisation/ui_language_manager.h"
#include "platform/base/log.h"
#include "platform/device/asset_directory.h"
#include "platform/engine/resources.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

// A language file with these tokens and texts, in this order.
std::string LanguageFile(const std::vector<std::pair<std::string, std::string>>& texts) {
  // The ordered type writes tokens in the order given, where the plain one would sort them.
  // Starting from an explicit object makes an empty list come out as {} and not as null.
  nlohmann::ordered_json strings = nlohmann::ordered_json::object();
  // The doubled braces make an object with one key; a single pair would make an array of two
  // strings.
  for (const auto& [token, text] : texts) strings[token] = {{"StringToRead", text}};
  return nlohmann::ordered_json{{"TranslatedStrings", strings}}.dump();
}

// A folder of text resources standing in for the packaged ones, and a language manager that
// starts from nothing, as at the start of the process.
class LanguageAssets : public ::testing::Test {
 protected:
  LanguageAssets() {
    std::filesystem::create_directories(dir.File("text"));
    AssetDirectory::Override(dir.path());
    UILanguageManager::Reset();
  }
  // The members are destroyed after this body, so the override is lifted while the folder object
  // still exists.
  ~LanguageAssets() override {
    UILanguageManager::Reset();
    AssetDirectory::Override("");
  }
  // Writing a file doesn't touch a manager that is already open; its texts change at the next
  // load.
  void Text(const std::string& name, const std::string& content) { dir.Write("text/" + name + ".json", content); }
  void Remove(const std::string& name) { std::filesystem::remove(dir.File("text/" + name + ".json")); }
  // English and German files of a set, each with its own text for "Hello" and "Bye".
  void EnglishAndGerman(const std::string& set) {
    // Each text names its set and its language, so "menuText hallo" can come from just one file.
    Text(set + "_EN", LanguageFile({{"Hello", set + " hello"}, {"Bye", set + " bye"}}));
    Text(set + "_DE", LanguageFile({{"Hello", set + " hallo"}, {"Bye", set + " tschüss"}}));
  }

  testing::TempDataDir dir;
};

TEST_F(LanguageAssets, GetLanguagesBeforeAnyOtherCallIsEnglishAlone) {
  // Asking for the language sets nothing up: it stays empty until GetLanguages registers English
  // and makes it current.
  EXPECT_EQ(UILanguageManager::Language(), "");
  EXPECT_EQ(UILanguageManager::GetLanguages(), std::vector<std::string>{"English"});
  EXPECT_EQ(UILanguageManager::Language(), "English");
  EXPECT_TRUE(UILanguageManager::HasLanguage("English"));
  EXPECT_FALSE(UILanguageManager::HasLanguage("German"));
  // No language file exists in this test, so registering a language doesn't depend on its file.
  UILanguageManager::AddLanguage("German", "DE");
  UILanguageManager::AddLanguage("French", "FR");
  EXPECT_EQ(UILanguageManager::GetLanguages(), (std::vector<std::string>{"English", "German", "French"}));
}

TEST_F(LanguageAssets, EmptyAndAbsentNamesGiveTheGuiTextManager) {
  EnglishAndGerman("guiText");
  EnglishAndGerman("menuText");
  const auto byDefault = UILanguageManager::GetManager();
  EXPECT_EQ(UILanguageManager::GetManager(""), byDefault);
  EXPECT_EQ(UILanguageManager::GetManager("guiText"), byDefault);
  EXPECT_EQ(byDefault->filename(), "guiText");
  EXPECT_EQ((*byDefault)["Hello"], "guiText hello");
  const auto menu = UILanguageManager::GetManager("menuText");
  EXPECT_NE(menu, byDefault);
  EXPECT_EQ((*menu)["Hello"], "menuText hello");
}

TEST_F(LanguageAssets, AnUnknownTokenThrowsWithTheTokenInItsMessage) {
  EnglishAndGerman("guiText");
  Text("emptyText_EN", LanguageFile({}));
  LogCapture log;
  const auto manager = UILanguageManager::GetManager();
  // A set without a file still gives a manager. It holds no language and no tokens, so each lookup
  // in it throws, as in a set whose file is valid but empty.
  const auto neverLoaded = UILanguageManager::GetManager("noText");
  EXPECT_TRUE(log.Has("Language file for English could not be found!"));
  EXPECT_FALSE(neverLoaded->localLanguage().has_value());
  struct Case {
    std::shared_ptr<UILanguageManager> manager;
    const char* token;
  };
  // Tokens are matched exactly: "hello" is not found though "Hello" exists, and the empty token is
  // no special case, unlike the empty set name in GetManager.
  const Case cases[] = {
      {manager, "Nope"}, {manager, ""}, {manager, "hello"}, {neverLoaded, "Hello"},
      {UILanguageManager::GetManager("emptyText"), "Hello"},
  };
  for (const Case& c : cases) {
    try {
      (void)(*c.manager)[c.token];
      ADD_FAILURE() << "no error for " << c.token << " in " << c.manager->filename();
    } catch (const LanguageTokenNotFound& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Token (") + c.token + ") was not found!");
      EXPECT_STREQ(e.argumentName(), "token");
    }
  }
}

TEST_F(LanguageAssets, ASwitchReloadsEveryManagerAndTellsTheListenersOnce) {
  EnglishAndGerman("guiText");
  EnglishAndGerman("menuText");
  const auto gui = UILanguageManager::GetManager();
  const auto menu = UILanguageManager::GetManager("menuText");
  int changes = 0;
  UILanguageManager::onLanguageChanged.Subscribe([&] { ++changes; });
  UILanguageManager::AddLanguage("German", "DE");

  UILanguageManager::SetLanguage("German");
  EXPECT_EQ(UILanguageManager::Language(), "German");
  // Two managers were reloaded, yet the listeners hear of the switch once.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ((*gui)["Hello"], "guiText hallo");
  EXPECT_EQ((*menu)["Bye"], "menuText tschüss");
  // A set opened now starts in the current language.
  EnglishAndGerman("lateText");
  EXPECT_EQ((*UILanguageManager::GetManager("lateText"))["Hello"], "lateText hallo");

  UILanguageManager::SetLanguage("English");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ((*gui)["Hello"], "guiText hello");
}

TEST_F(LanguageAssets, SwitchingToTheCurrentLanguageOrToNoneDoesNothing) {
  EnglishAndGerman("guiText");
  const auto gui = UILanguageManager::GetManager();
  UILanguageManager::AddLanguage("German", "DE");
  UILanguageManager::SetLanguage("German");
  int changes = 0;
  UILanguageManager::onLanguageChanged.Subscribe([&] { ++changes; });
  // Were the file read again, the new text would show.
  Text("guiText_DE", LanguageFile({{"Hello", "changed"}}));
  // Captured after the setup, so the count of zero lines below covers the two calls that should do
  // nothing.
  LogCapture log;
  UILanguageManager::SetLanguage("German");
  UILanguageManager::SetLanguage(std::nullopt);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ((*gui)["Hello"], "guiText hallo");
  EXPECT_EQ(UILanguageManager::Language(), "German");
}

TEST_F(LanguageAssets, AnUnregisteredLanguageIsLoggedAndChangesNothing) {
  EnglishAndGerman("guiText");
  const auto gui = UILanguageManager::GetManager();
  int changes = 0;
  UILanguageManager::onLanguageChanged.Subscribe([&] { ++changes; });
  LogCapture log;
  UILanguageManager::SetLanguage("German");  // its file exists, but nobody registered it
  EXPECT_TRUE(log.Has("Language German was not found!"));
  EXPECT_EQ(UILanguageManager::Language(), "English");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ((*gui)["Hello"], "guiText hello");
}

TEST_F(LanguageAssets, ASetWithoutTheFileFallsBackAndTheSwitchIsUndoneForEverySet) {
  EnglishAndGerman("guiText");
  Text("menuText_EN", LanguageFile({{"Hello", "menuText hello"}}));
  EnglishAndGerman("shopText");
  // The opening order puts the set that has no German file in the middle, with one complete set on
  // either side of it.
  const auto gui = UILanguageManager::GetManager();
  const auto menu = UILanguageManager::GetManager("menuText");
  const auto shop = UILanguageManager::GetManager("shopText");
  UILanguageManager::AddLanguage("German", "DE");
  int changes = 0;
  UILanguageManager::onLanguageChanged.Subscribe([&] { ++changes; });
  LogCapture log;

  UILanguageManager::SetLanguage("German");
  EXPECT_TRUE(log.Has("Language file for German could not be found!"));
  EXPECT_TRUE(log.Has("Defaulting to English if possible."));
  EXPECT_EQ(UILanguageManager::Language(), "English");
  // The first set did have its German file, but a switch that is taken back is not announced to
  // the listeners.
  EXPECT_EQ(changes, 0);
  // The set after the failing one was switched too, and taken back.
  for (const auto& manager : {gui, menu, shop}) {
    EXPECT_EQ(manager->localLanguage(), "English") << manager->filename();
    EXPECT_EQ((*manager)["Hello"], manager->filename() + " hello");
  }
}

TEST_F(LanguageAssets, WithoutEnglishEitherTheManagerHoldsNoLanguage) {
  Text("guiText_DE", LanguageFile({{"Hello", "hallo"}}));
  LogCapture log;
  const auto gui = UILanguageManager::GetManager();
  EXPECT_TRUE(log.Has("Language file for English could not be found!"));
  // English itself is the language that is missing, so there is nothing to default to and that
  // line is not logged.
  EXPECT_FALSE(log.Has("Defaulting to English if possible."));
  EXPECT_FALSE(gui->localLanguage());

  // A set that has German only can follow a switch to German...
  UILanguageManager::AddLanguage("German", "DE");
  UILanguageManager::SetLanguage("German");
  EXPECT_EQ(UILanguageManager::Language(), "German");
  EXPECT_EQ((*gui)["Hello"], "hallo");
  // ...and a set with no file at all stops the next one, keeping its own texts as they were.
  UILanguageManager::AddLanguage("French", "FR");
  // Drops the lines from the first load, so the checks below can be met only by the switch to
  // French.
  log.Clear();
  UILanguageManager::SetLanguage("French");
  EXPECT_TRUE(log.Has("Language file for French could not be found!"));
  EXPECT_TRUE(log.Has("English language was not found. Aborting."));
  EXPECT_EQ(UILanguageManager::Language(), "German");
  // The old texts survive because no file was found to replace them. A file that is found but
  // breaks while being read does cost the old texts, as the test of a broken entry shows.
  EXPECT_EQ((*gui)["Hello"], "hallo");
}

TEST_F(LanguageAssets, EnglishWithANewExtensionReplacesENWithAWarning) {
  Text("guiText_EN", LanguageFile({{"Hello", "hello"}}));
  Text("guiText_US", LanguageFile({{"Hello", "howdy"}}));
  LogCapture log;
  // English is registered with EN from the start, so this call changes its extension instead of
  // adding a second entry. It comes before the first GetManager, which then loads guiText_US.
  UILanguageManager::AddLanguage("English", "US");
  EXPECT_TRUE(log.Has("Language extension for English have been overriden!"));
  EXPECT_EQ(UILanguageManager::GetLanguages(), std::vector<std::string>{"English"});
  EXPECT_EQ((*UILanguageManager::GetManager())["Hello"], "howdy");
}

TEST_F(LanguageAssets, ARemovedManagerFollowsNoMoreSwitches) {
  EnglishAndGerman("guiText");
  EnglishAndGerman("menuText");
  UILanguageManager::RemoveManager("guiText");  // nothing registered yet: nothing happens
  const auto gui = UILanguageManager::GetManager();
  const auto menu = UILanguageManager::GetManager("menuText");
  // GetManager takes an empty name for guiText, but RemoveManager does not: the gui manager still
  // follows the switch below.
  UILanguageManager::RemoveManager("");  // not exactly the name of a set
  UILanguageManager::RemoveManager("menuText");
  UILanguageManager::AddLanguage("German", "DE");
  UILanguageManager::SetLanguage("German");
  EXPECT_EQ((*gui)["Hello"], "guiText hallo");
  // The removed manager stays usable through the pointer held here, with the texts it had when it
  // was removed.
  EXPECT_EQ((*menu)["Hello"], "menuText hello");
  EXPECT_EQ(UILanguageManager::GetManager(""), gui);
  // The name is free again, so this is a new manager, loaded in the current language, German.
  const auto again = UILanguageManager::GetManager("menuText");
  EXPECT_NE(again, menu);
  EXPECT_EQ((*again)["Hello"], "menuText hallo");
}

TEST_F(LanguageAssets, BadLanguageFilesGiveAClearOutcomeAndNeverACrash) {
  // Well-formed files of many tokens: about 4 MB, and just under a text resource's limit.
  const auto manyTokens = [](size_t bytes) {
    std::string file = R"({"TranslatedStrings": {"Hello": {"StringToRead": "hallo"})";
    // An entry takes about 100 bytes, so stopping 200 bytes early leaves room for the last entry
    // and the closing braces. The result is always smaller than the given size, by less than 200
    // bytes.
    for (int i = 0; file.size() + 200 < bytes; ++i) {
      file += ", \"Token" + std::to_string(i) + R"(": {"StringToRead": ")" + std::string(64, 'x') + "\"}";
    }
    return file + "}}";
  };
  // This one is over the limit for a text resource, and such a file counts as not found.
  const std::string fewMegabytes = manyTokens(4u << 20);
  const std::string underTheLimit = manyTokens(Resources::kMaxTextBytes);
  struct Case {
    const char* what;
    std::string german;
    // Null where no log line is checked.
    const char* expectedLine;  // a line the log must hold
    bool throws;
    bool switched;
  };
  // There are three outcomes. A file whose overall form is wrong is logged as invalid and the
  // switch is undone. A token whose value is not an object throws, and the switch is undone as
  // well. A token that merely lacks StringToRead is logged and left out, and the switch goes
  // through. In the UTF-8 case the byte C3 starts a two-byte character, but 28 is no continuation
  // byte.
  const Case cases[] = {
      {"not JSON", "Hello = hallo", "Translation file for German is invalid!", false, false},
      {"empty", "", "Translation file for German is invalid!", false, false},
      {"cut short", R"({"TranslatedStrings": {"Hello": {"StringToRead": "hal)", "Translation file for German is invalid!",
       false, false},
      {"an array", R"([{"TranslatedStrings": {}}])", "Translation file for German is invalid!", false, false},
      {"no TranslatedStrings", R"({"Translated": {"Hello": {"StringToRead": "hallo"}}})",
       "Translation file for German is invalid!", false, false},
      {"TranslatedStrings a list", R"({"TranslatedStrings": [{"Hello": {"StringToRead": "hallo"}}]})",
       "Translation file for German is invalid!", false, false},
      {"TranslatedStrings a text", R"({"TranslatedStrings": "hallo"})", "Translation file for German is invalid!", false,
       false},
      {"a token's value a number", R"({"TranslatedStrings": {"Hello": {"StringToRead": "hallo"}, "Bye": 5}})", nullptr,
       true, false},
      {"a token's value a text", R"({"TranslatedStrings": {"Hello": {"StringToRead": "hallo"}, "Bye": "tschüss"}})", nullptr, true, false},
      {"invalid UTF-8", "{\"TranslatedStrings\": {\"Hello\": {\"StringToRead\": \"hal\xC3\x28o\"}}}",
       "Translation file for German is invalid!", false, false},
      {"a few megabytes", fewMegabytes, "Language file for German could not be found!", false, false},
      {"just under the limit", underTheLimit, nullptr, false, true},
      {"a token without StringToRead", R"({"TranslatedStrings": {"Hello": {"StringToRead": "hallo"}, "Bye": {}}})",
       "Language file guiText for German: token (Bye) has no text in StringToRead; left out", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh start, or the manager and language left by the case before would be
    // used again.
    UILanguageManager::Reset();
    Text("guiText_EN", LanguageFile({{"Hello", "hello"}, {"Bye", "bye"}}));
    Text("guiText_DE", c.german);
    const auto gui = UILanguageManager::GetManager();
    UILanguageManager::AddLanguage("German", "DE");
    int changes = 0;
    UILanguageManager::onLanguageChanged.Subscribe([&] { ++changes; });
    LogCapture log;
    bool threw = false;
    // Just the format error is caught, so an exception of another type still fails the test.
    try {
      UILanguageManager::SetLanguage("German");
    } catch (const LanguageFileFormatError& e) {
      threw = true;
      // Both throwing cases break at "Bye", and the message has to name that token in parentheses.
      EXPECT_NE(std::string(e.what()).find("(Bye)"), std::string::npos) << e.what();
    }
    EXPECT_EQ(threw, c.throws);
    if (c.expectedLine) {
      EXPECT_TRUE(log.Has(c.expectedLine));
    }
    EXPECT_EQ(changes, c.switched ? 1 : 0);
    EXPECT_EQ(UILanguageManager::Language(), c.switched ? "German" : "English");
    EXPECT_EQ((*gui)["Hello"], c.switched ? "hallo" : "hello");
    // "Bye" is not looked up after a successful switch, because neither German file that loads
    // provides it and the lookup would throw. After a failed one it shows that the English texts
    // are back in full.
    if (!c.switched) {
      EXPECT_EQ((*gui)["Bye"], "bye");
    }
  }
}

TEST_F(LanguageAssets, ABrokenEntryKeepsTheTokensBeforeIt) {
  // English goes missing, so nothing can take the half-read German file back.
  Text("guiText_EN", LanguageFile({{"Hello", "hello"}, {"Later", "later"}}));
  const auto gui = UILanguageManager::GetManager();
  // The manager already holds the English texts, but from here on they can't be loaded again.
  Remove("guiText_EN");
  Text("guiText_DE", R"({"TranslatedStrings": {"Later": {"StringToRead": "bis dann"}, "Hello": 5, "Bye": {"StringToRead": "tschüss"}}})");
  UILanguageManager::AddLanguage("German", "DE");
  EXPECT_THROW(UILanguageManager::SetLanguage("German"), LanguageFileFormatError);
  // Tokens are read in token order: "Bye" was stored before "Hello" broke the file.
  EXPECT_EQ((*gui)["Bye"], "tschüss");
  // Sorted, the tokens run Bye, Hello, Later, so reading stopped before "Later". That it is
  // missing altogether also shows that the English texts were dropped before the German ones were
  // read.
  EXPECT_THROW((void)(*gui)["Later"], LanguageTokenNotFound);
  EXPECT_THROW((void)(*gui)["Hello"], LanguageTokenNotFound);
  // The language doesn't move, although the manager is left with a German text.
  EXPECT_EQ(UILanguageManager::Language(), "English");

  // A broken file met when a set is first opened registers nothing.
  Text("menuText_EN", R"({"TranslatedStrings": {"Hello": []}})");
  EXPECT_THROW(UILanguageManager::GetManager("menuText"), LanguageFileFormatError);
  Text("menuText_EN", LanguageFile({{"Hello", "fixed"}}));
  // Had the failed manager been kept, this call would return it; instead the set is opened anew
  // and the corrected file is read.
  EXPECT_EQ((*UILanguageManager::GetManager("menuText"))["Hello"], "fixed");
}

}  // namespace
}  // namespace netcord
