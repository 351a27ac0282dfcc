#include "persistence/proto_io.h"

#include <map>
#include <set>

#include "platform/base/game_state.h"
#include "platform/base/log.h"
#include "services/tq_support_menu.h"

namespace netcord {

namespace {

constexpr std::string_view kRecordSuffix = ".bytes";

struct SaveFailures {
  int count = 0;
  // The causes logged for each file since it last saved; after a good save a failure is news again.
  std::map<std::string, std::set<std::string>> logged;
};

// What this game has learnt about its record files.
struct RecordFiles {
  SaveFailures failures;
  std::set<std::string> held;
  std::set<std::string> swept;  // directories already rid of what killed saves left
};

RecordFiles& Records() { return GameState::Current().Get<RecordFiles>(); }
SaveFailures& Failures() { return Records().failures; }
std::set<std::string>& Held() { return Records().held; }

// Renames `path` to the first free "<path>.unreadable", ".unreadable.2", ... Never over an
// earlier copy: each one may be all that is left of a career.
bool SetAside(const std::string& path, std::string& aside, std::string& error) {
  const std::string base = path + std::string(ProtoIO::kUnreadableSuffix);
  aside = base;
  // A name the system cannot look at ends the search: the rename then fails and says why.
  for (int n = 2; Files::Look(aside) == Files::Presence::Present; ++n) aside = base + "." + std::to_string(n);
  return Files::Rename(path, aside, &error);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string ProtoIO::FullPath(std::string_view fileName) {
  const std::string directory = TqSupportMenu::instance().GetInternalPath();
  if (Records().swept.insert(directory).second) RemoveStaleTemporaries(directory);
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
      continue;
    }
    // Something no unlink removes (a directory) would block every save of its record: move it
    // out of the way as an unreadable record is.
    std::string aside;
    std::string renameError;
    if (SetAside(temporary, aside, renameError)) {
      Log::Warning("{} is in the way of saves ({}); kept it as {}", temporary, why, aside);
    } else {
      Log::Error("A save left {} behind and it cannot be removed: {}; nor moved: {}", temporary, why, renameError);
    }
  }
}

int ProtoIO::FailedSaves() { return Failures().count; }

std::vector<std::string> ProtoIO::HeldRecords() { return {Held().begin(), Held().end()}; }

bool ProtoIO::IsHeld(const std::string& path) {
  if (!Held().contains(path)) return false;
  Log::Debug("Not saving {}: it could not be read in this run and stays as it is", path);
  return true;
}

bool ProtoIO::BeginLoad(const std::string& path, std::string& bytes, size_t maxBytes) {
  Held().erase(path);
  std::string why;
  switch (Files::Look(path, &why)) {
    case Files::Presence::Missing: return false;
    case Files::Presence::Unknown: Hold(path, why); return false;
    case Files::Presence::Present: break;
  }
  Log::Info("Loading from file {}", path);
  switch (Files::Read(path, bytes, &why, maxBytes)) {
    case Files::ReadStatus::Read: return true;
    case Files::ReadStatus::Missing: return false;  // removed in between: a first start after all
    case Files::ReadStatus::Refused: KeepAside(path, why); return false;
    case Files::ReadStatus::Failed: Hold(path, why); return false;
  }
  return false;
}

void ProtoIO::KeepAside(const std::string& path, const std::string& why) {
  std::string aside;
  std::string renameError;
  if (SetAside(path, aside, renameError)) {
    Log::Warning("{} cannot be read ({}); kept it as {} and starting from a fresh record", path, why, aside);
  } else {
    // Still where it was: a default saved now would replace it.
    Hold(path, why + "; it could not be kept aside either: " + renameError);
  }
}

void ProtoIO::Hold(const std::string& path, const std::string& why) {
  Held().insert(path);
  Log::Error("{} cannot be read ({}); it is left as it is and not saved over, the game goes on from a fresh record",
             path, why);
}

void ProtoIO::LogSaving(const std::string& path) { Log::Info("Saving to file {}", path); }

bool ProtoIO::Write(const std::string& path, const std::string& bytes) {
  std::string why;
  bool written = Files::WriteAtomic(path, bytes, &why);
  const std::string temporary = Files::TemporaryPathFor(path);
  if (!written && Files::IsDirectory(temporary)) {
    // A directory under the temporary name is no save of ours; moved away, saving goes on.
    std::string aside;
    std::string renameError;
    if (SetAside(temporary, aside, renameError)) {
      Log::Warning("{} is in the way of saves; kept it as {}", temporary, aside);
      written = Files::WriteAtomic(path, bytes, &why);
    }
  }
  if (!written) return SaveFailed(path, why);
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
