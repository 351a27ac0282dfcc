/*
 * Feeds in-memory zip archives to AdBundleReader::ReadArchive and checks that a bundle is either
 * read whole or refused with a reason. The good parts from BundleParts serve both as input and as
 * the expected result. Each refusal starts from those parts or from a hand-made archive, and is
 * matched against a fragment of the error text. The last test goes straight to ZipArchive to check
 * the exact edge of the entry size limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "promo/ad_bundle_reader.h"
#include "promo/bundle_builder.h"

namespace netcord {
namespace {

using testing::BundleParts;

TEST(AdBundleReader, AGoodArchiveGivesImageAtlasTextAndModel) {
  const BundleParts parts = BundleParts::Good();
  const BundleReadResult read = AdBundleReader::ReadArchive(parts.Zip());
  ASSERT_TRUE(read.ok) << read.error;
  // ASSERT rather than EXPECT, since the next lines dereference the optional texture.
  ASSERT_TRUE(read.bundle.texture.has_value());
  EXPECT_EQ(read.bundle.texture->width, 64);
  EXPECT_EQ(read.bundle.texture->height, 32);
  EXPECT_EQ(read.bundle.text, parts.text);
  EXPECT_EQ(read.bundle.model, parts.model);
}

// One spoiled part each: the whole bundle is refused, and the reason names the part and the cap.
TEST(AdBundleReader, EveryCapRefusesTheWholeBundleWithAReason) {
  const BundleParts good = BundleParts::Good();
  // Spoils a fresh copy, so the other parts stay valid and no change carries over into the next
  // row.
  auto with = [&good](auto change) {
    BundleParts p = good;
    change(p);
    return p.Zip();
  };
  // The reason is a fragment searched for in the error, so a row fails if the archive is refused
  // on other grounds.
  struct Case {
    const char* what;
    std::string archive;
    const char* reason;
  };
  // 50 MiB of zeros deflate to a tiny fraction of that, so the refusal must come from the inflated
  // size, not the archive's.
  const std::string bomb(50u << 20, '\0');
  InAppAdsModel tooMany;
  // One ad over the cap: 257 where 256 are allowed.
  tooMany.adConfig = std::vector<AdConfigModel>(AdBundleReader::kMaxAds + 1);
  InAppAdsModel longText;
  longText.campaignName = std::string(AdBundleReader::kMaxTextBytes + 1, 'c');
  std::vector<std::pair<std::string, std::string>> crowded = {
      {"ads.png", good.png}, {"ads.txt", good.text}, {"config.bytes", good.config}};
  // With the three real entries this makes 23; none of the required ones is missing, so only the
  // count can refuse it.
  for (int i = 0; i < 20; ++i) crowded.push_back({"extra" + std::to_string(i), "x"});
  const Case cases[] = {
      {"not a zip", "PK but not really", "not a zip archive"},
      {"no config.bytes", ZipArchive::Write({{"ads.png", good.png}, {"ads.txt", good.text}}, 6), "no entry \"config.bytes\""},
      {"no ads.png", ZipArchive::Write({{"ads.txt", good.text}, {"config.bytes", good.config}}, 6), "no entry \"ads.png\""},
      {"a zip bomb", with([&](BundleParts& p) { p.png = bomb; }), "inflates past"},
      {"a declared size that lies",
       testing::ZipWithDeclaredSize(with([&](BundleParts& p) { p.config = bomb; }), "config.bytes", 100),
       "inflates past"},
      {"too many entries", ZipArchive::Write(crowded, 6), "entries, more than"},
      {"a PNG of 100000 x 100000", with([](BundleParts& p) { p.png = testing::PngClaiming(p.png, 100000, 100000); }),
       "\"ads.png\" refused"},
      {"a PNG that is not one", with([](BundleParts& p) { p.png = "\x89PNG nonsense"; }), "\"ads.png\" refused"},
      {"a frame outside the image",
       with([](BundleParts& p) { p.text = BundleParts::Atlas({{"one.png", 0}, {"two.png", 40}}, 32); }),
       "lies outside the 64 x 32 image"},
      // Where x + w no longer fits in 64 bits: a sum that overflowed would pass as small.
      {"a frame past the end of 64 bits", with([](BundleParts& p) {
         // Both numbers are 2^63 - 1; a wrapped signed sum would be -2, which is less than the
         // width of 64.
         p.text = R"({"frames":{"one.png":{"frame":{"x":9223372036854775807,"y":0,"w":9223372036854775807,"h":8}}}})";
       }),
       "lies outside the 64 x 32 image"},
      {"a frame as tall as 64 bits allow", with([](BundleParts& p) {
         // Here 1 + (2^63 - 1) is one past the signed maximum, while x and w fit, so only the
         // vertical check can refuse it.
         p.text = R"({"frames":{"one.png":{"frame":{"x":0,"y":1,"w":8,"h":9223372036854775807}}}})";
       }),
       "lies outside the 64 x 32 image"},
      {"a frame of no whole numbers", with([](BundleParts& p) {
         // The frame would fit the image; only the fraction in x is wrong.
         p.text = R"({"frames":{"one.png":{"frame":{"x":0.5,"y":0,"w":8,"h":8}}}})";
       }),
       "no whole-number frame"},
      {"an atlas text that is not JSON", with([](BundleParts& p) { p.text = "{\"frames\":"; }), "not a JSON object"},
      {"an atlas text nested deep", with([](BundleParts& p) { p.text = std::string(100, '[') + std::string(100, ']'); }),
       "nested deeper"},
      {"a bad protobuf", with([](BundleParts& p) { p.config = "\x0a\x05"; }), "\"config.bytes\" refused: invalid data"},
      {"an ActionLinkType of 7", with([](BundleParts& p) { p.config = std::string("\x0a\x02\x10\x07", 4); }),
       "ActionLinkType 7"},
      {"too many ads", with([&](BundleParts& p) { p.config = AdsProtoSerializer::Encode(tooMany); }), "more than 256"},
      {"a text past its cap", with([&](BundleParts& p) { p.config = AdsProtoSerializer::Encode(longText); }),
       "longer than"},
      {"an archive past its cap", std::string(AdBundleReader::kMaxArchiveBytes + 1, 'P'), "more than"},
  };
  for (const Case& c : cases) {
    const BundleReadResult read = AdBundleReader::ReadArchive(c.archive);
    EXPECT_FALSE(read.ok) << c.what;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
  }
}

TEST(AdBundleReader, AnEntryAtItsCapIsReadAndOneByteMoreIsNot) {
  // Plain letters are no valid image or config, so this calls ZipArchive directly, with the
  // reader's own cap as the limit.
  const std::string atCap(AdBundleReader::kMaxEntryBytes, 'a');
  ZipLimits limits;
  limits.maxEntryBytes = AdBundleReader::kMaxEntryBytes;
  EXPECT_TRUE(ZipArchive::Read(ZipArchive::Write({{"e", atCap}}, 6), {"e"}, limits).ok);
  EXPECT_FALSE(ZipArchive::Read(ZipArchive::Write({{"e", atCap + "a"}}, 6), {"e"}, limits).ok);
}

}  // namespace
}  // namespace netcord
