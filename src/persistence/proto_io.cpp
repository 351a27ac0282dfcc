#include "persistence/proto_io.h"

#include <map>
#include <set>

#include "platform/engine/log.h"
#include "services/tq_support_menu.h"

namespace netcord {

namespace {

constexpr std::string_view kRecordSuffix = ".bytes";

struct SaveFailures {
  int count = 0;
  // The causes logged for each file since it last saved; after a good save a failure is news again.
  std::map<std::string, std::set<std::string>> logged;
};

SaveFailures& Failures() {
  static SaveFailures failures;
  return failures;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string ProtoIO::FullPath(std::string_view fileName) {
  const std::string directory = TqSupportMenu::instance().GetInternalPath();
  static std::set<std::string> swept;
  if (swept.insert(directory).second) RemoveStaleTemporaries(directory);
  return directory + "/" + std::string(fileName);
}

void ProtoIO::RemoveStaleTemporaries(const std::string& directory) {
  // No save of this run has begun in the directory yet, so every temporary record file in it
  // is what a killed save left behind; the record file itself is whole (old or new).
  const std::string suffix = Files::TemporaryPathFor(std::string(kRecordSuffix));  // ".bytes.tmp"
  for (const std::string& name : Files::ListDirectory(directory)) {
    if (name.size() <= suffix.size() || !EndsWith(name, suffix)) continue;
    const std::string temporary = directory + "/" + name;
    std::string why;
    if (Files::Remove(temporary, &why)) {
      Log::Warning("Removed {}, left behind by a save that was interrupted", temporary);
    } else {
      Log::Error("A save left {} behind and it cannot be removed: {}", temporary, why);
    }
  }
}

int ProtoIO::FailedSaves() { return Failures().count; }

bool ProtoIO::BeginLoad(const std::string& path, std::string& bytes, size_t maxBytes) {
  if (!Files::Exists(path)) return false;
  Log::Info("Loading from file {}", path);
  std::string why;
  if (!Files::ReadAll(path, bytes, &why, maxBytes)) {
    KeepAside(path, why);
    return false;
  }
  return true;
}

void ProtoIO::KeepAside(const std::string& path, const std::string& why) {
  std::string aside = path + std::string(kUnreadableSuffix);
  // Never overwrite an earlier unreadable copy: each one may be all that is left of a career.
  for (int n = 2; Files::Exists(aside); ++n) aside = path + std::string(kUnreadableSuffix) + "." + std::to_string(n);
  std::string renameError;
  if (Files::Rename(path, aside, &renameError)) {
    Log::Warning("{} cannot be read ({}); kept it as {} and starting from a fresh record", path, why, aside);
  } else {
    Log::Error("{} cannot be read ({}) and could not be kept aside: {}", path, why, renameError);
  }
}

void ProtoIO::LogSaving(const std::string& path) { Log::Info("Saving to file {}", path); }

bool ProtoIO::Write(const std::string& path, const std::string& bytes) {
  std::string why;
  if (!Files::WriteAtomic(path, bytes, &why)) return SaveFailed(path, why);
  Failures().logged.erase(path);
  return true;
}

bool ProtoIO::SaveFailed(const std::string& path, const std::string& why) {
  // Callers carry on with the record in memory and the next save tries again. A game saves
  // after every change, so a full disk would repeat the same line for every point: say it once.
  SaveFailures& failures = Failures();
  ++failures.count;
  if (failures.logged[path].insert(why).second) {
    Log::Error("Save of {} failed, the game goes on with what it holds in memory: {}", path, why);
  } else {
    Log::Debug("Save of {} failed again: {}", path, why);
  }
  return false;
}

}  // namespace netcord
