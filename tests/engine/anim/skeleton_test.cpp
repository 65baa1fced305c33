// The skeleton runtime on a small fixture (tests/engine/anim/fixtures/arm.json): a root, an arm
// and a hand bone, three slots, two skins and three animations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/platform/debug.h"

namespace kiln::test {
namespace {

class SkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FieldContext ctx;
    data = SkeletonData::Load(std::string(KILN_SOURCE_DIR) + "/tests/engine/anim/fixtures/arm.json", ctx);
    ASSERT_TRUE(data);
    ASSERT_EQ(ctx.warnings(), 0);
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(data);
  }
  void Pose() {
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
  }
  void Step(float dt) {
    state->Update(dt);
    Pose();
  }
  Bone& bone(const char* n) { return *skeleton->FindBone(n); }
  Slot& slot(const char* n) { return *skeleton->FindSlot(n); }
  // Records the notices in order, as "start swing", "event tick", "complete swing" ...
  void Listen() {
    state->AddListener([this](AnimationState::Notice n, TrackEntry& e, const SkeletonEvent* ev) {
      const char* kinds[] = {"start", "end", "complete", "event"};
      notices.push_back(std::string(kinds[static_cast<int>(n)]) + " " + (ev ? ev->name : e.animation));
    });
  }

  std::shared_ptr<SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> notices;
};

TEST_F(SkeletonTest, ParsesBonesSlotsSkinsAndDurations) {
  EXPECT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_EQ(data->slots[1].bone, 2);
  ASSERT_TRUE(data->FindSkin("gold"));
  ASSERT_TRUE(data->FindAnimation("blink"));
  EXPECT_FLOAT_EQ(data->FindAnimation("blink")->duration, 0.4f);
  EXPECT_FLOAT_EQ(data->GetMix("swing", "lift"), 0.5f);
  EXPECT_FLOAT_EQ(data->GetMix("lift", "swing"), 0.0f);
  // Events are kept in time order whatever the file's order.
  ASSERT_EQ(data->FindAnimation("swing")->events.size(), 2u);
  EXPECT_EQ(data->FindAnimation("swing")->events[0].name, "tick");
  EXPECT_EQ(data->FindAnimation("swing")->events[0].intValue, 7);
  // Setup pose: the hand sits at arm x 1 + 2 along the unrotated arm.
  Vector2 hand = bone("hand").world.Apply(0, 0);
  EXPECT_NEAR(hand.x, 3, 1e-5);
  EXPECT_NEAR(hand.y, 0, 1e-5);
  EXPECT_EQ(skeleton->GetAttachment("eye"), "open");
}

TEST_F(SkeletonTest, TimelinesInterpolateAtAndBetweenKeys) {
  struct Case {
    float time;
    float rotation, x, scaleX, scaleY, alpha;
  };
  const Case cases[] = {
      {0.0f, 0, 1.0f, 1, 1, 1.0f},    {0.25f, 45, 1.5f, 1, 1, 0.75f}, {0.5f, 90, 2.0f, 2, 3, 0.5f},
      {0.75f, 45, 2.5f, 2, 3, 0.25f}, {1.0f, 0, 3.0f, 2, 3, 0.0f},
  };
  TrackEntry* e = state->SetAnimation(0, "swing", false);
  ASSERT_NE(e, nullptr);
  for (const Case& c : cases) {
    e->trackTime = c.time;
    Pose();
    EXPECT_NEAR(bone("arm").rotation, c.rotation, 1e-4) << c.time;
    EXPECT_NEAR(bone("arm").x, c.x, 1e-5) << c.time;
    EXPECT_NEAR(bone("hand").scaleX, c.scaleX, 1e-5) << c.time;  // stepped: held until the next key
    EXPECT_NEAR(bone("hand").scaleY, c.scaleY, 1e-5) << c.time;
    EXPECT_NEAR(slot("hand").color.a, c.alpha, 1e-5) << c.time;
  }
  // Past the end a run that does not loop holds its last pose; a looping one wraps.
  e->trackTime = 1.25f;
  Pose();
  EXPECT_NEAR(bone("arm").rotation, 0, 1e-4);
  e->loop = true;
  Pose();
  EXPECT_NEAR(bone("arm").rotation, 45, 1e-4);
  // World transform: arm turned 90 degrees at time 0.5 puts the hand straight above the arm.
  e->loop = false;
  e->trackTime = 0.5f;
  Pose();
  Vector2 hand = bone("hand").world.Apply(0, 0);
  EXPECT_NEAR(hand.x, 2, 1e-4);
  EXPECT_NEAR(hand.y, 2, 1e-4);
}

