// The one-time import of the earlier edition: the reader of its stored values on good and
// damaged files, the folders it looks in, and what the game manager copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/app_config.h"
#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/render/texture2d.h"
#include "scene/game_manager.h"
#include "scene/saved_assets.h"
#include "scene/shared_object.h"
#include "scene/so_reader.h"
#include "scene/update_controller.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/sol_writer.h"

namespace VellumTest {
namespace {

using Quorvik::SavedData;
using Vellum::SavedAssets;
using Vellum::SharedObject;
using Vellum::SharedObjectParser;
using Vellum::SOReader;
using Vellum::SOTypes;
namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> SamplePng() {
  kiln::Texture2D t(2, 2);
  t.Fill({10, 20, 30, 255});
  return t.EncodeToPNG();
}

// A file with every kind of value, references to earlier strings and a key of 70 bytes (its
// header needs two bytes).
std::vector<uint8_t> SampleGame() {
  SolWriter w;
  w.Int("coins", 120)
      .String("resource_4_offset_y", "100")
      .Double("resource_4_offset_x", 50)
      .Bool("sound_on", true)
      .String("_Scene_id_3_Purchased_Items", "{\"bought_items\":[]}")
      .String("_Scene_id_5_Purchased_Items", "{\"bought_items\":[{\"category\":0}]}")
      .String("empty", "")
      .StringRef("copy", 0)
      .Int(std::string(70, 'k'), 7)
      .Double("speed", 2.5);
  return w.Bytes();
}

class AirImportTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SavedAssets::filesystem_root = root + "/device";
    Quorvik::AppConfig::platform_name = "android";
    kiln::Application::SetIdentifier("air.com.example.game");
    old = root + "/device/data/user/0/air.com.example.game/com.example.game/Local Store/";
  }
  void TearDown() override {
    SavedAssets::filesystem_root.clear();
    SceneTest::TearDown();
  }
  Vellum::GameManager* Import() {
    kiln::GameObject* go = kiln::GameObject::Create("gm");
    go->SetActive(false);
    auto* gm = go->AddComponent<Vellum::GameManager>();
    gm->game_id = 7;
    gm->CopyAIRVersionData();
    return gm;
  }
  std::string old;
};

TEST_F(AirImportTest, CompressedIntegers) {
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t value;
  } cases[] = {{{0x05}, 5}, {{0xFF, 0xFF, 0xFF, 0xFF}, -1}, {{0x81, 0x00}, 128}, {{0x7F}, 127},
               {{0x80, 0xC0, 0x80, 0x00}, 0x00100000 * 2}, {{0xBF, 0xFF, 0xFF, 0xFF}, 0x0FFFFFFF}};
  for (const Case& c : cases) {
    SOReader r(c.bytes);
    EXPECT_EQ(r.ReadCompressedInt(), c.value);
    EXPECT_FALSE(r.failed());
  }
  SOReader cut(std::vector<uint8_t>{0x81});
  EXPECT_EQ(cut.ReadCompressedInt(), 0);
  EXPECT_TRUE(cut.failed());
}

TEST_F(AirImportTest, ReadsEveryKindOfValueOfASampleFile) {
  SharedObject so;
  ASSERT_TRUE(SharedObjectParser::ParseBytes(SampleGame(), "sample", so));
  ASSERT_EQ(so.values.size(), 10u);
  EXPECT_EQ(so.Get("coins").int_val, 120);
  EXPECT_EQ(so.Get("resource_4_offset_y").string_val, "100");
  EXPECT_EQ(so.Get("resource_4_offset_x").double_val, 50);
  EXPECT_TRUE(so.Get("sound_on").bool_val);
  EXPECT_EQ(so.Get("sound_on").type, SOTypes::TYPE_BOOL_TRUE);
  // The empty string is not a table entry, so reference 0 is the first key.
  EXPECT_EQ(so.Get("copy").string_val, "coins");
  EXPECT_EQ(so.Get(std::string(70, 'k')).int_val, 7);
  EXPECT_EQ(so.Get("speed").double_val, 2.5);
}

TEST_F(AirImportTest, KeyReferencesAndBadReferences) {
  SolWriter w;
  w.Raw({0x07, 'a', 'b', 'c', 4, 1, 0});  // inline key "abc" (header 0x07)
  w.Raw({0x00, 4, 2, 0});                 // key header 0x00: table entry 0, "abc" again
  w.StringRef("far", 40);                 // a string reference outside the table: no text
  SharedObject so;
  ASSERT_TRUE(SharedObjectParser::ParseBytes(w.Bytes(), "refs", so));
  ASSERT_EQ(so.values.size(), 3u);
  EXPECT_EQ(so.values[1].key, "abc");
  EXPECT_EQ(so.values[1].int_val, 2);
  EXPECT_FALSE(so.values[2].has_string);
  EXPECT_EQ(so.values[2].string_val, "");
}

