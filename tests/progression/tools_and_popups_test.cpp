// Tools under drag, buttons, and the popups' paths through scripted touches.
#include "progression/popup_buy.h"
#include "progression/popup_get_coins.h"
#include "progression/scroll_view_item.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_file.h"
#include "scene/audio_player.h"
#include "scene/button.h"
#include "scene/clickable.h"
#include "scene/movable_tool.h"
#include "scene/target.h"
#include "tests/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

class ToolsTest : public Test {
 protected:
  // Builds the tool on an inactive object, so that the sprite, PlayObj and Tool are all attached
  // before activation. The Step then lets a frame pass, and tests get a tool that has already
  // started.
  Vellum::Tool* MakeTool(kiln::Vector3 at) {
    kiln::GameObject* go = kiln::GameObject::Create("tool");
    go->SetActive(false);
    go->transform()->set_position(at);
    go->AddComponent<kiln::SpriteRenderer>();
    go->AddComponent<Vellum::PlayObj>();
    auto* t = go->AddComponent<Vellum::Tool>();
    go->SetActive(true);
    Step();
    return t;
  }
  static kiln::PointerEventData At(float x, float y) {
    kiln::PointerEventData e;
    e.position = Screen(x, y);
    return e;
  }
};

TEST_F(ToolsTest, DragReturnAndHomeUnderTimeScales) {
  Vellum::Tool* t = MakeTool({0, 0, 0});
  EXPECT_EQ(t->startingPos, kiln::Vector3(0, 0, -1)) << "one unit towards the camera";
  // The tool is grabbed at (0.5, 0.5) and released at (10.5, 0.5). The pointer travels 10 units,
  // so a tool starting at x = 0 must end at x = 10, not jump to the pointer's own 10.5.
  kiln::PointerEventData e = At(0.5f, 0.5f);
  t->OnBeginDrag(e);
  EXPECT_TRUE(t->active);
  kiln::Time::SetTimeScale(0);
  // The frame time is taken at the start of a frame, and handlers run inside one: let a frame
  // at the new scale begin before the release, as the player's input stage would.
  Step();
  e = At(10.5f, 0.5f);
  t->OnDrag(e);
  EXPECT_NEAR(t->playObj->m_position.x, 10, 1e-4f) << "the drag follows the pointer at time scale 0";
  t->OnEndDrag(e);
  Step(30);
  EXPECT_NEAR(t->playObj->m_position.x, 10, 1e-4f) << "the return waits for scaled time";
  EXPECT_FALSE(t->IsReturnToStartingPosCompleted());
  kiln::Time::SetTimeScale(1);
  // The two waits bracket the return: still under way after 0.45 s of scaled time, finished by
  // 0.55 s. The 30 frames at time scale 0 must add nothing to that.
  Seconds(0.45f);
  EXPECT_FALSE(t->IsReturnToStartingPosCompleted());
  Seconds(0.1f);
  EXPECT_TRUE(t->IsReturnToStartingPosCompleted());
  EXPECT_LE(std::fabs(t->playObj->m_position.x), 0.1f);
  EXPECT_FALSE(t->IsCoroutineRunning("ReturnToStartingPos"));
}

TEST_F(ToolsTest, TheReturnEndsThoughAnAnimationOffsetsTheTransform) {
  Vellum::Tool* t = MakeTool({0, 0, 0});
  t->playObj->disablePositionOverrideByAnimation = true;  // the transform stays off the logical spot
  t->transform()->set_position({3, 3, 0});
  // The logical position starts 2 units from home while the transform stands at (3, 3, 0). The
  // coroutine has to stop within 0.5 s even so; an end condition that waited for the transform to
  // reach home could keep it running.
  t->playObj->m_position = {2, 0, -1};
  t->ReturnToStartPosition();
  Seconds(0.5f);
  EXPECT_FALSE(t->IsCoroutineRunning("ReturnToStartingPos"));
}

