// KeptRef reads a handle as the handle itself would: empty, destroyed, freed, pointed elsewhere.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/kept_ref.h"
#include "tests/scene/objects/objects_fixture.h"

namespace TemplatesTest {
namespace {

class KeptRefTest : public VellumTest::ObjectsTest {};

TEST_F(KeptRefTest, ReadsAsTheHandleDoes) {
  kiln::KeptRef<kiln::SpriteRenderer> kept;
  kiln::Ref<kiln::SpriteRenderer> ref;
  EXPECT_EQ(kept.Get(ref), nullptr);
  kiln::GameObject* a = kiln::GameObject::Create("a");
  kiln::GameObject* b = kiln::GameObject::Create("b");
  auto* ra = a->AddComponent<kiln::SpriteRenderer>();
  auto* rb = b->AddComponent<kiln::SpriteRenderer>();
  ref.reset(ra);
  EXPECT_EQ(kept.Get(ref), ra);
  EXPECT_EQ(kept.Get(ref), ra);
  ref.reset(rb);  // the same handle pointed elsewhere
  EXPECT_EQ(kept.Get(ref), rb);
  ref = kiln::Ref<kiln::SpriteRenderer>(ra);  // another handle in its place
  EXPECT_EQ(kept.Get(ref), ra);
  kiln::World::Destroy(ra);  // destroyed at once, freed at the end of the frame
  EXPECT_EQ(kept.Get(ref), nullptr);
  ref.reset(rb);
  EXPECT_EQ(kept.Get(ref), rb);
  kiln::World::DestroyImmediate(b);  // freed
  EXPECT_EQ(kept.Get(ref), nullptr);
  ref.reset();
  EXPECT_EQ(kept.Get(ref), nullptr);
}

}  // namespace
}  // namespace TemplatesTest
