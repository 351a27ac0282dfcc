/*
 * Keeps one manager per text set and moves them all between languages together. GetManager creates
 * a manager, loads the current language into it and puts its loader in onLoadLanguage; SetLanguage
 * then runs those loaders, and each answers with the language it holds afterwards. A loader goes
 * through LoadLanguage, Load and LoadFile to the text resource. The language list and the current
 * language are set up together by Languages, which therefore has to run before the current
 * language is read for a load or a switch.
 */
#include "localisation/ui_language_manager.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/engine/resources.h"

namespace netcord {

namespace {
constexpr std::string_view kDefaultSet = "guiText";
constexpr std::string_view kEnglish = "English";
}  // namespace

LanguageTokenNotFound::LanguageTokenNotFound(std::string_view token)
    : std::invalid_argument("Token (" + std::string(token) + ") was not found!") {}

// --- process-wide state

std::vector<std::pair<std::string, std::string>>& UILanguageManager::Languages() {
  // Runs on first use and again after Reset, which empties both the list and the current language.
  if (!_languages) {
    _languages.emplace();
    _languages->reserve(2);
    _languages->emplace_back(kEnglish, "EN");
    _currentLanguage = kEnglish;
  }
  return *_languages;
}

std::optional<std::string> UILanguageManager::ExtensionOf(std::string_view language) {
  for (const auto& [name, extension] : Languages()) {
    if (name == language) return extension;
  }
  return std::nullopt;
}

std::shared_ptr<UILanguageManager> UILanguageManager::GetManager(std::string_view filename) {
  const std::string name(filename.empty() ? kDefaultSet : filename);
  if (!_languageManagers) _languageManagers.emplace();
  Languages();
  if (auto found = _languageManagers->find(name); found != _languageManagers->end()) return found->second;

  std::shared_ptr<UILanguageManager> manager(new UILanguageManager(name));
  // Loading comes before the two registrations below, so an exception here leaves no trace of the
  // manager. A missing file does not throw: the manager is registered with the English texts, or
  // with none, and then its lookups throw.
  manager->LoadLanguage(_currentLanguage);
  // The handler holds a plain pointer, which stays valid because the map owns the manager and the
  // handler is removed before the map lets go of it.
  UILanguageManager* self = manager.get();
  manager->subscription_ = ++lastSubscription_;
  onLoadLanguage.emplace_back(manager->subscription_,
                              [self](const std::string& language) { return self->LoadLanguage(language); });
  _languageManagers->emplace(name, manager);
  return manager;
}

void UILanguageManager::RemoveManager(std::string_view filename) {
  if (!_languageManagers) return;
  const auto found = _languageManagers->find(filename);
  if (found == _languageManagers->end()) return;
  const Subscription id = found->second->subscription_;
  // The handler goes first, since erasing the map entry may destroy the manager it points to.
  std::erase_if(onLoadLanguage, [id](const auto& entry) { return entry.first == id; });
  _languageManagers->erase(found);
}

const std::string& UILanguageManager::Language() { return _currentLanguage; }

void UILanguageManager::SetLanguage(std::optional<std::string_view> value) {
  Languages();
  if (!value || *value == _currentLanguage) return;
  if (!HasLanguage(*value)) {
    Log::Error("Language {} was not found!", *value);
    return;
  }
  const std::string target(*value);
  // Every manager is asked, even after one has failed, so that a failed switch can be undone
  // for all of them alike. A broken file fails its manager's load like a missing one; the
  // error reaches the caller once every manager is back in the current language.
  std::exception_ptr broken;
  const auto askEveryManager = [&broken](const std::string& language) {
    bool allFollowed = true;
    // Works on a copy, so a handler that changes the list cannot invalidate the loop.
    const std::vector<std::pair<Subscription, LoadHandler>> handlers = onLoadLanguage;
    for (const auto& [id, handler] : handlers) {
      try {
        // A manager whose German file is missing falls back to English and answers "English",
        // which differs from "German" and so counts as not having followed.
        if (handler(language) != language) allFollowed = false;
      } catch (const LanguageFileFormatError&) {
        allFollowed = false;
        if (!broken) broken = std::current_exception();
      }
    }
    return allFollowed;
  };
  if (askEveryManager(target)) {
    // Set before the event is raised, so that listeners already see the new language and its
    // texts.
    _currentLanguage = target;
    onLanguageChanged.Raise();
    return;
  }
  // Managers still in the old language return at once; the others read its file again. Without a
  // stored exception the failure shows only in the log and in the unchanged current language.
  askEveryManager(_currentLanguage);
  if (broken) std::rethrow_exception(broken);
}

void UILanguageManager::AddLanguage(std::string_view language, std::string_view extension) {
  for (auto& [name, registered] : Languages()) {
    if (name == language) {
      // The new extension counts from the next load of this language; texts already held are not
      // read again.
      registered = extension;
      Log::Warning("Language extension for {} have been overriden!", language);
      return;
    }
  }
  _languages->emplace_back(language, extension);
}

bool UILanguageManager::HasLanguage(std::string_view language) { return ExtensionOf(language).has_value(); }

std::vector<std::string> UILanguageManager::GetLanguages() {
  std::vector<std::string> names;
  for (const auto& entry : Languages()) names.push_back(entry.first);
  return names;
}

void UILanguageManager::Reset() {
  // Handlers are cleared before the managers they point to. The subscription counter is not reset,
  // so ids are not used twice.
  onLoadLanguage.clear();
  _languageManagers.reset();
  _languages.reset();
  _currentLanguage.clear();
  onLanguageChanged.Clear();
}

// --- one manager

const std::string& UILanguageManager::operator[](std::string_view token) const {
  // The returned reference points into the map and ends with the next load that clears it; copy
  // the text to keep it across a switch.
  if (_texts) {
    if (const auto found = _texts->find(token); found != _texts->end()) return found->second;
  }
  throw LanguageTokenNotFound(token);
}

std::optional<std::string> UILanguageManager::LoadLanguage(const std::string& language) {
  // Nothing is read when the language is already held. A load that returns none clears the name
  // while the old texts may remain, so the next request reads a file again.
  if (_localLanguage == language) return _localLanguage;
  try {
    _localLanguage = Load(language);
  } catch (const LanguageFileFormatError&) {
    // Only part of the file is held now, in no language: the next switch reloads it whole.
    _localLanguage.reset();
    throw;
  }
  return _localLanguage;
}

std::shared_ptr<const std::string> UILanguageManager::LoadFile(std::string_view language) const {
  const std::optional<std::string> extension = ExtensionOf(language);
  // An unregistered language gives null, which Load treats like a missing file.
  if (!extension) return nullptr;
  return Resources::LoadText(_filename + "_" + *extension);
}

// Takes the language by value because the fallback changes it: the result names the language
// really loaded, not the one asked for.
std::optional<std::string> UILanguageManager::Load(std::string language) {
  std::shared_ptr<const std::string> file = LoadFile(language);
  if (!file) {
    Log::Error("Language file for {} could not be found!", language);
    if (language == kEnglish) return std::nullopt;
    Log::Warning("Defaulting to English if possible.");
    file = LoadFile(kEnglish);
    if (!file) {
      Log::Error("English language was not found. Aborting.");
      return std::nullopt;
    }
    language = kEnglish;
  }

  // Tokens are read in token order (the reader's map; a file-ordered one parses in quadratic
  // time), so "the tokens before a broken entry" sort before its token.
  const nlohmann::json document = nlohmann::json::parse(*file, nullptr, false);
  // The parsed document owns its strings, so the file's text can be released here, ahead of the
  // unloading at the end.
  file.reset();
  const auto strings = document.is_object() ? document.find("TranslatedStrings") : document.end();
  // The test against end() has to come before strings is dereferenced.
  if (document.is_discarded() || strings == document.end() || !strings->is_object()) {
    Log::Error("Translation file for {} is invalid!", language);
    return std::nullopt;
  }

  // The old texts are dropped only now that the outer shape is known to be right, so an invalid
  // file leaves them in place.
  if (_texts) {
    _texts->clear();
  } else {
    _texts.emplace();
  }
  for (const auto& [token, entry] : strings->items()) {
    if (!entry.is_object()) {
      throw LanguageFileFormatError("Language file " + _filename + " for " + language + ": the entry of token (" +
                                    token + ") is not an object");
    }
    const auto text = entry.find("StringToRead");
    // An entry such as {"StringToRead": 5} costs only its own token, whose lookup then throws; an
    // entry that is no object stops the whole load above.
    if (text == entry.end() || !text->is_string()) {
      Log::Warning("Language file {} for {}: token ({}) has no text in StringToRead; left out", _filename, language,
                   token);
      continue;
    }
    _texts->insert_or_assign(token, text->get<std::string>());
  }
  Resources::UnloadUnused();
  return language;
}

}  // namespace netcord