// Freeing a spot makes it available again but must not clear rewardGiven, or taking the same spot
// a second time could pay again. The sprite's alpha is expected to be 0 as soon as Target is
// added, before any frame has run.
TEST_F(ToolsTest, TargetsRewardOnce) {
  kiln::GameObject* go = kiln::GameObject::Create("spot");
  go->AddComponent<kiln::SpriteRenderer>();
  auto* spot = go->AddComponent<Vellum::Target>();
  EXPECT_FLOAT_EQ(go->GetComponent<kiln::SpriteRenderer>()->color.a, 0);
  spot->TakeSpot();
  EXPECT_TRUE(spot->IsSpotTaken());
  spot->FreeSpot();
  EXPECT_FALSE(spot->IsSpotTaken());
  EXPECT_TRUE(spot->rewardGiven());
}

TEST_F(ToolsTest, AClickableTakesItsCorrectSoundFromTheSceneFileElseTheDefault) {
  kiln::Json scene = kiln::Json::parse(R"({"objects": [
    {"name": "own", "components": [{"type": "Clickable", "correctSound": "resources/sounds/chime.wav", "coinsValue": 5}]},
    {"name": "default", "components": [{"type": "Clickable"}]}]})");
  // The sound path in the JSON is relative, so the data path is set before the scene is
  // instantiated. Instantiation itself runs between BeginCreation and EndCreation, and the Step
  // after it gives both objects a frame before their sounds are read.
  kiln::Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/assets");
  kiln::World::BeginCreation(kiln::World::ActiveScene());
  auto roots = kiln::SceneFile::Instantiate(scene, "clickables");
  kiln::World::EndCreation();
  ASSERT_EQ(roots.size(), 2u);
  Step();
  auto* own = roots[0]->GetComponent<Vellum::Clickable>();
  auto* fallback = roots[1]->GetComponent<Vellum::Clickable>();
  // Fatal on purpose: the next line dereferences correctSound.
  ASSERT_TRUE(own && own->correctSound);
  EXPECT_GT(own->correctSound->samples(), 0) << "the demo's chime";
  EXPECT_EQ(own->coinsValue, 5);
  EXPECT_EQ(fallback->correctSound, Vellum::AudioPlayer::defaultSounds()->vellumCorrect);
}

TEST_F(ToolsTest, AButtonSwitchedOffMidPulseKeepsItsSize) {
  kiln::GameObject* go = kiln::GameObject::Create("btn");
  go->AddComponent<kiln::BoxCollider2D>();
  auto* b = go->AddComponent<Vellum::Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Step();
  Tap(0, 0);
  EXPECT_EQ(clicks, 1);
  // The pointer both enters the button (a grow pulse of 0.7 s) and clicks it (a shrink-and-grow
  // pulse of 2.6 s); their first steps cancel out, so look once the enter pulse is over.
  Seconds(0.2f);
  EXPECT_LT(go->transform()->localScale().x, 1.0f) << "pulsing";
  // Disabling the button in mid-pulse must put the scale back to exactly 1 at once, with no frame
  // in between. Otherwise the button would stay at whatever size the pulse had reached.
  b->set_enabled(false);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
  b->set_enabled(true);
  Tap(3, 3);  // outside
  EXPECT_EQ(clicks, 1);
}

class PopupsTest : public Test {
 protected:
  // Places a button relative to its parent and gives it a half-unit square collider, so a tap
  // counts within 0.25 of its centre. With the popup at (0, -1), a button at (1, -1) is hit by a
  // tap at (1, -2).
  static Vellum::Button* Btn(const char* name, kiln::Transform* parent, kiln::Vector3 at) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->set_localPosition(at);
    go->AddComponent<kiln::BoxCollider2D>()->set_size({0.5f, 0.5f});
    return go->AddComponent<Vellum::Button>();
  }
  // Gives the animator the state names the popup code plays, each 0.2 s long. Tests that wait for
  // a transition need to let more than that pass.
  static kiln::Animator* Anim(kiln::GameObject* go, std::initializer_list<const char*> states) {
    auto* a = go->AddComponent<kiln::Animator>();
    for (const char* s : states) {
      kiln::AnimatorState st;
      st.name = s;
      st.length = 0.2f;
      a->states.push_back(st);
    }
    return a;
  }
};

