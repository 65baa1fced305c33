/*
 * Converts audio clips to and from scene JSON; the list methods run the single-clip methods on
 * each element.
 */
#include "scene/clip_asset.h"

namespace Vellum {

std::shared_ptr<kiln::AudioClip> ClipAsset::Read(const kiln::Json& j, kiln::FieldContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
  return kiln::AudioClip::FromAssetJson(j, ctx);
}

kiln::Json ClipAsset::Write(const std::shared_ptr<kiln::AudioClip>& clip) { return clip ? clip->ToAssetJson() : kiln::Json(); }

std::vector<std::shared_ptr<kiln::AudioClip>> ClipAsset::ReadList(const kiln::Json& j, kiln::FieldContext& ctx) {
  std::vector<std::shared_ptr<kiln::AudioClip>> out;
  if (j.is_null()) return out;
  if (!j.is_array()) {
    ctx.Warn("expected a list of audio clips, got " + std::string(j.type_name()));
    return out;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    kiln::FieldScope scope(ctx, i);
    // Elements that read as no clip are dropped, so ["a.wav", null, "b.wav"] can give at most two
    // clips and later ones move down an index. WriteList keeps the place of an empty pointer by
    // writing null.
    if (auto clip = Read(j[i], ctx)) out.push_back(std::move(clip));
  }
  return out;
}

kiln::Json ClipAsset::WriteList(const std::vector<std::shared_ptr<kiln::AudioClip>>& clips) {
  kiln::Json j = kiln::Json::array();
  for (const auto& c : clips) j.push_back(Write(c));
  return j;
}

}  // namespace Vellum
