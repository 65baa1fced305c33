// Start-up steps of scene objects: buttons carried out of screen cutouts, saved creation
// pictures, link colliders.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>

#include "core/saved_data.h"
#include "engine/anim/skeleton.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/texture2d.h"
#include "templates/arcade/template50_player.h"
#include "tests/scene/objects/objects_fixture.h"

namespace VellumTest {
namespace {

using Vellum::PlayObj;

// Fixture for the start-up tests. The camera scale matters to the numbers: at 100 pixels per unit
// with world x 0 at screen x 512, a button at x = -4.6 has its centre at pixel 52. These tests
// mostly set an object up, let it wake or run a first frame, and look at what it did to itself.
class LifecycleTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MainCamera();  // 100 pixels per unit, world x 0 at screen x 512
  }
  // A sprite of 100 x 100 pixels (one unit).
  static std::shared_ptr<kiln::Sprite> Square(float ppu = 100) {
    // The pixel size is fixed, so ppu alone sets the world size: 100 gives one unit, 50 gives two.
    auto tex = std::make_shared<kiln::Texture2D>(100, 100);
    return kiln::Sprite::Create(tex, kiln::Rect(0, 0, 100, 100), {0.5f, 0.5f}, ppu);
  }
  PlayObj* Button(float x) {
    PlayObj* p = Obj("btn_pause", [&](PlayObj& o) {
      o.transform()->set_position({x, 0, 0});
      // The sprite gives the button its width on screen, which the overlap with a cutout is
      // measured from.
      o.GetComponent<kiln::SpriteRenderer>()->sprite = Square();
    });
    Frame();
    return p;
  }
};

// At x = -4.6 the button covers pixels 2 to 102 and the notch 0 to 60. The overlap is 58, plus 3
// makes 61 pixels, or 0.61 units to the right. The right side mirrors this: 922 to 1022 against a
// notch starting at 964 gives 58 again, and the button moves left.
TEST_F(LifecycleTest, ButtonsMoveOutOfCutoutsByTheOverlapAndThreePixels) {
  struct Case {
    const char* what;
    float x;           // world x of the button (its sprite spans 100 pixels around it)
    kiln::Rect notch;  // screen pixels
    float expectedX;
  } cases[] = {
      {"left half: moves right", -4.6f, kiln::Rect(0, 300, 60, 200), -4.6f + 0.61f},
      {"right half: moves left", 4.6f, kiln::Rect(964, 300, 60, 200), 4.6f - 0.61f},
      {"no overlap: back at its first position", -4.6f, kiln::Rect(500, 0, 10, 10), -4.6f},
  };
  for (const Case& c : cases) {
    PlayObj* p = Button(c.x);
    ASSERT_TRUE(p->isButton);
    std::vector<kiln::Rect> cutouts = {c.notch};
    p->CarryFromNotch(&cutouts);
    EXPECT_NEAR(p->position().x, c.expectedX, 1e-3f) << c.what;
    EXPECT_NEAR(p->position().y, 0, 1e-4f) << c.what;
    // After the first call the left button covers 63 to 163 and no longer meets the notch.
    // Measured from there, no shift would be found; starting from the first position gives the
    // same 0.61 however often the call is repeated.
    p->CarryFromNotch(&cutouts);  // applying again starts from the first position
    EXPECT_NEAR(p->position().x, c.expectedX, 1e-3f) << c.what;
    kiln::DestroyImmediate(p->gameObject());
  }
}

// The box is given by two opposite corners. In x, edges that merely touch are no overlap; in y
// they count. The result is the distance needed to clear the notch, not the width both share: a
// notch from 50 to 60 shares 10 pixels with the box but gives 60 + 3.
TEST_F(LifecycleTest, OverlapNeedsBothAxes) {
  EXPECT_EQ(PlayObj::OverlapWidth({0, 0, 0}, {100, 100, 0}, kiln::Rect(50, 200, 10, 10)), 0);
  EXPECT_EQ(PlayObj::OverlapWidth({0, 0, 0}, {100, 100, 0}, kiln::Rect(100, 0, 10, 10)), 0);  // touching edges
  EXPECT_EQ(PlayObj::OverlapWidth({0, 0, 0}, {100, 100, 0}, kiln::Rect(50, 100, 10, 10)), 63);  // y edges touch: notch right edge 60 - 0 + 3
}

