// The player's creations: the creation renderer's picture and offsets, the photo files (names,
// listing, removal), the photo square, and the XML node's parser and queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "progression/creation_picture.h"
#include "progression/photo_files.h"
#include "progression/photo_gallery.h"
#include "progression/smart_object_generator.h"
#include "progression/smart_object_generator_template45.h"
#include "progression/xml_node.h"
#include "scene/object_sub_type.h"
#include "tests/engine/render/golden.h"
#include "tests/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

using Quorvik::CreationPicture;
using Quorvik::PhotoFiles;
using Quorvik::SavedData;
using Quorvik::XMLNode;
namespace fs = std::filesystem;

std::string GoldenFolder() { return std::string(KILN_SOURCE_DIR) + "/tests/progression/golden"; }

// The pivot is the middle and the last argument is 100 pixels per world unit. A 100 by 100 square
// therefore covers one unit, reaching half a unit to each side of its object's position; the box
// sums in the tests below rely on this.
std::shared_ptr<kiln::Sprite> Square(int w, int h, kiln::Color32 c) {
  auto t = std::make_shared<kiln::Texture2D>(w, h);
  t->Fill(c);
  return kiln::Sprite::Create(t, kiln::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, 100);
}

kiln::GameObject* Drawn(const std::string& name, kiln::Vector3 at, std::shared_ptr<kiln::Sprite> sprite) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  go->transform()->set_position(at);
  go->AddComponent<kiln::SpriteRenderer>()->sprite = std::move(sprite);
  return go;
}

// Adds nothing to the shared fixture; the separate type only groups these tests under their own
// name.
class CreationsTest : public Test {};

