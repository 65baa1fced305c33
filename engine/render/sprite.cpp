/*
 * Builds sprites from a region of a texture and converts them to and from the JSON of scene files.
 * Unless FromAssetJson finds a live run-time sprite, new sprites come from Create, which repairs
 * bad arguments before storing them. FromAssetJson then adds the border, asset path and name,
 * which Create does not take. ToAssetJson's short form leaves out values that FromAssetJson fills
 * in again, so the defaults in the two must stay equal.
 */
#include "engine/render/sprite.h"

#include <cmath>

#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "engine/render/runtime_assets.h"
#include "engine/render/texture_assets.h"

namespace kiln {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float ppu) {
  auto s = std::make_shared<Sprite>();
  if (!texture) {
    Debug::LogWarning("Sprite.Create: no texture; using a placeholder");
    texture = Texture2D::Placeholder();
    // The caller's rectangle was meant for another texture, so the whole placeholder replaces it.
    rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  }
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // Both corners are clamped, not the width: on a 64 x 64 texture, x = 48 with width 32 becomes 48
  // to 64, width 16. The normalised pivot then refers to the smaller rectangle.
  Rect cut = Rect::MinMaxRect(std::clamp(rect.x, 0.0f, tw), std::clamp(rect.y, 0.0f, th),
                              std::clamp(rect.xMax(), 0.0f, tw), std::clamp(rect.yMax(), 0.0f, th));
  if (!(cut == rect)) {
    Debug::LogWarning("Sprite.Create: rectangle outside the texture '" + texture->name + "'; cut to it");
    rect = cut;
  }
  // The negated test also catches NaN, which a plain ppu <= 0 would let through; size() divides by
  // this value.
  if (!(ppu > 0.0f) || !std::isfinite(ppu)) {
    Debug::LogWarning("Sprite.Create: pixels per unit must be positive; using 100");
    ppu = 100.0f;
  }
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = ppu;
  s->name = s->texture_->name;
  return s;
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& path, float ppu) {
  auto tex = Texture2D::LoadFromFile(path);
  return Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), {0.5f, 0.5f}, ppu);
}

// Pivot, scale and border are not compared, so sprites that differ only there count as the same.
// Two nulls are equal, one null is not.
bool Sprite::SameAsset(const Sprite* a, const Sprite* b) {
  if (a == b) return true;
  if (!a || !b || !a->texture_ || a->texture_ != b->texture_ || a->assetPath != b->assetPath) return false;
  Rect ra = a->rect_, rb = b->rect_;
  return ra.x == rb.x && ra.y == rb.y && ra.width == rb.width && ra.height == rb.height;
}

std::shared_ptr<Sprite> Sprite::FromAssetJson(const Json& j, FieldContext& ctx) {
  // A live object wins over the description: the caller shares that very object and the other keys
  // go unread. If the id finds nothing, loading goes on from the texture path.
  if (j.is_object() && j.contains("runtime") && j["runtime"].is_number_integer())
    if (auto live = RuntimeAssets<Sprite>::Find(j["runtime"].get<int64_t>())) return live;
  std::string path;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("texture") && j["texture"].is_string() && !j["texture"].get<std::string>().empty()) {
    path = j["texture"].get<std::string>();
  } else {
    ctx.Warn("a sprite is a path or an object with \"texture\"");
    return Create(nullptr, Rect());
  }
  auto tex = TextureAssets::Load(path);
  Rect rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
  Vector2 pivot{0.5f, 0.5f};
  float ppu = 100.0f;
  if (j.is_object()) {
    if (j.contains("rect")) { FieldScope s(ctx, "rect"); FieldIO<Rect>::Read(j["rect"], rect, ctx); }
    if (j.contains("pivot")) { FieldScope s(ctx, "pivot"); FieldIO<Vector2>::Read(j["pivot"], pivot, ctx); }
    if (j.contains("pixelsPerUnit")) { FieldScope s(ctx, "pixelsPerUnit"); FieldIO<float>::Read(j["pixelsPerUnit"], ppu, ctx); }
  }
  auto sprite = Create(tex, rect, pivot, ppu);
  if (j.is_object() && j.contains("border")) {
    FieldScope s(ctx, "border");
    FieldIO<Vector4>::Read(j["border"], sprite->border, ctx);
  }
  sprite->assetPath = path;
  if (j.is_object() && j.contains("name") && j["name"].is_string()) sprite->name = j["name"].get<std::string>();
  return sprite;
}

Json Sprite::ToAssetJson() const {
  // A bare path can carry no other values, so it is used only when all of them equal the defaults
  // FromAssetJson starts from.
  bool whole = border == Vector4{} && texture_ && rect_ == Rect(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
  if (whole && pivot_ == Vector2(0.5f, 0.5f) && pixelsPerUnit_ == 100.0f && !assetPath.empty()) return assetPath;
  // A sprite made at run time is named by its live id (clones share it); the rest describes it.
  Json j = Json::object();
  if (int64_t id = RuntimeAssets<Sprite>::IdOf(this)) j["runtime"] = id;
  j["texture"] = assetPath;
  j["rect"] = Json::array({rect_.x, rect_.y, rect_.width, rect_.height});
  j["pivot"] = Json::array({pivot_.x, pivot_.y});
  j["pixelsPerUnit"] = pixelsPerUnit_;
  if (!(border == Vector4{})) j["border"] = Json::array({border.x, border.y, border.z, border.w});
  return j;
}

Bounds Sprite::bounds() const {
  Vector2 sz = size();
  // The pivot lands on the origin: 100 x 50 pixels at 100 per unit with pivot (0.5, 0) span x -0.5
  // to 0.5 and y 0 to 0.5.
  Vector3 min{-pivot_.x * sz.x, -pivot_.y * sz.y, 0};
  Bounds b;
  b.SetMinMax(min, Vector3{min.x + sz.x, min.y + sz.y, 0});
  return b;
}

}  // namespace kiln