// A saved picture replaces the sprite when both the image file and its saved offset key exist for
// the imgID. The first object sees the file without the key and keeps its sprite; the second sees
// both.
TEST_F(LifecycleTest, SmartPictures) {
  // The stream below creates the file but not its folder.
  std::filesystem::create_directories(kiln::Application::persistentDataPath() + "/smart");
  kiln::Texture2D pic(20, 10);
  std::vector<uint8_t> png = pic.EncodeToPNG();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // an object looks for it. Binary mode keeps the PNG bytes unchanged.
  std::ofstream(kiln::Application::persistentDataPath() + "/smart/smartObj_5.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Two units wide, at 50 pixels per unit. The different scale makes it visible which sprite the
  // size and offset checks below depend on.
  auto original = Square(50);

  PlayObj* noKeys = Obj("picture", [&](PlayObj& o) {
    o.imgID = 5;
    o.GetComponent<kiln::SpriteRenderer>()->sprite = original;
  });
  EXPECT_EQ(noKeys->GetComponent<kiln::SpriteRenderer>()->sprite, original);  // the file alone is not enough

  // The decimal comma has to be read as 0.25, whatever number format is in use when the picture is
  // loaded.
  Quorvik::SavedData::SetString("resource_5_offset_x", "0,25");  // written under a comma culture
  PlayObj* loaded = Obj("picture", [&](PlayObj& o) {
    o.imgID = 5;
    o.GetComponent<kiln::SpriteRenderer>()->sprite = original;
  });
  auto sprite = loaded->GetComponent<kiln::SpriteRenderer>()->sprite;
  ASSERT_NE(sprite, original);
  // 20 pixels at 100 per unit give 0.2; the original's 50 per unit would give 0.4.
  EXPECT_FLOAT_EQ(sprite->size().x, 0.2f);
  EXPECT_TRUE(loaded->createdBySmart);
  // The saved offset is a fraction, not world units: 0.25 times the original's width of 2 is 0.5.
  EXPECT_NEAR(loaded->transform()->position().x, 0.5f, 1e-5f);

  // Without a drawIntoSmartByID the object starts fully transparent; an id keeps it visible.
  PlayObj* blank = Obj("smart_obj");
  EXPECT_EQ(blank->GetComponent<kiln::SpriteRenderer>()->color.a, 0);
  PlayObj* drawn = Obj("smart_obj", [](PlayObj& o) { o.drawIntoSmartByID = "7"; });
  EXPECT_EQ(drawn->GetComponent<kiln::SpriteRenderer>()->color.a, 1);
}

// The sceneLink alone brings the collider, as neither object is given one here. It is looked for
// after the first frame.
TEST_F(LifecycleTest, ObjectsWithALinkGetACollider) {
  PlayObj* link = Obj("door", [](PlayObj& o) { o.sceneLink = "third"; });
  PlayObj* plain = Obj("wall");
  Frame();
  EXPECT_NE(link->GetComponent<kiln::PolygonCollider2D>(), nullptr);
  EXPECT_EQ(plain->GetComponent<kiln::PolygonCollider2D>(), nullptr);
}

}  // namespace
}  // namespace VellumTest

