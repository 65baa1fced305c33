// UI scenes built in code: a canvas on a 128 x 96 screen and helpers for rect children.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/render/scene_fixture.h"

namespace kiln::test {

// Gives each test a fresh screen texture, installed as the global render target, and builds
// canvases and anchored children on it.
class UITest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    screen = std::make_shared<RenderTexture>(128, 96);
    RenderTexture::SetScreen(screen);
  }

  Canvas* MakeCanvas(const char* name = "Canvas", int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }

  // The size is added to the span between the anchors. Equal anchors give the plain size; anchors
  // {0, 0} and {1, 1} with size {-8, -8} give the parent's size less 8 each way.
  static RectTransform* Child(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                              Vector2 size) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent->transform(), false);
    rt->set_anchorMin(anchorMin);
    rt->set_anchorMax(anchorMax);
    rt->set_anchoredPosition(pos);
    rt->set_sizeDelta(size);
    return rt;
  }

  std::shared_ptr<RenderTexture> screen;
};

}  // namespace kiln::test
