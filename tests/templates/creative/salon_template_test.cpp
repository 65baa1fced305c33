// The hair salon: the piece of a cut strand that falls, degenerate cuts, the dryer with no
// strand left, looks assigned once, tools working only while the pointer is held, and saved
// tool unlocks.
#include <gtest/gtest.h>

#include <cmath>

#include "core/saved_data.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "scene/tool_lock.h"
#include "templates/creative/salon/template52.h"
#include "templates/creative/salon/template52_layer.h"
#include "templates/creative/salon/template52_play_obj.h"
#include "templates/creative/salon/template52_tools.h"
#include "tests/scene/objects/objects_fixture.h"

namespace TemplatesTest {
namespace {

using Vellum::Template52;
using Vellum::Template52Layer;

class SalonTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    cam = MainCamera()->gameObject();
    // The camera's object, which carries the salon, stays off until Begin(), so a test can first
    // place tools, register them or write saved data for the salon to find at its start.
    cam->SetActive(false);
    salon = cam->AddComponent<Template52>();
    // This id is part of the key under which bought tools are saved,
    // Scene_id_77_Purchased_Draggables.
    salon->sceneID = "77";
  }
  void TearDown() override {
    // A test may end with the button still down, as the shaper test does, so a release is queued
    // as the last pointer event.
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({0, 0}));
    ObjectsTest::TearDown();
  }
  void Begin() {
    cam->SetActive(true);
    Frame();
  }
  // A strand along x with its root at its left end.
  Template52Layer* Strand(kiln::Vector3 at) {
    kiln::GameObject* go = kiln::GameObject::Create("strand");
    go->SetActive(false);
    go->transform()->set_position(at);
    go->AddComponent<kiln::SpriteRenderer>()->sprite =
        kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(100, 20), {0, 0, 100, 20}, {0.5f, 0.5f}, 100);
    go->AddComponent<Vellum::Template52PlayObj>();
    auto* body = go->AddComponent<kiln::Rigidbody2D>();
    body->set_bodyType(kiln::RigidbodyType2D::Kinematic);
    go->AddComponent<kiln::BoxCollider2D>()->set_isTrigger(true);
    auto* l = go->AddComponent<Template52Layer>();
    l->template52.reset(salon);
    // The sprite is 100 pixels wide at 100 pixels per unit, so 1 unit, and is centred on the
    // object: its left end lies at x = -0.5.
    l->pivot = {-0.5f, 0};
    l->rb.reset(body);
    go->SetActive(true);
    return l;
  }
  // A piece as the kit makes them: placed like the strand (at the origin), its shape around `at`.
  static kiln::GameObject* Piece(kiln::Vector3 at) {
    kiln::GameObject* go = kiln::GameObject::Create("piece");
    // Pieces start kinematic, so a body that is dynamic after the cut marks the piece that was
    // dropped.
    go->AddComponent<kiln::Rigidbody2D>()->set_bodyType(kiln::RigidbodyType2D::Kinematic);
    auto* box = go->AddComponent<kiln::BoxCollider2D>();
    box->set_size({0.2f, 0.2f});
    // Only the collider's offset tells where the piece is. The transforms of all pieces are at the
    // origin, so distances taken from them would all be equal.
    box->set_offset({at.x, at.y});
    return go;
  }
  Template52* salon = nullptr;
  kiln::GameObject* cam = nullptr;
};

TEST_F(SalonTest, TheCutPieceFartherFromTheRootFallsAndDegenerateCutsDropNothing) {
  Begin();
  Template52Layer* l = Strand({0, 0, 0});
  Frame();
  struct Case {
    const char* name;
    std::vector<kiln::Vector3> at;  // piece centres; the root is at (-0.5, 0)
    int falls;                      // index of the falling piece, -1 none
  };
  // In the first case the centres lie 0.9 and 0.2 from the root at (-0.5, 0), so piece 0 falls;
  // the second swaps the order to show that distance decides, not the index. In the tie both lie
  // 0.3 away and piece 1 falls. With fewer than two pieces nothing may fall.
  for (const Case& c : {Case{"farther first", {{0.4f, 0, 0}, {-0.3f, 0, 0}}, 0}, Case{"farther second", {{-0.3f, 0, 0}, {0.4f, 0, 0}}, 1},
                        Case{"equal distances drop piece 1", {{-0.5f, 0.3f, 0}, {-0.5f, -0.3f, 0}}, 1}, Case{"one piece", {{0.4f, 0, 0}}, -1},
                        Case{"no piece", {}, -1}}) {
    std::vector<kiln::GameObject*> pieces;
    for (kiln::Vector3 p : c.at) pieces.push_back(Piece(p));
    Frame();
    l->SliceOffLowerPart(&pieces);
    // Every piece is checked, not just the falling one. An expected index of -1 equals no i, so
    // then no piece may be dynamic.
    for (size_t i = 0; i < pieces.size(); ++i)
      EXPECT_EQ(pieces[i]->GetComponent<kiln::Rigidbody2D>()->bodyType() == kiln::RigidbodyType2D::Dynamic, int(i) == c.falls)
          << c.name << " piece " << i;
    // Removed before the next case, which brings its own pieces.
    for (kiln::GameObject* p : pieces) kiln::Destroy(p);
  }
  l->SliceOffLowerPart(nullptr);  // the own halving's empty list
}