namespace VellumTest {
namespace {

// Whole seconds since the epoch from the engine's clock, the unit in which the visit times below
// are saved.
int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(kiln::Time::Now().time_since_epoch()).count();
}

// A skeletal object with three animations whose frame follows a visit of scene 4.
PlayObj* Framed(float minutes, int index) {
  kiln::GameObject* go = kiln::GameObject::Create("sign");
  // Held inactive until the skeleton and the frame settings are in place, so that the object does
  // not wake with half of them.
  go->SetActive(false);
  go->AddComponent<kiln::SpriteRenderer>();
  auto* skeleton = go->AddComponent<kiln::SkeletonAnimation>();
  skeleton->skeletonDataAsset = std::make_shared<kiln::SkeletonData>();
  // The index counts from 1 in this list: 2 is "open" and 3 is "broken". 0 and numbers beyond the
  // list choose nothing.
  skeleton->skeletonDataAsset->animations = {"closed", "open", "broken"};
  auto* p = go->AddComponent<PlayObj>();
  p->changeFrameOnScene = "4";
  p->changeFrameIndex = index;
  p->goToFirstFrameAfterMinutes = minutes;
  p->loopInitAnimation = true;
  go->SetActive(true);
  return p;
}

std::string Track0(PlayObj* p) {
  kiln::TrackEntry* e = p->GetComponent<kiln::SkeletonAnimation>()->GetCurrent(0);
  // An empty track gives an empty string, so a case that expects no animation can be compared like
  // the others.
  return e ? e->animation + (e->loop ? " loop" : "") : "";
}

// The saved text is the scene number, a comma and the time of the visit. A limit of 0 minutes
// means that the chosen animation does not expire. With 5 minutes it holds through 300 seconds and
// gives way to the first animation at 301.
TEST_F(LifecycleTest, AVisitedSceneChoosesTheSkeletalFrame) {
  struct Case {
    const char* what;
    const char* saved;  // nullptr: the scene was never entered
    int64_t ago;        // seconds since the visit
    float minutes;
    int index;
    const char* track;
  } cases[] = {
      {"never visited", nullptr, 0, 0, 2, ""},
      {"visited: the chosen animation", "4,", 10, 0, 2, "open loop"},
      {"an index beyond the animations", "4,", 10, 0, 4, ""},
      {"index 0 shows nothing", "4,", 10, 0, 0, ""},
      {"300 s ago with 5 minutes: still the chosen one", "4,", 300, 5, 3, "broken loop"},
      {"301 s ago with 5 minutes: back to the first", "4,", 301, 5, 3, "closed loop"},
      {"an unreadable time is logged; the chosen one stays", "4,soon", 0, 5, 3, "broken loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The key outlives the object, so a visit left by an earlier case would otherwise count for
    // this one.
    Quorvik::SavedData::DeleteKey("change_frame_scene_id_4");
    if (c.saved) {
      std::string text = c.saved;
      // Completes just the bare "4,". The text "4,soon" stays as it is, to test a time that cannot
      // be parsed.
      if (text == "4,") text += std::to_string(NowSeconds() - c.ago);
      Quorvik::SavedData::SetString("change_frame_scene_id_4", text);
    }
    PlayObj* p = Framed(c.minutes, c.index);
    Frame();
    EXPECT_EQ(Track0(p), c.track);
    kiln::DestroyImmediate(p->gameObject());
  }
}

// A PlayObj next to a Template50Player under a parent leaves its position to the template, so the
// animation delta of 2 in y is not applied. The same object without a parent follows the usual
// rule and ends at y = 0 + 2.
TEST_F(LifecycleTest, TheRunnersPlayerUnderAParentKeepsThePositionItsTemplateGives) {
  auto make = [](bool parented) {
    kiln::GameObject* go = kiln::GameObject::Create("runner");
    go->SetActive(false);
    // The parent has to be set before activation, because the flag is decided while the object
    // wakes; it is checked below before a frame has run.
    if (parented) go->transform()->SetParent(kiln::GameObject::Create("lane")->transform());
    go->AddComponent<kiln::SpriteRenderer>();
    auto* slots = go->AddComponent<RecordingSlots>();
    slots->delta.position = {0, 2, 0};  // its animations would lift it
    go->AddComponent<Quorvik::Template50Player>();
    auto* p = go->AddComponent<PlayObj>();
    go->SetActive(true);
    return p;
  };
  PlayObj* player = make(true);
  PlayObj* loose = make(false);
  EXPECT_TRUE(player->disablePositionOverrideByAnimation);
  EXPECT_FALSE(loose->disablePositionOverrideByAnimation) << "without a parent the rule does not apply";
  Frame();
  // Written to the transform itself, not through PlayObj. Under the usual rule the next frame
  // would overwrite it with the logical position plus the delta.
  player->transform()->set_position({3, 0, 0});  // the runner moves its player
  Frame();
  EXPECT_EQ(player->transform()->position(), kiln::Vector3(3, 0, 0));
  EXPECT_FLOAT_EQ(loose->transform()->position().y, 2.0f);
}

// "None" and "0" count as ids like "7" does: the object stays opaque. Leaving the field unset is
// what makes a smart_obj transparent, as SmartPictures shows.
TEST_F(LifecycleTest, ASmartObjWhoseDrawIdIsNoneOrZeroKeepsItsColour) {
  for (const char* id : {"None", "0", "7"}) {
    PlayObj* p = Obj("smart_obj", [&](PlayObj& o) { o.drawIntoSmartByID = id; });
    EXPECT_EQ(p->GetComponent<kiln::SpriteRenderer>()->color.a, 1) << id;
  }
}

}  // namespace
}  // namespace VellumTest

