/*
 * Loads texts by name through a cache of weak pointers. A text somebody still holds is handed out
 * again; otherwise it is read through the replacement source if one is set, else from the asset
 * directory. The cache itself keeps no text alive.
 */
#include "platform/engine/resources.h"

#include <map>

#include "platform/base/log.h"
#include "platform/device/asset_directory.h"
#include "platform/device/files.h"

namespace netcord {

namespace {

struct ResourceState {
  Resources::TextSource source;
  std::map<std::string, std::weak_ptr<const std::string>, std::less<>> loaded;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

bool IsPlainName(std::string_view name) {
  // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> ReadFromAssetDirectory(std::string_view name) {
  // A .json file wins over a .txt of the same name, and if it exists but cannot be read the .txt
  // is not tried.
  for (const char* extension : {".json", ".txt"}) {
    const std::string path = AssetDirectory::Path() + "/text/" + std::string(name) + extension;
    if (!Files::Exists(path)) continue;
    std::string bytes;
    std::string why;
    if (!Files::ReadAll(path, bytes, &why, Resources::kMaxTextBytes)) {
      Log::Error("Text resource {} cannot be read: {}", name, why);
      return std::nullopt;
    }
    return bytes;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<const std::string> Resources::LoadText(std::string_view name) {
  if (!IsPlainName(name)) return nullptr;
  ResourceState& state = State();
  if (auto found = state.loaded.find(name); found != state.loaded.end()) {
    if (std::shared_ptr<const std::string> held = found->second.lock()) return held;
  }
  std::optional<std::string> bytes = state.source ? state.source(name) : ReadFromAssetDirectory(name);
  if (!bytes) return nullptr;
  // A replacement source is not given the limit, so its result is measured here.
  if (bytes->size() > kMaxTextBytes) {
    Log::Error("Text resource {} is {} bytes, more than the {} a text resource may hold", name, bytes->size(),
               kMaxTextBytes);
    return nullptr;
  }
  auto text = std::make_shared<const std::string>(std::move(*bytes));
  state.loaded.insert_or_assign(std::string(name), text);
  return text;
}

void Resources::UnloadUnused() {
  std::erase_if(State().loaded, [](const auto& entry) { return entry.second.expired(); });
}

void Resources::SetTextSource(TextSource source) {
  State().source = std::move(source);
  // Names read from the old source must not answer for the new one; texts already handed out stay
  // valid for their holders.
  State().loaded.clear();
}

}  // namespace netcord
