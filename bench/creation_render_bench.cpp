// A creation of 50 sprites (5 x 10 tiles of 2.048 x 0.768 units, together 10.24 x 7.68: a 1024 x 768 picture) drawn by
// the creation renderer: two renders on black and white, the alpha recovery, the PNG encoding
// and the file, against stb encoding the same 1024 x 768 pixels into memory alone. The scene
// is rebuilt outside the timing for every run, as the renderer takes its objects apart. Both run
// in paired rounds (bench/paired.h); the file the renderer wrote must hold exactly the bytes
// stb makes of the same picture.
// The system's stb, the one the engine encodes with, so both sides run the same encoder.
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "bench/paired.h"
#include "core/saved_data.h"
#include "core/saved_data_files.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/player_loop.h"
#include "progression/creation_picture.h"
#include "progression/smart_object_generator_template45.h"
#include "scene/object_sub_type.h"
#include "scene/play_obj.h"

namespace {

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  auto root = std::filesystem::temp_directory_path() / ("creation_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "data");
  kiln::Debug::SetEcho(false);
  kiln::Application::SetPersistentDataPath((root / "data").string());
  kiln::PlayerPrefs::SetStorePath((root / "prefs.json").string());
  Quorvik::SavedDataFiles::SetErrorReportServer("");
  Quorvik::SavedData::Init();
  kiln::Screen::SetSize(1024, 768);
}

std::shared_ptr<kiln::Sprite> Tile(int i) {
  // 2.048 x 0.768 units at 125 pixels per unit.
  auto t = std::make_shared<kiln::Texture2D>(256, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 256; ++x)
      t->SetPixel32(x, y, {uint8_t(x + i * 7), uint8_t(y * 3), uint8_t(i * 5), uint8_t(x < 8 ? 128 : 255)});
  return kiln::Sprite::Create(t, kiln::Rect(0, 0, 256, 96), {0.5f, 0.5f}, 125);
}

struct Creation {
  Vellum::PlayObj* smart = nullptr;
  std::vector<kiln::GameObject*> objects;
};

Creation Build(const std::vector<std::shared_ptr<kiln::Sprite>>& tiles) {
  kiln::PlayerLoop::ResetAll();
  kiln::GameObject* cam = kiln::GameObject::Create("camera");
  cam->tag = "MainCamera";
  cam->transform()->set_position({0, 0, -10});
  cam->AddComponent<kiln::Camera>()->orthographicSize = 3.84f;
  Creation c;
  kiln::GameObject* s = kiln::GameObject::Create("smart_obj");
  c.smart = s->AddComponent<Vellum::PlayObj>();
  c.smart->subtype = Vellum::ObjectSubType::TYPE_SMART_OBJECT;
  c.smart->imgID = 1;
  for (int i = 0; i < 50; ++i) {
    kiln::GameObject* go = kiln::GameObject::Create("piece");
    go->transform()->set_position({-4.096f + 2.048f * (i % 5), -3.456f + 0.768f * (i / 5), 0});
    go->AddComponent<kiln::SpriteRenderer>()->sprite = tiles[i % tiles.size()];
    c.objects.push_back(go);
  }
  return c;
}

std::vector<uint8_t> StbEncode(const kiln::Texture2D& picture) {
  const int w = picture.width(), h = picture.height();
  // Rows bottom first, as the engine keeps them: written top row first with a negative stride.
  const unsigned char* top = reinterpret_cast<const unsigned char*>(picture.pixels()) + size_t(h - 1) * w * 4;
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, 4, top, -w * 4);
  return out;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  Setup();
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 15);
  std::vector<std::shared_ptr<kiln::Sprite>> tiles;
  for (int i = 0; i < 8; ++i) tiles.push_back(Tile(i));
  Creation c;
  Quorvik::SmartObjectGeneratorTemplate45* gen = nullptr;
  std::shared_ptr<kiln::Texture2D> picture;
  bool sized = true;
  kiln::bench::PairedSide ours{[&] { gen->GenerateSmart(c.smart, c.objects); },
                               [&] {
                                 if (gen && gen->lastPicture()) picture = gen->lastPicture();
                                 c = Build(tiles);
                                 gen = kiln::GameObject::Create("smart_obj_generator")
                                           ->AddComponent<Quorvik::SmartObjectGeneratorTemplate45>();
                               }};
  // The very pixels the renderer produced (a first render, untimed), encoded by stb alone.
  ours.prepare();
  ours.run();
  picture = gen->lastPicture();
  if (!picture) {
    std::fprintf(stderr, "the renderer made no picture\n");
    return 1;
  }
  const std::vector<uint8_t> written = ReadBytes(Quorvik::CreationPicture::Folder() + "smartObj_1.png");
  std::vector<uint8_t> encoded;
  kiln::bench::PairedSide peer{[&] {
    encoded = StbEncode(*picture);
    benchmark::DoNotOptimize(encoded.data());
  }};
  auto r = kiln::bench::RunPaired(ours, peer, args.rounds, 3, args.seed);
  if (gen && gen->lastPicture()) picture = gen->lastPicture();
  sized = picture && picture->width() == 1024 && picture->height() == 768;
  kiln::PlayerLoop::ResetAll();
  std::printf("creation picture %dx%d, PNG of %zu bytes\n", picture ? picture->width() : 0,
              picture ? picture->height() : 0, written.size());
  const bool same = sized && !written.empty() && written == encoded;
  return kiln::bench::ReportPaired("creation_render_vs_encode", r, "<=1.3", same,
                                   "the written file is not the PNG of the 1024 x 768 picture")
             ? 0
             : 1;
}
