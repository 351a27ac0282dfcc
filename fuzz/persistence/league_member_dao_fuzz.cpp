// Decoder of LeagueMemberDAO under arbitrary input.
#include "record_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return netcord::fuzz::CheckDecoder<netcord::LeagueMemberDAO>(data, size);
}
