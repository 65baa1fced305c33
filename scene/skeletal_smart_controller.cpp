/*
 * Turns saved picture files into sprites and hangs them on a skeleton's slots. Start strips each
 * configured id, loads its picture and passes on the sprite; a picture that fails to load leaves
 * its slot alone. Replacements collect in ownSkin_, which is copied from the default skin at the
 * first success and reused afterwards, so a later slot does not undo an earlier one.
 */
#include "scene/skeletal_smart_controller.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/render/material.h"

namespace Vellum {

void SkeletalSmartController::Start() {
  // The loop walks a copy, so a change to smartSlots during the calls cannot invalidate the
  // iteration.
  for (const SmartController& s : std::vector<SmartController>(smartSlots)) {
    std::string id;
    // The cast keeps isspace defined for bytes above 127, which a signed char would pass as
    // negative numbers.
    for (char c : s.smartID)
      if (!std::isspace(static_cast<unsigned char>(c))) id += c;
    if (id.empty()) continue;
    if (auto sprite = LoadSmartTexture(id)) ApplySlotSprite(s.slot, sprite);
  }
}

std::shared_ptr<kiln::Sprite> SkeletalSmartController::LoadSmartTexture(const std::string& smartID) {
  std::string path = kiln::Application::persistentDataPath() + "/smart/smartObj_" + smartID + ".png";
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = std::make_shared<kiln::Texture2D>(2, 2);
  if (bytes.empty() || !texture->LoadImage(bytes)) return nullptr;
  std::vector<kiln::Color32> pixels = texture->GetPixels32();  // bottom row first
  int w = texture->width(), h = texture->height();
  // Index w is the first pixel of the second row. A 4x1 picture has 4 pixels and no index 4, so it
  // is refused here.
  if (w < 0 || static_cast<size_t>(w) >= pixels.size()) return nullptr;
  const kiln::Color32 faint{255, 255, 255, 26};  // white at alpha 0.1
  pixels[w] = faint;
  // In a 4x3 picture the two marked pixels are index 4 and index 10, the last but one of the top
  // row.
  pixels[static_cast<size_t>(w) * h - 2] = faint;
  texture->SetPixels32(pixels);
  texture->Apply();
  return kiln::Sprite::Create(texture, kiln::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, 100);
}

void SkeletalSmartController::ApplySlotSprite(const std::string& slotName, std::shared_ptr<kiln::Sprite> sprite) {
  // The sprites draw with straight (not premultiplied) alpha.
  auto material = std::make_shared<kiln::Material>("Sprites/Default");
  material->SetFloat("_StraightAlphaInput", 1);
  auto* sk = GetComponent<kiln::SkeletonAnimation>();
  // This has to precede the skeleton() call below, which reads what the initialisation sets up.
  if (sk && !sk->valid()) sk->Initialize(false);
  kiln::Skeleton* skeleton = sk ? sk->skeleton() : nullptr;
  std::shared_ptr<kiln::Skin> base = skeleton ? skeleton->data()->defaultSkin() : nullptr;
  int slot = skeleton ? skeleton->FindSlotIndex(slotName) : -1;
  std::shared_ptr<kiln::RegionAttachment> original;
  std::string attachmentName;
  // Once ownSkin_ exists the lookup reads it instead of the default skin, so a second picture for
  // a slot copies the attachment that the first one placed.
  if (base && slot >= 0) {
    // The attachment named after the slot, else the one the slot shows in its setup pose.
    for (const std::string& n : {slotName, skeleton->data()->slots[slot].attachment})
      if (!original && !n.empty())
        if ((original = (ownSkin_ ? ownSkin_ : base)->GetShared(slot, n))) attachmentName = n;
  }
  if (!original) {
    kiln::Debug::Log("not found slot: " + slotName);
    return;
  }
  // The skin is copied only after an attachment was found, so a failed lookup leaves the skeleton
  // on its shared skin. A found attachment also implies that base is not null.
  if (!ownSkin_) ownSkin_ = std::make_shared<kiln::Skin>(*base);
  ownSkin_->SetAttachment(slot, attachmentName, original->CopyRemappedTo(std::move(sprite), material));
  skeleton->SetSkin(ownSkin_);
  skeleton->SetSlotsToSetupPose();
  sk->UpdateSkeleton(0);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::SkeletalSmartController)
