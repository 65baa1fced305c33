// Typed data files with defaults, asset bundles from zip packs, and the kit's outlined label.
#include <gtest/gtest.h>

#include <zip.h>

#include "core/asset_bundles_wrapper.h"
#include "core/data_manager.h"
#include "core/gui_styles.h"
#include "engine/core/developer_settings.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/gui.h"
#include "engine/render/texture2d.h"
#include "tests/core/kit/kit_fixture.h"
#include "tests/engine/render/golden.h"

namespace QuorvikTest {
namespace {

using Quorvik::AssetBundlesWrapper;
using Quorvik::DataManager;

// Saves and loads a small record as JSON, opens named bundles from zip packs, and draws an
// outlined label. Tuning stands for a game's own record: DataManager finds its folder through
// DATA_TYPE and its members through Fields, and what a file does not name keeps the initial value
// given here. The bundle tests build on the data file fixture, so both work in a streaming folder
// below the test's own root. The label tests use neither; they share static GUI state, which is
// reset around each test.
struct Tuning {
  static constexpr const char* DATA_TYPE = "Tuning";
  int lives = 3;
  double speed = 1.5;
  bool sound = true;
  std::string title = "pond";
  std::vector<int> levels = {1, 2};
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    // The strings are the keys in the JSON file: {"lives": 9} reaches the member lives through the
    // first entry.
    t.add("lives", &Tuning::lives).add("speed", &Tuning::speed).add("sound", &Tuning::sound).add("title", &Tuning::title).add("levels", &Tuning::levels);
  }
};

class DataFilesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    streaming = root + "/streaming";
    kiln::Application::SetStreamingAssetsPath(streaming);
  }
  void TearDown() override {
    // The editor flag is static and changes where SaveData writes, so it is put back here, which
    // also covers a test that stops early at a failed ASSERT.
    kiln::DeveloperSettings::SetDesktopEditor(false);
    KitTest::TearDown();
  }
  std::string streaming;
};

TEST_F(DataFilesTest, TypedFilesRoundTripAndMissingFieldsKeepTheirDefaults) {
  Tuning t;
  t.lives = 7;
  t.speed = 0.25;
  t.sound = false;
  // The quotes must be escaped in the JSON text and come back unchanged.
  t.title = "meadow \"night\"";
  t.levels = {4, 5, 6};
  ASSERT_TRUE(DataManager::SaveData("hard", t));
  std::optional<Tuning> back = DataManager::LoadData<Tuning>("hard");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->lives, 7);
  // 0.25 has an exact binary form, so plain equality is enough after the trip through text.
  EXPECT_EQ(back->speed, 0.25);
  EXPECT_FALSE(back->sound);
  EXPECT_EQ(back->title, t.title);
  EXPECT_EQ(back->levels, t.levels);

  // A default copy that names only some fields: the others keep the record's defaults.
  ASSERT_TRUE(kiln::WriteFileAtomic(streaming + "/Data/Tuning/easy.json", R"({"lives": 9})"));
  // No "easy" was saved in this test, so the load falls back to the copy in the streaming folder.
  std::optional<Tuning> easy = DataManager::LoadData<Tuning>("easy");
  ASSERT_TRUE(easy.has_value());
  EXPECT_EQ(easy->lives, 9);
  EXPECT_EQ(easy->speed, 1.5);
  EXPECT_EQ(easy->title, "pond");
  EXPECT_EQ(easy->levels, (std::vector<int>{1, 2}));
}

TEST_F(DataFilesTest, TheDesktopEditorWritesTheDefaultCopy) {
  kiln::DeveloperSettings::SetDesktopEditor(true);
  ASSERT_TRUE(DataManager::SaveData("shipped", Tuning{}));
  EXPECT_TRUE(kiln::FileExists(streaming + "/Data/Tuning/shipped.json"));
  // The editor's save goes to the streaming folder alone; no second copy lands in the data folder.
  EXPECT_FALSE(kiln::FileExists(data + "/Data/Tuning/shipped.json"));
}

