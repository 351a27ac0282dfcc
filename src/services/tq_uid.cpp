/*
 * Looks the identifier up in memory first, then in its file, and creates one only when that file
 * does not exist.
 */
#include "services/tq_uid.h"

#include "platform/base/log.h"
#include "platform/device/files.h"
#include "platform/device/install_id_store.h"
#include "services/tq_support_menu.h"

namespace netcord {

std::string TqUID::uid;

std::string TqUID::InstallId() {
  if (!uid.empty()) return uid;
  const std::string path = TqSupportMenu::instance().GetInternalPath() + "/" + kFileName;
  // An existing file that yields nothing is not overwritten; uid stays empty and the next call
  // reads again.
  if (Files::Exists(path)) {
    if (std::optional<std::string> stored = InstallIdStore::Read(path)) uid = std::move(*stored);
  } else {
    uid = InstallIdStore::NewId();
    InstallIdStore::Write(path, uid);
  }
  Log::Info("UID: {}", uid);
  return uid;
}

}  // namespace netcord
