// The language-file reader under arbitrary input, met as the German file of a switch from
// English. Whatever the input, nothing crashes, and the switch ends in one of two states:
// - German, every token of the input whose entry has a text holding exactly that text;
// - English, the manager holding the English texts again, complete.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "localisation/ui_language_manager.h"
#include "platform/base/log.h"
#include "platform/engine/resources.h"

namespace {

std::string german;
const std::string english = R"({"TranslatedStrings": {"Hello": {"StringToRead": "hello"}, "Bye": {"StringToRead": "bye"}}})";

void Check(bool condition) {
  if (!condition) std::abort();
}

bool HoldsEnglish(const netcord::UILanguageManager& manager) {
  try {
    return manager["Hello"] == "hello" && manager["Bye"] == "bye";
  } catch (const netcord::LanguageTokenNotFound&) {
    return false;
  }
}

// Every token of the file with a text in "StringToRead" gives that text.
bool HoldsEveryText(const netcord::UILanguageManager& manager, std::string_view file) {
  const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
  if (document.is_discarded()) return false;
  for (const auto& [token, entry] : document.at("TranslatedStrings").items()) {
    const auto text = entry.find("StringToRead");
    if (text == entry.end() || !text->is_string()) continue;
    try {
      if (manager[token] != text->get<std::string>()) return false;
    } catch (const netcord::LanguageTokenNotFound&) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using netcord::UILanguageManager;
  static const bool ready = [] {
    netcord::Log::SetLevel(spdlog::level::off);
    netcord::Resources::SetTextSource([](std::string_view name) -> std::optional<std::string> {
      if (name == "guiText_EN") return english;
      if (name == "guiText_DE") return german;
      return std::nullopt;
    });
    return true;
  }();
  (void)ready;

  german.assign(reinterpret_cast<const char*>(data), size);
  UILanguageManager::Reset();
  const auto manager = UILanguageManager::GetManager();
  Check(HoldsEnglish(*manager));
  UILanguageManager::AddLanguage("German", "DE");
  int changes = 0;
  UILanguageManager::onLanguageChanged.Subscribe([&changes] { ++changes; });
  bool broken = false;
  try {
    UILanguageManager::SetLanguage("German");
  } catch (const netcord::LanguageFileFormatError&) {
    broken = true;
  }
  if (UILanguageManager::Language() == "German") {
    Check(!broken && changes == 1);
    Check(manager->localLanguage() == "German");
    Check(HoldsEveryText(*manager, german));
  } else {
    Check(UILanguageManager::Language() == "English" && changes == 0);
    Check(manager->localLanguage() == "English");
    Check(HoldsEnglish(*manager));
  }
  return 0;
}
