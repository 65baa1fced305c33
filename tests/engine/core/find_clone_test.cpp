/*
 * Checks how objects are found, cloned and moved within the hierarchy, and that transforms keep
 * consistent local and world values through it. The search and clone tests load the same small
 * scene, whose names, tags and references are chosen to tell similar results apart. Others build
 * objects directly and compare positions, rotations or the log of lifecycle calls. A short test of
 * layer names and masks closes the set.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

class FindCloneTest : public WorldTest {};

// Two children share a name, so searches must pick by order. c1 refers to its sibling c2, inside
// the tree that gets cloned, while c2 refers to a component on "out", outside it. One child is
// inactive.
const char* kScene = R"({"objects": [
  {"id": "root", "name": "root", "tag": "Player", "components": [{"type": "Recorder", "label": "root"}],
   "children": [
     {"id": "c1", "name": "same", "components": [{"type": "Recorder", "label": "c1", "target": "c2"}]},
     {"id": "c2", "name": "same", "tag": "Player", "components": [{"type": "Recorder", "label": "c2", "other": "out"}]},
     {"name": "hidden", "active": false, "components": [{"type": "Recorder", "label": "hidden"}]}]},
  {"id": "out", "name": "outside", "components": [{"type": "Recorder", "label": "out"}]}
]})";

TEST_F(FindCloneTest, FindWalksScenesInOrderAndSkipsInactive) {
  SceneManager::LoadSceneFromJson(Json::parse(kScene), "s");
  GameObject* first = GameObject::Find("same");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetComponent<Recorder>()->label, "c1");
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  // Spelling out the path does not help: inactive objects stay hidden from GameObject::Find.
  EXPECT_EQ(GameObject::Find("root/hidden"), nullptr);
  ASSERT_NE(GameObject::Find("root/same"), nullptr);
  EXPECT_EQ(GameObject::Find("/root/same"), first);

  struct Case {
    bool includeInactive;
    std::vector<std::string> labels;
  };
  // The search goes parent first, then children, then the next root, and inactive objects appear
  // at their own place in that order, not at the end.
  for (const Case& c : {Case{false, {"root", "c1", "c2", "out"}}, Case{true, {"root", "c1", "c2", "hidden", "out"}}}) {
    std::vector<std::string> labels;
    for (Recorder* r : FindObjectsOfType<Recorder>(c.includeInactive)) labels.push_back(r->label);
    EXPECT_EQ(labels, c.labels) << "includeInactive=" << c.includeInactive;
  }
  auto tagged = GameObject::FindGameObjectsWithTag("Player");
  ASSERT_EQ(tagged.size(), 2u);
  EXPECT_EQ(tagged[0]->name, "root");
  EXPECT_EQ(GameObject::FindWithTag("Player")->name, "root");
  // Transform::Find does reach an inactive child, unlike GameObject::Find above.
  EXPECT_EQ(GameObject::Find("root")->transform()->Find("hidden")->gameObject()->name, "hidden");
}

TEST_F(FindCloneTest, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
  SceneManager::LoadSceneFromJson(Json::parse(kScene), "s");
  GameObject* root = GameObject::Find("root");
  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->transform()->childCount(), 3);
  auto* c1 = copy->transform()->GetChild(0)->GetComponent<Recorder>();
  auto* c2 = copy->transform()->GetChild(1)->GetComponent<Recorder>();
  // target holds a GameObject and other holds a component, so both kinds of reference are covered.
  // Only what lies inside the cloned tree is redirected.
  EXPECT_EQ(c1->target.get(), c2->gameObject()) << "inside reference points to the copy";
  EXPECT_EQ(c2->other.get(), GameObject::Find("outside")->GetComponent<Recorder>()) << "outside reference kept";
  EXPECT_FALSE(copy->transform()->GetChild(2)->gameObject()->activeSelf());
  EXPECT_EQ(copy->tag, "Player");
  // The original is untouched.
  auto* o1 = root->transform()->GetChild(0)->GetComponent<Recorder>();
  EXPECT_EQ(o1->target.get(), root->transform()->GetChild(1)->gameObject());
}

TEST_F(FindCloneTest, CloneUnderParentKeepsLocalValues) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->set_position({10, 0, 0});
  GameObject* src = GameObject::Create("src");
  src->transform()->set_localPosition({1, 2, 3});
  src->transform()->set_localScale({2, 2, 2});
  GameObject* copy = Instantiate(src, parent->transform());
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 2, 3));
  // The local offset is kept and the world position follows from the parent: 10 + 1 = 11.
  EXPECT_EQ(copy->transform()->position(), Vector3(11, 2, 3));
  EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(FindCloneTest, TransformHierarchyMath) {
  GameObject* p = GameObject::Create("p");
  p->transform()->set_position({1, 1, 0});
  p->transform()->set_localEulerAngles({0, 0, 90});
  p->transform()->set_localScale({2, 2, 1});
  GameObject* c = GameObject::Create("c");
  c->transform()->SetParent(p->transform(), false);
  c->transform()->set_localPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90 degrees about z
  // into (0,2,0), and the parent's (1,1,0) makes it (1,3,0).
  Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 3, 1e-5);
  EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3);
  // Re-parenting with worldPositionStays keeps the world values.
  c->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(c->transform()->position().y, 3, 1e-5);
  EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-5);
  // The same steps undone in reverse: (1,3,0) minus (1,1,0) is (0,2,0), turned back it is (2,0,0),
  // and halved it is (1,0,0).
  Vector3 back = p->transform()->InverseTransformPoint({1, 3, 0});
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST_F(FindCloneTest, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3{0, 0, 0}, Vector3{0, 0, 45}, Vector3{30, 0, 0}, Vector3{0, 60, 0}, Vector3{10, 20, 30},
                    Vector3{0, 0, 270}, Vector3{80, 170, 350}}) {
    Vector3 r = Quaternion::Euler(e).eulerAngles();
    Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(r);
    // Compares the rotations, not the angles, because different Euler triples can describe the
    // same rotation.
    EXPECT_LT(Quaternion::Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Angles are reported from 0 up to 360, so 270 must not come back as -90.
  EXPECT_NEAR(Quaternion::Euler(0, 0, 270).eulerAngles().z, 270, 1e-3);
}

TEST_F(FindCloneTest, ReparentingUnderInactiveParentDeactivates) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* go = GameObject::Create("x");
  auto* r = go->AddComponent<Recorder>();
  r->label = "x";
  // Drops the entries from adding the component, so the log below holds only what the move causes.
  TakeLog();
  go->transform()->SetParent(off->transform());
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnDisable x"}));
  go->transform()->SetParent(nullptr);
  // Only the parent's state had switched it off; its own active flag never changed, so leaving the
  // parent is enough to bring it back.
  EXPECT_TRUE(go->activeInHierarchy());
}

}  // namespace
}  // namespace kiln::test

#include "engine/core/layer_mask.h"

namespace kiln::test {
namespace {

TEST(LayerMaskTest, NamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("nothing"), -1);
  LayerMask::SetLayerName(8, "Tools");
  // Unknown names add no bit: layers 0 and 8 give 1 + 256 = 257.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Tools", "nothing"}), (1 << 0) | (1 << 8));
  // Layer 31 is the top bit of a 32-bit mask, the edge where a signed shift could go wrong.
  EXPECT_TRUE(LayerMask::Contains(LayerMask::kEverything, 31));
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, 2));
}

}  // namespace
}  // namespace kiln::test
