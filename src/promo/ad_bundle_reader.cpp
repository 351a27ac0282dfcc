/*
 * Turns untrusted bytes into a Bundle, or into an error text that names the refused part.
 * ReadArchive limits and unpacks the zip, then hands its three entries to ReadParts, which also
 * serves callers that hold the parts separately. ReadParts runs DecodeImage, CheckAtlasText and
 * DecodeModel in that order, because the sprite frames can only be checked against an image whose
 * size is known. The first failure ends the read, and the bundle is filled only after all three
 * checks have passed.
 */
#include "promo/ad_bundle_reader.h"

#include <nlohmann/json.hpp>

#include <span>

#include "platform/device/zip_archive.h"
#include "platform/toolkit/png_codec.h"
#include "promo/ads_proto_serializer.h"

namespace netcord {

namespace {

// The deepest nesting of arrays and objects, counted without parsing (strings skipped), so that a
// hostile description cannot make the parser recurse or allocate for depth.
size_t JsonDepth(std::string_view text) {
  // For {"a":[1]} the brace makes depth 1 and the bracket 2, so the result is 2. Brackets need not
  // match here; malformed text is left to the parser.
  size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped whatever it is, so an escaped quote does not
      // end the string and brackets behind it are still taken as text.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    // The depth > 0 test on closing brackets keeps the unsigned counter from wrapping on text such
    // as "}}{".
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
    else if ((c == '}' || c == ']') && depth > 0) --depth;
  }
  return deepest;
}

// Accepts 12 but not 12.0 or "12". On false, out keeps its value, so callers must test the result
// before using the number.
bool WholeNumber(const nlohmann::json& object, const char* key, long long& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  out = it->get<long long>();
  return true;
}

// An absent text passes. The length is in bytes, so text outside ASCII reaches the cap with fewer
// characters.
bool TextWithinCap(const std::optional<std::string>& text) {
  return !text || text->size() <= AdBundleReader::kMaxTextBytes;
}

}  // namespace

bool AdBundleReader::DecodeImage(std::string_view png, UiImage& image, std::string& error) {
  PngLimits limits;
  limits.maxWidth = kMaxImageSide;
  limits.maxHeight = kMaxImageSide;
  // Four bytes per pixel: 2048 * 2048 * 4 = 16777216 bytes for the largest image accepted.
  limits.maxDecodedBytes = size_t(kMaxImageSide) * kMaxImageSide * 4;
  limits.maxChunkBytes = 64u << 10;
  limits.maxCacheBytes = 256u << 10;
  PngDecodeResult decoded =
      PngCodec::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.data()), png.size()), limits);
  if (!decoded.ok) {
    error = "\"ads.png\" refused: " + decoded.error;
    return false;
  }
  image = std::move(decoded.image);
  return true;
}

bool AdBundleReader::CheckAtlasText(std::string_view text, const UiImage& image, std::string& error) {
  // Returns false, so that a check can set the error and leave in one statement.
  auto refuse = [&error](std::string why) {
    error = "\"ads.txt\" refused: " + std::move(why);
    return false;
  };
  // Must come before the parse, which would otherwise already have built the deep nesting.
  if (JsonDepth(text) > kMaxJsonDepth) return refuse("nested deeper than " + std::to_string(kMaxJsonDepth));
  // The false turns exceptions off: malformed text gives a discarded value, which the next line
  // refuses.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return refuse("not a JSON object");
  auto frames = json.find("frames");
  if (frames == json.end() || !frames->is_object()) return refuse("no \"frames\" object");
  if (frames->size() > kMaxFrames) return refuse(std::to_string(frames->size()) + " sprites, more than " +
                                                 std::to_string(kMaxFrames));
  for (auto it = frames->begin(); it != frames->end(); ++it) {
    const nlohmann::json& entry = it.value();
    auto frame = entry.is_object() ? entry.find("frame") : entry.end();
    long long x = 0, y = 0, w = 0, h = 0;
    if (!entry.is_object() || frame == entry.end() || !frame->is_object() || !WholeNumber(*frame, "x", x) ||
        !WholeNumber(*frame, "y", y) || !WholeNumber(*frame, "w", w) || !WholeNumber(*frame, "h", h) || w <= 0 ||
        h <= 0) {
      return refuse("sprite \"" + it.key() + "\" has no whole-number frame");
    }
    // A rotated sprite lies on its side in the image, so its width and height trade places before
    // the bounds test: w 20, h 40 covers 40 x 20 pixels. In an image 256 wide, a sprite covering
    // 64 fits at x = 192 and is refused at 193.
    auto rotated = entry.find("rotated");
    if (rotated != entry.end() && rotated->is_boolean() && rotated->get<bool>()) std::swap(w, h);
    // Compared without a sum: x + w of two values near 2^63 would overflow. w and h are positive.
    if (x < 0 || y < 0 || w > image.width || x > image.width - w || h > image.height || y > image.height - h) {
      return refuse("sprite \"" + it.key() + "\" (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                    std::to_string(w) + " x " + std::to_string(h) + ") lies outside the " +
                    std::to_string(image.width) + " x " + std::to_string(image.height) + " image");
    }
  }
  return true;
}

