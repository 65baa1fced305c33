// Setting position, rotation and scale in one change, and LiveRef, the per-frame handle.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/live_ref.h"
#include "engine/core/world.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

class TransformSetTest : public WorldTest {};

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The one change leaves the transform (and a child below it) exactly as the three setters do,
// at the root and under a moved, turned and scaled parent.
TEST_F(TransformSetTest, OneChangeEqualsTheThreeSetters) {
  const Vector3 position{1.25f, -3, 0.5f}, scale{2, 0.75f, 1};
  const Quaternion rotation = Quaternion::Euler({0, 0, 33});
  for (bool parented : {false, true}) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->set_position({4, 1, 0});
    parent->transform()->set_localEulerAngles({0, 0, -70});
    parent->transform()->set_localScale({0.5f, 3, 1});
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    if (parented) {
      a->SetParent(parent->transform(), false);
      b->SetParent(parent->transform(), false);
    }
    Transform* childOfB = GameObject::Create("child")->transform();
    childOfB->SetParent(b, false);
    childOfB->set_localPosition({1, 1, 0});
    Vector3 childBefore = childOfB->position();
    uint64_t versionBefore = b->version();

    a->set_position(position);
    a->set_localScale(scale);
    a->set_rotation(rotation);
    b->SetPositionRotationAndLocalScale(position, rotation, scale);

    EXPECT_TRUE(SameBits(a->localPosition(), b->localPosition())) << parented;
    EXPECT_TRUE(SameBits(a->localRotation(), b->localRotation())) << parented;
    EXPECT_TRUE(SameBits(a->localScale(), b->localScale())) << parented;
    EXPECT_TRUE(SameBits(a->localToWorldMatrix(), b->localToWorldMatrix())) << parented;
    EXPECT_NE(b->version(), versionBefore);
    // The child follows its moved parent.
    Vector3 childAfter = childOfB->position();
    EXPECT_FALSE(childAfter == childBefore);
    EXPECT_TRUE(SameBits(childAfter, b->TransformPoint({1, 1, 0})));
  }
}

TEST_F(TransformSetTest, LiveRefReadsNoneOnceItsTargetIsDestroyedOrGone) {
  LiveRef<Transform> none;
  EXPECT_EQ(none.get(), nullptr);
  none.reset(nullptr);
  EXPECT_FALSE(none);

  GameObject* go = GameObject::Create("go");
  LiveRef<Transform> live(go->transform());
  EXPECT_EQ(live.get(), go->transform());
  EXPECT_EQ(live.ref().get(), go->transform());
  World::Destroy(go);
  EXPECT_EQ(live.get(), nullptr);  // destroyed: none at once, while the object still exists
  PlayerLoop::Frame();             // and after it is released
  EXPECT_EQ(live.get(), nullptr);

  GameObject* other = GameObject::Create("other");
  LiveRef<Transform> gone(other->transform());
  World::DestroyImmediate(other);
  EXPECT_EQ(gone.get(), nullptr);
}

}  // namespace
}  // namespace kiln::test
