#pragma once
// Translated texts by token. Texts come in named text sets ("guiText" unless a caller names
// another); each set has one manager, which holds the set's texts in one language, read from
// the text resource "<set>_<extension>" (the English texts of the default set: guiText_EN).
// The current language is process-wide. Switching it reloads every manager; when any set
// cannot follow (its file missing, or broken), every manager goes back to the language before,
// the current language stays, and onLanguageChanged is not raised.
//
// Language file, JSON; members other than these, at either level, are ignored:
//   {"TranslatedStrings": {"<token>": {"StringToRead": "<text>"}, ...}}
//
// Missing and unreadable files are logged and leave the texts as they were. Two things throw,
// and a caller on a frame callback catches them: asking for a token the manager does not hold
// (LanguageTokenNotFound), and a file in which a token's entry is not an object
// (LanguageFileFormatError; the tokens that sort before its token stay loaded).
// Main thread only, like everything else in the game.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/event.h"

namespace netcord {

// A language file whose content is JSON but not in the language file's shape.
class LanguageFileFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A token asked of a manager that holds no text for it.
class LanguageTokenNotFound : public std::invalid_argument {
 public:
  explicit LanguageTokenNotFound(std::string_view token);
  // The argument that was wrong.
  static const char* argumentName() { return "token"; }
};

class UILanguageManager {
 public:
  // The manager of a text set; an empty name is "guiText". A set without a manager gets one,
  // which loads the current language at once (and throws LanguageFileFormatError, registering
  // nothing, when that file is broken).
  static std::shared_ptr<UILanguageManager> GetManager(std::string_view filename = {});
  // Forgets the manager registered under exactly this name; a holder may keep using it, but it
  // follows no more switches. Any other name does nothing.
  static void RemoveManager(std::string_view filename);

  // The current language: empty until the first use of the manager, then "English".
  static const std::string& Language();
  // Switches every manager to `value` (see the top of this file). None, or the current
  // language, does nothing; a language that is not registered is logged and changes nothing.
  // When a file of the new language is broken the switch is undone and the error rethrown.
  static void SetLanguage(std::optional<std::string_view> value);

  // Registers a language and the extension of its files ("English" is "EN"), or replaces the
  // extension of a registered language (logged).
  static void AddLanguage(std::string_view language, std::string_view extension);
  static bool HasLanguage(std::string_view language);
  // The registered languages, in the order they were added.
  static std::vector<std::string> GetLanguages();

  // Raised after every complete switch of the current language.
  static inline Event<> onLanguageChanged;

  // Forgets every manager, language and listener, as at the start of the process (tests).
  static void Reset();

  // The text of a token in this manager's language; throws LanguageTokenNotFound when the
  // manager holds none (also when it has never loaded a file).
  const std::string& operator[](std::string_view token) const;

  const std::string& filename() const { return _filename; }
  // The language of the texts held, or none when the last load failed.
  const std::optional<std::string>& localLanguage() const { return _localLanguage; }

 private:
  // Loads a language for the current-language switch; returns the language held afterwards.
  using LoadHandler = std::function<std::optional<std::string>(const std::string& language)>;

  explicit UILanguageManager(std::string filename) : _filename(std::move(filename)) {}

  static std::vector<std::pair<std::string, std::string>>& Languages();
  static std::optional<std::string> ExtensionOf(std::string_view language);

  std::optional<std::string> LoadLanguage(const std::string& language);
  std::optional<std::string> Load(std::string language);
  std::shared_ptr<const std::string> LoadFile(std::string_view language) const;

  // Process-wide: language name -> file extension, in registration order (none until first
  // needed); the current language; text-set name -> manager; every registered manager's loader.
  static inline std::optional<std::vector<std::pair<std::string, std::string>>> _languages;
  static inline std::string _currentLanguage;
  static inline std::optional<std::map<std::string, std::shared_ptr<UILanguageManager>, std::less<>>>
      _languageManagers;
  static inline std::vector<std::pair<Subscription, LoadHandler>> onLoadLanguage;
  static inline Subscription lastSubscription_ = 0;

  std::string _filename;
  std::optional<std::string> _localLanguage;
  // Token -> text; none until the first successful load.
  std::optional<std::map<std::string, std::string, std::less<>>> _texts;
  Subscription subscription_ = 0;
};

}  // namespace netcord
