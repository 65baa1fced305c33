// The slicing kit's object cut: pieces beside the cut object with meshes, colliders, bodies
// and copied components; pieces cut again keep the first layer; a cut that cuts nothing
// leaves the object as it is.
#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/anim/slicer.h"
#include "engine/core/world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "tests/engine/core/fixture.h"

namespace kiln {
namespace {

// Cuts a sprite object along a path in world space and checks what comes out. The fixture builds a
// sprite with a body and one component the slicing code does not know. The first test follows it
// through two cuts, using the pieces of the first as input to the second, and watches the
// references back to the source objects as those are destroyed. The second test feeds in paths and
// objects that give no pieces.
class SlicerTest : public test::WorldTest {
 protected:
  // 64 pixels at 64 per unit make a 1 x 1 sprite; the scale of 2 and the position turn it into a
  // world square from (0, -1) to (2, 1). The cut paths in the tests are chosen against that
  // square.
  GameObject* Fruit() {
    GameObject* go = GameObject::Create("fruit");
    go->transform()->set_position({1, 0, 0});
    go->transform()->set_localScale({2, 2, 1});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(std::make_shared<Texture2D>(64, 64), {0, 0, 64, 64}, {0.5f, 0.5f}, 64);  // 1 x 1
    r->sortingOrder = 7;
    auto* body = go->AddComponent<Rigidbody2D>();
    body->set_gravityScale(0.5f);
    go->AddComponent<ParticleSystem>()->playOnAwake = false;  // not the kit's: copied onto the pieces
    return go;
  }
};

TEST_F(SlicerTest, APieceIsAMeshWithAColliderABodyAndTheOtherComponents) {
  GameObject* fruit = Fruit();
  Ref<GameObject> whole(fruit);
  // World y 0.2 is local y 0.1 under the scale of 2, so the local pieces are 0.6 and 0.4 high.
  std::vector<GameObject*> pieces = Slicing::SliceObject(fruit, {{-3, 0.2f}, {4, 0.2f}});
  ASSERT_EQ(pieces.size(), 2u);
  float area = 0;
  for (GameObject* p : pieces) {
    auto* piece = p->GetComponent<SlicedPiece>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->slicedFrom.get(), fruit);
    EXPECT_EQ(piece->originalLayer.get(), fruit);
    // The polygons are in local space, so the sum is 1 and not the 4 that the scaled square covers
    // in the world.
    area += Slicing::SignedArea(piece->polygon);
    auto* filter = p->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    EXPECT_EQ(filter->mesh->uv.size(), filter->mesh->vertices.size());
    EXPECT_FALSE(filter->mesh->triangles.empty());
    EXPECT_EQ(p->GetComponent<MeshRenderer>()->sortingOrder, 7);
    EXPECT_NE(p->GetComponent<PolygonCollider2D>(), nullptr);
    ASSERT_NE(p->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_FLOAT_EQ(p->GetComponent<Rigidbody2D>()->gravityScale(), 0.5f);
    // A sprite renderer left on a piece would draw the whole picture over the cut mesh.
    EXPECT_EQ(p->GetComponent<SpriteRenderer>(), nullptr);
    ASSERT_NE(p->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_FALSE(p->GetComponent<ParticleSystem>()->playOnAwake) << "copied with its fields";
    EXPECT_EQ(p->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(p->transform()->localScale(), Vector3(2, 2, 1));
  }
  EXPECT_NEAR(area, 1, 1e-4) << "the local pieces add up to the sprite";
  EXPECT_TRUE(whole) << "the cut layer stays for its pieces";
  EXPECT_FALSE(fruit->GetComponent<SpriteRenderer>()->enabled()) << "but is no longer shown";

  // A piece is cut again: its pieces point back to it and to the first layer.
  GameObject* again = pieces[0];
  Slicing::SliceOptions destroy;
  destroy.destroyOriginal = true;
  // World x 1.2 is local x 0.1. Both first pieces keep the full width, so this crosses pieces[0]
  // whichever half it is.
  std::vector<GameObject*> more = Slicing::SliceObject(again, {{1.2f, -3}, {1.2f, 3}}, destroy);
  ASSERT_EQ(more.size(), 2u);
  for (GameObject* p : more) {
    EXPECT_FALSE(p->GetComponent<SlicedPiece>()->slicedFrom) << "the cut piece is gone: the weak reference reads empty";
    EXPECT_EQ(p->GetComponent<SlicedPiece>()->originalLayer.get(), fruit);
  }
  // The pieces outlive the first layer, and their reference to it then reads empty instead of
  // dangling.
  kiln::DestroyImmediate(fruit);
  for (GameObject* p : more) EXPECT_FALSE(p->GetComponent<SlicedPiece>()->originalLayer);
}

TEST_F(SlicerTest, ACutThatCutsNothingLeavesTheObject) {
  GameObject* fruit = Fruit();
  // The fruit reaches up to y 1 only, so a path at y 5 misses it.
  EXPECT_TRUE(Slicing::SliceObject(fruit, {{-3, 5}, {4, 5}}).empty());
  EXPECT_TRUE(Slicing::SliceObject(fruit, {{0, 0}, {0, 0}}).empty());
  EXPECT_TRUE(Slicing::SliceObject(nullptr, {{-3, 0}, {4, 0}}).empty());
  GameObject* bare = GameObject::Create("no picture");
  EXPECT_TRUE(Slicing::SliceObject(bare, {{-3, 0}, {4, 0}}).empty());
  // Pending destroys are run first, so that one queued by the empty cuts would show in the check
  // below.
  World::ProcessDestroyQueue(1e9);
  EXPECT_FALSE(fruit->destroyed());
}

}  // namespace
}  // namespace kiln
