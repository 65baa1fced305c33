// One frame of 200 skeletons of 20 bones and 15 region attachments each: every skeleton's
// animation state steps, poses its bones (rotate, translate, scale and colour timelines), and
// its attachments are drawn by the rasterizer into a 1024 x 768 target. The peer draws the
// same 3000 attachments as plain sprites with the transforms and tints of that frame, worked
// out beforehand, so the ratio is the cost of animating on top of drawing. Both run in paired
// rounds (bench/paired.h), and the first frame of a fresh scene must draw the same picture as
// the peer's sprites of that frame.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/paired.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"

namespace {

constexpr int kW = 1024, kH = 768, kSkeletons = 200, kBones = 20, kAttachments = 15;
constexpr float kStep = 1.0f / 60;

std::shared_ptr<kiln::Sprite> MakeSprite() {
  auto t = std::make_shared<kiln::Texture2D>(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      t->SetPixel32(x, y, kiln::Color32{uint8_t(x * 10), uint8_t(200 - y * 6), 160, uint8_t(x < 2 || y < 2 ? 120 : 255)});
  return kiln::Sprite::Create(t, kiln::Rect(0, 0, 24, 24), {0.5f, 0.5f}, 1);  // skeleton units are pixels
}

// A tree of bones (each hangs from bone (i - 1) / 2), attachments on the last 15 bones, and a
// looping animation keying every bone's rotation, some translations, scales and slot colours.
std::shared_ptr<kiln::SkeletonData> MakeData() {
  auto d = std::make_shared<kiln::SkeletonData>();
  d->name = "bench";
  for (int i = 0; i < kBones; ++i) {
    kiln::BoneData b;
    b.name = "b" + std::to_string(i);
    b.parent = i == 0 ? -1 : (i - 1) / 2;
    b.x = i == 0 ? 0 : 14.0f;
    b.rotation = i == 0 ? 90 : (i % 2 ? 30.0f : -30.0f);
    b.length = 14;
    d->bones.push_back(b);
  }
  auto skin = std::make_shared<kiln::Skin>("default");
  auto sprite = MakeSprite();
  for (int i = 0; i < kAttachments; ++i) {
    kiln::SlotData s;
    s.name = "s" + std::to_string(i);
    s.bone = kBones - kAttachments + i;
    s.attachment = "a";
    d->slots.push_back(s);
    auto a = std::make_shared<kiln::RegionAttachment>();
    a->name = "a";
    a->sprite = sprite;
    a->width = a->height = 24;
    a->x = 6;
    skin->SetAttachment(i, "a", a);
  }
  d->skins.push_back(skin);
  kiln::SkeletonClip clip("wave");
  clip.duration = 1;
  for (int i = 0; i < kBones; ++i) {
    kiln::ValueTimeline rot;
    rot.kind = kiln::ValueTimeline::Kind::Rotate;
    rot.target = i;
    rot.keys = {{0, {0}}, {0.5f, {i % 2 ? 20.0f : -20.0f}}, {1, {0}}};
    clip.values.push_back(rot);
    if (i % 4 == 0) {
      kiln::ValueTimeline tr;
      tr.kind = kiln::ValueTimeline::Kind::Translate;
      tr.target = i;
      tr.keys = {{0, {0, 0}}, {0.5f, {3, 2}}, {1, {0, 0}}};
      clip.values.push_back(tr);
      kiln::ValueTimeline sc = tr;
      sc.kind = kiln::ValueTimeline::Kind::Scale;
      sc.keys = {{0, {1, 1}}, {0.5f, {1.2f, 0.9f}}, {1, {1, 1}}};
      clip.values.push_back(sc);
    }
  }
  for (int s = 0; s < kAttachments; s += 3) {
    kiln::ValueTimeline c;
    c.kind = kiln::ValueTimeline::Kind::Color;
    c.target = s;
    c.keys = {{0, {1, 1, 1, 1}}, {1, {0.6f, 0.8f, 1, 0.8f}}};
    clip.values.push_back(c);
  }
  d->animations.push_back(std::move(clip));
  return d;
}

struct Figure {
  std::unique_ptr<kiln::Skeleton> skeleton;
  std::unique_ptr<kiln::AnimationState> state;
  kiln::Matrix4x4 toPixel;
};

struct Scene {
  std::shared_ptr<kiln::SkeletonData> data = MakeData();
  std::vector<Figure> figures;
  kiln::RenderTexture target{kW, kH};
  Scene() {
    for (int i = 0; i < kSkeletons; ++i) {
      Figure f;
      f.skeleton = std::make_unique<kiln::Skeleton>(data);
      f.state = std::make_unique<kiln::AnimationState>(data);
      f.state->SetAnimation(0, "wave", true)->trackTime = (i % 37) / 37.0f;
      float x = 40.0f + (i % 20) * 50.0f, y = 40.0f + (i / 20) * 72.0f;
      f.toPixel = kiln::Affine2D{1, 0, 0, 1, x, y}.ToMatrix();
      figures.push_back(std::move(f));
    }
  }
  // Steps, poses and draws every skeleton.
  void Frame() {
    target.Clear(kiln::Color32{30, 40, 60, 255});
    kiln::Rasterizer r(target);
    kiln::DrawParams p;
    for (Figure& f : figures) {
      f.state->Update(kStep);
      f.state->Apply(*f.skeleton);
      f.skeleton->UpdateWorldTransform();
      kiln::DrawSkeleton(r, p, *f.skeleton, f.toPixel);
    }
  }
};

// The attachments of one posed frame as plain sprites: matrix and tint each.
struct Sprites {
  struct Quad {
    kiln::Matrix4x4 m;
    kiln::Color tint;
  };
  std::shared_ptr<kiln::Sprite> sprite;
  std::vector<Quad> quads;
  kiln::RenderTexture target{kW, kH};
  explicit Sprites(Scene& s) {
    for (Figure& f : s.figures) {
      f.state->Update(kStep);
      f.state->Apply(*f.skeleton);
      f.skeleton->UpdateWorldTransform();
      kiln::Affine2D view = kiln::Affine2D::FromMatrixXY(f.toPixel);
      for (int i : f.skeleton->drawOrder()) {
        const kiln::Slot& slot = f.skeleton->slots()[i];
        sprite = slot.attachment->sprite;
        quads.push_back({(view * f.skeleton->bones()[slot.data->bone].world * slot.attachment->local()).ToMatrix(),
                         f.skeleton->color * slot.color * slot.attachment->color});
      }
    }
  }
  void Frame() {
    target.Clear(kiln::Color32{30, 40, 60, 255});
    kiln::Rasterizer r(target);
    kiln::DrawParams p;
    for (const Quad& q : quads) {
      p.color = q.tint;
      kiln::DrawSprite(r, p, *sprite, q.m, false, false);
    }
  }
};

constexpr int kFramesPerCall = 5;

bool SamePicture(const kiln::RenderTexture& a, const kiln::RenderTexture& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.pixels(), b.pixels(), sizeof(kiln::Color32) * size_t(a.width()) * a.height()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("quads per frame: %d\n", kSkeletons * kAttachments);
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 15);
  // The same work: a fresh scene's first frame against the sprites of that very frame.
  Scene first;
  first.Frame();
  Scene posed;
  Sprites sprites(posed);
  sprites.Frame();
  const bool same = sprites.quads.size() == size_t(kSkeletons * kAttachments) && SamePicture(first.target, sprites.target);
  Scene s;
  kiln::bench::PairedSide ours{[&] {
    for (int i = 0; i < kFramesPerCall; ++i) s.Frame();
  }};
  kiln::bench::PairedSide peer{[&] {
    for (int i = 0; i < kFramesPerCall; ++i) sprites.Frame();
  }};
  auto r = kiln::bench::RunPaired(ours, peer, args.rounds, 1, args.seed);
  return kiln::bench::ReportPaired("skeleton_200_vs_sprites", r, "<=1.5", same,
                                   "the skeletons' first frame differs from its sprites")
             ? 0
             : 1;
}
