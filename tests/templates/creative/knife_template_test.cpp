// The knife-slicing scene: the tool's cutting controller cuts the layer along the tool's path;
// each cut counts, a layer done pays once while the tool is held (or when the scene ends), and
// the scene ends after the tool is released, its pieces taking the layer's scene object.
#include <gtest/gtest.h>

#include "engine/anim/slice_cutter.h"
#include "engine/anim/slicer.h"
#include "engine/render/texture2d.h"
#include "templates/creative/knife/template42.h"
#include "templates/creative/knife/template42_layer.h"
#include "templates/creative/knife/template42_tool.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template42;
using Vellum::Template42Layer;
using Vellum::Template42Tool;

class KnifeTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MainCamera();
    rewards = FakeRewards::Make();
  }
  Template42* Build(int slices, bool nextButton = false) {
    kiln::GameObject* cam = kiln::Camera::main()->gameObject();
    cam->SetActive(false);
    auto* t = cam->AddComponent<Template42>();
    t->slices = slices;
    t->showNextButton = nextButton;
    layer = Obj("cake", [&](PlayObj& p) {
      p.GetComponent<kiln::SpriteRenderer>()->sprite =
          kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(100, 100), {0, 0, 100, 100}, {0.5f, 0.5f}, 50);  // 2 x 2
      auto* l = p.gameObject()->AddComponent<Template42Layer>();
      l->template42.reset(t);
      l->coinsValue = 6;
      l->expValue = 4;
    })->GetComponent<Template42Layer>();
    tool = Obj("knife", [](PlayObj& p) {
      p.transform()->set_position({-3, 0, 0});
      p.gameObject()->AddComponent<Template42Tool>();
    })->GetComponent<Template42Tool>();
    cutter = kiln::GameObject::Create("cutter")->AddComponent<kiln::SliceCutter>();
    cutter->follow.reset(tool->transform());
    Obj("btn_next");
    cam->SetActive(true);
    Frame();
    return t;
  }
  // The tool held and drawn from (x0, y) to (x1, y) over `frames` frames.
  void Stroke(float x0, float x1, float y, int frames = 30, bool release = true) {
    tool->active = true;
    cutter->cutting = true;
    for (int i = 0; i <= frames; ++i) {
      kiln::Vector3 at{x0 + (x1 - x0) * i / frames, y, 0};
      tool->transform()->set_position(at);
      if (PlayObj* p = tool->GetComponent<PlayObj>()) p->m_position = at;  // as the drag moves it
      Frame();
    }
    if (release) {
      tool->active = false;
      cutter->cutting = false;
      Frame();
    }
  }
  int Pieces() const { return int(kiln::FindObjectsOfType<kiln::SlicedPiece>().size()); }

  FakeRewards* rewards = nullptr;
  Template42Layer* layer = nullptr;
  Template42Tool* tool = nullptr;
  kiln::SliceCutter* cutter = nullptr;
};

TEST_F(KnifeTest, EachCutCountsAndTheLayerIsDoneAfterMoreCutsThanSlices) {
  Template42* t = Build(1);
  Stroke(-3, 3, 0.3f);
  EXPECT_EQ(layer->sliceNum, 1);
  EXPECT_EQ(Pieces(), 2);
  EXPECT_FALSE(layer->isLayerCompleted()) << "slices 1: the second cut completes";
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  Stroke(-3, 3, -0.4f, 30, false);  // cuts the lower piece; still held
  EXPECT_EQ(layer->sliceNum, 2);
  EXPECT_TRUE(layer->isLayerCompleted());
  EXPECT_TRUE(layer->awarded) << "done while the tool is held: paid at once";
  EXPECT_EQ(rewards->coins, 6);
  EXPECT_EQ(t->state, Template::STAT_ENABLED) << "the end waits for the release";
  tool->active = false;
  cutter->cutting = false;
  Frames(2);
  EXPECT_NE(t->state, Template::STAT_ENABLED);
  EXPECT_EQ(rewards->coins, 6) << "paid once";
  for (kiln::SlicedPiece* p : kiln::FindObjectsOfType<kiln::SlicedPiece>())
    EXPECT_NE(p->GetComponent<PlayObj>(), nullptr) << "a piece takes its layer's scene object for the end";
  EXPECT_EQ(layer->GetComponents<PlayObj>().size(), 1u) << "the whole layer gets no second one";
}

TEST_F(KnifeTest, ACutCompletedOnTheReleaseFrameIsPaidWhenTheSceneEnds) {
  Template42* t = Build(0);
  Stroke(-3, 3, 0.1f);  // completes; the tool is released the same stroke
  EXPECT_EQ(layer->sliceNum, 1);
  Frames(2);
  EXPECT_NE(t->state, Template::STAT_ENABLED);
  EXPECT_TRUE(layer->awarded);
  EXPECT_EQ(rewards->coins, 6);
  EXPECT_EQ(rewards->exp, 4);
}

TEST_F(KnifeTest, AStrokeThatMissesOrStopsInsideCutsNothing) {
  Template42* t = Build(0);
  Stroke(-3, -1.5f, 0);  // stops before the cake
  Stroke(-0.5f, 0.5f, 0);  // inside only
  Stroke(-3, 3, 2.5f);  // above it
  EXPECT_EQ(layer->sliceNum, 0);
  EXPECT_EQ(Pieces(), 0);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
}

TEST_F(KnifeTest, WithTheNextButtonTheSceneWaitsForIt) {
  Template42* t = Build(0, true);
  kiln::GameObject* next = kiln::GameObject::Find("btn_next");
  EXPECT_EQ(next, nullptr) << "hidden at start";
  Stroke(-3, 3, 0);
  EXPECT_EQ(t->state, Template::STAT_WAITING_NEXT);
  ASSERT_TRUE(t->btnNext);
  EXPECT_TRUE(t->btnNext->gameObject()->activeSelf());
  t->btnNext->OnPointerClick();
  Frame();
  EXPECT_NE(t->state, Template::STAT_WAITING_NEXT);
  EXPECT_EQ(rewards->coins, 6);
}

}  // namespace
}  // namespace TemplatesTest