namespace VellumTest {
namespace {

// A scene object that reacts to clicks cannot be tapped without a collider: one warning at
// load names it. Objects with a collider, without click reactions, or the home button (whose
// collider the template adds) get none.
TEST_F(LifecycleTest, AClickableObjectWithoutAColliderIsReportedAtLoad) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void(PlayObj&)> setup;
    bool collider;
    bool warned;
  };
  // Shared by several cases, whose lambdas capture it by reference, so it is declared before them
  // and outlives them.
  auto beep = kiln::AudioClip::Create("beep", std::vector<float>(441, 0.1f), 1, 22050);
  const Case cases[] = {
      {"a click sound", "bell", [&](PlayObj& o) { o.clickSound.audioClip = beep; }, false, true},
      {"show and hide rules", "lever", [](PlayObj& o) { o.ShowOrHideOtherObjectsOnClick = {{"gate", Vellum::ShowHideAction::Show}}; }, false, true},
      {"a status set by clicks", "bowl", [](PlayObj& o) { o.setStatusBarAmountOnClick = {{"fed", 50}}; }, false, true},
      {"a skeletal click animation", "cat", [](PlayObj& o) {
         o.PlayAnimationFromSkeletalACTION = {"click_ani"};
         o.PlayAnimationFromSkeletalFRAME = {"jump"};
       }, false, true},
      {"with a collider", "bell", [&](PlayObj& o) { o.clickSound.audioClip = beep; }, true, false},
      {"nothing on click", "tree", [](PlayObj&) {}, false, false},
      {"the home button", "btn_home", [&](PlayObj& o) { o.clickSound.audioClip = beep; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Warnings pile up over the whole test. Clearing them before the object is made, not after,
    // keeps those given while it wakes.
    warnings.clear();
    PlayObj* p = Obj(c.name, [&](PlayObj& o) {
      // The collider goes on before the click reactions and before the first frame, so it is in
      // place when the object is checked.
      if (c.collider) o.gameObject()->AddComponent<kiln::BoxCollider2D>();
      c.setup(o);
    });
    Frame();
    // A second frame would expose a warning that repeats; the count must still be exactly one.
    Frame();
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    // The quotes are part of the search, so the warning has to name the object itself and not
    // merely contain the same letters.
    if (c.warned) EXPECT_NE(warnings[0].find(std::string("\"") + c.name + "\""), std::string::npos) << warnings[0];
    kiln::DestroyImmediate(p->gameObject());
  }
}

}  // namespace
}  // namespace VellumTest
