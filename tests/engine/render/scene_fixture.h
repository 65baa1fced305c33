// A clean world for each test, with helpers to build small scenes and test pictures in code.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace kiln::test {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Reset(); }
  void TearDown() override {
    World::Reset();
    RenderTexture::set_active(nullptr);
    RenderTexture::SetScreen(nullptr);
  }

  // A 128 x 96 target and a main camera of orthographic size 4.8 (20 pixels per unit) at z -10.
  Camera* MakeCamera(Color background = Color(0.1f, 0.1f, 0.15f, 1)) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->set_position({0, 0, -10});
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 2.4f;
    cam->backgroundColor = background;
    cam->targetTexture = std::make_shared<RenderTexture>(128, 96);
    return cam;
  }

  // Solid colour square with a white arrow-like notch in its top-right corner, so that rotation
  // and flips show.
  static std::shared_ptr<Sprite> MarkedSquare(Color32 c, int size = 16, float ppu = 16) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        bool mark = x >= size * 3 / 4 && y >= size * 3 / 4;
        t->SetPixel32(x, y, mark ? Color32{255, 255, 255, 255} : c);
      }
    t->name = "square";
    return Sprite::Create(t, Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, ppu);
  }

  // A disc with a soft edge: opaque inside radius r - 1, transparent beyond r + 1.
  static std::shared_ptr<Sprite> Disc(Color32 c, int size = 32, float ppu = 16) {
    auto t = std::make_shared<Texture2D>(size, size);
    float r = size * 0.5f - 1;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
        float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
        t->SetPixel32(x, y, Color32{c.r, c.g, c.b, uint8_t(std::lround(a * 255))});
      }
    t->name = "disc";
    return Sprite::Create(t, Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, ppu);
  }

  static GameObject* Place(const char* name, Vector3 pos, float angle = 0, Vector3 scale = Vector3::one()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    go->transform()->set_eulerAngles({0, 0, angle});
    go->transform()->set_localScale(scale);
    return go;
  }
};

}  // namespace kiln::test
