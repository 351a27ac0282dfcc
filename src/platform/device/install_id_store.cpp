/*
 * Reads and writes a small identifier file through Files and makes random identifiers in UUID text
 * form; judging the content that Read returns is left to the caller.
 */
#include "platform/device/install_id_store.h"

#include <array>
#include <cstdint>
#include <random>

#include "platform/device/files.h"

namespace netcord {

std::optional<std::string> InstallIdStore::Read(const std::string& path) {
  std::string content;
  if (!Files::ReadAll(path, content, nullptr, 4096)) return std::nullopt;
  return content;
}

bool InstallIdStore::Write(const std::string& path, const std::string& id) { return Files::WriteAtomic(path, id); }

std::string InstallIdStore::NewId() {
  // Fresh entropy every time; the game's seeded generator must not decide identities.
  std::random_device entropy;
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = entropy();
    // Each word fills four bytes, low byte first: 0x11223344 gives 44, 33, 22, 11.
    for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Dashes go before bytes 4, 6, 8 and 10; with 32 digits they make up the 36 characters
    // reserved above.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0F];
  }
  return id;
}

}  // namespace netcord