TEST_F(SalonTest, AFallenPieceIsDestroyedWithinASecond) {
  Begin();
  Template52Layer* l = Strand({0, 0, 0});
  Frame();
  std::vector<kiln::GameObject*> pieces{Piece({0.4f, 0, 0}), Piece({-0.3f, 0, 0})};
  // The references turn false once their object is destroyed, so they can be asked after the
  // frames below, when the raw pointer to the tip may no longer be used.
  kiln::Ref<kiln::GameObject> tip(pieces[0]), root(pieces[1]);
  l->SliceOffLowerPart(&pieces);
  // 90 frames at 60 a second leave half a second to spare over the one second allowed.
  Frames(90);  // 1.5 s of the fixed clock
  EXPECT_FALSE(tip);
  EXPECT_TRUE(root);
}

TEST_F(SalonTest, TheDryerWithNoStrandLeftKeepsItsDirectionAndBlowsNothing) {
  auto* dryer = Obj("dryer", [&](Vellum::PlayObj& p) {
    auto* d = p.gameObject()->AddComponent<Vellum::Template52Dryer>();
    d->template52.reset(salon);
  })->GetComponent<Vellum::Template52Dryer>();
  Begin();
  dryer->active = true;
  // Set by hand to a known value, so that the check after the frame can tell a kept direction from
  // a newly computed one.
  dryer->direction = {0, 1};
  // With no strand in the scene there is no centre to aim at, and the salon says so with an empty
  // optional instead of a made-up point.
  EXPECT_FALSE(salon->GetHairCenter().has_value());
  Frame();
  EXPECT_EQ(dryer->direction, kiln::Vector2(0, 1));
  // A direction worked out from a missing centre could give a NaN angle, which an ordinary
  // comparison might not reveal.
  EXPECT_TRUE(std::isfinite(dryer->transform()->eulerAngles().z));
}

TEST_F(SalonTest, TheDryerTurnsStrandsAwayFromItself) {
  Begin();
  Template52Layer* l = Strand({0, 0, 0});
  auto* dryer = Obj("dryer", [&](Vellum::PlayObj& p) {
    p.transform()->set_position({3, 0, 0});
    // The play object's own m_position is given the same place as the transform, so both agree
    // that the dryer stands at x = 3.
    p.m_position = {3, 0, 0};
    p.gameObject()->AddComponent<Vellum::Template52Dryer>()->template52.reset(salon);
  })->GetComponent<Vellum::Template52Dryer>();
  Frame();
  // The root's place is taken before the dryer is switched on, as the mark the turned strand is
  // compared with.
  kiln::Vector3 root = l->worldPivot();
  dryer->active = true;
  Frames(120);
  float z = l->transform()->eulerAngles().z;
  // The strand starts at 0 degrees with its tip pointing right, towards the dryer at x = 3.
  // Straight away from it is 180 degrees, and the limits 120 and 240 allow 60 degrees either side.
  EXPECT_GT(z, 120.f) << "the tip turns to the left, away from the dryer";
  EXPECT_LT(z, 240.f);
  kiln::Vector3 after = l->worldPivot();
  // This rules out turning about the sprite's centre, where half a turn would carry the root from
  // x = -0.5 to 0.5.
  EXPECT_NEAR(after.x, root.x, 1e-3f) << "the strand turns about its root";
  EXPECT_NEAR(after.y, root.y, 1e-3f);
}

TEST_F(SalonTest, ALookIsCopiedOnlyWhenItChanges) {
  Begin();
  Template52Layer* l = Strand({0, 0, 0});
  Frame();
  auto* mesh = l->gameObject()->AddComponent<kiln::MeshRenderer>();
  auto look = std::make_shared<kiln::Material>("Sprites/Default");
  l->AssignMaterial(look);
  // Holding the copy keeps it alive, so a later material cannot take its address and pass for the
  // same one.
  std::shared_ptr<kiln::Material> first = mesh->sharedMaterial;
  ASSERT_TRUE(first);
  EXPECT_NE(first, look) << "the strand shows its own copy";
  l->AssignMaterial(look);  // every physics step of a contact asks again
  // The same pointer proves that asking again for the look already shown makes no further copy.
  EXPECT_EQ(mesh->sharedMaterial, first);
  // Going back to the initial material is a change of look like any other, so what the mesh shows
  // must be replaced.
  l->AssignMaterial(l->initialMaterial);
  EXPECT_NE(mesh->sharedMaterial, first);
}

