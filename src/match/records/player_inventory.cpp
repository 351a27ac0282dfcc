/*
 * Gives each difficulty a fixed text name.
 */
#include "match/records/player_inventory.h"

namespace netcord {

const char* PlayerInventory::ItemName(Item item) {
  switch (item) {
    case EasyModeItem: return "EasyModeItem";
    case MediumModeItem: return "MediumModeItem";
    case HardModeItem: return "HardModeItem";
  }
  // Reached only by a value outside the enumerators, such as a cast int.
  return "EasyModeItem";
}

}  // namespace netcord
