// Copying a component's fields onto another of the same class through its field table.
#include <gtest/gtest.h>

#include "engine/core/copy_fields.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

class CopyFieldsTest : public WorldTest {};

class DerivedRecorder : public Recorder {};  // same table, another run-time class

TEST_F(CopyFieldsTest, SameClassCopiesEveryFieldAndKeepsReferences) {
  GameObject* elsewhere = GameObject::Create("elsewhere");
  auto* model = GameObject::Create("model")->AddComponent<Recorder>();
  model->label = "m";
  model->value = 42;
  model->target = elsewhere;
  model->other = model;
  auto* copy = GameObject::Create("copy")->AddComponent<Recorder>();
  // GetCopyOf returns the component it filled, so a null result can signal a refusal.
  ASSERT_EQ(GetCopyOf(copy, model), copy);
  EXPECT_EQ(copy->label, "m");
  EXPECT_EQ(copy->value, 42);
  EXPECT_EQ(copy->target.get(), elsewhere);
  EXPECT_EQ(copy->other.get(), model) << "references are not remapped";
  EXPECT_TRUE(warnings.empty());
}

TEST_F(CopyFieldsTest, OtherClassesMissingOrDestroyedGiveNothing) {
  auto* model = GameObject::Create("model")->AddComponent<Recorder>();
  // Different from the default 0, so a copy that should have been refused would show in the
  // targets checked below.
  model->value = 1;
  auto* target = GameObject::Create("target")->AddComponent<Recorder>();
  auto* plain = GameObject::Create("plain")->AddComponent<MonoBehaviour>();
  auto* derived = GameObject::Create("derived")->AddComponent<DerivedRecorder>();
  auto* gone = GameObject::Create("gone")->AddComponent<Recorder>();
  // The pointer stays non-null after this, so the last case needs more than a null check to be
  // refused.
  DestroyImmediate(gone);
  struct Case {
    const char* what;
    const Component* from;
    Component* to;
  };
  // The run-time classes must match exactly: a derived component is refused in both directions,
  // although it shares the base's field table.
  for (const Case& c : {Case{"base onto derived", model, derived}, Case{"derived onto base", derived, target},
                        Case{"other class", plain, target}, Case{"no model", nullptr, target},
                        Case{"no target", model, nullptr}, Case{"destroyed target", model, gone}}) {
    EXPECT_FALSE(CopyFields(c.from, c.to)) << c.what;
  }
  EXPECT_EQ(derived->value, 0);
  EXPECT_EQ(target->value, 0);
  // The explicit template argument lets both sides pass as Recorder, so the refusal comes from the
  // run-time class and not from the compiler.
  EXPECT_EQ(GetCopyOf<Recorder>(derived, model), nullptr);

  GameObject* piece = GameObject::Create("piece");
  // Creates the component on the piece and fills it from the model in one call; the piece then
  // owns it.
  Recorder* added = AddComponentCopy(piece, model);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->value, 1);
  EXPECT_EQ(piece->GetComponent<Recorder>(), added);
}

}  // namespace
}  // namespace kiln::test