// The same pixel is captured over black and over white, and the gap between the two gives the
// coverage. In the last row each channel differs by 128, so alpha is 255 - 128 = 127. The black
// capture is then divided by that coverage: 100 * 255 / 127 is about 201 and 50 * 255 / 127 about
// 100. A gap of 0 means opaque, a gap of 255 means nothing was drawn.
TEST_F(CreationsTest, AlphaRecoveryFromTheTwoCaptures) {
  struct Case {
    kiln::Color32 black, white, want;
  } cases[] = {{{200, 100, 50, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},  // opaque: unchanged
               {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},             // not drawn
               {{100, 50, 0, 255}, {228, 178, 128, 255}, {201, 100, 0, 127}}};   // half covered
  for (const Case& c : cases) {
    kiln::Color32 got = CreationPicture::Recover(c.black, c.white);
    // The wanted alpha differs in all three rows (255, 0, 127), so it is enough to tell which row
    // failed. The tolerance of 2 below leaves room for rounding in the division.
    SCOPED_TRACE(int(c.want.a));
    EXPECT_NEAR(got.r, c.want.r, 2);
    EXPECT_NEAR(got.g, c.want.g, 2);
    EXPECT_NEAR(got.b, c.want.b, 2);
    EXPECT_NEAR(got.a, c.want.a, 2);
  }
}

TEST_F(CreationsTest, ARenderedCreationHasTransparentEdgesAndItsOffsets) {
  SavedData::SetString(CreationPicture::OffsetKey(7, 'x'), "0,5");  // an older text in comma form
  Vellum::PlayObj* smart = Obj("smart_obj", [](Vellum::PlayObj& p) {
    p.subtype = Vellum::ObjectSubType::TYPE_SMART_OBJECT;
    p.imgID = 9;
    p.smartObjectID = 7;
  });
  // The smart object stands away from the origin, so a world position cannot pass for an offset.
  // The drawn boxes have their centre at (1.15, 0.125), which is (0.15, 0.125) from here. Half of
  // that is (0.075, 0.0625), and the 0.5 stored for 7 brings x to 0.575; no y was stored for 7, so
  // y stays 0.0625.
  smart->transform()->set_position({1, 0, 0});
  kiln::GameObject* a = Drawn("a", {1, 0.5f, 0}, Square(100, 100, {220, 40, 40, 255}));
  kiln::GameObject* b = Drawn("b", {1.75f, 0, 0}, Square(50, 150, {40, 40, 220, 128}));
  kiln::GameObject* child = Drawn("child", {1, 0.5f, 0}, Square(20, 20, {255, 255, 255, 255}));
  child->transform()->SetParent(a->transform(), true);
  // Its box spans x 0.3 to 0.7 and y -0.7 to -0.3. It alone sets the left edge of the picture:
  // without it the width would be 150, not 170.
  kiln::GameObject* hidden = Drawn("hidden", {0.5f, -0.5f, 0}, Square(40, 40, {0, 255, 0, 255}));
  hidden->SetActive(false);

  kiln::GameObject* go = kiln::GameObject::Create("smart_obj_generator");
  auto* gen = go->AddComponent<Quorvik::SmartObjectGeneratorTemplate45>();
  // The child is listed next to its parent on purpose: moving every listed object directly under
  // the generator's parent would break the hierarchy checked below.
  gen->GenerateSmart(smart, {a, b, child, hidden});

  kiln::GameObject* parent = kiln::GameObject::Find("smartGenerator");
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(child->transform()->parent(), a->transform());  // moved with its listed parent
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_EQ(a->layer, 1);
  ASSERT_TRUE(gen->lastPicture());
  const kiln::Texture2D& pic = *gen->lastPicture();
  // The union of the boxes: x 0.3 .. 2.0, y -0.75 .. 1.0 (world units at 100 pixels).
  EXPECT_EQ(pic.width(), 170);
  EXPECT_EQ(pic.height(), 175);
  // Row 0 is the bottom of the picture, so height - 1 is the top row. A pixel (px, py) lies at
  // world (0.3 + px / 100, -0.75 + py / 100).
  EXPECT_EQ(pic.GetPixel32(0, pic.height() - 1).a, 0);  // top-left corner: nothing drawn
  EXPECT_EQ(pic.GetPixel32(20, 20).a, 0);              // the inactive square is measured only
  // Pixel (70, 125) is world (1.0, 0.5), the middle of the red square, where the white child also
  // lies. Pixel (155, 75) on the next line is world (1.85, 0), inside the half-transparent blue
  // square alone, so its own alpha of 128 must survive.
  EXPECT_EQ(pic.GetPixel32(70, 125).a, 255);
  EXPECT_NEAR(pic.GetPixel32(155, 75).a, 128, 3);
  kiln::test::ExpectMatchesGoldenIn(GoldenFolder(), pic, "creation_render");

  EXPECT_TRUE(fs::exists(kiln::Application::persistentDataPath() + "/smart/smartObj_9.png"));
  // The centre's distance from the parent (0.15, 0.125), measured at the parent's half scale,
  // plus the offset carried from 7; written with ".".
  EXPECT_NEAR(CreationPicture::ReadOffset(9, 'x'), 0.575f, 1e-5);
  EXPECT_NEAR(CreationPicture::ReadOffset(9, 'y'), 0.0625f, 1e-5);
  EXPECT_EQ(SavedData::GetString(CreationPicture::OffsetKey(9, 'x')).find(','), std::string::npos);
  // The generator's camera must not stay on after the capture, or it would go on rendering with
  // the scene.
  EXPECT_FALSE(gen->renderCamera->enabled());
}

// With nothing to draw there is no box to measure, so no offset is stored. The marker file takes
// its name from the smart object's texture plus "_smart", which is why the texture is named here,
// and not from imgID as a rendered picture does.
TEST_F(CreationsTest, AnEmptyListWritesOnlyTheMarker) {
  Vellum::PlayObj* smart = Obj("smart_obj", [](Vellum::PlayObj& p) { p.imgID = 4; });
  auto sprite = Square(4, 4, {1, 2, 3, 255});
  sprite->texture()->name = "frame";
  smart->GetComponent<kiln::SpriteRenderer>()->sprite = sprite;
  auto* gen = kiln::GameObject::Create("g")->AddComponent<Quorvik::SmartObjectGeneratorTemplate45>();
  gen->GenerateSmart(smart, {});
  EXPECT_TRUE(fs::exists(kiln::Application::persistentDataPath() + "/smart/frame_smart.png"));
  EXPECT_FALSE(SavedData::HasKey(CreationPicture::OffsetKey(4, 'x')));
}

TEST_F(CreationsTest, AFolderThatCannotBeWrittenIsLoggedAndTheSceneGoesOn) {
  // A file where the "smart" folder should be.
  std::ofstream(kiln::Application::persistentDataPath() + "/smart") << "x";
  Vellum::PlayObj* smart = Obj("smart_obj", [](Vellum::PlayObj& p) { p.imgID = 2; });
  kiln::GameObject* a = Drawn("a", {0, 0, 0}, Square(10, 10, {255, 0, 0, 255}));
  auto* gen = kiln::GameObject::Create("g")->AddComponent<Quorvik::SmartObjectGeneratorTemplate45>();
  gen->GenerateSmart(smart, {a});
  // A failed write costs the file alone: the picture stays in memory and the offset is still
  // stored.
  EXPECT_TRUE(gen->lastPicture());
  EXPECT_TRUE(SavedData::HasKey(CreationPicture::OffsetKey(2, 'x')));
}

// DigitsOf takes the first unbroken run of digits: "frame12_v3" gives 12, not 123. The result is
// text, so "004" keeps its zeros, and a name without digits gives an empty result.
TEST_F(CreationsTest, TheScreenRectangleRendererNamesItsPictureAfterTheTextureDigits) {
  struct Case {
    const char* texture;
    const char* digits;
  } cases[] = {{"frame12_v3", "12"}, {"plain", ""}, {"7", "7"}, {"a_004b", "004"}};
  for (const Case& c : cases) EXPECT_EQ(Quorvik::SmartObjectGenerator::DigitsOf(c.texture), c.digits) << c.texture;

  // Stored so that a carried offset would show: if it were added, the x read back below would no
  // longer be 0.5.
  SavedData::SetString(CreationPicture::OffsetKey(7, 'x'), "0.5");
  Vellum::PlayObj* smart = Obj("smart_obj", [](Vellum::PlayObj& p) {
    p.imgID = 3;
    p.smartObjectID = 7;
  });
  auto frame = Square(10, 10, {1, 1, 1, 255});
  frame->texture()->name = "frame12_v3";
  smart->GetComponent<kiln::SpriteRenderer>()->sprite = frame;
  kiln::GameObject* a = Drawn("a", {0.5f, 0, 0}, Square(100, 100, {200, 30, 30, 255}));
  auto* gen = kiln::GameObject::Create("g")->AddComponent<Quorvik::SmartObjectGenerator>();
  gen->GenerateSmart(smart, {a});
  EXPECT_TRUE(fs::exists(kiln::Application::persistentDataPath() + "/smart/smartObj_12.png"));
  // The centre alone, nothing carried from 7.
  EXPECT_NEAR(CreationPicture::ReadOffset(3, 'x'), 0.5f, 1e-5);
  ASSERT_TRUE(gen->lastPicture());
  // The 100-pixel square yields a picture 200 pixels wide, so this renderer does not size its
  // picture by sprite pixels as the template's renderer does in the test above.
  EXPECT_EQ(gen->lastPicture()->width(), 200);
  EXPECT_EQ(gen->lastPicture()->height(), 200);
  EXPECT_EQ(a->layer, Quorvik::SmartObjectGenerator::RENDER_LAYER);
  EXPECT_TRUE(a->transform()->parent() && a->transform()->parent()->gameObject()->name == "smartGenerator");
}

TEST_F(CreationsTest, TheTemplateDrawsItsSmartObjectOnceAndGoesOnAfterAFileError) {
  cam->gameObject()->SetActive(false);
  auto* t = cam->gameObject()->AddComponent<Vellum::Template>();
  cam->gameObject()->SetActive(true);
  std::ofstream(kiln::Application::persistentDataPath() + "/smart") << "x";
  Obj("smart_obj", [](Vellum::PlayObj& p) {
    p.subtype = Vellum::ObjectSubType::TYPE_SMART_OBJECT;
    p.imgID = 5;
  });
  // The shouldDrawIntoSmart mark is what puts this object on the list to draw; the smart object
  // itself is found by its subtype.
  Obj("drawing", [](Vellum::PlayObj& p) { p.shouldDrawIntoSmart = true; })
      ->GetComponent<kiln::SpriteRenderer>()->sprite = Square(20, 20, {9, 9, 9, 255});
  // Cleared after the set-up, so the last warning read below can only come from the generation.
  warnings.clear();
  t->GenerateSmartObj();
  // The flag is set even though the file could not be written. A failed write is therefore not
  // tried again in this scene, and the second call below adds no second generator.
  EXPECT_TRUE(t->isSmartObjectGenerated);
  EXPECT_NE(kiln::GameObject::Find("smart_obj_generator"), nullptr);
  EXPECT_TRUE(SavedData::HasKey(CreationPicture::OffsetKey(5, 'x')));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("cannot write"), std::string::npos) << warnings.back();
  t->GenerateSmartObj();  // once per scene
  EXPECT_EQ(kiln::FindObjectsOfType<Quorvik::SmartObjectGeneratorTemplate45>().size(), 1u);
}

