/*
 * Checks how text resources are found by name, shared while held and limited in size. Tests write
 * files into a temporary asset directory or install a source function, then load by name. Both
 * settings go through static calls, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/device/asset_directory.h"
#include "platform/engine/resources.h"
#include "support/temp_data_dir.h"

namespace netcord {
namespace {

class TextResources : public ::testing::Test {
 protected:
  TextResources() {
    std::filesystem::create_directories(dir.File("text"));
    AssetDirectory::Override(dir.path());
    // Drops texts nobody holds, so a name loaded by an earlier test is read afresh from this
    // directory.
    Resources::UnloadUnused();
  }
  ~TextResources() override {
    Resources::SetTextSource({});
    AssetDirectory::Override("");
  }
  testing::TempDataDir dir;
};

TEST_F(TextResources, NamesAreFoundInTheTextFolderAndNeverOutsideIt) {
  dir.Write("text/plain.json", "json");
  dir.Write("text/notes.txt", "txt");
  // Exists one level above the text folder, so "../outside" has a real file to miss.
  dir.Write("outside.json", "outside");
  struct Case {
    const char* name;
    const char* expected;  // nullptr: no resource
  };
  const Case cases[] = {
      {"plain", "json"}, {"notes", "txt"}, {"missing", nullptr}, {"", nullptr},
      {"../outside", nullptr}, {"..", nullptr}, {"text/plain", nullptr}, {"sub\\plain", nullptr},
  };
  for (const Case& c : cases) {
    const auto text = Resources::LoadText(c.name);
    if (c.expected) {
      ASSERT_TRUE(text) << c.name;
      EXPECT_EQ(*text, c.expected);
    } else {
      EXPECT_FALSE(text) << c.name;
    }
  }
  // Seven characters: "plain", a NUL and "x". Cut at the NUL, the name would match plain.json.
  EXPECT_FALSE(Resources::LoadText(std::string("plain\0x", 7)));
}

TEST_F(TextResources, AHeldResourceIsSharedAndAnUnusedOneIsReadAfresh) {
  dir.Write("text/greeting.json", "first");
  auto held = Resources::LoadText("greeting");
  dir.Write("text/greeting.json", "second");
  EXPECT_EQ(Resources::LoadText("greeting"), held);
  // Without this release the unload would keep "first".
  held.reset();
  Resources::UnloadUnused();
  EXPECT_EQ(*Resources::LoadText("greeting"), "second");
}

TEST_F(TextResources, AnOversizedResourceIsRefusedWithAReason) {
  LogCapture log;
  Resources::SetTextSource([](std::string_view name) -> std::optional<std::string> {
    if (name == "huge") return std::string(Resources::kMaxTextBytes + 1, 'x');
    // Exactly the limit still loads; one byte more does not.
    if (name == "fits") return std::string(Resources::kMaxTextBytes, 'x');
    return std::nullopt;
  });
  EXPECT_FALSE(Resources::LoadText("huge"));
  EXPECT_EQ(log.Count("Text resource huge is"), 1);
  ASSERT_TRUE(Resources::LoadText("fits"));
  dir.Write("text/big.json", std::string(Resources::kMaxTextBytes + 1, 'x'));
  // With the source cleared, "big" comes from the file, one byte over the limit.
  Resources::SetTextSource({});
  EXPECT_FALSE(Resources::LoadText("big"));
  EXPECT_EQ(log.Count("Text resource big cannot be read"), 1);
}

}  // namespace
}  // namespace netcord