// A zip pack with the given entries, written by libzip.
void WritePack(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  // zip_open creates the file but not its parent folders.
  kiln::EnsureDirectory(kiln::ParentPath(path));
  int err = 0;
  // ZIP_TRUNCATE discards an existing pack, so no entries from an earlier one remain.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, bytes] : entries) {
    // A name that ends in a slash becomes a folder entry, and its bytes are ignored. Names must
    // not be empty, because back() needs a character.
    if (name.back() == '/') {
      zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // The last argument, 0, leaves the buffer with the caller. libzip reads it only in zip_close,
    // so the entries must stay alive until then; the loop therefore binds them by reference.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    // A successful add hands the source over to the archive, so it is not freed here.
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
  }
  // The pack is written to disk only at this point, so a failure here means there is no usable
  // file.
  ASSERT_EQ(zip_close(z), 0);
}

class AssetBundleTest : public DataFilesTest {
 protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    kiln::Application::SetPlatform("Android");
    pack = streaming + "/AssetBundles/CustomPlatform/animals";
    // The order matters to the "flipped data" case below, which computes its offset from the
    // folder entry coming first and the owl file second.
    WritePack(pack, {{"sprites/", ""}, {"sprites/owl.txt", std::string(4000, 'o')}, {"readme.txt", "hello"}});
  }
  std::string pack;
};

TEST_F(AssetBundleTest, ABundleLoadsFromItsZipPackAtOnceOrAsATask) {
  auto bundle = AssetBundlesWrapper::LoadAssetBundleSync("animals");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "animals");
  // The folder entry is not listed, and the names come sorted: readme.txt is first although it was
  // packed last.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"readme.txt", "sprites/owl.txt"}));
  EXPECT_EQ(bundle->LoadAsset("readme.txt"), "hello");
  EXPECT_EQ(bundle->LoadAsset("sprites/owl.txt")->size(), 4000u);
  EXPECT_FALSE(bundle->LoadAsset("missing").has_value());

  auto task = AssetBundlesWrapper::LoadAssetBundle("animals");
  // The wait is capped at ten seconds, so a load that never finishes fails the test instead of
  // hanging it.
  ASSERT_TRUE(task->WaitFor(std::chrono::seconds(10)));
  ASSERT_NE(task->Result(), nullptr);
  EXPECT_TRUE(task->Result()->Contains("readme.txt"));
}

TEST_F(AssetBundleTest, DamagedOrMissingPacksAreRefusedWithALine) {
  std::string bytes;
  // The intact pack is the raw material for the damaged versions below.
  ASSERT_TRUE(kiln::ReadFile(pack, bytes));
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"not a zip", "just some text"},
      {"cut short", bytes.substr(0, bytes.size() / 2)},
      {"empty file", ""},
      {"flipped data", [&] {
         // The packed bytes of "sprites/owl.txt" follow its local header (30 bytes and the name),
         // which follows the folder's (30 bytes and "sprites/").
         std::string b = bytes;
         // The folder's header takes 30 + 8 = 38 bytes and the file's 30 + 15 = 45, so the packed
         // data starts at 83 and bytes 83 to 90 are changed. XOR with a nonzero value alters each
         // of them.
         for (size_t i = 38 + 30 + 15; i < 38 + 30 + 15 + 8 && i < b.size(); ++i) b[i] = static_cast<char>(b[i] ^ 0x5a);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(kiln::WriteFileAtomic(streaming + "/AssetBundles/CustomPlatform/broken", c.content));
    // Cleared in each round, so the count below belongs to this case alone.
    log.Clear();
    EXPECT_EQ(AssetBundlesWrapper::LoadAssetBundleSync("broken"), nullptr);
    EXPECT_EQ(log.Count("AssetBundle: the pack"), 1);
  }
  log.Clear();
  EXPECT_EQ(AssetBundlesWrapper::LoadAssetBundleSync("absent"), nullptr);
  EXPECT_EQ(log.Count("no such file"), 1);
  // The name is joined to a folder path, so one that climbs out with ".." is refused with a line
  // of its own.
  EXPECT_EQ(AssetBundlesWrapper::LoadAssetBundleSync("../../secret"), nullptr);
  EXPECT_EQ(log.Count("it would leave the bundle folder"), 1);
}