TEST_F(SalonTest, ToolsWorkOnlyWhileThePointerIsHeld) {
  auto* shaper = Obj("shaper", [&](Vellum::PlayObj& p) {
    auto* s = p.gameObject()->AddComponent<Vellum::Template52HairShaper>();
    s->template52.reset(salon);
    s->overrideSprite = kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(100, 20), {0, 0, 100, 20}, {0.5f, 0.5f}, 100);
    p.gameObject()->AddComponent<kiln::BoxCollider2D>()->set_isTrigger(true);
  })->GetComponent<Vellum::Template52HairShaper>();
  // The shaper is listed with the salon before Begin() starts it.
  salon->tools.emplace_back(shaper);
  Begin();
  Template52Layer* l = Strand({0, 0, 0});
  Frame();
  shaper->active = true;
  auto* touching = shaper->GetComponent<kiln::BoxCollider2D>();
  // The contact handler is called directly with the shaper's collider, before and after the press.
  // The shaper is active both times, so the held pointer is what makes the difference.
  l->OnTriggerStay2D(touching);
  EXPECT_FALSE(l->isShaped) << "no button held";
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown({512, 384}));
  Frame();
  l->OnTriggerStay2D(touching);
  EXPECT_TRUE(l->isShaped);
  EXPECT_EQ(l->spriteRenderer->sprite, shaper->overrideSprite);
  // The reset restores the sprite but not isShaped, so the flag tells that a strand was shaped at
  // some time, not how it looks now.
  l->ResetTexture();
  EXPECT_EQ(l->spriteRenderer->sprite, l->initialSprite);
  EXPECT_TRUE(l->isShaped) << "a sprite strand keeps its flag";
}

TEST_F(SalonTest, BoughtToolsAreSavedUnlessConsumableAndRestoredUnlockedAtTheStart) {
  kiln::GameObject::Create("Quorvik");
  // The saved list holds an entry that is no number and a duplicate; the restore must skip the one
  // and merge the other, leaving a single 12.
  Quorvik::SavedData::SetString("Scene_id_77_Purchased_Draggables", "12,x,12");
  auto tool = [&](const char* name, int id) {
    // Both tools cost 5 coins and differ in name and imgID. The id is what is matched with the
    // saved list: 12 is on it and comes back unlocked, 13 is not and stays locked.
    return Obj(name, [&](Vellum::PlayObj& p) {
             p.imgID = id;
             p.lockedWithCoins = 5;
             p.gameObject()->AddComponent<Vellum::Template52Comb>()->template52.reset(salon);
           })->GetComponent<Vellum::Template52Comb>();
  };
  Vellum::Template52Comb* saved = tool("saved", 12);
  Vellum::Template52Comb* bought = tool("bought", 13);
  Begin();
  EXPECT_EQ(salon->unlockedDraggablesList, (std::vector<int>{12}));
  ASSERT_TRUE(saved->draggableLock && bought->draggableLock) << "the tools made their locks before the restore";
  EXPECT_FALSE(saved->draggableLock->IsLocked());
  EXPECT_EQ(saved->transform()->parent(), nullptr) << "out of its lock holder";
  EXPECT_TRUE(bought->draggableLock->IsLocked());
  // A lock bought: the unlock is saved, unless the lock is consumable.
  for (bool consumable : {true, false}) {
    // The consumable run must come first: it has to leave the saved string untouched, while the
    // other run rewrites it.
    bought->playObj->lockIsConsumable = consumable;
    // Tool and lock are put by hand into the state of a purchase just made; the next frame then
    // has to notice purchaseMade and act on it.
    bought->state = Vellum::Template52Tool::DISABLED;
    bought->draggableLock->state = Vellum::ToolLock::ENABLED;
    bought->draggableLock->purchaseMade = true;
    Frame();
    // The text still reading 12,x,12 shows that a consumable purchase writes nothing. The second
    // run saves the cleaned list with 13 added, so the x and the double 12 disappear from the
    // text.
    EXPECT_EQ(Quorvik::SavedData::GetString("Scene_id_77_Purchased_Draggables"), consumable ? "12,x,12" : "12,13") << consumable;
  }
}

}  // namespace
}  // namespace TemplatesTest