TEST_F(SkeletonTest, MixCrossFadesAndDropsTheOldAnimation) {
  state->SetAnimation(0, "swing", false);
  Step(0.5f);
  EXPECT_NEAR(bone("arm").rotation, 90, 1e-4);
  TrackEntry* lift = state->SetAnimation(0, "lift", true);
  ASSERT_NE(lift, nullptr);
  EXPECT_FLOAT_EQ(lift->mixDuration, 0.5f);
  Step(0.25f);
  // Half way: swing at 0.75 (45 degrees) and lift (40) weigh half each; the translate that only
  // swing keys is half of its 2.5.
  EXPECT_NEAR(bone("arm").rotation, 42.5f, 1e-3);
  EXPECT_NEAR(bone("arm").x, 1 + 0.5f * 1.5f, 1e-4);
  Step(0.25f);
  EXPECT_NEAR(bone("arm").rotation, 40, 1e-4);
  Step(0.1f);
  EXPECT_NEAR(bone("arm").x, 1, 1e-5);  // swing's keys are back to the setup pose
  EXPECT_NEAR(slot("hand").color.a, 1, 1e-5);
  // Without a mix the change is at once and the old keys go back to setup.
  data->defaultMix = 0;
  state->SetAnimation(0, "swing", false)->trackTime = 0.5f;
  Pose();
  state->SetAnimation(0, "blink", false);
  Step(0);
  EXPECT_NEAR(bone("arm").rotation, 0, 1e-5);
  EXPECT_NEAR(bone("hand").scaleX, 1, 1e-5);
}

TEST_F(SkeletonTest, QueuedAnimationStartsAfterItsDelay) {
  struct Case {
    const char* first;
    bool loop;
    float delay;
    float startsAt;  // seconds after the first started
  };
  const Case cases[] = {
      {"blink", false, 1.0f, 1.0f},   // explicit delay
      {"blink", false, 0.0f, 0.4f},   // at the end of the first
      {"blink", false, -0.1f, 0.3f},  // a little before its end
      {"swing", true, 0.0f, 1.0f},    // at the end of the looping first's current loop
  };
  for (const Case& c : cases) {
    state = std::make_unique<AnimationState>(data);
    Listen();
    notices.clear();
    state->SetAnimation(0, c.first, c.loop);
    TrackEntry* next = state->AddAnimation(0, "lift", false, c.delay);
    ASSERT_NE(next, nullptr);
    float t = 0;
    while (t + 0.05f < c.startsAt - 1e-4f) {
      state->Update(0.05f);
      t += 0.05f;
    }
    EXPECT_EQ(state->GetCurrent(0)->animation, c.first) << c.first << " " << c.delay;
    state->Update(0.1f);
    ASSERT_EQ(state->GetCurrent(0)->animation, "lift") << c.first << " " << c.delay;
    EXPECT_NEAR(state->GetCurrent(0)->trackTime, t + 0.1f - c.startsAt, 1e-4);
    EXPECT_NE(std::find(notices.begin(), notices.end(), "start lift"), notices.end());
    EXPECT_NE(std::find(notices.begin(), notices.end(), std::string("end ") + c.first), notices.end());
  }
  // On an empty track the entry itself waits.
  state = std::make_unique<AnimationState>(data);
  state->AddAnimation(1, "blink", false, 0.5f);
  state->Update(0.3f);
  state->Apply(*skeleton);
  EXPECT_EQ(skeleton->GetAttachment("eye"), "open");
  state->Update(0.3f);
  state->Apply(*skeleton);
  EXPECT_EQ(skeleton->GetAttachment("eye"), "closed");
}