TEST_F(AirImportTest, DamagedFilesAddNothingAndNeverCrash) {
  const std::vector<uint8_t> good = SampleGame();
  // Cut at every 64th byte and short of the last byte: each is damaged as a whole.
  std::vector<size_t> cuts;
  for (size_t cut = 0; cut < good.size(); cut += 64) cuts.push_back(cut);
  cuts.push_back(good.size() - 1);
  for (size_t cut : cuts) {
    std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
    SharedObject so;
    so.values.push_back({"kept"});
    EXPECT_FALSE(SharedObjectParser::ParseBytes(part, "cut", so)) << cut;
    EXPECT_EQ(so.values.size(), 1u) << cut;
  }
  // Every byte flipped in turn: the reader never reads outside the bytes (the sanitizers
  // watch), and a failing parse leaves the object as it was.
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<uint8_t> bad = good;
    bad[i] ^= 0xFF;
    SharedObject so;
    if (!SharedObjectParser::ParseBytes(bad, "flipped", so)) EXPECT_TRUE(so.values.empty()) << i;
  }
  // A header that claims more bytes than the file has.
  std::vector<uint8_t> lying = good;
  lying[2] = 0x7F;
  SharedObject so;
  EXPECT_FALSE(SharedObjectParser::ParseBytes(lying, "lying", so));
}

TEST_F(AirImportTest, FoldersOfTheEarlierEdition) {
  SavedAssets::filesystem_root.clear();
  struct Case {
    const char* platform;
    const char* id;
    const char* path;
  } cases[] = {{"android", "air.com.example.game", "/data/user/0/air.com.example.game/com.example.game/Local Store/"},
               {"android", "com.example.game", "/data/user/0/com.example.game/com.example.game/Local Store/"},
               {"amazon", "air.com.example.game", "/data/data/air.com.example.game/com.example.game/Local Store/"},
               {"linux", "com.example.game", ""}};
  for (const Case& c : cases) EXPECT_EQ(SavedAssets::MainPathFor(c.platform, c.id), c.path) << c.platform;
}

TEST_F(AirImportTest, ImportsValuesAndPicturesOnce) {
  WriteFile(old + "#SharedObjects/#com/example/game.sol", SampleGame());
  WriteFile(old + "#SharedObjects/global.sol", SolWriter().Int("DaysInARow", 3).Bytes());
  WriteFile(old + "content/SmartObj/smartObj_3.png", SamplePng());
  WriteFile(old + "content/SmartObj/smartObj_9.png", {});  // no bytes: skipped
  WriteFile(old + "Game_7/Template12/photo_5.png", SamplePng());
  WriteFile(old + "Game_7/Template12/photo_6.png", {'n', 'o', 't'});  // not an image: skipped
  WriteFile(old + "Game_7/Other/photo_8.png", SamplePng());           // not a scene folder: skipped
  Import();
  const std::string data = kiln::Application::persistentDataPath();
  EXPECT_TRUE(fs::exists(data + "/smart/smartObj_3_from_vellum.png"));
  EXPECT_FALSE(fs::exists(data + "/smart/smartObj_9_from_vellum.png"));
  EXPECT_TRUE(fs::exists(data + "/all_photos/12/photo_5_from_vellum.png"));
  EXPECT_FALSE(fs::exists(data + "/all_photos/12/photo_6_from_vellum.png"));
  EXPECT_FALSE(fs::exists(data + "/all_photos/Other"));
  EXPECT_EQ(SavedData::GetInt("coins"), 120);
  EXPECT_EQ(SavedData::GetInt("DaysInARow"), 3);
  EXPECT_EQ(SavedData::GetString("resource_4_offset_y"), "-0.5");
  EXPECT_EQ(SavedData::GetString("resource_4_offset_x"), "0.25");
  EXPECT_EQ(SavedData::GetString("speed"), "2.5");
  EXPECT_FALSE(SavedData::HasKey("sound_on"));
  EXPECT_FALSE(SavedData::HasKey("_Scene_id_3_Purchased_Items"));
  EXPECT_TRUE(SavedData::HasKey("_Scene_id_5_Purchased_Items"));
  EXPECT_EQ(SavedData::GetInt("AIR_data_loaded"), 1);

  // A second run does nothing, also when the files change.
  SavedData::SetInt("coins", 5);
  Import();
  EXPECT_EQ(SavedData::GetInt("coins"), 5);
}

TEST_F(AirImportTest, ADamagedFileLeavesTheSavedDataAlone) {
  std::vector<uint8_t> bad = SampleGame();
  bad.resize(bad.size() - 3);
  WriteFile(old + "#SharedObjects/#com/example/game.sol", bad);
  WriteFile(old + "#SharedObjects/global.sol", SolWriter().Int("DaysInARow", 3).Bytes());
  SavedData::SetInt("coins", 42);
  Import();
  EXPECT_EQ(SavedData::GetInt("coins"), 42);
  EXPECT_EQ(SavedData::GetInt("DaysInARow"), 3);  // the other, sound file is imported
}

TEST_F(AirImportTest, MissingFoldersAreRecorded) {
  Import();
  EXPECT_EQ(SavedData::GetString("Dir main_path not exist"), old);
  EXPECT_TRUE(SavedData::HasKey("file in global_so_path not exist"));
  EXPECT_TRUE(SavedData::HasKey("GetAllPhotos dir not exist"));
}

TEST_F(AirImportTest, TheOneTimeResetKeepsTheImportFlag) {
  SavedData::SetInt("coins", 9);
  SavedData::SetInt("AIR_data_loaded", 1);
  SavedData::SetString("other", "x");
  kiln::GameObject* go = kiln::GameObject::Create("update");
  go->AddComponent<Vellum::UpdateController>();
  Frame();
  EXPECT_FALSE(SavedData::HasKey("other"));
  EXPECT_EQ(SavedData::GetInt("coins"), 9);
  EXPECT_EQ(SavedData::GetInt("AIR_data_loaded"), 1);
  EXPECT_EQ(SavedData::GetInt("update_completed"), 1);
}

}  // namespace
}  // namespace VellumTest