// One fixed time is used for every round, so the names must collide and the suffix has to come
// from the files on disk. Each name is saved before the next is asked for; without that save
// NewName would have nothing to count and would return the same name again.
TEST_F(CreationsTest, PhotoNamesStayUniqueAcrossARestart) {
  const std::time_t when = 1700000000;
  kiln::Texture2D t(4, 4);
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    // Each round is a fresh start: nothing but the files is remembered.
    std::string name = PhotoFiles::NewName("12", when);
    ASSERT_TRUE(PhotoFiles::Save("12", name, t));
    names.push_back(name);
  }
  // Only the length is compared, 6 characters of prefix and 14 digits, so the result does not
  // depend on the time zone the name is written in.
  EXPECT_EQ(names[0].size(), std::string("photo_20231114221320").size());
  EXPECT_EQ(names[1], names[0] + "_2");
  EXPECT_EQ(names[2], names[0] + "_3");
  EXPECT_EQ(PhotoFiles::List(false, "12").size(), 3u);
}

TEST_F(CreationsTest, ListingAndRemovingPhotos) {
  kiln::Texture2D t(4, 4);
  ASSERT_TRUE(PhotoFiles::Save("3", "photo_1", t));
  // The same name in two scenes is allowed, since each scene has its own folder. This save also
  // creates folder 5, which the plain stream on the next line needs, as it makes no folders
  // itself.
  ASSERT_TRUE(PhotoFiles::Save("5", "photo_1", t));
  std::ofstream(PhotoFiles::Root() + "5/upper.PNG") << "x";  // upper-case extension: not listed
  EXPECT_EQ(PhotoFiles::List(true, "").size(), 2u);
  EXPECT_EQ(PhotoFiles::List(false, "5").size(), 1u);
  EXPECT_TRUE(PhotoFiles::List(false, "9").empty());
  // Removing the photo of scene 5 removes that file, not the same name of scene 3.
  ASSERT_TRUE(PhotoFiles::Delete(PhotoFiles::Root() + "5/photo_1.png"));
  EXPECT_TRUE(fs::exists(PhotoFiles::Root() + "3/photo_1.png"));
  EXPECT_FALSE(fs::exists(PhotoFiles::Root() + "5/photo_1.png"));
  // Paths outside the photo folder are refused.
  std::string outside = kiln::Application::persistentDataPath() + "/saved_data.json";
  std::ofstream(outside) << "{}";
  // The path starts with the photo root as text and leaves it through "..", so comparing the
  // beginning of the path would not be enough to refuse it. A scene ID that climbs out in the same
  // way is refused by Save below.
  EXPECT_FALSE(PhotoFiles::Delete(PhotoFiles::Root() + "../saved_data.json"));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_FALSE(PhotoFiles::Save("../x", "photo_2", t));
}

