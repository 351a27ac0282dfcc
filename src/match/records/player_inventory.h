#pragma once

namespace netcord {

struct PlayerInventory {
  // The difficulty of a computer opponent; league and tournament members store it as an int.
  enum Item { EasyModeItem = 0, MediumModeItem = 1, HardModeItem = 2 };

  // "EasyModeItem", "MediumModeItem" or "HardModeItem".
  static const char* ItemName(Item item);
};

}  // namespace netcord
