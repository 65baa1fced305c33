// One engine frame of the serving scene with 8 clients and 40 menu foods on the counter (an order
// on the card and two items on the plate), against the engine's bare frame of the same objects
// (the same scene objects with the same engine components: sprites, colliders, audio sources,
// the clear button's body; a plain template on the camera and no serving components), in
// paired rounds: each round builds each world afresh (not timed) and times a fixed number of
// its frames.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "bench/paired.h"
#include "core/saved_data.h"
#include "core/saved_data_files.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "scene/play_obj.h"
#include "scene/template.h"
#include "templates/arcade/serving/template48.h"
#include "templates/arcade/serving/template48_client.h"
#include "templates/arcade/serving/template48_food.h"
#include "templates/arcade/serving/template48_food_target.h"

namespace {

constexpr int kClients = 8, kFoods = 40, kFramesPerCall = 30;

void Setup() {
  auto root = std::filesystem::temp_directory_path() / ("serving_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "data");
  kiln::Debug::SetEcho(false);
  kiln::Application::SetPersistentDataPath((root / "data").string());
  kiln::PlayerPrefs::SetStorePath((root / "prefs.json").string());
  Quorvik::SavedDataFiles::SetErrorReportServer("");
  Quorvik::SavedData::Init();
}

std::shared_ptr<kiln::Sprite> Solid(int w, int h) {
  auto tex = std::make_shared<kiln::Texture2D>(w, h);
  tex->SetPixels(std::vector<kiln::Color>(static_cast<size_t>(w * h), kiln::Color::white()));
  tex->Apply();
  return kiln::Sprite::Create(tex, {0, 0, float(w), float(h)});
}

kiln::GameObject* Piece(const std::string& name, kiln::Vector3 at, const std::shared_ptr<kiln::Sprite>& sprite) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  go->SetActive(false);
  go->transform()->set_position(at);
  go->AddComponent<kiln::SpriteRenderer>()->sprite = sprite;
  return go;
}

// The same objects either way; `serving` adds the serving components and the serving template.
void Build(bool serving) {
  kiln::PlayerLoop::ResetAll();
  kiln::Time::UseFixedStep(1.0 / 60.0);
  kiln::Random::InitState(5);
  static auto face = Solid(64, 64), food = Solid(48, 20), card = Solid(96, 96);
  kiln::GameObject* cam = kiln::GameObject::Create("camera");
  cam->tag = "MainCamera";
  cam->SetActive(false);
  cam->transform()->set_position({0, 0, -10});
  cam->AddComponent<kiln::Camera>()->orthographicSize = 3.84f;
  kiln::GameObject* target = kiln::GameObject::Create("plate");
  target->transform()->set_position({2.5f, -1, 0});
  if (serving) target->AddComponent<Vellum::Template48FoodTarget>();
  kiln::GameObject* cardGo = Piece("card", {0, 1.5f, 0}, card);
  auto* cardObj = cardGo->AddComponent<Vellum::PlayObj>();
  cardGo->SetActive(true);
  for (int i = 0; i < kClients; ++i) {
    kiln::GameObject* go = Piece("client", {-4 + i * 0.3f, 1.5f, 0}, face);
    go->AddComponent<kiln::BoxCollider2D>();
    go->AddComponent<Vellum::PlayObj>();
    if (serving) go->AddComponent<Vellum::Template48Client>();
    else go->AddComponent<kiln::AudioSource>();
    go->SetActive(serving || i == 0);  // the template shows one client at a time
  }
  for (int i = 0; i < kFoods; ++i) {
    kiln::GameObject* go = Piece("food", {-4.5f + (i % 10) * 0.9f, -3.2f + (i / 10) * 0.4f, 0}, food);
    auto* p = go->AddComponent<Vellum::PlayObj>();
    p->imgID = i % 6 + 1;
    go->AddComponent<kiln::PolygonCollider2D>();
    if (serving) {
      auto* f = go->AddComponent<Vellum::Template48Food>();
      f->foodType = i % 3;
      f->foodTarget.reset(target->GetComponent<Vellum::Template48FoodTarget>());
      f->areaMinY = -0.1f;
      f->areaMaxY = 0.1f;
    } else {
      go->AddComponent<kiln::AudioSource>();
    }
    go->SetActive(true);
  }
  kiln::GameObject* clear = Piece("btn_clear", {4, -3, 0}, face);
  clear->AddComponent<kiln::BoxCollider2D>();
  clear->AddComponent<Vellum::PlayObj>();
  clear->SetActive(true);
  if (serving) {
    auto* t = cam->AddComponent<Vellum::Template48>();
    t->orderCard.reset(cardObj);
    t->minIngredientsAmount = t->maxIngredientsAmount = 4;
    t->clientsAmount = 1000;
    t->stacking = true;
  } else {
    cam->AddComponent<Vellum::Template>();
    // What the serving template adds to the clear button.
    clear->AddComponent<kiln::BoxCollider2D>()->set_isTrigger(true);
    auto* rb = clear->AddComponent<kiln::Rigidbody2D>();
    rb->set_bodyType(kiln::RigidbodyType2D::Kinematic);
    rb->set_useFullKinematicContacts(true);
    clear->AddComponent<kiln::AudioSource>();
  }
  cam->SetActive(true);
  kiln::PlayerLoop::Frames(10);  // the client comes and the order is on the card
  if (serving) {
    // Two items on the plate, as a player mid-order leaves it.
    auto* t = cam->GetComponent<Vellum::Template48>();
    for (int k = 0; k < 2 && !t->menuFoods.empty(); ++k) {
      const auto& kind = k == 0 ? t->bottomFoods : t->midFoods;  // a bottom food, then one on it
      Vellum::Template48Food* f = kind.empty() ? t->menuFoods[0].get() : kind[0].get();
      Vellum::PlayObj* copy = f->SpawnFood();
      f->AddFoodCont(copy);
      f->FireSpawn(copy, false);
    }
  } else {
    // The same number of extra objects: the order's four items and the plate's two.
    for (int k = 0; k < 6; ++k) {
      kiln::GameObject* go = Piece("item", {2.5f, -1 + 0.2f * k, 0}, food);
      go->AddComponent<Vellum::PlayObj>();
      go->SetActive(true);
      if (k >= 4) go->AddComponent<kiln::PolygonCollider2D>();  // the plate items are grabbable
    }
  }
  kiln::PlayerLoop::Frames(5);
}

int PlayObjects() { return int(kiln::FindObjectsOfType<Vellum::PlayObj>().size()); }

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 9);
  Setup();
  int servingObjects = 0, bareObjects = 0;
  size_t order = 0, plate = 0;
  kiln::bench::PairedSide serving{[] { kiln::PlayerLoop::Frames(kFramesPerCall); },
                                  [&] {
                                    Build(true);
                                    servingObjects = PlayObjects();
                                    if (auto* t = kiln::FindObjectOfType<Vellum::Template48>()) {
                                      order = t->orderFoods.size();
                                      plate = t->spawnedFoods.size();
                                    }
                                  }};
  kiln::bench::PairedSide bare{[] { kiln::PlayerLoop::Frames(kFramesPerCall); },
                               [&] {
                                 Build(false);
                                 bareObjects = PlayObjects();
                               }};
  auto r = kiln::bench::RunPaired(serving, bare, args.rounds, 1, args.seed, 0);
  kiln::PlayerLoop::ResetAll();
  std::printf("Serving frame of %d scene objects (order %zu, plate %zu): %.3f ms; bare frame of %d: %.3f ms\n",
              servingObjects, order, plate, r.oursNs / kFramesPerCall / 1e6, bareObjects, r.peerNs / kFramesPerCall / 1e6);
  bool same = order == 4 && plate == 2 && servingObjects == bareObjects;
  return kiln::bench::ReportPaired("serving_frame_vs_bare", r, "<=1.5", same, "the worlds do not hold the same objects")
             ? 0
             : 1;
}
