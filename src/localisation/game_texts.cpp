/*
 * Turns a language code into the current language, and a token into the text to draw. Use maps the
 * code to the name UILanguageManager knows and asks it to switch; the current language is kept
 * there, not here. Get looks a token up in the default text set, and Format hands the result to
 * Fill, which puts the values in. The pseudo-language loads the English texts and is applied at
 * the end of Get, before the values go in, so Format leaves values unaccented.
 */
#include "localisation/game_texts.h"

#include <cctype>
#include <cmath>
#include <set>

#include "localisation/ui_language_manager.h"
#include "platform/base/log.h"

namespace netcord {

namespace {

constexpr const char* kPseudoName = "Pseudo";

// The pseudo-language reads the English files and changes every text on the way out.
const ShippedLanguage kPseudo{"pseudo", kPseudoName, "EN", "[Þšéüðö]"};

// The comparison is exact, so "DE" finds nothing. The pseudo-language is tested apart because
// Shipped leaves it out.
const ShippedLanguage* ByCode(std::string_view code) {
  for (const ShippedLanguage& l : Texts::Shipped()) {
    if (code == l.code) return &l;
  }
  return code == kPseudo.code ? &kPseudo : nullptr;
}

// Returns a string because each replacement takes more than one byte in UTF-8; null means the
// character is kept as it is.
const char* Accented(char c) {
  switch (c) {
    case 'a': return "à";
    case 'e': return "é";
    case 'i': return "î";
    case 'o': return "ö";
    case 'u': return "ü";
    case 'c': return "ç";
    case 'n': return "ñ";
    case 'y': return "ÿ";
    case 's': return "š";
    case 'z': return "ž";
    case 'l': return "ł";
    case 'g': return "ğ";
    case 'A': return "Å";
    case 'E': return "È";
    case 'I': return "Ï";
    case 'O': return "Ø";
    case 'U': return "Û";
    case 'C': return "Ç";
    case 'N': return "Ñ";
    case 'Y': return "Ý";
    case 'S': return "Š";
    case 'Z': return "Ž";
    default: return nullptr;
  }
}

}  // namespace

const std::vector<ShippedLanguage>& Texts::Shipped() {
  static const std::vector<ShippedLanguage> languages = {
      {"en", "English", "EN", "English"},
      {"de", "German", "DE", "Deutsch"},
      {"es", "Spanish", "ES", "Español"},
      {"fr", "French", "FR", "Français"},
  };
  return languages;
}

void Texts::RegisterLanguages() {
  for (const ShippedLanguage& l : Shipped()) {
    // AddLanguage replaces the extension and warns when the name is already registered, so known
    // names are skipped. English is one of them, since the manager registers it itself.
    if (!UILanguageManager::HasLanguage(l.name)) UILanguageManager::AddLanguage(l.name, l.extension);
  }
  if (!UILanguageManager::HasLanguage(kPseudo.name)) UILanguageManager::AddLanguage(kPseudo.name, kPseudo.extension);
}

bool Texts::IsKnownCode(std::string_view code) { return ByCode(code) != nullptr; }

std::string Texts::CodeForLocales(const std::vector<std::string>& locales) {
  for (const std::string& locale : locales) {
    // "de-AT", "de_AT.UTF-8", "DE": the language is the part before the region.
    std::string language;
    for (char c : locale) {
      // The casts matter: isalpha and tolower are undefined for negative char values. A locale
      // such as "C" gives "c", matches no code, and the next locale is tried.
      if (!std::isalpha(uint8_t(c))) break;
      language += char(std::tolower(uint8_t(c)));
    }
    for (const ShippedLanguage& l : Shipped()) {
      if (language == l.code) return l.code;
    }
  }
  return std::string(kEnglishCode);
}

bool Texts::Use(std::string_view code) {
  const ShippedLanguage* language = ByCode(code);
  if (!language) return false;
  RegisterLanguages();
  // The default manager must exist before the switch so that its load takes part; with no manager
  // registered, SetLanguage would succeed without reading a file.
  UILanguageManager::GetManager();
  UILanguageManager::SetLanguage(std::string_view(language->name));
  // SetLanguage returns nothing, so a switch undone for a missing file shows only in the unchanged
  // name. The exception for a broken file passes through to the caller.
  return UILanguageManager::Language() == language->name;
}

std::string Texts::CurrentCode() {
  const std::string& name = UILanguageManager::Language();
  for (const ShippedLanguage& l : Shipped()) {
    if (name == l.name) return l.code;
  }
  if (name == kPseudo.name) return kPseudo.code;
  return std::string(kEnglishCode);
}

std::string Texts::Get(std::string_view token) {
  std::string text;
  try {
    text = (*UILanguageManager::GetManager())[token];
  } catch (const LanguageTokenNotFound&) {
    static std::set<std::string, std::less<>> logged;
    // The set is keyed by token alone, so a token missing in two languages is logged just for the
    // first.
    if (logged.emplace(token).second) {
      Log::Error("No text for \"{}\" in {}; the token is shown instead", token, UILanguageManager::Language());
    }
    text = std::string(token);
  }
  if (UILanguageManager::Language() == kPseudo.name) return Pseudo(text);
  return text;
}

std::string Texts::Format(std::string_view token,
                          std::initializer_list<std::pair<std::string_view, std::string>> values) {
  return Fill(Get(token), values);
}

// A single pass over the pattern: inserted values are not scanned again, so braces inside a value
// stay as they are. An unmatched "{" is copied alone and the scan goes on right after it:
// "{a{score}" with score 400 gives "{a400".
std::string Texts::Fill(std::string_view pattern,
                        std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      const size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view name = pattern.substr(i + 1, close - i - 1);
        bool filled = false;
        for (const auto& [key, value] : values) {
          if (key == name) {
            out += value;
            filled = true;
            break;
          }
        }
        if (filled) {
          i = close + 1;
          continue;
        }
      }
    }
    out += pattern[i++];
  }
  return out;
}

