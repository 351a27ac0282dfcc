// The bundle reader under arbitrary input, as a download would bring it. The first byte picks
// the form: even, the rest is a whole archive (zip, then PNG, atlas JSON and record); odd, the
// rest is the three parts directly (two bytes of length each for the image and the atlas text,
// then the record), so the image, JSON and record checks are reached without a valid zip.
// Nothing may crash or allocate past the caps; a refusal always says why; what is accepted has
// every sprite inside its image, checked here on its own terms (in floating point, where no
// sum wraps) rather than with the reader's own check.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "promo/ad_bundle_reader.h"

namespace {

// Every frame of an accepted atlas text lies inside the image.
bool FramesInside(const std::string& text, double width, double height) {
  const nlohmann::json atlas = nlohmann::json::parse(text, nullptr, false);
  if (!atlas.is_object() || !atlas.contains("frames") || !atlas["frames"].is_object()) return false;
  for (const auto& [name, entry] : atlas["frames"].items()) {
    const nlohmann::json& f = entry.at("frame");
    double x = f.at("x").get<double>(), y = f.at("y").get<double>();
    double w = f.at("w").get<double>(), h = f.at("h").get<double>();
    if (entry.contains("rotated") && entry["rotated"] == true) std::swap(w, h);
    if (!(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  using netcord::AdBundleReader;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  netcord::BundleReadResult read;
  if (data[0] % 2 == 0) {
    read = AdBundleReader::ReadArchive(rest);
  } else {
    if (rest.size() < 4) return 0;
    const size_t pngLength = std::min<size_t>(size_t(uint8_t(rest[0])) | size_t(uint8_t(rest[1])) << 8, rest.size() - 4);
    const std::string_view afterPng = rest.substr(4 + pngLength);
    const size_t textLength = std::min<size_t>(size_t(uint8_t(rest[2])) | size_t(uint8_t(rest[3])) << 8, afterPng.size());
    read = AdBundleReader::ReadParts(rest.substr(4, pngLength), afterPng.substr(0, textLength),
                                     afterPng.substr(textLength));
  }
  if (!read.ok) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  if (!read.bundle.texture || !read.bundle.text || !read.bundle.model) std::abort();
  const netcord::UiImage& image = *read.bundle.texture;
  if (image.width <= 0 || image.height <= 0 || image.width > AdBundleReader::kMaxImageSide ||
      image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    std::abort();
  }
  if (!FramesInside(*read.bundle.text, image.width, image.height)) std::abort();
  return 0;
}