TEST_F(PopupsTest, BuyWithEnoughAndWithTooFewCoins) {
  Manager({});
  Quorvik::CoinSystem* w = Coins();
  kiln::GameObject* go = kiln::GameObject::Create("popup_buy");
  go->transform()->set_position({0, -1, 0});
  // The popup stays inactive until its buttons and price text are assigned, so they are in place
  // when it starts.
  go->SetActive(false);
  Anim(go, {"popup_show", "popup_hide"});
  auto* popup = go->AddComponent<Quorvik::PopupBuy>();
  popup->btnBuy.reset(Btn("btn_buy", go->transform(), {1, -1, 0}));
  popup->btnCancel.reset(Btn("btn_cancel", go->transform(), {-1, -1, 0}));
  kiln::GameObject* price = kiln::GameObject::Create("price");
  price->transform()->SetParent(go->transform(), false);
  popup->priceText.reset(price->AddComponent<kiln::TextMesh>());
  go->SetActive(true);
  Step();
  w->AddCoins(50, {});
  kiln::GameObject* item = kiln::GameObject::Create("item");
  popup->SetImage(item, 30, nullptr);
  // The test sets isActive by hand after SetImage, both here and in the second round.
  popup->isActive = true;
  EXPECT_EQ(popup->priceText->text, "30");
  Tap(3, 3);  // beside both buttons: nothing
  EXPECT_FALSE(popup->itemPurchased);
  EXPECT_TRUE(popup->isActive);
  Tap(1, -2);  // the buy button
  EXPECT_TRUE(popup->itemPurchased);
  EXPECT_FALSE(popup->isActive);
  // 50 coins less the price of 30 leaves 20, and the saved balance must agree with the one in
  // memory.
  EXPECT_EQ(w->Coins(), 20);
  EXPECT_EQ(Quorvik::SavedData::GetInt("coins"), 20);
  popup->SetImage(item, 30, nullptr);
  popup->isActive = true;
  // Called directly, not through a tap on the buy button, with 20 coins in hand against a price of
  // 30.
  popup->NotEnoughCoins();
  EXPECT_EQ(popup->priceText->text, "Not enough coins");
  EXPECT_FALSE(popup->btnBuy->gameObject()->activeSelf());
  // The cancel button was created at (-1, -2), a full unit to the left and so out of reach of this
  // tap. The popup can only close here if NotEnoughCoins has moved the button.
  Tap(0, -2.36f);  // the cancel button, moved to the middle
  EXPECT_FALSE(popup->isActive) << "the cancel button took the tap";
  EXPECT_FALSE(popup->itemPurchased);
  EXPECT_EQ(w->Coins(), 20);
}

// Adds the coin popup, the warning and the opening press to the button and animator helpers. Popup
// and Warning only create their objects, so a test calls Step before Open to let them start.
class GetCoinsTest : public PopupsTest {
 protected:
  Quorvik::PopupGetCoins* Popup() {
    kiln::GameObject* go = kiln::GameObject::Create(Quorvik::CoinSystem::POPUP_OBJECT);
    go->SetActive(false);
    Anim(go, {"get_coins_show", "get_coins_close", "get_coins_hide", "get_coins_hidden"});
    auto* p = go->AddComponent<Quorvik::PopupGetCoins>();
    p->btnWatchAd.reset(Btn("btn_watch", go->transform(), {0, -1, 0}));
    p->btnClose.reset(Btn("btn_close", go->transform(), {1.5f, 1.5f, 0}));
    go->SetActive(true);
    return p;
  }
  Quorvik::WarningPopup* Warning() {
    kiln::GameObject* go = kiln::GameObject::Create("warning");
    Anim(go, {"no_videos_available_warning", "no_videos_available_close"});
    return go->AddComponent<Quorvik::WarningPopup>();
  }
  // Opens the popup from the coin bar, as a tap on it does. The popup has no art here, so its
  // bounds (a collider it adds at start, sized by its sprite) are widened to hold its buttons:
  // a press outside them closes the popup.
  void Open(Quorvik::CoinSystem* w, Quorvik::PopupGetCoins* p) {
    // A fatal failure here leaves only this helper, not the test that called it, which is why
    // tests that expect an open popup assert isActive again afterwards.
    ASSERT_TRUE(p->popupBounds) << "started";
    // A 4 by 4 box around the origin reaches 2 units each way, enough for the close button, whose
    // far edge lies at 1.75.
    p->popupBounds->set_size({4, 4});
    kiln::PointerEventData e;
    w->OnPointerDown(e);
    // Outlasts the 0.2 s show animation before any button is tapped.
    Seconds(0.3f);
  }
};

