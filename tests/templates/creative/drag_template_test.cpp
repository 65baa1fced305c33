// The drag-to-target scene: placement on the nearest free fitting target, the flight home, pay
// once per target, the goal with more or fewer targets, copies, the pick-up turn, the saved
// unlocks.
#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "effects/particle_preset_controller.h"
#include "scene/bars_container.h"
#include "scene/game_manager.h"
#include "scene/timer.h"
#include "engine/routine/time.h"
#include "scene/play_obj.h"
#include "scene/target.h"
#include "scene/tool_lock.h"
#include "templates/creative/drag/template20.h"
#include "templates/creative/drag/template20_draggable.h"
#include "templates/creative/drag/template20_tool.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Target;
using Vellum::Template;
using Vellum::Template20;
using Vellum::Template20Draggable;

// Plays the drag-to-target scene without a real pointer. A test builds targets and pieces, then
// puts a Template20 on the main camera, feeds pointer events to a piece or to the tool, and runs
// frames until the flights are over. Targets and pieces find each other by a shared link text, and
// rewards counts what was paid. Tests with a table of cases rebuild the whole scene for each case,
// so camera, rewards and object pointers from the case before must not be used again.
class DragTemplateTest : public VellumTest::ObjectsTest {
 protected:
  // ResetAll comes first, then the new camera that MakeTemplate needs and a new reward counter, so
  // coins do not add up over the cases.
  void Fresh() {
    kiln::PlayerLoop::ResetAll();
    MainCamera();
    rewards = FakeRewards::Make();
  }
  static Target* MakeTarget(const std::string& link, kiln::Vector2 at, float rotZ = 0) {
    PlayObj* p = Obj("target_" + link, [&](PlayObj& p) {
      p.objectID = link;
      // The PlayObj holds a position and angles of its own beside the transform's, so both get the
      // same values and agree from the start.
      p.m_position = {at.x, at.y, 0};
      p.m_eulerAngles = {0, 0, rotZ};
      p.transform()->set_position({at.x, at.y, 0});
      p.transform()->set_eulerAngles({0, 0, rotZ});
      p.gameObject()->AddComponent<Target>();
    });
    return p->GetComponent<Target>();
  }
  template <class F>
  static Template20Draggable* MakeDraggable(const std::string& link, kiln::Vector2 at, F setup) {
    PlayObj* p = Obj("piece_" + link, [&](PlayObj& p) {
      p.m_position = {at.x, at.y, 0};
      p.transform()->set_position({at.x, at.y, 0});
      auto* d = p.gameObject()->AddComponent<Template20Draggable>();
      // A piece fits a target whose objectID equals this link: "star" fits target_star but not
      // target_moon.
      d->targetLink = link;
      // Runs after the fields above are set, so a test can override them, and still inside Obj's
      // callback.
      setup(*d);
    }, true);
    return p->GetComponent<Template20Draggable>();
  }
  static Template20Draggable* MakeDraggable(const std::string& link, kiln::Vector2 at) {
    return MakeDraggable(link, at, [](Template20Draggable&) {});
  }
  Template20* MakeTemplate(const std::string& sceneID = "7") {
    kiln::GameObject* go = kiln::Camera::main()->gameObject();
    // The camera object is off while the component is added, so sceneID is already in place when
    // the template wakes and builds its save key from it. The tests make their targets and pieces
    // before this call, because the template compares their numbers when it starts.
    go->SetActive(false);
    auto* t = go->AddComponent<Template20>();
    t->sceneID = sceneID;
    go->SetActive(true);
    Frame();
    return t;
  }
  // Maps world units to pixels at 100 per unit around the screen centre (512, 384), so (2.5, 0.3)
  // becomes (762, 414). It has to agree with the view of the camera from MainCamera.
  static kiln::Vector2 Screen(kiln::Vector2 w) { return {512 + 100 * w.x, 384 + 100 * w.y}; }
  // A finger drag of the draggable from where it is to `to`, then the release.
  void DragTo(Template20Draggable* d, kiln::Vector2 to) {
    kiln::Vector3 from = d->transform()->position();
    // The press lands on the piece's own centre, so no grab offset shifts the release point.
    kiln::PointerEventData e;
    e.position = Screen({from.x, from.y});
    d->OnBeginDrag(e);
    e.position = Screen(to);
    d->OnDrag(e);
    // A frame runs between the drag and the release, so the piece can follow the finger before its
    // place is judged.
    Frame();
    d->OnPointerUp(e);
  }
  FakeRewards* rewards = nullptr;
};

