#pragma once
// The property every record decoder must keep, whatever the input: it never crashes; it either
// fails with a reason, or gives a record that encodes (a record read is never one the writer
// refuses), decodes back to itself and encodes to the same bytes again (unknown fields are gone
// after the first round).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/proto_serializer.h"

namespace netcord::fuzz {

template <typename T>
int CheckDecoder(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  T record;
  std::string why;
  if (!ProtoSerializer::Deserialize(bytes, record, &why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  std::string once;
  if (!ProtoSerializer::Serialize(record, once)) std::abort();
  T again;
  if (!ProtoSerializer::Deserialize(once, again, &why)) std::abort();
  if (!(again == record)) std::abort();
  if (ProtoSerializer::Encode(again) != once) std::abort();
  return 0;
}

}  // namespace netcord::fuzz
