// The ad records' decoder under arbitrary input. The first byte picks the type key (keys past
// the five known ones must be refused); the rest is the record. Whatever decodes encodes,
// decodes back and encodes to the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "promo/ads_proto_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  using netcord::AdRecord;
  using netcord::AdsProtoSerializer;
  const int key = data[0] % (AdsProtoSerializer::kTypeCount + 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  AdRecord record;
  std::string why;
  if (!AdsProtoSerializer::Deserialize(key, bytes, record, &why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (key >= AdsProtoSerializer::kTypeCount) std::abort();
  std::string once;
  if (!AdsProtoSerializer::Serialize(record, once, &why)) std::abort();
  AdRecord again;
  if (!AdsProtoSerializer::Deserialize(key, once, again, &why)) std::abort();
  std::string twice;
  if (!AdsProtoSerializer::Serialize(again, twice, &why) || twice != once) std::abort();
  return 0;
}
