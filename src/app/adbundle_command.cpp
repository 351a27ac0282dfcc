// `netcord adbundle check FILE.zip`: reads a bundle archive exactly as the game reads a download
// and prints its ads and sprites, or the reason the game would refuse it.
// `netcord adbundle pack DIR OUT.zip`: builds an archive from DIR/ads.png (the atlas image),
// DIR/ads.txt (its TexturePacker hash description) and an ad description in the JSON form of the
// built-in configuration asset (DIR/ads.json unless --ads names another file); the parts pass
// the game's own checks first, and the written archive is read back before it is kept.
// `netcord adbundle serve DIR [--port N]`: the ad-bundle endpoint on this machine, answering
// exactly what the game asks (see Serve below); the reference for the publisher's server.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "app/commands.h"
#include "platform/base/log.h"
#include "platform/device/files.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/device/loopback_http_server.h"
#endif
#include "platform/device/zip_archive.h"
#include "promo/ad_bundle.h"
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

int Check(const std::string& file, bool asJson) {
  std::string bytes, why;
  // A file that is not there or cannot be read fails the check (1); 2 is for usage errors.
  if (!Files::ReadAll(file, bytes, &why, AdBundleReader::kMaxArchiveBytes + 1)) {
    std::cerr << "adbundle: " << why << "\n";
    return 1;
  }
  const BundleReadResult read = AdBundleReader::ReadArchive(bytes);
  if (asJson) {
    json out = {{"file", file}, {"accepted", read.ok}};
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

int Pack(const std::string& directory, const std::string& out, std::string adsFile) {
  if (adsFile.empty()) adsFile = directory + "/ads.json";
  std::string png, text, ads, why;
  if (!Files::ReadAll(directory + "/ads.png", png, &why, AdBundleReader::kMaxEntryBytes + 1) ||
      !Files::ReadAll(directory + "/ads.txt", text, &why, AdBundleReader::kMaxEntryBytes + 1) ||
      !Files::ReadAll(adsFile, ads, &why, AdBundleReader::kMaxEntryBytes + 1)) {
    std::cerr << "adbundle: " << why << "\n";
    return 1;
  }
  const nlohmann::json description = nlohmann::json::parse(ads, nullptr, false);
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
  const std::string archive = ZipArchive::Write(
      {{"ads.png", png}, {"ads.txt", text}, {"config.bytes", record}}, config->compressionLevel, &why);
  if (archive.empty()) {
    std::cerr << "adbundle: " << why << "\n";
    return 1;
  }
  const BundleReadResult again = AdBundleReader::ReadArchive(archive);
  if (!again.ok) {
    std::cerr << "adbundle: the packed archive would be refused: " << again.error << "\n";
    return 1;
  }
  if (!Files::WriteAtomic(out, archive, &why)) {
    std::cerr << "adbundle: " << why << "\n";
    return 1;
  }
  std::cout << out << ": " << archive.size() << " bytes, "
            << (config->adConfig.empty() ? 0 : config->adConfig.size()) << " ads\n";
  for (const std::string& w : MissingSprites(again.bundle)) std::cout << "warning: " << w << "\n";
  return 0;
}


#if !defined(__EMSCRIPTEN__)
// The newest *.zip of the directory (last written; the later name on a tie), if any.
std::optional<std::string> NewestBundle(const std::string& directory, int64_t& writtenAt) {
  std::optional<std::string> newest;
  for (const std::string& name : Files::ListDirectory(directory)) {
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".zip") != 0) continue;
    const std::optional<int64_t> time = Files::LastWriteUnixSeconds(directory + "/" + name);
    if (!time || Files::IsDirectory(directory + "/" + name)) continue;
    if (!newest || *time >= writtenAt) {
      newest = name;
      writtenAt = *time;
    }
  }
  return newest;
}

