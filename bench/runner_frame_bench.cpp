// One engine frame of the three-lane runner with 1,000 road objects falling down their lanes
// (each leaves the screen, waits in the pool and is spawned again, about one a frame), against
// the engine's bare frame of the same 1,000 objects (sprite, PlayObj and polygon collider, as a
// road object has them) standing still,
// in paired rounds. Then the runner's heap allocations per frame after warm-up, counted by
// this program's operator new beyond those of the bare frame.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/paired.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "scene/play_obj.h"
#include "templates/arcade/template50.h"
#include "templates/arcade/template50_player.h"
#include "templates/arcade/template50_road_object.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Quorvik::Template50;
using Quorvik::Template50RoadObject;

constexpr int kObjects = 1000;
constexpr int kFramesPerCall = 30;

std::shared_ptr<kiln::Sprite> SharedSprite() {
  static auto sprite = [] {
    auto t = std::make_shared<kiln::Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) t->SetPixel(x, y, kiln::Color::white());
    t->Apply();
    return kiln::Sprite::Create(t, kiln::Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100);  // 0.16 units
  }();
  return sprite;
}

void Camera() {
  kiln::GameObject* go = kiln::GameObject::Create("camera");
  go->tag = "MainCamera";
  go->transform()->set_position({0, 0, -10});
  go->AddComponent<kiln::Camera>()->orthographicSize = 3.84f;
}

Template50* g_runner = nullptr;

void BuildRunner() {
  kiln::PlayerLoop::ResetAll();
  kiln::Time::UseFixedStep(1.0 / 60.0);
  kiln::Random::InitState(50);
  Camera();
  kiln::GameObject* data = kiln::GameObject::Create("data");
  data->SetActive(false);
  data->AddComponent<kiln::SpriteRenderer>()->sprite = SharedSprite();
  data->AddComponent<Vellum::PlayObj>()->imgID = 1;
  auto* d = data->AddComponent<Template50RoadObject>();
  d->angle = 90;
  d->speed = 6;  // 0.6 units a second: about 15 s from the top to the bottom
  data->SetActive(true);
  kiln::GameObject* player = kiln::GameObject::Create("player");
  player->transform()->set_position({100, 0, 0});  // out of every lane
  player->AddComponent<Vellum::PlayObj>();
  player->AddComponent<Quorvik::Template50Player>();
  kiln::GameObject* cam = kiln::Camera::main()->gameObject();
  cam->SetActive(false);
  auto* t = cam->AddComponent<Template50>();
  t->gameTime = 1e9f;
  t->spawnInterval = 15.5f / kObjects;
  t->roadObjTime = 1e9f;  // the first spawns are made below
  t->roadObjectsData.emplace_back(d);
  cam->SetActive(true);
  kiln::PlayerLoop::Frame();
  for (int i = 0; i < kObjects; ++i) {
    Template50RoadObject* o = d->DuplicateRoadObject();
    o->gameObject()->SetActive(true);
    t->roadObjects.emplace_back(o);
  }
  kiln::PlayerLoop::Frame();  // their start steps place them in their lanes
  for (int i = 0; i < kObjects; ++i) {  // spread them down the screen
    Template50RoadObject* o = t->roadObjects[i].get();
    kiln::Vector3 p = o->playObj->m_position;
    p.y -= 9.3f * i / kObjects;
    o->playObj->m_position = p;
    o->transform()->set_position(p);
  }
  t->roadObjTime = 0;
  g_runner = t;
  kiln::PlayerLoop::Frames(240);  // the pool fills and empties: warm
}

void BuildBare() {
  kiln::PlayerLoop::ResetAll();
  kiln::Time::UseFixedStep(1.0 / 60.0);
  Camera();
  for (int i = 0; i < kObjects; ++i) {
    kiln::GameObject* go = kiln::GameObject::Create("o");
    go->SetActive(false);
    go->transform()->set_position({float(i % 40) * 0.25f - 5, float(i / 40) * 0.3f - 3.8f, 0});
    go->AddComponent<kiln::SpriteRenderer>()->sprite = SharedSprite();
    go->AddComponent<kiln::PolygonCollider2D>();  // the same parts as a road object
    go->AddComponent<Vellum::PlayObj>();
    go->SetActive(true);
  }
  kiln::PlayerLoop::Frames(2);
}

int Live() { return g_runner ? int(g_runner->roadObjects.size() + g_runner->destroydRoadObjects.size()) : 0; }

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 7);
  int runnerObjects = 0, bareObjects = 0;
  kiln::bench::PairedSide runner{[] { kiln::PlayerLoop::Frames(kFramesPerCall); },
                                 [&] {
                                   BuildRunner();
                                   runnerObjects = Live();
                                 }};
  kiln::bench::PairedSide bare{[] { kiln::PlayerLoop::Frames(kFramesPerCall); },
                               [&] {
                                 g_runner = nullptr;
                                 BuildBare();
                                 bareObjects = int(kiln::FindObjectsOfType<Vellum::PlayObj>().size());
                               }};
  auto r = kiln::bench::RunPaired(runner, bare, args.rounds, 1, args.seed, 0);

  // Allocations of the warm runner frame, and of the bare frame (the engine's own, such as its
  // main-thread queue), over the same number of frames: the runner's share is the difference.
  constexpr int kCounted = 600;
  auto count = [&] {
    g_allocations = 0;
    g_counting = true;
    kiln::PlayerLoop::Frames(kCounted);
    g_counting = false;
    return g_allocations.load();
  };
  g_runner = nullptr;
  BuildBare();
  const long bareAllocations = count();
  BuildRunner();
  const int clones = g_runner->clonesMade();
  const long runnerAllocations = count();
  const int newClones = g_runner->clonesMade() - clones;
  const double perFrame = double(std::max(0L, runnerAllocations - bareAllocations)) / kCounted;
  std::printf("Runner frame of %d road objects: %.3f ms; %ld allocations in %d warm frames (bare frame: %ld), %d new clones\n",
              runnerObjects, r.oursNs / kFramesPerCall / 1e6, runnerAllocations, kCounted, bareAllocations, newClones);
  kiln::PlayerLoop::ResetAll();
  bool same = runnerObjects >= kObjects && bareObjects == kObjects;
  bool ok = kiln::bench::ReportPaired("runner_1000_vs_bare", r, "<=1.5", same,
                                      "the worlds do not hold the same number of objects");
  std::printf("RATIO runner_allocations_per_frame %.3f goal 0\n", perFrame);
  return ok ? 0 : 1;
}