TEST_F(SkeletonTest, CompleteFiresOncePerLoopAndEventsAtTheirTime) {
  Listen();
  TrackEntry* e = state->SetAnimation(0, "swing", true);
  int completes = 0;
  e->onComplete = [&](TrackEntry&) { ++completes; };
  for (int i = 0; i < 25; ++i) state->Update(0.1f);  // 2.5 s: two loops done
  EXPECT_EQ(completes, 2);
  std::vector<std::string> expected = {"start swing", "event tick", "event tock", "complete swing",
                                       "event tick",  "event tock", "complete swing", "event tick"};
  EXPECT_EQ(notices, expected);
  // One big step tells everything it passes, in order.
  state = std::make_unique<AnimationState>(data);
  Listen();
  notices.clear();
  state->SetAnimation(0, "swing", false);
  state->Update(5);
  expected = {"start swing", "event tick", "event tock", "complete swing"};
  EXPECT_EQ(notices, expected);
  state->Update(1);  // a finished run that does not loop stays quiet
  EXPECT_EQ(notices.size(), expected.size());
}

TEST_F(SkeletonTest, ListenerMaySetAnimationsWhileTold) {
  TrackEntry* e = state->SetAnimation(0, "blink", true);
  e->onComplete = [this](TrackEntry&) { state->SetAnimation(0, "lift", false); };
  state->Update(0.5f);
  ASSERT_NE(state->GetCurrent(0), nullptr);
  EXPECT_EQ(state->GetCurrent(0)->animation, "lift");
}

TEST_F(SkeletonTest, AttachmentAndDrawOrderTimelines) {
  TrackEntry* e = state->SetAnimation(0, "blink", false);
  Pose();
  EXPECT_EQ(skeleton->GetAttachment("eye"), "closed");
  EXPECT_EQ(skeleton->drawOrder(), (std::vector<int>{2, 1, 0}));
  e->trackTime = 0.3f;
  Pose();
  EXPECT_EQ(skeleton->GetAttachment("eye"), "open");
  EXPECT_EQ(skeleton->drawOrder(), (std::vector<int>{0, 1, 2}));
}

TEST_F(SkeletonTest, AttachmentCloneRemapsToAnotherSprite) {
  auto original = skeleton->GetAttachment("hand", "hand");
  ASSERT_TRUE(original);
  EXPECT_FALSE(skeleton->GetAttachment("hand", "missing"));
  EXPECT_FALSE(skeleton->GetAttachment("nope", "hand"));
  auto tex = std::make_shared<Texture2D>(40, 20);
  auto sprite = Sprite::Create(tex, Rect(0, 0, 40, 20), {0.5f, 0.5f}, 10);
  auto clone = original->CopyRemappedTo(sprite);
  EXPECT_EQ(clone->sprite, sprite);
  EXPECT_FLOAT_EQ(clone->width, 4);
  EXPECT_FLOAT_EQ(clone->height, 2);
  EXPECT_EQ(clone->name, "hand");
  EXPECT_NE(original->sprite, sprite);  // the original is untouched
  // Put in a skin of this skeleton only, it shows after the slots go back to setup.
  auto skin = std::make_shared<Skin>(*skeleton->skin());
  skin->SetAttachment(skeleton->FindSlotIndex("hand"), "hand", clone);
  skeleton->SetSkin(skin);
  skeleton->SetSlotsToSetupPose();
  skeleton->UpdateWorldTransform();
  EXPECT_EQ(skeleton->FindSlot("hand")->attachment, clone);
  Skeleton other(data);
  EXPECT_EQ(other.FindSlot("hand")->attachment, original);
  // The bounds follow the new size: 4 x 2 around the hand at (3, 0).
  Vector2 mn, mx;
  Skeleton only(data);
  only.SetSkin(skin);
  only.SetSlotsToSetupPose();
  only.SetAttachment("arm", "");
  only.SetAttachment("eye", "");
  ASSERT_TRUE(only.GetBounds(mn, mx));
  EXPECT_NEAR(mn.x, 1, 1e-4);
  EXPECT_NEAR(mx.x, 5, 1e-4);
  EXPECT_NEAR(mn.y, -1, 1e-4);
  EXPECT_NEAR(mx.y, 1, 1e-4);
}

