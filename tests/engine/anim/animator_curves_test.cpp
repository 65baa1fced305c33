// Animator states that move and scale their object: curves over state time, held at their end,
// wrapped while looping, and values without a curve left as they are.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/record.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

class AnimatorCurvesTest : public WorldTest {
 protected:
  Animator* Make(const char* states) {
    GameObject* go = GameObject::Create("popup");
    go->transform()->set_localPosition({3, -8, 2});
    auto* a = go->AddComponent<Animator>();
    for (const Json& j : Json::parse(states)) {
      AnimatorState s;
      EXPECT_TRUE(FromJson(j, s, "test"));
      a->states.push_back(s);
    }
    return a;
  }
};

TEST_F(AnimatorCurvesTest, AStateSlidesAndScalesItsObjectAndHoldsTheEnd) {
  Animator* a = Make(R"([{"name": "hidden", "length": 0},
                         {"name": "show", "length": 0.5, "positionY": [[0, -8], [0.5, 0]], "scale": [[0, 0.5], [0.5, 1]]}])");
  a->Awake();
  Transform* t = a->transform();
  EXPECT_FLOAT_EQ(t->localPosition().y, -8) << "a state without curves leaves the object";
  ASSERT_TRUE(a->Play("show"));
  struct Case { float dt; float y; float scale; } cases[] = {{0, -8, 0.5f}, {0.5f, 0, 1}, {1, 0, 1}};
  for (const Case& c : cases) {
    a->Advance(c.dt);
    EXPECT_NEAR(t->localPosition().y, c.y, 1e-4) << c.dt;
    EXPECT_NEAR(t->localScale().x, c.scale, 1e-4);
    EXPECT_NEAR(t->localScale().y, c.scale, 1e-4);
  }
  EXPECT_FLOAT_EQ(t->localPosition().x, 3) << "x has no curve";
  EXPECT_FLOAT_EQ(t->localPosition().z, 2);
  EXPECT_TRUE(a->currentStateEnded());
}

TEST_F(AnimatorCurvesTest, ALoopingCurveWrapsAndTheNextStateTakesOver) {
  Animator* a = Make(R"([{"name": "bob", "length": 1, "loop": true, "positionX": [[0, 0], [1, 2]]},
                         {"name": "out", "length": 0.2, "next": "gone", "positionY": [[0, 0], [0.2, -10]]},
                         {"name": "gone", "length": 0, "positionY": [[0, -10]]}])");
  a->Awake();
  a->Advance(1.25f);
  // Two keys with flat ends ease in and out: a quarter of the lap is 2 * (3/16 - 2/64).
  EXPECT_NEAR(a->transform()->localPosition().x, 0.3125f, 1e-4) << "wrapped into the second lap";
  a->Play("out");
  a->Advance(0.3f);
  EXPECT_EQ(a->currentStateName(), "gone");
  EXPECT_FLOAT_EQ(a->transform()->localPosition().y, -10);
}

}  // namespace
}  // namespace kiln::test
