#pragma once
// Resources packaged with the game, loaded by name. A text resource named "guiText_EN" is the
// file text/guiText_EN.json (or .txt) under the asset directory (see AssetDirectory); a device
// build puts its own reader of packaged assets in place with SetTextSource, and the game's code
// asks for resources by name only.
//
// A loaded resource is shared by everyone who holds it; UnloadUnused forgets the ones nobody
// holds any more, so the next load reads them afresh.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace netcord {

class Resources {
 public:
  // No text resource of ours comes near this; a bigger one is refused (and logged) as not ours.
  static constexpr size_t kMaxTextBytes = 1u << 20;

  // Reads the bytes of a text resource, or none when there is no such resource.
  using TextSource = std::function<std::optional<std::string>(std::string_view name)>;

  // The text resource of that name, or nullptr when there is none (a name that is empty or has
  // a path separator in it names none). A resource that cannot be read is logged.
  static std::shared_ptr<const std::string> LoadText(std::string_view name);

  // Drops the loaded resources that nobody holds.
  static void UnloadUnused();

  // Replaces the reader of text resources; an empty function returns to the asset directory.
  static void SetTextSource(TextSource source);
};

}  // namespace netcord
