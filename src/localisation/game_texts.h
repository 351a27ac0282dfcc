#pragma once
// The game's own texts in the player's language: every text a player reads is a token of the
// "guiText" set (assets/text/guiText_<EXT>.json), looked up here through UILanguageManager.
//
// A text with parts (a place, a score) is one token with named placeholders, "{place}", so that
// each language puts the number where its grammar wants it:
//   Texts::Format("ResultScore", {{"score", "400"}})   // "Score: +{score}" -> "Score: +400"
//
// The languages shipped are English, German, Spanish and French, chosen by a short code ("en",
// "de", "es", "fr"). The pseudo-language "pseudo" is English made longer (by 40 %) and accented,
// between brackets: it shows where a layout would break, and a text drawn without its brackets
// was not read from the language files.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netcord {

struct ShippedLanguage {
  const char* code;        // "de"
  const char* name;        // the manager's name for it: "German"
  const char* extension;   // of its language files: "DE"
  const char* nativeName;  // as the player reads it in the settings: "Deutsch"
};

class Texts {
 public:
  static constexpr std::string_view kEnglishCode = "en";
  static constexpr std::string_view kPseudoCode = "pseudo";

  // The languages a player can choose, English first.
  static const std::vector<ShippedLanguage>& Shipped();
  // Registers the shipped languages and the pseudo-language with the manager (again after a
  // manager reset); the game and its tests call it before the first text.
  static void RegisterLanguages();
  // Whether a code names a shipped language or the pseudo-language.
  static bool IsKnownCode(std::string_view code);

  // The first of the device's preferred locales ("de-AT", "fr_CA.UTF-8", "es") whose language
  // is shipped, else English.
  static std::string CodeForLocales(const std::vector<std::string>& locales);

  // Switches the current language to a code; false (and nothing changes) for an unknown code.
  static bool Use(std::string_view code);
  // The code of the current language ("en" before any choice).
  static std::string CurrentCode();

  // The text of a token in the current language. A token without a text is drawn as the token
  // itself, so the gap shows, and logged once.
  static std::string Get(std::string_view token);
  // The text with each "{name}" replaced by its value; a placeholder without a value stays.
  static std::string Format(std::string_view token,
                            std::initializer_list<std::pair<std::string_view, std::string>> values);
  // Replaces the placeholders of a template (exposed for the language files' test).
  static std::string Fill(std::string_view pattern,
                          std::initializer_list<std::pair<std::string_view, std::string>> values);
  // The names of the placeholders of a text, in order ("{place}" -> "place").
  static std::vector<std::string> Placeholders(std::string_view text);

  // A text as the pseudo-language shows it: letters accented, 40 % longer, between brackets;
  // placeholders are kept as they are.
  static std::string Pseudo(std::string_view text);
  static bool HasPseudoMarks(std::string_view text);
};

}  // namespace netcord
