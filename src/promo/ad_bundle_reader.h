#pragma once
// Reads an ad bundle from bytes that came from a server the game does not control. Every part
// is checked against a cap before it can cost memory, and the whole bundle is refused when one
// part is wrong:
//   - the archive: at most kMaxArchiveBytes, at most 16 entries, the three entries "ads.png",
//     "ads.txt" and "config.bytes" present, each inflating to at most kMaxEntryBytes (counted
//     while inflating, never trusted from the archive), kMaxInflatedBytes in all;
//   - the image: PNG of at most kMaxImageSide x kMaxImageSide, decoded size checked first;
//   - the atlas description: JSON, nested at most kMaxJsonDepth deep, a "frames" object of at
//     most kMaxFrames sprites, each with a whole-number frame lying inside the image;
//   - the configuration: a valid InAppAdsModel of at most kMaxAds ads, texts of at most
//     kMaxTextBytes bytes.

#include <cstddef>
#include <string>
#include <string_view>

#include "promo/bundle.h"

namespace netcord {

struct BundleReadResult {
  bool ok = false;
  Bundle bundle;
  std::string error;  // which part was refused, and why
};

class AdBundleReader {
 public:
  static constexpr std::string_view adsTextureAtlasFilename = "ads.txt";
  static constexpr std::string_view adsTextureFilename = "ads.png";
  static constexpr std::string_view adsConfigFilename = "config.bytes";

  static constexpr size_t kMaxArchiveBytes = 8u << 20;
  static constexpr size_t kMaxEntryBytes = 4u << 20;
  static constexpr size_t kMaxInflatedBytes = 6u << 20;
  static constexpr int kMaxImageSide = 2048;
  static constexpr size_t kMaxJsonDepth = 16;
  static constexpr size_t kMaxFrames = 512;
  static constexpr size_t kMaxAds = 256;
  static constexpr size_t kMaxTextBytes = 1024;

  // A bundle archive (the body of a download, or the cached copy).
  static BundleReadResult ReadArchive(std::string_view archive);
  // The three parts as separate byte strings (the fast cache).
  static BundleReadResult ReadParts(std::string_view png, std::string_view atlasText, std::string_view config);

  // The single checks, for the built-in resources and the packing tool.
  static bool DecodeImage(std::string_view png, UiImage& image, std::string& error);
  static bool CheckAtlasText(std::string_view text, const UiImage& image, std::string& error);
  static bool DecodeModel(std::string_view bytes, InAppAdsModel& model, std::string& error);
};

}  // namespace netcord
