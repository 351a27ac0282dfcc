// `netcord saves`: what the record files of a data directory hold. It only reads: it never
// creates, replaces or moves a file, so it is safe to point at a player's real directory.
// File names come from the file system and need not be UTF-8: every name (and every reason,
// which names a path) is shown with its stray bytes escaped as \xNN.
// Times are shown as stored (100-nanosecond ticks since the year 1) with their date beside them.
// Exit code 1 when a record file is there but cannot be read, so that scripts notice.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "career/league_controller.h"
#include "career/player_settings.h"
#include "career/tournament_controller.h"
#include "persistence/proto_serializer.h"
#include "platform/base/log.h"
#include "platform/device/data_directory.h"
#include "platform/device/files.h"
#include "platform/device/ticks.h"
#include "platform/device/utf16.h"
#include "promo/ads_proto_serializer.h"

namespace netcord::app {

namespace {

using json = nlohmann::ordered_json;

// An absent string becomes JSON null, which keeps it distinct from one that is present but empty.
json Text(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// A file-system name as text: UTF-8 stays as it is, any other byte becomes \xNN.
std::string Shown(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  // Each turn consumes either one whole UTF-8 sequence or, where none starts at i, a single byte,
  // so the loop always moves on and ends. A name made of the letter a, the byte FF and the letter
  // b comes out as the six characters a\xFFb.
  for (size_t i = 0; i < name.size();) {
    if (const size_t n = Utf8SequenceAt(name, i); n > 0) {
      out.append(name.substr(i, n));
      i += n;
    } else {
      char escaped[8];
      // Without the cast, a platform with signed char would pass a byte such as E9 as a negative
      // int, and it would print as FFFFFFE9.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(name[i]));
      out += escaped;
      ++i;
    }
  }
  return out;
}

// "2026-12-24 08:33:00" and the clock it was taken on, or null for a time never set.
json Date(int64_t ticks, const char* clock) {
  // Negative counts are treated like zero, so the conversion below only sees a positive one.
  if (ticks <= 0) return nullptr;
  const CivilTime t = Ticks::ToCivil(ticks);
  // The date and time take 19 characters for a four-digit year; with a space and "local time", the
  // longest clock name passed here, that makes 30 plus the terminator.
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %s", t.year, t.month, t.day, t.hour, t.minute,
                t.second, clock);
  return text;
}

// The type is a plain int from a decoded record and may hold a number that the enum lacks.
// ScoresJson prints that number beside the name, so an "unknown" entry can still be told apart.
const char* TournamentName(int type) {
  switch (type) {
    case TournamentController::Friendly: return "Friendly";
    case TournamentController::WorldChampionship: return "WorldChampionship";
    case TournamentController::Olympics: return "Olympics";
    default: return "unknown";
  }
}

json MemberJson(const LeagueMemberDAO& m) {
  // Each inner list is a pair starting with a string, which makes the library build an object
  // instead of an array. The ordered JSON type keeps the keys in the order written here, so that
  // is the order of the output too.
  return {{"name", Text(m.name)},          {"isHuman", m.isHuman}, {"flag", m.flag},
          {"wins", m.wins},                {"points", m.points},   {"difficulty", m.difficulty},
          {"prevRank", m.prevRank}};
}

// Gives null for a list the record does not hold and [] for one that is there but empty; the
// elements keep their stored order.
template <typename T, typename F>
json ListJson(const std::optional<std::vector<T>>& list, F&& element) {
  if (!list) return nullptr;
  json out = json::array();
  for (const T& e : *list) out.push_back(element(e));
  return out;
}

json PlayerJson(const PlayerModel& p) {
  return {{"shownTutorial", p.shownTutorial},
          {"playerRatedApp", p.playerRatedApp},
          {"coinCount", p.coinCount},
          {"shownMainMenuTutorial", p.shownMainMenuTutorial},
          {"score", p.score},
          {"leagueGamesPlayed", p.leagueGamesPlayed},
          {"arcadeGamesPlayed", p.arcadeGamesPlayed},
          {"playerLikedFacebookPage", p.playerLikedFacebookPage},
          {"coins", p.coins},
          {"starsForCoinsTipShown", p.starsForCoinsTipShown},
          {"creationTime", p.creationTime},
          {"creationDate", Date(p.creationTime, "UTC")},
          {"usedShoe", p.usedShoe},
          {"usedRacket", p.usedRacket},
          {"numBalls", p.numBalls},
          {"lastBallsDelivery", p.lastBallsDelivery},
          {"leagueTutorialShown", p.leagueTutorialShown},
          {"language", p.language}};
}

// The keys are what scripts see under --json, so renaming one, even machesPlayed, changes the
// command's output for them.
json LeagueJson(const LeagueDAO& l) {
  return {{"participants", ListJson(l.participants, MemberJson)},
          {"machesPlayed", l.machesPlayed},
          {"nextMatchActiveTime", l.nextMatchActiveTime},
          {"nextMatchActiveDate", Date(l.nextMatchActiveTime, "local time")},
          {"creationTime", l.creationTime},
          {"creationDate", Date(l.creationTime, "local time")}};
}

json ScoresJson(const TournamentScoreDAO& s) {
  // The record keeps one entry of medal counts per tournament type.
  return {{"medals", ListJson(s.participants, [](const ScoreDAO& d) {
             return json{{"tournament", TournamentName(d.tournamentType)}, {"tournamentType", d.tournamentType},
                         {"gold", d.gold}, {"silver", d.silver}, {"bronze", d.bronze}};
           })}};
}

// What the game makes of a profile: its rank, the rank's title and the progress towards the next.
json PlayerSummary(const PlayerModel& p) {
  // All of the summary is worked out from the stored score alone. Rank counts from zero and level
  // from one, so rank 0 is level 1.
  const int rank = PlayerSettings::RankForScore(p.score);
  return {{"rank", rank},
          {"level", rank + 1},
          {"rankName", PlayerSettings::NameForRank(rank)},
          {"rankProgress", PlayerSettings::RankProgressForScore(p.score)},
          {"maxRankReached", rank > PlayerSettings::maxRank - 1}};
}

// The league table in rank order; rankChange is how many places a member rose (negative: fell)
// since the start of the last round.
json LeagueSummary(const LeagueDAO& l) {
  json table = json::array();
  if (l.participants) {
    // The order holds indexes into participants, not members: its first element says where in the
    // stored list the leader is. The stored list itself is not rearranged.
    const std::vector<int> order = LeagueController::RankOrder(*l.participants);
    for (size_t place = 0; place < order.size(); ++place) {
      const LeagueMemberDAO& m = (*l.participants)[static_cast<size_t>(order[place])];
      table.push_back({{"rank", place},
                       {"name", Text(m.name)},
                       {"isHuman", m.isHuman},
                       {"wins", m.wins},
                       {"points", m.points},
                       {"rankChange", m.prevRank - static_cast<int>(place)}});
    }
  }
  // A missing list and an empty one both give false here, with an empty table.
  return {{"inProgress", l.participants && !l.participants->empty()}, {"table", std::move(table)}};
}

using Decode = std::function<bool(std::string_view, json& content, json& summary, std::string& why)>;

// Wraps the functions for one record type in the common Decode signature, so that Inspect can
// treat the files alike without knowing T. Without a summarize function the summary stays null,
// which Inspect takes as the sign to leave it out.
template <typename T>
Decode Decoder(json (*toJson)(const T&), json (*summarize)(const T&) = nullptr) {
  return [toJson, summarize](std::string_view bytes, json& out, json& summary, std::string& why) {
    T record;
    // On failure only the reason is filled in; content and summary are left as they came.
    if (!ProtoSerializer::Deserialize(bytes, record, &why)) return false;
    out = toJson(record);
    if (summarize) summary = summarize(record);
    return true;
  };
}

// The two names point at string literals, so copying a RecordFile needs no care for their
// lifetime. The first is looked up in the directory, the second is only shown.
struct RecordFile {
  const char* name;
  const char* record;
  Decode decode;
};

// The order here is the order of the report. A new record file needs only an entry in this list,
// unless its summary should also be printed as text: PrintSummary knows just the player's and the
// league's.
std::vector<RecordFile> RecordFiles() {
  return {
      {"player.bytes", "PlayerModel", Decoder<PlayerModel>(PlayerJson, PlayerSummary)},
      {"league.bytes", "LeagueDAO", Decoder<LeagueDAO>(LeagueJson, LeagueSummary)},
      {"tournamentScores.bytes", "TournamentScoreDAO", Decoder<TournamentScoreDAO>(ScoresJson)},
      {"AdLog.bytes", "InAppAdsLogModel",
       [](std::string_view bytes, json& out, json&, std::string& why) {
         // The ad log's serializer writes the JSON itself instead of filling a record, so Decoder
         // does not fit. The unnamed summary is never set.
         return AdsProtoSerializer::DescribeAdLog(bytes, out, &why);
       }},
  };
}

json Inspect(const std::string& directory, const RecordFile& file, const std::vector<std::string>& entries) {
  const std::string path = directory + "/" + file.name;
  json result = {{"file", file.name}, {"record", file.record}};
  std::vector<std::string> aside;
  const std::string asidePrefix = std::string(file.name) + ".unreadable";
  const std::string temporary = Files::TemporaryPathFor(file.name);
  for (const std::string& entry : entries) {
    if (entry.rfind(asidePrefix, 0) == 0) aside.push_back(Shown(entry));
    // The game removes it when it next starts; until then it is worth a word.
    if (entry == temporary) result["staleTemporary"] = entry;
  }
  if (!aside.empty()) result["keptAside"] = aside;
  std::string bytes;
  std::string why;
  json content;
  json summary;
  // Missing only when the system says nothing is there; a name it cannot look at (a directory
  // that may not be searched, a loop of links) may well hold the career.
  const Files::Presence presence = Files::Look(path, &why);
  if (presence == Files::Presence::Missing) {
    result["status"] = "missing";
    return result;
  }
  if (presence == Files::Presence::Unknown || !Files::ReadAll(path, bytes, &why)) {
    result["status"] = "unreadable";
    result["reason"] = Shown(why);
    return result;
  }
  result["bytes"] = bytes.size();
  if (!file.decode(bytes, content, summary, why)) {
    result["status"] = "unreadable";
    result["reason"] = Shown(why);
    return result;
  }
  result["status"] = "decoded";
  result["content"] = std::move(content);
  if (!summary.is_null()) result["summary"] = std::move(summary);
  return result;
}

// Nested objects are printed by recursion, two spaces deeper each time. A list of objects gets a
// count and one compact line per element; anything else, including null and an empty list, goes on
// the key's own line.
void PrintValue(const std::string& indent, const std::string& key, const json& value) {
  if (value.is_object()) {
    std::cout << indent << key << ":\n";
    for (const auto& [k, v] : value.items()) PrintValue(indent + "  ", k, v);
  } else if (value.is_array() && !value.empty() && value.front().is_object()) {
    std::cout << indent << key << ": " << value.size() << (value.size() == 1 ? " entry\n" : " entries\n");
    for (size_t i = 0; i < value.size(); ++i) {
      std::cout << indent << "  [" << i << "] " << value[i].dump() << "\n";
    }
  } else {
    std::cout << indent << key << ": " << value.dump() << "\n";
  }
}

// Tells the summaries apart by their keys: "rankName" marks the player's and "table" the league's.
void PrintSummary(const json& summary) {
  if (summary.contains("rankName")) {
    char progress[16];
    // The progress is a fraction: 0.375 is printed as 37.5%.
    std::snprintf(progress, sizeof progress, "%.1f%%", summary["rankProgress"].get<double>() * 100.0);
    std::cout << "  rank: " << summary["rank"].get<int>() << " \"" << summary["rankName"].get<std::string>()
              << "\" (level " << summary["level"].get<int>() << "), progress " << progress
              << (summary["maxRankReached"].get<bool>() ? ", maximum rank" : "") << "\n";
  }
  if (summary.contains("table") && !summary["table"].empty()) {
    std::cout << "  table in rank order:\n";
    for (const json& row : summary["table"]) {
      const json& name = row["name"];
      const std::string shown = name.is_string() ? name.get<std::string>() : "(no name)";
      const int change = row["rankChange"].get<int>();
      const std::string moved = change > 0   ? "up " + std::to_string(change)
                                : change < 0 ? "down " + std::to_string(-change)
                                             : "=";
      char line[160];
      // The JSON rank counts from zero and the printed place from one, so the leader's 0 becomes
      // "1.". The star marks the human player.
      std::snprintf(line, sizeof line, "    %d. %-16s %s wins %2d  points %3d  %s", row["rank"].get<int>() + 1,
                    shown.c_str(), row["isHuman"].get<bool>() ? "*" : " ", row["wins"].get<int>(),
                    row["points"].get<int>(), moved.c_str());
      std::cout << line << "\n";
    }
  }
}

// Prints from the same report that --json writes, so a fact has to enter the report before either
// form can show it. Optional keys are tested with contains() first, because reading an absent key
// of a const JSON object is undefined.
void PrintText(const json& report) {
  std::cout << "Data directory: " << report["dataDir"].get<std::string>() << "\n";
  for (const json& file : report["files"]) {
    std::cout << file["file"].get<std::string>() << " (" << file["record"].get<std::string>()
              << "): " << file["status"].get<std::string>();
    if (file.contains("bytes")) std::cout << " (" << file["bytes"].get<size_t>() << " bytes)";
    if (file.contains("reason")) std::cout << ": " << file["reason"].get<std::string>();
    std::cout << "\n";
    if (file.contains("keptAside")) {
      for (const json& name : file["keptAside"]) std::cout << "  kept aside: " << name.get<std::string>() << "\n";
    }
    if (file.contains("staleTemporary")) {
      std::cout << "  left by an interrupted save: " << file["staleTemporary"].get<std::string>()
                << " (removed when the game next starts)\n";
    }
    if (file.contains("content")) {
      for (const auto& [k, v] : file["content"].items()) PrintValue("  ", k, v);
    }
    if (file.contains("summary")) PrintSummary(file["summary"]);
  }
}

}  // namespace

// The parser writes into the options after this function has returned, and the returned function
// reads them later still. Shared ownership keeps them alive for the latter.
CommandRun AddSavesCommand(CLI::App& app) {
  CLI::App* cmd = app.add_subcommand("saves", "Decode the record files of a data directory (reads only)");
  struct Options {
    std::string dataDir;
    bool asJson = false;
  };
  auto options = std::make_shared<Options>();
  cmd->add_option("--data-dir", options->dataDir, "The data directory to read (default: the game's own)");
  cmd->add_flag("--json", options->asJson, "Print one JSON document instead of text");
  return [options] {
    // Our own lines only; diagnostics stay out of the report.
    Log::SetConsoleEnabled(false);
    // The loop below takes off trailing slashes, so "/data//" becomes "/data", but it leaves a
    // lone "/" as it is.
    std::string directory = options->dataDir.empty() ? DataDirectory::Path() : options->dataDir;
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    // Without this check a mistyped path would report every record file as missing and exit with
    // 0.
    if (!Files::IsDirectory(directory)) {
      std::cerr << "saves: " << Shown(directory) << " is not a directory\n";
      return 1;
    }
    const std::vector<std::string> entries = Files::ListDirectory(directory);
    json report = {{"dataDir", Shown(directory)}, {"files", json::array()}};
    for (const RecordFile& file : RecordFiles()) report["files"].push_back(Inspect(directory, file, entries));
    if (options->asJson) {
      // Every text in the report is UTF-8 already; should one ever slip through, a replaced
      // character beats an abort.
      std::cout << report.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    } else {
      PrintText(report);
    }
    // Looked at only after printing, so that a script which gets exit code 1 also gets the full
    // report with the reason.
    for (const json& file : report["files"]) {
      if (file["status"] == "unreadable") return 1;
    }
    return 0;
  };
}

}  // namespace netcord::app
