/*
 * Stores match recordings as numbered files in one folder and reads them back. Save serializes a
 * record, writes it under the next number and then prunes the oldest files. The file names alone
 * carry the order, and no state is held between calls: the folder is listed afresh each time. Only
 * names that NumberOf accepts are listed or pruned, so other files in the folder are left alone.
 */
#include "replay/replay_library.h"

#include <algorithm>
#include <cstdio>

#include "persistence/replay_serializer.h"
#include "platform/base/log.h"
#include "platform/device/files.h"
#include "services/tq_support_menu.h"

namespace netcord {

namespace {

// Save spells the same prefix and six digits in its format string; the two must agree, or saved
// files would no longer be recognised.
constexpr std::string_view kPrefix = "match-";

// The number of a kept recording's name, or -1 for any other file.
long NumberOf(const std::string& name) {
  const std::string_view suffix = ReplayLibrary::kSuffix;
  // The length is checked first, which makes the fixed offsets below valid: "match-000042.replay"
  // is 6 + 6 + 7 = 19 characters.
  if (name.size() != kPrefix.size() + 6 + suffix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return -1;
  }
  long n = 0;
  // Six plain digits only, so signs and spaces are refused and the value cannot pass 999999;
  // "000042" gives 42.
  for (size_t i = kPrefix.size(); i < kPrefix.size() + 6; ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

std::vector<std::string> KeptNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : Files::ListDirectory(folder)) {
    if (NumberOf(name) >= 0) names.push_back(name);
  }
  // Zero-padded numbers: the names sort oldest first.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string ReplayLibrary::Folder() { return TqSupportMenu::instance().GetInternalPath() + "/" + kFolder; }

bool ReplayLibrary::SaveTo(const std::string& path, const ReplayRecord& record, std::string* error) {
  std::string bytes;
  // Serialized in full before the file is touched: a record that is refused leaves whatever is at
  // the path as it was.
  if (!ReplaySerializer::Serialize(record, bytes, error)) return false;
  return Files::WriteAtomic(path, bytes, error);
}

std::string ReplayLibrary::Save(const ReplayRecord& record) {
  const std::string folder = Folder();
  std::string why;
  if (!Files::CreateDirectories(folder, &why)) {
    Log::Error("The match's recording cannot be kept: no folder {} ({})", folder, why);
    return {};
  }
  std::vector<std::string> names = KeptNames(folder);
  // One past the highest number kept, so 41 is followed by 42, and an empty folder starts at 1.
  // The modulus keeps the result within the six digits NumberOf requires.
  const long next = names.empty() ? 1 : NumberOf(names.back()) % 999999 + 1;
  char name[32];
  std::snprintf(name, sizeof name, "match-%06ld%s", next, kSuffix);
  const std::string path = folder + "/" + name;
  if (!SaveTo(path, record, &why)) {
    Log::Error("The match's recording could not be saved to {}: {}", path, why);
    return {};
  }
  Log::Info("Match recorded to {} ({} frames)", path, record.frames.size());
  names = KeptNames(folder);
  // After the numbers wrap, the newest is the one just written, whatever its number.
  std::erase(names, std::string(name));
  // The new file was taken out of the list, hence the + 1: with 20 older names, 21 exceeds the
  // limit of 20, one goes and 19 stay beside the new one.
  while (names.size() + 1 > kLimit) {
    Files::Remove(folder + "/" + names.front());
    names.erase(names.begin());
  }
  return path;
}

std::vector<std::string> ReplayLibrary::List() {
  const std::string folder = Folder();
  std::vector<std::string> paths;
  for (const std::string& name : KeptNames(folder)) paths.push_back(folder + "/" + name);
  return paths;
}

std::optional<ReplayRecord> ReplayLibrary::Load(const std::string& path, std::string* error) {
  std::string bytes;
  std::string why;
  ReplayRecord record;
  // The read is capped at the serializer's size limit. Either step leaves its reason in the same
  // string, so one message serves both.
  if (!Files::ReadAll(path, bytes, &why, ReplaySerializer::kMaxRecordBytes) ||
      !ReplaySerializer::Deserialize(bytes, record, &why)) {
    if (error) *error = "The recording " + path + " cannot be played: " + why;
    return std::nullopt;
  }
  return record;
}

}  // namespace netcord