std::vector<std::string> Texts::Placeholders(std::string_view text) {
  std::vector<std::string> names;
  size_t i = 0;
  while ((i = text.find('{', i)) != std::string_view::npos) {
    const size_t close = text.find('}', i + 1);
    // Without a "}" after this brace, no later brace can be closed either. Repeated names are
    // kept, and "{}" gives an empty name.
    if (close == std::string_view::npos) break;
    names.emplace_back(text.substr(i + 1, close - i - 1));
    i = close + 1;
  }
  return names;
}

// Example: "Tournament" counts 10, so 4 characters are added: two brackets and " ~", giving
// "[Töürñàméñt ~]". With "Score" the brackets alone make up the 2.
std::string Texts::Pseudo(std::string_view text) {
  std::string out = "[";
  size_t letters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const size_t close = text.find('}', i);
      if (close != std::string_view::npos) {
        out += text.substr(i, close - i + 1);
        letters += close - i + 1;
        i = close;
        continue;
      }
    }
    const char* accented = Accented(text[i]);
    out += accented ? accented : std::string(1, text[i]);
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the length is
    // in characters, not bytes.
    letters += (uint8_t(text[i]) & 0xC0) != 0x80;
  }
  // 40 % longer, the brackets included; the padding in short words, so that it can wrap.
  const size_t extra = size_t(std::ceil(double(letters) * 0.4));
  size_t added = 2;
  while (added < extra) {
    // A space is added only if a "~" still fits behind it, so the padding does not end in a space.
    out += added + 1 < extra ? " ~" : "~";
    added += added + 1 < extra ? 2 : 1;
    for (int k = 0; k < 3 && added < extra; ++k, ++added) out += '~';
  }
  out += "]";
  return out;
}

bool Texts::HasPseudoMarks(std::string_view text) {
  return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

}  // namespace netcord