// The star target is at (2.5, 0). The first release is 0.3 away from it, the second about 2.06,
// and the third lies right on the moon target but 4.5 from the star.
TEST_F(DragTemplateTest, AReleaseNearAFreeFittingTargetPlacesAndPaysElseTheDraggableFliesHome) {
  struct Case { const char* name; kiln::Vector2 release; bool placed; };
  const Case cases[] = {
      {"within 1 unit: placed", {2.5f, 0.3f}, true},
      {"1 unit or more away: home", {2, 2}, false},
      {"near a target that does not fit: home", {-2, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Target* spot = MakeTarget("star", {2.5f, 0});
    MakeTarget("moon", {-2, 0});
    Template20Draggable* d = MakeDraggable("star", {0, -2});
    // Differs from the 10 a piece pays when coinsValue is left alone, so the sum below shows that
    // the field was used.
    d->coinsValue = 7;
    Template20* t = MakeTemplate();
    DragTo(d, c.release);
    // Long enough for either flight, onto the target or back to (0, -2), to end before the
    // positions are read.
    Frames(120);
    kiln::Vector3 p = d->playObj->m_position;
    EXPECT_EQ(d->targetReached, c.placed);
    EXPECT_EQ(spot->IsSpotTaken(), c.placed);
    EXPECT_EQ(rewards->coins, c.placed ? 7 : 0);
    // The one value is paid twice over, as coins and as experience.
    EXPECT_EQ(rewards->exp, c.placed ? 7 : 0);
    EXPECT_NEAR(p.x, c.placed ? 2.5f : 0, 0.1f);
    EXPECT_NEAR(p.y, c.placed ? 0 : -2, 0.1f);
    EXPECT_EQ(t->state != Template::STAT_ENABLED, c.placed);  // one draggable: placing it wins
    EXPECT_EQ(spot->finishedSnapping(), c.placed);
  }
}

TEST_F(DragTemplateTest, AtEqualDistanceTheLaterTargetIsChosen) {
  Fresh();
  Target* a = MakeTarget("star", {1, 0});
  Target* b = MakeTarget("star", {-1, 0});
  Template20Draggable* d = MakeDraggable("star", {0, -2});
  // The release at (0, 0) is exactly 1 unit from both targets, which the normal distance rule
  // would refuse. This flag lifts that limit, so the tie itself can be tested.
  d->alwaysGoToCorrect = true;
  MakeTemplate();
  DragTo(d, {0, 0});
  // The first target made loses the tie, so a later one at the same distance replaces the choice.
  // Changing how the distances are compared would turn this result round.
  EXPECT_FALSE(a->IsSpotTaken());
  EXPECT_TRUE(b->IsSpotTaken());
}

TEST_F(DragTemplateTest, TheGoalWithMoreOrFewerTargetsThanDraggables) {
  struct Case { const char* name; int draggables, targets, placed; bool won; };
  const Case cases[] = {
      {"more targets: every draggable placed wins, free targets are not waited for", 1, 3, 1, true},
      {"more draggables: every target taken wins", 3, 2, 2, true},
      {"equal: one left plays on", 2, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Targets stand in columns at x = -2, 0 and 2, and piece i starts below target i.
    for (int i = 0; i < c.targets; ++i) MakeTarget("star", {-2.f + 2 * i, 2});
    std::vector<Template20Draggable*> ds;
    for (int i = 0; i < c.draggables; ++i) {
      ds.push_back(MakeDraggable("star", {-2.f + 2 * i, -2}));
      ds.back()->alwaysGoToCorrect = true;
    }
    Template20* t = MakeTemplate();
    // The flag is strict: 3 pieces for 2 targets set it, 2 for 2 do not. It goes with the goal:
    // taken targets count when it is set, placed pieces otherwise.
    EXPECT_EQ(t->moreObjectsThanTargets, c.draggables > c.targets);
    // Ends 0.5 below the piece's own target and about 2.06 from the next column, so piece i takes
    // target i.
    for (int i = 0; i < c.placed; ++i) DragTo(ds[i], {-2.f + 2 * i, 1.5f});
    Frames(120);
    // After 120 frames a won scene may be in either of these states, so both count as won.
    EXPECT_EQ(t->state == Template::STAT_TIMEOUT || t->state == Template::STAT_COMPLETED, c.won) << t->state;
  }
}

TEST_F(DragTemplateTest, ATargetPaysOnceAndAMultipleTargetPaysEveryTime) {
  Fresh();
  Target* once = MakeTarget("a", {2, 0});
  Target* many = MakeTarget("b", {-2, 0});
  many->targetAcceptsMultipleObjects = true;
  // Lets the piece be pulled off its target again, which the second drag below needs.
  Template20Draggable* d = MakeDraggable("a", {0, -2}, [](Template20Draggable& d) { d.unsnapableObject = true; });
  Template20Draggable* m1 = MakeDraggable("b", {1, -2});
  Template20Draggable* m2 = MakeDraggable("b", {-1, -2});
  MakeTemplate();
  DragTo(d, {2, 0});
  Frames(60);
  EXPECT_EQ(rewards->coins, 10);
  // The point is about 2.83 from its target, too far to snap back, so the spot must become free.
  DragTo(d, {0, 2});  // taken off again (unsnapable), back home
  Frames(60);
  EXPECT_FALSE(once->IsSpotTaken());
  DragTo(d, {2, 0});
  Frames(60);
  EXPECT_EQ(rewards->coins, 10);  // the target has paid already
  DragTo(m1, {-2, 0});
  Frames(60);
  DragTo(m2, {-2, 0});
  Frames(60);
  // The 10 from the first target stays, and the two pieces on the shared target add 10 each.
  EXPECT_EQ(rewards->coins, 30);
  // A target for several pieces does not report itself as taken even with two on it; otherwise the
  // second piece would have found no free spot.
  EXPECT_FALSE(many->IsSpotTaken());
}

TEST_F(DragTemplateTest, APlacementLeavesOneCopyThatMakesNoSecond) {
  Fresh();
  MakeTarget("a", {2, 0});
  MakeTarget("a", {2, 2});
  // The count must be above zero for a copy to be left, and the copy gets one less: 3 becomes 2.
  Template20Draggable* d = MakeDraggable("a", {0, -2}, [](Template20Draggable& d) { d.spawnCount = 3; });
  MakeTemplate();
  DragTo(d, {2.3f, 0});  // near the target: it flies the rest of the way
  Frames(60);
  std::vector<Template20Draggable*> all = kiln::FindObjectsOfType<Template20Draggable>();
  ASSERT_EQ(all.size(), 2u);
  // The search order is not relied on: whichever of the two is not the original is the copy.
  Template20Draggable* copy = all[0] == d ? all[1] : all[0];
  EXPECT_TRUE(d->hasCloned);
  EXPECT_FALSE(copy->hasCloned);
  EXPECT_EQ(copy->spawnCount, 2);
  EXPECT_TRUE(copy->targetReached);
  EXPECT_TRUE(copy->playObj->isCloned);
  // The copy stands at the original's starting height, not at the target where the original went.
  EXPECT_NEAR(copy->playObj->m_position.y, -2, 1e-4);
  EXPECT_EQ(kiln::FindObjectsOfType<Template20Draggable>().size(), 2u);
}

TEST_F(DragTemplateTest, ThePickUpTurnPlacesNothing) {
  Fresh();
  Target* spot = MakeTarget("a", {0.5f, -2}, 90);
  Template20Draggable* d =
      MakeDraggable("a", {0, -2}, [](Template20Draggable& d) { d.transformScaleAndRotationOnPickUp = true; });
  Template20* t = MakeTemplate();
  kiln::PointerEventData e;
  e.position = Screen({0, -2});
  d->OnBeginDrag(e);
  e.position = Screen({0.5f, -2});  // held on the target, not released
  d->OnDrag(e);
  // No OnPointerUp is sent, so these frames cover the turn alone. Reaching the target's angle must
  // not be taken for the end of a snap, which would mark the piece as placed and win the scene.
  Frames(120);
  EXPECT_NEAR(d->playObj->m_eulerAngles.z, 90, 0.5f);
  EXPECT_FALSE(d->targetReached);
  EXPECT_FALSE(spot->finishedSnapping());
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
}

TEST_F(DragTemplateTest, TheFlightHomeEndsForAnyStartingAngle) {
  // One direction can be written as several numbers: -30 and 330 are the same angle. A flight that
  // waits for the raw numbers to meet might never end for such starts.
  for (float z : {0.f, 350.f, -30.f}) {
    SCOPED_TRACE(z);
    Fresh();
    MakeTarget("a", {3, 3});
    Template20Draggable* d = MakeDraggable("a", {0, -2}, [&](Template20Draggable& d) {
      // MakeDraggable sets no angle, so the start angle goes into both the transform and the
      // PlayObj here.
      d.transform()->set_eulerAngles({0, 0, z});
      d.GetComponent<PlayObj>()->m_eulerAngles = {0, 0, z};
    });
    MakeTemplate();
    // Moves the piece away by its fields and starts the flight directly, without a drag.
    d->playObj->m_position = {1, 0, 0};
    d->playObj->m_eulerAngles = {0, 0, 120};
    d->ReturnToStartPosition();
    Frames(120);
    // This is the point of the test: a flight that misses its end condition would still be running
    // after 120 frames.
    EXPECT_FALSE(d->routineRunning());
    EXPECT_NEAR(d->playObj->m_position.y, -2, 0.1f);
    // Compared with the stored start angle instead of z, as the same angle may be kept in another
    // form. The match is close to exact, while the position may be 0.1 off.
    EXPECT_FLOAT_EQ(d->playObj->m_eulerAngles.z, d->startingRot.z);
  }
}

TEST_F(DragTemplateTest, SavedUnlocksAreReadAndWrittenOnlyWithTheKitRoot) {
  struct Case { const char* name; bool kitRoot; const char* saved; std::vector<int> list; bool unlocked4, unlocked9; };
  const Case cases[] = {
      {"repeats once", true, "4,4,9", {4, 9}, true, true},
      {"damaged parts skipped", true, "x,,9", {9}, false, true},
      {"no kit root: nothing restored", false, "4,9", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // The 7 in the key is the default sceneID of MakeTemplate. The text is saved before the
    // template starts, because that is when it is read.
    Quorvik::SavedData::SetString("Scene_id_7_Purchased_Draggables", c.saved);
    if (c.kitRoot) kiln::GameObject::Create("Quorvik");
    MakeTarget("a", {3, 3});
    std::vector<PlayObj*> pieces;
    for (int id : {4, 9}) {
      Template20Draggable* d = MakeDraggable("a", {0, -2}, [&](Template20Draggable& d) {
        PlayObj* p = d.GetComponent<PlayObj>();
        p->imgID = id;
        // A price of 5 makes the piece locked; a restored unlock shows as a price of 0.
        p->lockedWithCoins = 5;
        auto* lock = d.gameObject()->AddComponent<Vellum::ToolLock>();
        lock->playObj.reset(p);
        lock->coinLock.reset(kiln::GameObject::Create("coins_lock"));
        d.draggableLock.reset(lock);
      });
      pieces.push_back(d->GetComponent<PlayObj>());
    }
    Template20* t = MakeTemplate();
    EXPECT_EQ(t->unlockedDraggablesList, c.list);
    // The listed ones lose their locks (an unlisted lock may still open by its own rules).
    if (c.unlocked4) EXPECT_EQ(pieces[0]->lockedWithCoins, 0);
    if (c.unlocked9) EXPECT_EQ(pieces[1]->lockedWithCoins, 0);
    // An unlock made now is appended and written (with the kit root only).
    Template20Draggable* d = pieces[0]->GetComponent<Template20Draggable>();
    d->SavePurchases();
    // With the root, the expected text is joined from the list as it stands after the save.
    // Without it, the old "4,9" must still be there untouched.
    std::string expect = c.kitRoot ? Template20::JoinIds(t->unlockedDraggablesList) : c.saved;
    EXPECT_EQ(Quorvik::SavedData::GetString("Scene_id_7_Purchased_Draggables"), expect);
  }
}

TEST_F(DragTemplateTest, TheToolCarriesOneDraggableAndDropsItOnAFittingTarget) {
  Fresh();
  Target* spot = MakeTarget("a", {2, 2});
  Template20Draggable* d = MakeDraggable("a", {0, 0});
  // Lies 0.2 from the first piece, so the tool reaches both, and its link has no target.
  Template20Draggable* other = MakeDraggable("b", {0.2f, 0});
  PlayObj* toolObj = Obj("tool", [](PlayObj& p) {
    p.m_position = {-2, 0, 0};
    p.transform()->set_position({-2, 0, 0});
    p.gameObject()->AddComponent<Vellum::Template20Tool>()->toolScale = 0.5f;
  });
  auto* tool = toolObj->GetComponent<Vellum::Template20Tool>();
  Template20* t = MakeTemplate();
  EXPECT_FALSE(d->canFollowMouse);  // the tool takes the finger's part
  kiln::PointerEventData e;
  e.position = Screen({-2, 0});
  tool->OnBeginDrag(e);
  auto moveTo = [&](kiln::Vector2 w) {
    e.position = Screen(w);
    tool->OnDrag(e);
    Frame();
  };
  moveTo({0, 0});
  // The same move again gives the tool a second frame over the pieces before the pick-up is
  // checked.
  moveTo({0, 0});
  EXPECT_EQ(tool->carrying.get(), d);  // the first in the list only
  // Still about 1.41 from the target, so the piece stays with the tool; the next stop is about
  // 0.28 away.
  moveTo({1, 1});
  moveTo({1.8f, 1.8f});  // within 1 unit of the free fitting target: it snaps there
  Frames(90);
  EXPECT_EQ(tool->carrying.get(), nullptr);
  EXPECT_TRUE(spot->IsSpotTaken());
  EXPECT_TRUE(d->targetReached);
  // A piece that kept the tool as its parent would be dragged off the target with the tool's next
  // move.
  EXPECT_EQ(d->transform()->parent(), nullptr);
  EXPECT_NEAR(d->playObj->m_position.x, 2, 0.05f);
  EXPECT_FALSE(other->targetReached);
  // The drag ends only after the checks, so the drop came from nearing the target and not from a
  // release.
  tool->OnEndDrag(e);
  EXPECT_NE(t->state, Template::STAT_ENABLED);  // more draggables than targets: the taken target wins
}

// The countdown runs only with a time and the timer bar type: it then lays out the timer row
// and restarts the scene when it ends.
TEST_F(DragTemplateTest, TheTimerBarStartsOnlyWithATimeAndTheTimerType) {
  struct Case { const char* name; float timer; Template20::ProgressBarType type; bool runs; };
  const Case cases[] = {
      {"a time and the timer type", 5, Template20::TIMER, true},
      {"no time", 0, Template20::TIMER, false},
      {"the simple bar", 5, Template20::SIMPLE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto* gm = kiln::GameObject::Create("GameManager")->AddComponent<Vellum::GameManager>();
    // Off at the start, so a true afterwards must have been set by the template.
    gm->timerEnabled = false;
    auto* timer = kiln::GameObject::Create("timer")->AddComponent<Vellum::Timer>();
    MakeTarget("star", {2, 0});
    MakeDraggable("star", {0, -2});
    kiln::GameObject* go = kiln::Camera::main()->gameObject();
    // Built by hand instead of with MakeTemplate, because the time and the bar type have to be set
    // before the template wakes.
    go->SetActive(false);
    auto* t = go->AddComponent<Template20>();
    t->timer = c.timer;
    t->progressBarType = c.type;
    go->SetActive(true);
    Frame();
    EXPECT_EQ(gm->timerEnabled, c.runs);
    EXPECT_EQ(timer->restartSceneOnTimerEnd, c.runs);
    EXPECT_EQ(timer->currentTime, c.runs ? 5.f : 0.f);
    if (c.runs) {
      auto* bars = kiln::FindObjectOfType<Vellum::BarsContainer>();
      ASSERT_NE(bars, nullptr);
      EXPECT_EQ(bars->timerBar.get(), timer) << "the timer row is laid out";
    }
    // The manager's static state outlives its object, so both are cleared before the next case
    // creates another one.
    kiln::DestroyImmediate(gm->gameObject());
    Vellum::GameManager::ResetStatics();
  }
}

// A placed draggable takes its particles along.
TEST_F(DragTemplateTest, APlacedDraggableTakesItsParticlesAlong) {
  Fresh();
  MakeTarget("star", {2, 0});
  auto* sparkles = kiln::GameObject::Create("sparkles")->AddComponent<Quorvik::Particles::ParticlesController>();
  Template20Draggable* d = MakeDraggable("star", {0, -2}, [&](Template20Draggable& d) {
    Quorvik::Particles::ParticleSlot slot;
    // Ties the sparkles, a separate object without a parent, to the piece's snap event.
    slot.set_eventKey(Vellum::PlayObj::ON_SNAP);
    slot.set_particlesController(sparkles);
    d.gameObject()->AddComponent<Quorvik::Particles::ParticlePresetController>()->AddSlot(slot);
  });
  MakeTemplate();
  // Checked before the drag, so the new parent found later is due to the placement and not to the
  // set-up.
  EXPECT_EQ(sparkles->transform()->parent(), nullptr);
  DragTo(d, {2, 0.2f});
  Frames(120);
  ASSERT_TRUE(d->targetReached);
  EXPECT_EQ(sparkles->transform()->parent(), d->transform());
}

}  // namespace
}  // namespace TemplatesTest