bool AdBundleReader::DecodeModel(std::string_view bytes, InAppAdsModel& model, std::string& error) {
  // Decoded into a local, so the caller's model changes only when every check has passed.
  InAppAdsModel decoded;
  std::string why;
  if (!AdsProtoSerializer::Deserialize(bytes, decoded, &why)) {
    error = "\"config.bytes\" refused: " + why;
    return false;
  }
  if (decoded.adConfig && decoded.adConfig->size() > kMaxAds) {
    error = "\"config.bytes\" refused: " + std::to_string(decoded.adConfig->size()) + " ads, more than " +
            std::to_string(kMaxAds);
    return false;
  }
  bool textsOk = TextWithinCap(decoded.serverURL) && TextWithinCap(decoded.campaignName);
  if (decoded.adConfig) {
    for (const AdConfigModel& ad : *decoded.adConfig) {
      textsOk = textsOk && TextWithinCap(ad.actionLink) && TextWithinCap(ad.iconImage) && TextWithinCap(ad.badgeImage);
    }
  }
  if (!textsOk) {
    error = "\"config.bytes\" refused: a text longer than " + std::to_string(kMaxTextBytes) + " bytes";
    return false;
  }
  model = std::move(decoded);
  return true;
}

// On failure the result has ok false, the error of the failing part and an empty bundle, since the
// parts are moved in only at the end.
BundleReadResult AdBundleReader::ReadParts(std::string_view png, std::string_view atlasText, std::string_view config) {
  BundleReadResult result;
  UiImage image;
  InAppAdsModel model;
  if (!DecodeImage(png, image, result.error)) return result;
  if (!CheckAtlasText(atlasText, image, result.error)) return result;
  if (!DecodeModel(config, model, result.error)) return result;
  result.bundle.texture = std::move(image);
  result.bundle.text = std::string(atlasText);
  result.bundle.model = std::move(model);
  result.ok = true;
  return result;
}

BundleReadResult AdBundleReader::ReadArchive(std::string_view archive) {
  BundleReadResult result;
  // Checked before the zip is opened, so an oversized body costs no unpacking.
  if (archive.size() > kMaxArchiveBytes) {
    result.error = "archive of " + std::to_string(archive.size()) + " bytes, more than " +
                   std::to_string(kMaxArchiveBytes);
    return result;
  }
  ZipLimits limits;
  limits.maxEntries = 16;
  limits.maxEntryBytes = kMaxEntryBytes;
  limits.maxTotalBytes = kMaxInflatedBytes;
  ZipReadResult zip = ZipArchive::Read(
      archive,
      {std::string(adsTextureAtlasFilename), std::string(adsTextureFilename), std::string(adsConfigFilename)},
      limits);
  if (!zip.ok) {
    result.error = zip.error;
    return result;
  }
  // The lookups are dereferenced without a test, so they depend on a successful Read having
  // delivered all three names requested above. ReadParts copies what it keeps, as zip ends with
  // this call.
  return ReadParts(zip.entries.find(adsTextureFilename)->second, zip.entries.find(adsTextureAtlasFilename)->second,
                   zip.entries.find(adsConfigFilename)->second);
}

}  // namespace netcord
