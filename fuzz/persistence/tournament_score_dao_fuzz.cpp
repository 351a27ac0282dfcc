// Decoder of TournamentScoreDAO under arbitrary input.
#include "record_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return netcord::fuzz::CheckDecoder<netcord::TournamentScoreDAO>(data, size);
}
