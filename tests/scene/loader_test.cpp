// The loading screen: the held load of the first scene, the intro animation, the progress bar,
// and the engine's animator that plays the intro.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "scene/loader.h"
#include "scene/progress_bar.h"
#include "tests/scene/scene_fixture.h"

namespace VellumTest {
namespace {

using Vellum::Loader;
using Vellum::ProgressBar;

// Runs a small loading scene, built from JSON, frame by frame and checks when the first scene
// takes over and whether the bar appears meanwhile. LoadingScene ties the loader to its holder,
// bar and owl by object ids, and Intro supplies the owl's animator with one timed state and a
// looping idle. The last two tests need no loader: one drives a ProgressBar by frames, the other
// an Animator by direct time steps, so that the timing of each is checked on its own.
class LoaderTest : public SceneTest {
 protected:
  // A loading scene with a loader, a bar under a holder and, optionally, an intro animator.
  kiln::Json LoadingScene(kiln::Json animator) {
    kiln::Json loader = {{"type", "Loader"}, {"progressBarHolder", "holder"}, {"progressBar", "bar"}};
    kiln::Json owl = {{"id", "owl"}, {"name", "owl"}, {"components", kiln::Json::array()}};
    // With a null animator the owl is still in the scene, but the loader's field stays unset, so
    // there is no intro to wait for.
    if (!animator.is_null()) {
      owl["components"].push_back(animator);
      loader["animator"] = "owl";
    }
    return {{"objects", kiln::Json::array({
        {{"name", "camera"}, {"tag", "MainCamera"}, {"components", kiln::Json::array({{{"type", "Camera"}}})}},
        owl,
        {{"id", "holder"}, {"name", "holder"}, {"children", kiln::Json::array({
            {{"id", "bar"}, {"name", "bar"},
             {"components", kiln::Json::array({{{"type", "Image"}}, {{"type", "Text"}}, {{"type", "ProgressBar"}}})}}})}},
        {{"name", "loader"}, {"components", kiln::Json::array({loader})}}})}};
  }
  kiln::Json Intro(float length, const std::string& next) {
    kiln::Json intro = {{"name", "owl_full_4"}, {"length", length}};
    // Without a next state the intro just ends; idle stays in the list, but nothing leads to it.
    if (!next.empty()) intro["next"] = next;
    return {{"type", "Animator"},
            {"states", kiln::Json::array({intro, {{"name", "idle"}, {"length", 1}, {"loop", true}}})}};
  }
};

TEST_F(LoaderTest, TheIntroPlaysThenTheFirstSceneComes) {
  struct Case {
    const char* name;
    kiln::Json animator;
    int minFrames, maxFrames;  // when the first scene shows
  };
  // At 60 frames a second a 1 s intro takes 60 frames and a 0.5 s one 30; the upper bounds leave 3
  // frames for the change itself.
  const Case cases[] = {
      // At once the load is not ready: the bar shows and fills within a second of 90 %.
      {"no animator: the loader still moves on", kiln::Json(), 2, 80},
      // The load is ready long before the intro ends: the scene follows the intro at once.
      {"an intro that moves on to another state", Intro(1.0f, "idle"), 60, 63},
      {"an intro that ends without a next state", Intro(0.5f, ""), 30, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    ASSERT_NE(kiln::SceneManager::LoadSceneFromJson(LoadingScene(c.animator), "loading", 0), nullptr);
    int frames = FramesUntil([] { return ActiveName() == "first"; }, 300);
    ASSERT_GE(frames, 0);
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
  }
}

TEST_F(LoaderTest, ALoadReadyWhenTheIntroEndsShowsNoBar) {
  kiln::SceneManager::LoadSceneFromJson(LoadingScene(Intro(1.0f, "idle")), "loading", 0);
  bool shown = false;
  for (int i = 0; i < 200 && ActiveName() != "first"; ++i) {
    Frame();
    // Searched again after each frame, because the loader goes away with its scene and a kept
    // pointer would outlive it.
    for (Loader* l : kiln::FindObjectsOfType<Loader>())
      if (l->progressBarHolder && l->progressBarHolder->activeSelf()) shown = true;
  }
  EXPECT_EQ(ActiveName(), "first");
  EXPECT_FALSE(shown);
}

TEST_F(LoaderTest, TheBarShowsItsPercentageAndTellsOnceWhenDone) {
  kiln::GameObject* go = kiln::GameObject::Create("bar");
  auto* image = go->AddComponent<kiln::Image>();
  auto* text = go->AddComponent<kiln::Text>();
  auto* bar = go->AddComponent<ProgressBar>();
  std::vector<float> changes;
  int done = 0;
  bar->OnChange([&](float p) { changes.push_back(p); });
  bar->OnDone([&] { ++done; });
  bar->SetValue(0.5f);
  Frame();
  EXPECT_EQ(text->text, "50%");
  EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
  // Values above 1 are not clamped: the listener gets 120 for 1.2, while the text switches to the
  // done wording.
  bar->SetValue(1.2f);
  Frame();
  EXPECT_EQ(text->text, " Done!");
  // The done text comes one frame before the done call.
  EXPECT_EQ(done, 0);
  Frame();
  EXPECT_EQ(done, 1);
  Frames(3);
  EXPECT_EQ(done, 1);
  // Six frames ran, yet there are two entries: the listener hears of a new value, not of each
  // frame.
  EXPECT_EQ(changes, (std::vector<float>{50, 120}));

  // A bar without image or text still counts and tells.
  kiln::GameObject* bare = kiln::GameObject::Create("bare");
  auto* plain = bare->AddComponent<ProgressBar>();
  int plainDone = 0;
  plain->OnDone([&] { ++plainDone; });
  plain->SetValue(1);
  Frames(2);
  EXPECT_EQ(plainDone, 1);
}

TEST_F(LoaderTest, AnimatorStatesFramesAndEvents) {
  kiln::GameObject* go = kiln::GameObject::Create("owl");
  auto* anim = go->AddComponent<kiln::Animator>();
  kiln::AnimatorState intro;
  intro.name = "intro";
  intro.length = 0.5f;
  intro.next = "idle";
  intro.events = {{0.25f, "half"}};
  kiln::AnimatorState idle;
  idle.name = "idle";
  idle.length = 1;
  idle.loop = true;
  anim->states = {intro, idle};
  std::vector<std::string> ended;
  anim->onStateEnd = [&](const std::string& s) { ended.push_back(s); };
  ASSERT_TRUE(anim->Play("intro"));
  // An unknown state is refused and leaves the playing one as it was.
  EXPECT_FALSE(anim->Play("nope"));
  EXPECT_EQ(anim->currentStateName(), "intro");
  anim->Advance(0.25f);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);
  // 0.25 + 0.3 = 0.55 s passes the intro's 0.5 s, so its end is told and idle takes over.
  anim->Advance(0.3f);
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_EQ(ended, (std::vector<std::string>{"intro"}));
  anim->Advance(2.5f);
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_FALSE(anim->currentStateEnded()) << "a looping state never ends";
  // The 0.05 s left over from the intro is not carried into idle, or this would be 2.55. A looping
  // state's time also counts on past 1 instead of wrapping.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 2.5f, 1e-5);
}

}  // namespace
}  // namespace VellumTest
