/*
 * Picks a difficulty's row by comparing values, so an unexpected stored int never becomes an index
 * into the table.
 */
#include "match/records/difficulty_profile.h"

namespace netcord {

const DifficultyProfile& DifficultyProfile::For(int difficulty) {
  if (difficulty == PlayerInventory::MediumModeItem) return kDifficultyProfiles[1];
  if (difficulty == PlayerInventory::HardModeItem) return kDifficultyProfiles[2];
  return kDifficultyProfiles[0];
}

}  // namespace netcord