TEST_F(AssetBundleTest, PlatformFolders) {
  EXPECT_EQ(AssetBundlesWrapper::PlatformFolder(), "CustomPlatform");
  kiln::DeveloperSettings::SetDesktopEditor(true);
  // The editor flag wins over the platform, which is still Android here.
  EXPECT_EQ(AssetBundlesWrapper::PlatformFolder(), "Editor");
  kiln::DeveloperSettings::SetDesktopEditor(false);
  kiln::Application::SetPlatform("Desktop");
  // The animals pack is still on disk, so the null result comes from the platform and not from a
  // missing file.
  EXPECT_EQ(AssetBundlesWrapper::LoadAssetBundleSync("animals"), nullptr);
  EXPECT_EQ(log.Count("Platform not supported: Desktop"), 1);
  auto task = AssetBundlesWrapper::LoadAssetBundle("animals");
  ASSERT_TRUE(task->WaitFor(std::chrono::seconds(10)));
  // The task finishes with a null result, so a caller has to check the result and not just wait
  // for completion.
  EXPECT_EQ(task->Result(), nullptr);
}

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // label_bold_24 hands out a reference to one shared style, and the tests change its size and
    // colour; without the reset those changes would reach the next test.
    kiln::GUI::ResetForTests();
    Quorvik::GUIStyles::ResetForTests();
  }
  void TearDown() override {
    // The second test queues labels and never draws them, so the queue has to be emptied here.
    kiln::GUI::ResetForTests();
    Quorvik::GUIStyles::ResetForTests();
  }
};

TEST_F(LabelTest, OutlinedLabelGolden) {
  kiln::Texture2D screen(112, 40);
  for (int i = 0; i < screen.width() * screen.height(); ++i) screen.pixels()[i] = kiln::Color32{40, 90, 160, 255};
  kiln::GUIStyle& style = Quorvik::GUIStyles::label_bold_24();
  style.normal.textColor = kiln::Color(1, 0.85f, 0.2f, 1);
  Quorvik::GUIUtils::OutlinedLabel(kiln::Rect(8, 6, 100, 30), "Owl 7", style, kiln::Color(0, 0, 0, 1));
  // One call to OutlinedLabel queues five labels; nothing touches the screen until DrawQueued.
  EXPECT_EQ(kiln::GUI::QueuedCount(), 5u);
  kiln::GUI::DrawQueued(screen);
  EXPECT_EQ(kiln::GUI::QueuedCount(), 0u) << "labels are drawn once";
  kiln::test::ExpectMatchesGolden(screen, "outlined_label");
}

TEST_F(LabelTest, OutlinedLabelLeavesTheStyleColourAndTheCopyIsSeparate) {
  kiln::GUIStyle& bold = Quorvik::GUIStyles::label_bold_24();
  EXPECT_EQ(bold.fontSize, 24);
  EXPECT_EQ(bold.fontStyle, kiln::FontStyle::Bold);
  // A deliberate change to the copy: if it shared data with the skin, the next check would see 30
  // instead of 0.
  bold.fontSize = 30;
  EXPECT_EQ(kiln::GUI::skin().label.fontSize, 0) << "the skin's label style is unchanged";
  EXPECT_EQ(&Quorvik::GUIStyles::label_bold_24(), &bold) << "made once";

  kiln::Color colour(0.1f, 0.2f, 0.3f, 1);
  bold.normal.textColor = colour;
  // The outline is white and the text colour is not, so an outline colour left behind in the style
  // would show in the checks below.
  Quorvik::GUIUtils::OutlinedLabel(kiln::Rect(0, 0, 50, 20), "x", bold, kiln::Color(1, 1, 1, 1));
  EXPECT_EQ(bold.normal.textColor.r, colour.r);
  EXPECT_EQ(bold.normal.textColor.b, colour.b);
}

}  // namespace
}  // namespace QuorvikTest
