#include "persistence/proto_io.h"

#include "platform/device/files.h"
#include "platform/engine/log.h"
#include "services/tq_support_menu.h"

namespace netcord {

std::string ProtoIO::FullPath(std::string_view fileName) {
  return TqSupportMenu::instance().GetInternalPath() + "/" + std::string(fileName);
}

bool ProtoIO::BeginLoad(const std::string& path, std::string& bytes) {
  if (!Files::Exists(path)) return false;
  Log::Info("Loading from file {}", path);
  std::string why;
  if (!Files::ReadAll(path, bytes, &why)) {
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
  return true;
}

bool ProtoIO::SaveFailed(const std::string& path, const std::string& why) {
  // Callers carry on with the record in memory and the next save tries again.
  Log::Debug("Save of {} failed: {}", path, why);
  return false;
}

}  // namespace netcord
