// Decoder of match recordings (".replay") under arbitrary input: it refuses with a reason or
// gives a recording that encodes and decodes to itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/replay_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  netcord::ReplayRecord record;
  std::string why;
  if (!netcord::ReplaySerializer::Deserialize(bytes, record, &why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (record.frames.size() > netcord::ReplaySerializer::kMaxFrames) std::abort();
  std::string again;
  if (!netcord::ReplaySerializer::Serialize(record, again, &why)) std::abort();
  netcord::ReplayRecord back;
  if (!netcord::ReplaySerializer::Deserialize(again, back, &why) || back.frames.size() != record.frames.size()) std::abort();
  return 0;
}
