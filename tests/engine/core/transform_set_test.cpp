// Setting position, rotation and scale in one change, and LiveRef, the per-frame handle.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/live_ref.h"
#include "engine/core/world.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

class TransformSetTest : public WorldTest {};

template <class T>
bool SameBits(const T& a, const T& b) {
  // Compares the raw bytes, which is stricter than == with a tolerance: a difference in the last
  // bit of a float, or 0 against -0, fails.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The one change leaves the transform (and a child below it) exactly as the three setters do,
// at the root and under a moved, turned and scaled parent.
TEST_F(TransformSetTest, OneChangeEqualsTheThreeSetters) {
  const Vector3 position{1.25f, -3, 0.5f}, scale{2, 0.75f, 1};
  const Quaternion rotation = Quaternion::Euler({0, 0, 33});
  for (bool parented : {false, true}) {
    GameObject* parent = GameObject::Create("parent");
    // The parent is moved, turned and unevenly scaled, so the world position and rotation set
    // below have to be converted into different local values. In the unparented round it is built
    // but has no effect on a or b.
    parent->transform()->set_position({4, 1, 0});
    parent->transform()->set_localEulerAngles({0, 0, -70});
    parent->transform()->set_localScale({0.5f, 3, 1});
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    if (parented) {
      // Passing false keeps the local values instead of the world placement; both transforms start
      // from the same state either way.
      a->SetParent(parent->transform(), false);
      b->SetParent(parent->transform(), false);
    }
    Transform* childOfB = GameObject::Create("child")->transform();
    childOfB->SetParent(b, false);
    childOfB->set_localPosition({1, 1, 0});
    // Both values are read before the change and after the parenting, so a later difference can
    // come only from the combined setter.
    Vector3 childBefore = childOfB->position();
    uint64_t versionBefore = b->version();

    // The reference path: a goes through the three separate setters, while b gets the same values
    // in one call. Position and rotation are in world space, scale is local.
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
    // The child's local position is (1, 1, 0), so its world position has to be what b now makes of
    // that point. This would catch a child still using its parent's old matrix.
    EXPECT_TRUE(SameBits(childAfter, b->TransformPoint({1, 1, 0})));
  }
}

// A transform's descendants count moves with every change below it (values, parents, order,
// destruction) and stays when the transform itself or something above it moves.
TEST_F(TransformSetTest, DescendantsVersionCountsChangesBelowOnly) {
  // Each case makes one change to a small tree, top > mid > leaf, with other outside it. The flags
  // say whose count must differ afterwards: moving mid counts for top but not for mid itself, and
  // moving top counts for neither.
  struct Case {
    const char* what;
    std::function<void(Transform* top, Transform* mid, Transform* leaf, Transform* other)> change;
    bool topMoves, midMoves;  // whether top's and mid's counts change
  };
  const Case cases[] = {
      {"leaf moved", [](Transform*, Transform*, Transform* l, Transform*) { l->set_localPosition({1, 2, 0}); }, true, true},
      {"leaf turned", [](Transform*, Transform*, Transform* l, Transform*) { l->set_localEulerAngles({0, 0, 30}); }, true, true},
      {"leaf scaled", [](Transform*, Transform*, Transform* l, Transform*) { l->set_localScale({2, 2, 1}); }, true, true},
      {"leaf set at once", [](Transform*, Transform*, Transform* l, Transform*) { l->SetPositionRotationAndLocalScale({1, 0, 0}, Quaternion::identity(), {1, 1, 1}); }, true, true},
      {"mid moved", [](Transform*, Transform* m, Transform*, Transform*) { m->set_position({5, 0, 0}); }, true, false},
      {"top moved", [](Transform* t, Transform*, Transform*, Transform*) { t->set_position({5, 0, 0}); }, false, false},
      {"leaf taken out", [](Transform*, Transform*, Transform* l, Transform*) { l->SetParent(nullptr); }, true, true},
      {"other put under mid", [](Transform*, Transform* m, Transform*, Transform* o) { o->SetParent(m); }, true, true},
      {"leaf put first", [](Transform*, Transform*, Transform* l, Transform*) { l->SetAsFirstSibling(); }, true, true},
      {"leaf destroyed", [](Transform*, Transform*, Transform* l, Transform*) { World::DestroyImmediate(l->gameObject()); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case builds a new tree, so a leaf destroyed or taken out by one case does not affect
    // the next. Repeated names do no harm, as the pointers are used directly.
    Transform* top = GameObject::Create("top")->transform();
    Transform* mid = GameObject::Create("mid")->transform();
    Transform* leaf = GameObject::Create("leaf")->transform();
    Transform* sibling = GameObject::Create("sibling")->transform();
    Transform* other = GameObject::Create("other")->transform();
    mid->SetParent(top);
    // The sibling goes in before the leaf, which makes the leaf the second child; otherwise "leaf
    // put first" would change no order and the case would test nothing.
    sibling->SetParent(mid);
    leaf->SetParent(mid);
    // Read after the tree is put together, as the SetParent calls above are themselves changes
    // below top and mid.
    uint64_t topBefore = top->descendantsVersion(), midBefore = mid->descendantsVersion();
    c.change(top, mid, leaf, other);
    // Asks only whether the count differs, not by how much, so a change may raise it more than
    // once.
    EXPECT_EQ(top->descendantsVersion() != topBefore, c.topMoves);
    EXPECT_EQ(mid->descendantsVersion() != midBefore, c.midMoves);
  }
}

TEST_F(TransformSetTest, LiveRefReadsNoneOnceItsTargetIsDestroyedOrGone) {
  LiveRef<Transform> none;
  EXPECT_EQ(none.get(), nullptr);
  // Resetting an empty handle to null must leave it empty, both through get() and as a condition.
  none.reset(nullptr);
  EXPECT_FALSE(none);

  GameObject* go = GameObject::Create("go");
  LiveRef<Transform> live(go->transform());
  EXPECT_EQ(live.get(), go->transform());
  // The Ref taken from the live handle has to lead to the same transform.
  EXPECT_EQ(live.ref().get(), go->transform());
  World::Destroy(go);
  EXPECT_EQ(live.get(), nullptr);  // destroyed: none at once, while the object still exists
  PlayerLoop::Frame();             // and after it is released
  EXPECT_EQ(live.get(), nullptr);

  GameObject* other = GameObject::Create("other");
  LiveRef<Transform> gone(other->transform());
  // Unlike Destroy above, this removes the object without waiting for the frame end, so the handle
  // must read none with no frame run in between.
  World::DestroyImmediate(other);
  EXPECT_EQ(gone.get(), nullptr);
}

}  // namespace
}  // namespace kiln::test
