// The cutting controller's trail and path: the trail keeps the points of its last `time`
// seconds and draws them, a bad position is ignored; one stroke cuts every object it went
// through, also one lying over an object it cut first, and a piece it has just made only by
// the stroke's later part.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/slice_cutter.h"
#include "engine/anim/slice_trail.h"
#include "engine/anim/slicer.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/player_loop.h"
#include "engine/routine/time.h"
#include "tests/engine/core/fixture.h"

namespace kiln {
namespace {

class SliceTrailTest : public test::WorldTest {
 protected:
  static GameObject* Square(const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    go->AddComponent<SpriteRenderer>()->sprite =
        Sprite::Create(std::make_shared<Texture2D>(64, 64), {0, 0, 64, 64}, {0.5f, 0.5f}, 64);  // 1 x 1
    go->AddComponent<Sliceable>();
    return go;
  }
  // The cutter bound to `tool`, moved along the points, one frame each.
  static void Stroke(SliceCutter* cutter, Transform* tool, const std::vector<Vector2>& points) {
    cutter->cutting = true;
    for (Vector2 p : points) {
      tool->set_position({p.x, p.y, 0});
      PlayerLoop::Frame();
    }
    cutter->cutting = false;
    PlayerLoop::Frame();
  }
};

TEST_F(SliceTrailTest, TheTrailKeepsItsRecentPointsAndIgnoresBadPositions) {
  GameObject* go = GameObject::Create("trail");
  auto* trail = go->AddComponent<SliceTrail>();
  trail->time = 0.1f;
  trail->Follow({0, 0}, true);
  trail->Follow({0.01f, 0}, true);  // less than a step
  trail->Follow({0.5f, 0}, true);
  trail->Follow({std::numeric_limits<float>::quiet_NaN(), 0}, true);
  ASSERT_EQ(trail->points().size(), 2u);
  auto* mesh = go->GetComponent<MeshFilter>()->mesh.get();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertices.size(), 4u);
  for (Vector3 v : mesh->vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  EXPECT_EQ(go->transform()->position().x, 0.5f) << "the trail's object sits at the head";
  for (int i = 0; i < 10; ++i) PlayerLoop::Frame();  // 1/6 s
  trail->Follow({0.5f, 0}, false);
  EXPECT_TRUE(trail->points().empty());
  EXPECT_TRUE(mesh->vertices.empty());
  EXPECT_NE(trail->EnsureCircleCollider(0.1f), nullptr);
  EXPECT_EQ(trail->EnsureCircleCollider(0.3f), trail->EnsureCircleCollider(0.1f)) << "one circle";
}

TEST_F(SliceTrailTest, OneStrokeCutsOverlappingObjectsAndNotItsOwnPiecesAgain) {
  Ref<GameObject> a(Square("a", {0, 0, 0})), b(Square("b", {0.4f, 0, 0}));  // b lies over a's right part
  GameObject* tool = GameObject::Create("tool");
  auto* cutter = GameObject::Create("cutter")->AddComponent<SliceCutter>();
  cutter->follow.reset(tool->transform());
  PlayerLoop::Frame();
  std::vector<Vector2> points;
  for (int i = 0; i <= 20; ++i) points.push_back({-1.0f + 0.13f * float(i), 0.1f});
  Stroke(cutter, tool->transform(), points);
  int pieces = 0;
  for (SlicedPiece* p : FindObjectsOfType<SlicedPiece>()) {
    ++pieces;
    EXPECT_TRUE(p->slicedFrom.get() == a.get() || p->slicedFrom.get() == b.get()) << "no piece of a piece";
  }
  EXPECT_EQ(pieces, 4) << "a and b each in two";
  EXPECT_TRUE(a->GetComponent<Sliceable>()->spent);
  EXPECT_TRUE(b->GetComponent<Sliceable>()->spent);
}

}  // namespace
}  // namespace kiln
