/*
 * Checks the shipped language files and the Texts functions that serve them. The first test reads
 * the files directly as JSON and compares each language with English, token by token; the others
 * go through Texts, for instance switching with Use and then looking up or filling a text. The
 * language in use is static state that outlives a test, so the fixture resets the language manager
 * before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "career/player_settings.h"
#include "localisation/game_texts.h"
#include "localisation/ui_language_manager.h"
#include "platform/base/log.h"
#include "platform/device/asset_directory.h"

namespace netcord {
namespace {

// token -> text of a shipped language file, read as any JSON reader would.
std::map<std::string, std::string> ShippedFile(const std::string& extension) {
  std::ifstream in(AssetDirectory::Path() + "/text/guiText_" + extension + ".json", std::ios::binary);
  const std::string content(std::istreambuf_iterator<char>(in), {});
  std::map<std::string, std::string> texts;
  // With exceptions turned off, bad or empty content parses to a discarded value. A file that
  // can't be opened therefore gives an empty map, and the callers' checks fail instead of the read
  // throwing.
  const auto file = nlohmann::json::parse(content, nullptr, false);
  if (file.is_discarded() || !file.contains("TranslatedStrings")) return texts;
  for (const auto& [token, entry] : file["TranslatedStrings"].items()) texts[token] = entry.value("StringToRead", "");
  return texts;
}

// A translation may put its placeholders in another order, so the names are sorted before they are
// compared.
std::vector<std::string> SortedPlaceholders(const std::string& text) {
  std::vector<std::string> names = Texts::Placeholders(text);
  std::sort(names.begin(), names.end());
  return names;
}

class GameTexts : public ::testing::Test {
 protected:
  GameTexts() { UILanguageManager::Reset(); }
  ~GameTexts() override { UILanguageManager::Reset(); }
};

TEST_F(GameTexts, EveryLanguageHasEnglishsTokensAndPlaceholders) {
  const auto english = ShippedFile("EN");
  // An English file that failed to load would hold no tokens, and the loop over them would check
  // nothing.
  ASSERT_GT(english.size(), 50u);
  for (const ShippedLanguage& language : Texts::Shipped()) {
    SCOPED_TRACE(language.code);
    const auto texts = ShippedFile(language.extension);
    for (const auto& [token, text] : english) {
      const auto found = texts.find(token);
      ASSERT_NE(found, texts.end()) << "no " << token;
      EXPECT_FALSE(found->second.empty()) << token;
      EXPECT_EQ(SortedPlaceholders(found->second), SortedPlaceholders(text)) << token << ": " << found->second;
      // Every brace belongs to a placeholder.
      EXPECT_EQ(std::count(found->second.begin(), found->second.end(), '{'),
                std::count(found->second.begin(), found->second.end(), '}'))
          << token;
    }
    // The loop above finds tokens a language lacks, this one those it has beyond English.
    for (const auto& [token, text] : texts) EXPECT_TRUE(english.contains(token)) << "English has no " << token;
  }
  // A rank's title is the token "Rank" and the English title without its spaces.
  for (std::string_view rank : PlayerSettings::rankNames) {
    std::string token = "Rank";
    for (char c : rank) {
      if (c != ' ') token += c;
    }
    ASSERT_TRUE(english.contains(token)) << token;
    EXPECT_EQ(english.at(token), rank);
  }
}

TEST_F(GameTexts, EachShippedLanguageLoadsAndSpeaksItsOwnTexts) {
  LogCapture log;
  const std::map<std::string, std::string> exitQuestion = {
      {"en", "Exit App?"}, {"de", "Spiel beenden?"}, {"es", "¿Salir del juego?"}, {"fr", "Quitter le jeu\u00a0?"}};
  // The map runs in key order, de, en, es, fr, so French is the language left in use for the
  // checks after the loop.
  for (const auto& [code, text] : exitQuestion) {
    ASSERT_TRUE(Texts::Use(code)) << code;
    EXPECT_EQ(Texts::CurrentCode(), code);
    EXPECT_EQ(Texts::Get("MenuExitQuestion"), text);
  }
  EXPECT_EQ(log.Problems(), 0);
  EXPECT_FALSE(Texts::Use("xx"));
  EXPECT_EQ(Texts::CurrentCode(), "fr");
  // A language puts the number where its grammar wants it.
  EXPECT_EQ(Texts::Format("ResultCoins", {{"coins", "7"}}), "Pièces\u00a0: +7");
  ASSERT_TRUE(Texts::Use("de"));
  EXPECT_EQ(Texts::Format("LeagueMatchesRemaining", {{"count", "6"}}), "Verbleibende Spiele: 6");
}

TEST_F(GameTexts, AMissingTokenShowsItselfAndIsLoggedOnce) {
  ASSERT_TRUE(Texts::Use("en"));
  LogCapture log;
  EXPECT_EQ(Texts::Get("NoSuchToken"), "NoSuchToken");
  EXPECT_EQ(Texts::Get("NoSuchToken"), "NoSuchToken");
  EXPECT_EQ(log.Problems(), 1);
}

TEST_F(GameTexts, TheDevicesFirstShippedLanguageWinsElseEnglish) {
  struct Case {
    std::vector<std::string> locales;
    const char* code;
  };
  // The list is walked in order: pt-BR has no shipped language, so es-MX gives es before de is
  // reached. Region, encoding and letter case don't matter, but the language part must match
  // whole: "deu" is not taken for "de" and ends at English, as an empty list does.
  const Case cases[] = {
      {{"de-AT"}, "de"},          {{"fr_CA.UTF-8"}, "fr"}, {{"pt-BR", "es-MX", "de"}, "es"},
      {{"ES"}, "es"},             {{"ja-JP"}, "en"},       {{}, "en"},
      {{"C"}, "en"},              {{""}, "en"},            {{"deu"}, "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts::CodeForLocales(c.locales), c.code) << ::testing::PrintToString(c.locales);
}

TEST_F(GameTexts, PlaceholdersAreFilledByNameInAnyOrder) {
  EXPECT_EQ(Texts::Fill("{b} before {a}", {{"a", "1"}, {"b", "2"}}), "2 before 1");
  EXPECT_EQ(Texts::Fill("{a}{a}", {{"a", "x"}}), "xx");
  // What has no value stays as it is, so the gap shows.
  EXPECT_EQ(Texts::Fill("Rank {place} of {count", {{"count", "8"}}), "Rank {place} of {count");
  EXPECT_EQ(Texts::Placeholders("Final score: {player} - {opponent}"),
            (std::vector<std::string>{"player", "opponent"}));
}

TEST_F(GameTexts, ThePseudoLanguageIsLongerAccentedAndBracketed) {
  const std::string plain = "Matches Remaining: {count}";
  const std::string pseudo = Texts::Pseudo(plain);
  EXPECT_TRUE(Texts::HasPseudoMarks(pseudo));
  EXPECT_FALSE(Texts::HasPseudoMarks(plain));
  EXPECT_NE(pseudo.find("{count}"), std::string::npos) << pseudo;
  // The placeholder's name holds no "a", so any "a" found would be a letter left without its
  // accent.
  EXPECT_EQ(pseudo.find('a'), std::string::npos) << pseudo;
  // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are skipped,
  // so an accented letter of two bytes counts once.
  auto codePoints = [](const std::string& s) { return std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }); };
  // The plain text has 26 characters, so the pseudo text needs at least 37 (1.4 * 26 = 36.4).
  EXPECT_GE(double(codePoints(pseudo)), 1.4 * double(codePoints(plain))) << pseudo;

  ASSERT_TRUE(Texts::Use(Texts::kPseudoCode));
  const std::string filled = Texts::Format("ResultScore", {{"score", "400"}});
  EXPECT_TRUE(Texts::HasPseudoMarks(filled)) << filled;
  EXPECT_NE(filled.find("+400"), std::string::npos) << filled;
  EXPECT_TRUE(Texts::HasPseudoMarks(Texts::Get("ButtonOk")));
}

}  // namespace
}  // namespace netcord
