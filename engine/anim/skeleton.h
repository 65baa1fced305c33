// The cut-out skeleton runtime: a Skeleton is one posed instance of SkeletonData (bones with
// local and world transforms, slots with colour and attachment, a skin, a draw order), and the
// SkeletonAnimation component plays its animations through an AnimationState every frame.
// A SkeletonRenderer on the same object draws it (skeleton_renderer.h).
//
// Scene files: "skeletonDataAsset" is the path of a JSON file of the data folder (format in
// engine/anim/README.md) or such an object itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"

namespace kiln {

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
  Affine2D world;  // bone space -> skeleton space, after UpdateWorldTransform
  void SetToSetupPose();
};

struct Slot {
  const SlotData* data = nullptr;
  int index = 0;
  Color color = Color::white();
  std::string attachmentName;  // empty: draws nothing
  std::shared_ptr<RegionAttachment> attachment;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<SkeletonData> data);
  const std::shared_ptr<SkeletonData>& data() const { return data_; }

  // Tints the whole figure; its alpha fades it.
  Color color = Color::white();
  float a() const { return color.a; }
  void set_a(float alpha) { color.a = alpha; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slot indices back to front.
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  Bone* FindBone(const std::string& name);
  Slot* FindSlot(const std::string& name);
  int FindSlotIndex(const std::string& name) const { return data_->FindSlot(name); }

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void UpdateWorldTransform();

  // The skin looked in first (then the data's "default" skin). Switching keeps what the slots
  // show where the new skin has an attachment of the same name; from no skin, the setup
  // attachments are taken. An unknown name is logged and changes nothing.
  const std::shared_ptr<Skin>& skin() const { return skin_; }
  std::string skinName() const { return skin_ ? skin_->name : std::string(); }
  bool SetSkin(const std::string& name);
  void SetSkin(std::shared_ptr<Skin> skin);

  // An attachment by slot and name through the skin, then the default skin; null when none.
  std::shared_ptr<RegionAttachment> GetAttachment(int slot, const std::string& attachmentName) const;
  std::shared_ptr<RegionAttachment> GetAttachment(const std::string& slotName, const std::string& attachmentName) const;
  // Shows the named attachment on the slot (empty hides it); false when slot or attachment is
  // unknown.
  bool SetAttachment(const std::string& slotName, const std::string& attachmentName);
  // The attachment name a slot shows; empty when none or no such slot.
  std::string GetAttachment(const std::string& slotName) const;

  // Bounds of the drawn attachments in skeleton space; false when nothing is drawn.
  bool GetBounds(Vector2& min, Vector2& max) const;

 private:
  void SetSlotAttachment(Slot& s, const std::string& name);

  std::shared_ptr<SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  std::shared_ptr<Skin> skin_;
};

class SkeletonAnimation : public Behaviour {
  KILN_COMPONENT(SkeletonAnimation, Behaviour)

 public:
  std::shared_ptr<SkeletonData> skeletonDataAsset;
  std::string initialSkinName = "default";
  std::string AnimationName;  // of track 0
  bool loop = false;
  float timeScale = 1;

  // Builds the skeleton and state from the data (again when overwrite is set) and poses it.
  void Initialize(bool overwrite);
  bool valid() const { return skeleton_ != nullptr; }
  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }

  // Track control; an unknown animation name is logged and ignored.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loopIt);
  TrackEntry* AddAnimation(int track, const std::string& name, bool loopIt, float delay);
  void ClearTrack(int track);
  TrackEntry* GetCurrent(int track);
  void set_AnimationName(const std::string& name);
  // The name playing on track 0 ("" when none).
  std::string currentAnimationName() const;

  // Advances the state by deltaTime (times timeScale), poses the skeleton and its world
  // transforms; UpdateSkeleton(0) shows a change of pose, skin or attachment at once. (Named
  // apart from Update, which the engine finds by its address.)
  void UpdateSkeleton(float deltaTime);

  void Awake() override;
  void Update() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .add("initialSkinName", &SkeletonAnimation::initialSkinName)
        .add("AnimationName", &SkeletonAnimation::AnimationName)
        .add("loop", &SkeletonAnimation::loop)
        .add("timeScale", &SkeletonAnimation::timeScale);
  }

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::string applied_;  // AnimationName last put on track 0
};

}  // namespace kiln