// The square is centred on the target and then held between 0 and width - side. For 512 the left
// edge is 512 - 384 = 128; for 1000 it would be 616 and is held at 1024 - 768 = 256; for 10 it
// would be -374 and becomes 0. With width equal to side, 0 is the only place left.
TEST_F(CreationsTest, ThePhotoSquareStaysInsideTheRender) {
  struct Case {
    int targetX, side, width, left;
  } cases[] = {{512, 768, 1024, 128}, {1000, 768, 1024, 256}, {10, 768, 1024, 0}, {-300, 768, 1024, 0}, {400, 768, 768, 0}};
  for (const Case& c : cases) EXPECT_EQ(Quorvik::PhotoGallery::SquareLeft(c.targetX, c.side, c.width), c.left) << c.targetX;
}

TEST_F(CreationsTest, XmlParsesElementsAttributesAndValues) {
  XMLNode root;
  ASSERT_TRUE(root.Parse("<?xml version=\"1.0\"?>\n<!-- a note -->\n<config app=\"7\">\n  <ad id=\"1\" kind=\"video\"/>\n"
                         "  <ad id=\"2\">text</ad>between<name>game</name></config>"));
  XMLNode* config = root.GetChild("config");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->parent, &root);
  EXPECT_EQ(config->GetParameter("app", "-"), "7");
  EXPECT_EQ(config->GetChildren("ad").size(), 2u);
  EXPECT_EQ(config->GetChild("ad")->GetParameter("kind", ""), "video");
  EXPECT_EQ(config->GetChildren("ad")[1]->value, "text");
  EXPECT_EQ(config->GetChild("name")->value, "game");
  std::string two = "2";
  // A given value must match exactly, so "2" finds the second ad. A null value asks only that the
  // parameter exists, so "kind" finds the first ad.
  EXPECT_EQ(config->GetChildWithParameter("id", &two), config->GetChildren("ad")[1]);
  EXPECT_EQ(config->GetChildWithParameter("kind", nullptr), config->GetChild("ad"));
  EXPECT_EQ(config->AddChild("", "x"), nullptr);
  // Removes every child of that name, not just the first: there were two, and none is left.
  config->RemoveChildWithName("ad");
  EXPECT_FALSE(config->HasChild("ad"));
  std::vector<std::string> lines = root.PrintLines(1, 0);
  // The root, config and its one parameter fill the three lines, so the remaining "name" child,
  // one level deeper, is not printed. The loose text "between" is absent from config's value as
  // well.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "\tName: config, value: , children count: 1");
  EXPECT_EQ(lines[2], "\t  Param: app=7");
}

// Input that could cost unbounded depth or memory, or that is ambiguous, is refused outright,
// while merely sloppy text is accepted: surplus closing tags and an attribute that breaks off both
// parse. The long attribute is built from MAX_ATTRIBUTE, so the row stays valid if the limit
// changes.
TEST_F(CreationsTest, XmlRefusesHostileInput) {
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<a>";
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  } cases[] = {{"deep nesting", deep, false},
               {"huge attribute", "<a v=\"" + std::string(XMLNode::MAX_ATTRIBUTE + 10, 'x') + "\"/>", false},
               {"entity declaration", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><x>&a;</x>", false},
               {"repeated attribute", "<a v=\"1\" v=\"2\"/>", false},
               {"surplus closing tags", "<a></a></a></a><b/>", true},
               {"unterminated", "<a v=\"1", true}};
  for (const Case& c : cases) {
    XMLNode root;
    EXPECT_EQ(root.Parse(c.text), c.ok) << c.what;
  }
  XMLNode root;
  ASSERT_TRUE(root.Parse("<a></a></a></a><b/>"));
  EXPECT_TRUE(root.HasChild("b"));  // the extra closing tags were ignored
}

}  // namespace
}  // namespace ProgressionTest