TEST_F(GetCoinsTest, ByAdCompletedAndNotCompleted) {
  for (bool complete : {true, false}) {
    // Both rounds start from a saved balance of 5, written before the coin system is fetched. A
    // completed ad adds 200 for 205; an unfinished one leaves 5.
    Quorvik::SavedData::SetInt("coins", 5);
    Ads(complete);
    Manager({});
    Quorvik::CoinSystem* w = Coins();
    Quorvik::PopupGetCoins* p = Popup();
    Vellum::PlayObj* piece = Obj("piece");
    auto* entry = kiln::GameObject::Create("menu entry")->AddComponent<Quorvik::ScrollViewItem>();
    Step();
    Open(w, p);
    ASSERT_TRUE(p->isActive);
    EXPECT_FALSE(piece->inputAllowed) << "the scene waits for the popup";
    EXPECT_FALSE(entry->inputAllowed) << "and so does the menu";
    Tap(0, -1);  // watch the ad
    Seconds(1.5f);
    EXPECT_EQ(w->Coins(), complete ? 205 : 5);
    // Expected false in both rounds: after a completed ad the flag must have been used up, so that
    // one ad cannot pay twice.
    EXPECT_FALSE(Quorvik::AdServices::ad_completed);
    EXPECT_EQ(p->isActive, !complete) << "a failed ad leaves the popup open";
    EXPECT_EQ(piece->inputAllowed, complete);
    EXPECT_EQ(entry->inputAllowed, complete);
    if (!complete) {
      Tap(1.5f, 1.5f);  // close
      Seconds(0.5f);
      EXPECT_FALSE(p->isActive);
      EXPECT_TRUE(piece->inputAllowed);
      EXPECT_TRUE(entry->inputAllowed);
    }
    // Clears the static state between the two rounds. A TestAdService left in ad_services would be
    // found by Installed, and Install would hand it back unchanged instead of making a new one.
    // The camera is fetched again once the world has been reset.
    kiln::PlayerLoop::ResetAll();
    Vellum::GameManager::ResetStatics();
    Quorvik::AdServices::ResetForTests();
    Quorvik::AdServices::ad_services.clear();
    Quorvik::AdServices::ad_locations.clear();
    Quorvik::AdServices::unique_ads.clear();
    cam = MainCamera();
  }
}

TEST_F(GetCoinsTest, NoVideoRaisesTheWarningAndCloses) {
  AdsOnWithoutFill();  // the hub runs but has no ad
  Manager({});
  Quorvik::CoinSystem* w = Coins();
  Quorvik::PopupGetCoins* p = Popup();
  Quorvik::WarningPopup* warning = Warning();
  Step();
  Open(w, p);
  ASSERT_TRUE(p->isActive);
  Tap(0, -1);
  EXPECT_EQ(warning->GetComponent<kiln::Animator>()->currentStateName(), "no_videos_available_warning");
  EXPECT_FALSE(p->isActive);
  Tap(5, 5);  // a tap elsewhere does not close the warning; a tap on it does
  kiln::PointerEventData e;
  // The press goes straight to the handler, so no hit test takes part.
  warning->OnPointerDown(e);
  EXPECT_EQ(warning->GetComponent<kiln::Animator>()->currentStateName(), "no_videos_available_close");
}

// Neither Ads nor AdsOnWithoutFill is called here, so the same press on the coin bar must leave
// the popup closed, even after the 0.3 s that Open waits.
TEST_F(GetCoinsTest, OpensNothingWithAdsOff) {
  Manager({});
  Quorvik::CoinSystem* w = Coins();
  Quorvik::PopupGetCoins* p = Popup();
  Step();
  Open(w, p);
  EXPECT_FALSE(p->isActive);
}

}  // namespace
}  // namespace ProgressionTest
