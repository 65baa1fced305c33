/*
 * Holds one pose of shared skeleton data: the constructor links bones and slots to their setup
 * records, takes the setup pose and computes world transforms. After a change to a bone's local
 * pose, UpdateWorldTransform must run before GetBounds gives matching results. Slots find
 * attachments by name in the current skin, then in the default one. Bones and slots keep raw
 * pointers into the data's vectors, so those vectors must not be resized while the skeleton lives.
 */
#include "engine/anim/skeleton.h"

#include <algorithm>

#include "engine/platform/debug.h"

namespace kiln {

void Bone::SetToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
}

// Null data is replaced by an empty SkeletonData, so the other methods use data_ without checking
// it.
Skeleton::Skeleton(std::shared_ptr<SkeletonData> data) : data_(data ? std::move(data) : std::make_shared<SkeletonData>()) {
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data = &data_->bones[i];
    int p = data_->bones[i].parent;
    // An index not below the bone's own becomes -1, so UpdateWorldTransform finds each parent's
    // world transform already refreshed in its single forward pass.
    bones_[i].parent = p >= 0 && p < static_cast<int>(i) ? p : -1;  // parents come first
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data_->slots[i];
    slots_[i].index = static_cast<int>(i);
  }
  skin_ = data_->defaultSkin();
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
  int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(const std::string& name) {
  int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[i];
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  drawOrder_.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    drawOrder_[i] = static_cast<int>(i);
    slots_[i].color = slots_[i].data->color;
    SetSlotAttachment(slots_[i], slots_[i].data->attachment);
  }
}

void Skeleton::UpdateWorldTransform() {
  for (Bone& b : bones_) {
    Affine2D local = Affine2D::TRS(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
    b.world = b.parent >= 0 ? bones_[b.parent].world * local : local;
  }
}

bool Skeleton::SetSkin(const std::string& name) {
  auto skin = data_->FindSkin(name);
  if (!skin) {
    Debug::LogWarning("Skeleton::SetSkin: no skin \"" + name + "\" in \"" + data_->name + "\"");
    return false;
  }
  SetSkin(std::move(skin));
  return true;
}

void Skeleton::SetSkin(std::shared_ptr<Skin> skin) {
  if (skin == skin_) return;
  if (skin) {
    if (skin_) {
      // A slot whose name the new skin lacks keeps its old attachment object, so it can go on
      // showing a piece of the previous skin.
      for (Slot& s : slots_)
        if (!s.attachmentName.empty())
          if (auto a = skin->GetShared(s.index, s.attachmentName)) s.attachment = a;
    } else {
      for (Slot& s : slots_)
        if (!s.data->attachment.empty())
          if (auto a = skin->GetShared(s.index, s.data->attachment)) {
            s.attachmentName = s.data->attachment;
            s.attachment = a;
          }
    }
  }
  skin_ = std::move(skin);
}

std::shared_ptr<RegionAttachment> Skeleton::GetAttachment(int slot, const std::string& attachmentName) const {
  if (attachmentName.empty()) return nullptr;
  if (skin_)
    if (auto a = skin_->GetShared(slot, attachmentName)) return a;
  // The default skin is searched only when it is not the skin just tried.
  if (auto d = data_->defaultSkin(); d && d != skin_) return d->GetShared(slot, attachmentName);
  return nullptr;
}

std::shared_ptr<RegionAttachment> Skeleton::GetAttachment(const std::string& slotName, const std::string& attachmentName) const {
  int i = data_->FindSlot(slotName);
  return i < 0 ? nullptr : GetAttachment(i, attachmentName);
}

// Keeps name and attachment in step: a name found in no skin clears both, whereas SetAttachment
// leaves the slot as it was.
void Skeleton::SetSlotAttachment(Slot& s, const std::string& name) {
  s.attachment = GetAttachment(s.index, name);
  s.attachmentName = s.attachment ? name : std::string();
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
  Slot* s = FindSlot(slotName);
  if (!s) return false;
  if (attachmentName.empty()) {
    s->attachment.reset();
    s->attachmentName.clear();
    return true;
  }
  auto a = GetAttachment(s->index, attachmentName);
  if (!a) return false;
  s->attachment = std::move(a);
  s->attachmentName = attachmentName;
  return true;
}

std::string Skeleton::GetAttachment(const std::string& slotName) const {
  int i = data_->FindSlot(slotName);
  return i < 0 ? std::string() : slots_[i].attachmentName;
}

// When nothing is drawn, mn and mx are left untouched, so check the result before using them.
bool Skeleton::GetBounds(Vector2& mn, Vector2& mx) const {
  bool any = false;
  for (int i : drawOrder_) {
    const Slot& s = slots_[i];
    if (!s.attachment || !s.attachment->sprite) continue;
    if (s.data->bone < 0 || s.data->bone >= static_cast<int>(bones_.size())) continue;
    Affine2D m = bones_[s.data->bone].world * s.attachment->local();
    Bounds b = s.attachment->sprite->bounds();
    // All four corners are needed because a turn can make any of them the extreme: a box from (0,
    // 0) to (2, 1) turned by 90 degrees spans x -1 to 0 and y 0 to 2.
    Vector2 corners[4] = {m.Apply(b.min().x, b.min().y), m.Apply(b.max().x, b.min().y), m.Apply(b.min().x, b.max().y),
                          m.Apply(b.max().x, b.max().y)};
    for (const Vector2& c : corners) {
      if (!any) {
        mn = mx = c;
        any = true;
      }
      mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
      mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
    }
  }
  return any;
}

}  // namespace kiln
