// The inspection decoder of "AdLog.bytes" (netcord saves) under arbitrary input.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "promo/ads_proto_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::ordered_json out;
  std::string why;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!netcord::AdsProtoSerializer::DescribeAdLog(bytes, out, &why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  // Texts that decoded are valid UTF-8, so the report always prints.
  (void)out.dump();
  return 0;
}