std::optional<int64_t> WholeSeconds(const std::string& text) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// One poll of the game: GET <endpoint path>?app=NAME&t=SECONDS (t twice, with the same value:
// the time its cached archive was written, 0 when it has none). The game's copy is current
// when no bundle of the directory was written after it: 406, no body. Otherwise the newest
// bundle, which the game then writes as its cached copy. A bundle written in the very second
// of the game's copy is sent again rather than missed.
LoopbackHttpServer::Response AnswerPoll(const std::string& directory, const LoopbackHttpServer::Request& request) {
  std::string app;
  std::vector<std::string> times;
  for (const auto& [key, value] : request.query) {
    if (key == "app") app = value;
    if (key == "t") times.push_back(value);
  }
  std::optional<int64_t> since = times.empty() ? std::nullopt : WholeSeconds(times.front());
  const bool agree = std::all_of(times.begin(), times.end(), [&](const std::string& t) { return WholeSeconds(t) == since; });
  if (app.empty() || !since || !agree) {
    return {400, "wants ?app=NAME&t=SECONDS (whole seconds since 1970, 0 for none)\n"};
  }
  int64_t writtenAt = 0;
  const std::optional<std::string> newest = NewestBundle(directory, writtenAt);
  if (!newest) return {404, "no bundle (*.zip) in " + directory + "\n"};
  if (*since != 0 && writtenAt < *since) return {406, ""};
  std::string archive;
  std::string why;
  if (!Files::ReadAll(directory + "/" + *newest, archive, &why, AdBundleReader::kMaxArchiveBytes)) {
    return {500, why + "\n"};
  }
  // Never send what the game would refuse: it would keep asking for it.
  const BundleReadResult read = AdBundleReader::ReadArchive(archive);
  if (!read.ok) return {500, *newest + " would be refused by the game: " + read.error + "\n"};
  return {200, std::move(archive), "application/zip"};
}

int Serve(const std::string& directory, int port) {
  if (!Files::IsDirectory(directory)) {
    std::cerr << "adbundle: " << directory << " is not a directory\n";
    return 2;
  }
  std::mutex printing;
  LoopbackHttpServer server(std::string(AdBundle::kEndpointPath), [&](const LoopbackHttpServer::Request& request) {
    LoopbackHttpServer::Response response = AnswerPoll(directory, request);
    std::lock_guard<std::mutex> lock(printing);
    std::cerr << "GET " << request.target << " -> " << response.status;
    if (response.status == 200) std::cerr << " (" << response.body.size() << " bytes)";
    if (response.status >= 400 && response.status != 406) std::cerr << ": " << response.body;
    else std::cerr << "\n";
    return response;
  });
  std::string why;
  const int bound = server.Bind(port, &why);
  if (bound == 0) {
    std::cerr << "adbundle: " << why << "\n";
    return 1;
  }
  const std::string address = "http://127.0.0.1:" + std::to_string(bound);
  std::cout << "Serving the newest bundle of " << directory << " at " << address << AdBundle::kEndpointPath
            << "; start the game with --ad-endpoint " << address << std::endl;
  return server.Listen() ? 0 : 1;
}
#else
// The browser build has no sockets to serve on.
int Serve(const std::string&, int) {
  std::cerr << "netcord adbundle serve: not in the browser build; use the desktop build\n";
  return 1;
}
#endif

}  // namespace

CommandRun AddAdBundleCommand(CLI::App& app) {
  CLI::App* cmd = app.add_subcommand("adbundle", "Check or build cross-promotion ad bundles");
  cmd->require_subcommand(1);
  struct Options {
    std::string file;
    bool asJson = false;
    std::string directory;
    std::string out;
    std::string ads;
    std::string served;
    int port = 8080;
  };
  auto options = std::make_shared<Options>();
  CLI::App* check = cmd->add_subcommand("check", "Read a bundle as the game would; print it or why it is refused");
  check->add_option("FILE", options->file, "The bundle archive (.zip)")->required();
  check->add_flag("--json", options->asJson, "Print one JSON document");
  CLI::App* pack = cmd->add_subcommand("pack", "Build a bundle from ads.png, ads.txt and an ad description");
  pack->add_option("DIR", options->directory, "Directory holding ads.png, ads.txt and ads.json")->required();
  pack->add_option("OUT", options->out, "The archive to write")->required();
  pack->add_option("--ads", options->ads, "The ad description (default DIR/ads.json)");
  CLI::App* serve = cmd->add_subcommand("serve", "Serve the newest bundle of DIR on this machine, as the game asks");
  serve->add_option("DIR", options->served, "Directory of packed bundles (*.zip)")->required();
  serve->add_option("--port", options->port, "Port on 127.0.0.1 (0: any free one)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  return [options, check, serve] {
    Log::SetConsoleEnabled(false);
    if (check->parsed()) return Check(options->file, options->asJson);
    if (serve->parsed()) return Serve(options->served, options->port);
    return Pack(options->directory, options->out, options->ads);
  };
}

}  // namespace netcord::app