TEST_F(SkeletonTest, SkinSwitchAtRunTime) {
  auto defaultHand = skeleton->FindSlot("hand")->attachment;
  EXPECT_TRUE(skeleton->SetSkin("gold"));
  EXPECT_EQ(skeleton->skinName(), "gold");
  EXPECT_NE(skeleton->FindSlot("hand")->attachment, defaultHand);
  EXPECT_EQ(skeleton->FindSlot("hand")->attachment->color, Color(1, 0.8f, 0, 1));
  EXPECT_EQ(skeleton->GetAttachment("eye"), "open");  // not in "gold": the default skin's stays
  EXPECT_TRUE(skeleton->SetAttachment("eye", "closed"));  // looked up in the default skin too
  EXPECT_FALSE(skeleton->SetSkin("silver"));
  EXPECT_EQ(skeleton->skinName(), "gold");
  EXPECT_TRUE(skeleton->SetSkin("default"));
  EXPECT_EQ(skeleton->FindSlot("hand")->attachment, defaultHand);
}

TEST(SkeletonData, BadInputIsLoggedAndDefaulted) {
  struct Case {
    const char* json;
    int warnings;
    size_t bones, slots, animations;
  };
  const Case cases[] = {
      {R"([1, 2])", 1, 1, 0, 0},
      {R"({"bones": [{"name": "a", "parent": "zzz"}, 5]})", 2, 1, 0, 0},
      {R"({"slots": [{"name": "s", "bone": "none"}]})", 1, 1, 1, 0},
      {R"({"slots": [{"name": "s"}], "skins": [{"attachments": {"x": {}, "s": {"a": {"x": 1}}}}]})", 2, 1, 1, 0},
      {R"({"animations": [{"name": "a", "duration": -1, "bones": {"q": {"rotate": []}}}, 3]})", 3, 1, 0, 1},
      {R"({"animations": ["idle", "jump"], "skins": ["default"], "slots": ["eyes"]})", 0, 1, 1, 2},
  };
  for (const Case& c : cases) {
    FieldContext ctx;
    ctx.log = false;
    auto d = SkeletonData::Parse(Json::parse(c.json), ctx);
    ASSERT_TRUE(d) << c.json;
    EXPECT_EQ(ctx.warnings(), c.warnings) << c.json;
    EXPECT_EQ(d->bones.size(), c.bones) << c.json;
    EXPECT_EQ(d->slots.size(), c.slots) << c.json;
    EXPECT_EQ(d->animations.size(), c.animations) << c.json;
    Skeleton sk(d);  // whatever was read poses and animates without trouble
    AnimationState st(d);
    if (!d->animations.empty()) st.SetAnimation(0, d->animations[0].name, true);
    st.Update(0.5f);
    st.Apply(sk);
    sk.UpdateWorldTransform();
  }
  FieldContext ctx;
  ctx.log = false;
  EXPECT_EQ(SkeletonData::Load("no/such/file.json", ctx), nullptr);
  EXPECT_EQ(ctx.warnings(), 1);
}

}  // namespace
}  // namespace kiln::test
