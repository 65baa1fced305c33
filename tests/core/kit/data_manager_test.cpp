// Typed data files: saved copy first, then the shipped default, and keys that stay in their folder.
#include <gtest/gtest.h>

#include "core/data_manager.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {
namespace {

// DATA_TYPE is also the folder name: key "main" is kept in Data/Settings/main.json. Fields ties
// the JSON keys to the members.
struct Settings {
  static constexpr const char* DATA_TYPE = "Settings";
  int volume = 5;
  std::string name;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("volume", &Settings::volume).add("name", &Settings::name);
  }
};

using Quorvik::DataManager;

class DataManagerTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    kiln::Application::SetStreamingAssetsPath(root + "/streaming");
  }
};

// With neither file present the load gives an empty optional and one log line, not a default-built
// Settings.
TEST_F(DataManagerTest, SavedCopyBeforeDefaultBeforeNone) {
  EXPECT_FALSE(DataManager::LoadData<Settings>("main").has_value());
  EXPECT_EQ(log.Count("DataManager.LoadData::Cannot load data for <main> from <Settings>!"), 1);

  ASSERT_TRUE(kiln::WriteFileAtomic(root + "/streaming/Data/Settings/main.json", R"({"volume":2,"name":"default"})"));
  EXPECT_EQ(DataManager::LoadData<Settings>("main")->name, "default");

  // Both fields differ from the shipped default, which stays on disk, so the values read back show
  // which file was used.
  Settings s;
  s.volume = 9;
  s.name = "saved";
  ASSERT_TRUE(DataManager::SaveData("main", s));
  EXPECT_TRUE(kiln::FileExists(data + "/Data/Settings/main.json"));
  auto loaded = DataManager::LoadData<Settings>("main");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->volume, 9);
  EXPECT_EQ(loaded->name, "saved");
}

TEST_F(DataManagerTest, KeysThatWouldLeaveTheirFolderAreRefused) {
  Settings s;
  // "x..y" holds no separator and is refused all the same, while the single dot of "level_2.v1"
  // below is accepted.
  for (const std::string key : {"../saved_data", "a/b", "..", "", "a\\b", "x..y"}) {
    SCOPED_TRACE(key);
    log.Clear();
    EXPECT_FALSE(DataManager::SaveData(key, s));
    EXPECT_FALSE(DataManager::LoadData<Settings>(key).has_value());
    // One line from the save and one from the load; the log is cleared for each key.
    EXPECT_EQ(log.Count("it would leave the data folder"), 2);
  }
  // Where "../saved_data" would have landed, seen from Data/Settings.
  EXPECT_FALSE(kiln::FileExists(data + "/Data/saved_data.json"));
  EXPECT_TRUE(DataManager::SaveData("level_2.v1", s));
}

}  // namespace
}  // namespace QuorvikTest
