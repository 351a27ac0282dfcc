/*
 * Builds the bytes of an ad bundle step by step and forges chosen header fields in them.
 * BundleParts::Good encodes one image, describes its sprites in a JSON atlas and serializes the
 * model, and Zip packs the three strings into one archive, so a test can change a string between
 * the two calls. The free functions work on finished bytes: PngClaiming on an image before it is
 * zipped, ZipWithDeclaredSize on the archive.
 */
#pragma once
// Ad bundles made in memory for tests: a good one, and each part spoiled in one way.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/zip_archive.h"
#include "platform/toolkit/png_codec.h"
#include "promo/ad_records.h"
#include "promo/ads_proto_serializer.h"

namespace netcord::testing {

inline AdConfigModel Ad(std::string link, std::string icon, float weight, int32_t groupIndex = 0,
                        std::string badge = "") {
  AdConfigModel ad;
  ad.actionLink = std::move(link);
  ad.iconImage = std::move(icon);
  ad.badgeImage = std::move(badge);
  ad.weight = weight;
  ad.groupIndex = groupIndex;
  return ad;
}

// A 64 x 32 image with two 32 x 32 sprites "one.png" and "two.png".
struct BundleParts {
  std::string png;
  std::string text;
  std::string config;
  // Zip does not read this: after a change here config has to be encoded again, or the archive
  // carries the old ads.
  InAppAdsModel model;

  static BundleParts Good(std::string campaign = "good") {
    BundleParts p;
    UiImage image;
    image.width = 64;
    image.height = 32;
    image.rgba.assign(size_t(64) * 32 * 4, 200);
    const std::vector<uint8_t> png = PngCodec::Encode(image);
    p.png.assign(png.begin(), png.end());
    p.text = Atlas({{"one.png", 0}, {"two.png", 32}}, 32);
    p.model.adConfig = std::vector<AdConfigModel>{Ad("com.example.one", "one.png", 1.0f),
                                                  Ad("com.example.two", "two.png", 2.0f, 1, "one.png")};
    p.model.secondsTillPoll = 600;
    p.model.campaignName = std::move(campaign);
    p.config = AdsProtoSerializer::Encode(p.model);
    return p;
  }

  static std::string Atlas(const std::vector<std::pair<std::string, int>>& sprites, int side) {
    // Starts as an object, so that an empty sprite list gives {} and not null.
    nlohmann::json frames = nlohmann::json::object();
    for (const auto& [name, x] : sprites) {
      frames[name] = {{"frame", {{"x", x}, {"y", 0}, {"w", side}, {"h", side}}},
                      {"rotated", false},
                      {"trimmed", false},
                      {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", side}, {"h", side}}},
                      {"sourceSize", {{"w", side}, {"h", side}}}};
    }
    return nlohmann::json({{"frames", frames}}).dump();
  }

  std::string Zip() const {
    return ZipArchive::Write({{"ads.png", png}, {"ads.txt", text}, {"config.bytes", config}}, 6);
  }
};

inline uint32_t Crc32(const unsigned char* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The PNG with the width and height of its header replaced (its checksum mended).
inline std::string PngClaiming(std::string png, uint32_t width, uint32_t height) {
  // PNG numbers are big-endian: 64 goes in as 00 00 00 40.
  auto put = [&png](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + size_t(i)] = char((v >> (24 - 8 * i)) & 0xFF);
  };
  // Signature (8), IHDR length (4), "IHDR" (4), width at 16, height at 20, CRC over 12..29 at 29.
  put(16, width);
  put(20, height);
  // Comes after both sizes are in place, since the checksum covers them: 4 bytes of type and 13 of
  // header data make 17.
  put(29, Crc32(reinterpret_cast<const unsigned char*>(png.data()) + 12, 17));
  return png;
}

// An archive whose entry `name` declares `declared` uncompressed bytes in both of its headers.
inline std::string ZipWithDeclaredSize(std::string zip, const std::string& name, uint32_t declared) {
  // Zip numbers are little-endian: 1000 goes in as E8 03 00 00.
  auto patch = [&zip](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) zip[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  // The 46 is the fixed length of a central header. Added on the left, it cannot wrap below zero
  // for a short archive, and it keeps the fields and name offsets read below inside the string.
  for (size_t at = 0; at + 46 < zip.size(); ++at) {
    if (zip.compare(at, 4, "PK\x03\x04") == 0) {
      const uint16_t nameLength = uint16_t(uint8_t(zip[at + 26]) | (uint8_t(zip[at + 27]) << 8));
      if (zip.compare(at + 30, nameLength, name) == 0) patch(at + 22, declared);
    } else if (zip.compare(at, 4, "PK\x01\x02") == 0) {
      const uint16_t nameLength = uint16_t(uint8_t(zip[at + 28]) | (uint8_t(zip[at + 29]) << 8));
      if (zip.compare(at + 46, nameLength, name) == 0) patch(at + 24, declared);
    }
  }
  return zip;
}

}  // namespace netcord::testing
