// `netcord adbundle check FILE.zip`: reads a bundle archive exactly as the game reads a download
// and prints its ads and sprites, or the reason the game would refuse it.
// `netcord adbundle pack DIR OUT.zip`: builds an archive from DIR/ads.png (the atlas image),
// DIR/ads.txt (its TexturePacker hash description) and an ad description in the JSON form of the
// built-in configuration asset (DIR/ads.json unless --ads names another file); the parts pass
// the game's own checks first, and the written archive is read back before it is kept.

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "app/commands.h"
#include "platform/device/files.h"
#include "platform/device/zip_archive.h"
#include "platform/engine/log.h"
#include "promo/ad_bundle_reader.h"
#include "promo/ads_proto_serializer.h"
#include "promo/in_app_ads_config.h"

namespace netcord::app {

namespace {

using json = nlohmann::ordered_json;

// Ads whose sprites the atlas lacks are shown without them: worth a warning, not a refusal.
std::vector<std::string> MissingSprites(const Bundle& bundle) {
  std::set<std::string> names;
  // Parsing with exceptions off turns bad text into a discarded value, which is not an object. The
  // name set then stays empty, and every sprite an ad names counts as missing.
  const nlohmann::json atlas = nlohmann::json::parse(bundle.text.value_or(""), nullptr, false);
  if (atlas.is_object() && atlas.contains("frames")) {
    for (auto it = atlas["frames"].begin(); it != atlas["frames"].end(); ++it) names.insert(it.key());
  }
  std::vector<std::string> missing;
  // A bundle without a model or an ad list has no ads to warn about.
  if (!bundle.model || !bundle.model->adConfig) return missing;
  for (const AdConfigModel& ad : *bundle.model->adConfig) {
    // Each ad is checked for both images, so one ad can give two warnings, and two ads naming the
    // same absent sprite give one each. An unset or empty name means no image and is passed over.
    for (const std::optional<std::string>& sprite : {ad.iconImage, ad.badgeImage}) {
      if (sprite && !sprite->empty() && !names.count(*sprite)) {
        missing.push_back(ad.actionLink.value_or("") + ": no sprite \"" + *sprite + "\"");
      }
    }
  }
  return missing;
}

// Builds the one report behind both output forms of Check. The ordered JSON type keeps its keys in
// the order they are set here.
json Report(const Bundle& bundle) {
  json report;
  report["image"] = {{"width", bundle.texture ? bundle.texture->width : 0},
                     {"height", bundle.texture ? bundle.texture->height : 0}};
  json sprites = json::array();
  // This is the plain JSON type, which sorts object keys, so the sprites come out by name and not
  // in the order of the atlas text.
  const nlohmann::json atlas = nlohmann::json::parse(bundle.text.value_or(""), nullptr, false);
  if (atlas.is_object() && atlas.contains("frames")) {
    for (auto it = atlas["frames"].begin(); it != atlas["frames"].end(); ++it) {
      // The atlas is const, and a const lookup must not meet an absent key: each entry needs a
      // "frame" with x, y, w and h. Check therefore builds a report only for a bundle the reader
      // accepted.
      const auto& f = it.value()["frame"];
      sprites.push_back({{"name", it.key()}, {"x", f["x"]}, {"y", f["y"]}, {"w", f["w"]}, {"h", f["h"]}});
    }
  }
  report["sprites"] = std::move(sprites);
  report["model"] = bundle.model ? AdsProtoSerializer::Describe(*bundle.model) : json();
  report["warnings"] = MissingSprites(bundle);
  return report;
}

// Returns 0 for an accepted bundle, 1 for a refused one and 2 when the file cannot be read. A
// refusal is a result and goes to standard output; a read failure goes to standard error, with no
// JSON document even under --json.
int Check(const std::string& file, bool asJson) {
  std::string bytes, why;
  // The limit is one byte above the cap, so a file of exactly kMaxArchiveBytes stays below it.
  if (!Files::ReadAll(file, bytes, &why, AdBundleReader::kMaxArchiveBytes + 1)) {
    std::cerr << "adbundle: " << why << "\n";
    return 2;
  }
  const BundleReadResult read = AdBundleReader::ReadArchive(bytes);
  if (asJson) {
    json out = {{"file", file}, {"accepted", read.ok}};
    // The report's keys join "file" and "accepted" at the top level; a refused bundle has "reason"
    // in their place.
    if (read.ok) out.update(Report(read.bundle));
    else out["reason"] = read.error;
    std::cout << out.dump(2) << "\n";
    return read.ok ? 0 : 1;
  }
  if (!read.ok) {
    std::cout << file << ": refused: " << read.error << "\n";
    return 1;
  }
  const json report = Report(read.bundle);
  std::cout << file << ": accepted, " << report["image"]["width"] << " x " << report["image"]["height"]
            << " image\n";
  std::cout << "sprites:\n";
  for (const auto& s : report["sprites"]) {
    std::cout << "  " << s["name"].get<std::string>() << " (" << s["x"] << ", " << s["y"] << ", " << s["w"] << " x "
              << s["h"] << ")\n";
  }
  const json& model = report["model"];
  // dump() prints a text in quotes and an unset one as null, where get<std::string>() would throw
  // on null.
  std::cout << "campaign " << model["campaignName"].dump() << ", poll every " << model["secondsTillPoll"]
            << " s, server " << model["serverURL"].dump() << ", columns tip " << model["columnsTip"] << "\n";
  std::cout << "ads:\n";
  if (model["adConfig"].is_array()) {
    for (const auto& ad : model["adConfig"]) {
      std::cout << "  " << ad["actionLink"].dump() << " " << ad["linkType"].get<std::string>() << " icon "
                << ad["iconImage"].dump() << " badge " << ad["badgeImage"].dump() << " weight " << ad["weight"]
                << " group " << ad["groupIndex"] << "\n";
    }
  }
  for (const auto& w : report["warnings"]) std::cout << "warning: " << w.get<std::string>() << "\n";
  return 0;
}

// Returns 2 when a file cannot be read or written and 1 when the content is at fault.
int Pack(const std::string& directory, const std::string& out, std::string adsFile) {
  if (adsFile.empty()) adsFile = directory + "/ads.json";
  std::string png, text, ads, why;
  // The chain stops at the first failed read, so the reason printed belongs to that file.
  if (!Files::ReadAll(directory + "/ads.png", png, &why, AdBundleReader::kMaxEntryBytes + 1) ||
      !Files::ReadAll(directory + "/ads.txt", text, &why, AdBundleReader::kMaxEntryBytes + 1) ||
      !Files::ReadAll(adsFile, ads, &why, AdBundleReader::kMaxEntryBytes + 1)) {
    std::cerr << "adbundle: " << why << "\n";
    return 2;
  }
  const nlohmann::json description = nlohmann::json::parse(ads, nullptr, false);
  // FromJson is skipped for text that did not parse, which leaves no reason in why; the message
  // below supplies "not JSON" itself.
  std::optional<InAppAdsConfig> config =
      description.is_discarded() ? std::nullopt : InAppAdsConfig::FromJson(description, &why);
  if (!config) {
    std::cerr << "adbundle: " << adsFile << ": " << (description.is_discarded() ? "not JSON" : why) << "\n";
    return 1;
  }
  std::string record;
  if (!AdsProtoSerializer::Serialize(config->toProtoModel(), record, &why)) {
    std::cerr << "adbundle: " << why << "\n";
    return 1;
  }
  const BundleReadResult parts = AdBundleReader::ReadParts(png, text, record);
  if (!parts.ok) {
    std::cerr << "adbundle: the game would refuse this bundle: " << parts.error << "\n";
    return 1;
  }
  // The compression level comes from the ad description. An empty result means failure.
  const std::string archive = ZipArchive::Write(
      {{"ads.png", png}, {"ads.txt", text}, {"config.bytes", record}}, config->compressionLevel, &why);
  if (archive.empty()) {
    std::cerr << "adbundle: " << why << "\n";
    return 1;
  }
  // ReadParts saw the parts before zipping; this pass also goes through the zip container and its
  // entry names.
  const BundleReadResult again = AdBundleReader::ReadArchive(archive);
  if (!again.ok) {
    std::cerr << "adbundle: the packed archive would be refused: " << again.error << "\n";
    return 1;
  }
  // The output path is first touched here, so any earlier failure leaves an existing file there as
  // it was.
  if (!Files::WriteAtomic(out, archive, &why)) {
    std::cerr << "adbundle: " << why << "\n";
    return 2;
  }
  std::cout << out << ": " << archive.size() << " bytes, "
            << (config->adConfig.empty() ? 0 : config->adConfig.size()) << " ads\n";
  // Warnings come from the bundle as read back, and do not change the exit code.
  for (const std::string& w : MissingSprites(again.bundle)) std::cout << "warning: " << w << "\n";
  return 0;
}

}  // namespace

CommandRun AddAdBundleCommand(CLI::App& app) {
  CLI::App* cmd = app.add_subcommand("adbundle", "Check or build cross-promotion ad bundles");
  // Exactly one subcommand must be given, so the returned function can take "not check" to mean
  // pack.
  cmd->require_subcommand(1);
  struct Options {
    std::string file;
    bool asJson = false;
    std::string directory;
    std::string out;
    std::string ads;
  };
  // The parser fills these fields after this function has returned, so the returned function
  // shares ownership and must be kept until parsing is over.
  auto options = std::make_shared<Options>();
  CLI::App* check = cmd->add_subcommand("check", "Read a bundle as the game would; print it or why it is refused");
  check->add_option("FILE", options->file, "The bundle archive (.zip)")->required();
  check->add_flag("--json", options->asJson, "Print one JSON document");
  CLI::App* pack = cmd->add_subcommand("pack", "Build a bundle from ads.png, ads.txt and an ad description");
  pack->add_option("DIR", options->directory, "Directory holding ads.png, ads.txt and ads.json")->required();
  pack->add_option("OUT", options->out, "The archive to write")->required();
  pack->add_option("--ads", options->ads, "The ad description (default DIR/ads.json)");
  // The check pointer belongs to the parser, which must outlive this function; parsed() is
  // meaningful only after parsing.
  return [options, check] {
    Log::SetConsoleEnabled(false);
    if (check->parsed()) return Check(options->file, options->asJson);
    return Pack(options->directory, options->out, options->ads);
  };
}

}  // namespace netcord::app
