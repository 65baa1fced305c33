// The least of a skeletal-animation runtime that scene objects use: skeleton data naming its
// animations in order, a skeleton with a colour whose alpha fades the whole figure, and the
// SkeletonAnimation component that plays one named animation per track, looping or once.
// Bones, skins and attachments are not drawn here.
//
// Scene files: "skeletonDataAsset" is a path of a JSON file or an object
// {"name": "cat", "animations": ["idle", "jump"], "skins": ["default"], "slots": ["eyes"]}.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"

namespace kiln {

class SkeletonData {
 public:
  std::string name;
  std::vector<std::string> animations;  // in the data's order
  std::vector<std::string> skins;
  std::vector<std::string> slots;

  const std::string* FindAnimation(const std::string& n) const;
  static std::shared_ptr<SkeletonData> FromAssetJson(const Json& j, FieldContext& ctx);
  Json ToAssetJson() const;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}
  const std::shared_ptr<SkeletonData>& data() const { return data_; }
  Color color = Color::white();
  float a() const { return color.a; }
  void set_a(float alpha) { color.a = alpha; }
  std::string skin = "default";
  void SetSkin(const std::string& s) { skin = s; }
  // Attachment shown per slot name (empty: the setup pose).
  void SetAttachment(const std::string& slot, const std::string& attachment);
  std::string GetAttachment(const std::string& slot) const;

 private:
  std::shared_ptr<SkeletonData> data_;
  std::vector<std::pair<std::string, std::string>> attachments_;
};

// One playing animation of a track: its name, loop flag and time.
struct TrackEntry {
  std::string animation;
  bool loop = false;
  float trackTime = 0;
  float duration = 1;  // seconds of one run; data carries no timing, so one second
  bool complete() const { return !loop && trackTime >= duration; }
};

class SkeletonAnimation : public Behaviour {
  KILN_COMPONENT(SkeletonAnimation, Behaviour)

 public:
  std::shared_ptr<SkeletonData> skeletonDataAsset;
  std::string AnimationName;  // of track 0
  bool loop = false;
  float timeScale = 1;

  // Builds the skeleton from the data (again when overwrite is set).
  void Initialize(bool overwrite);
  bool valid() const { return skeleton_ != nullptr; }
  Skeleton* skeleton() const { return skeleton_.get(); }

  // Track control; an unknown animation name is logged and ignored.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loopIt);
  void ClearTrack(int track);
  TrackEntry* GetCurrent(int track);
  void set_AnimationName(const std::string& name);

  void Awake() override;
  void Update() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .add("AnimationName", &SkeletonAnimation::AnimationName)
        .add("loop", &SkeletonAnimation::loop)
        .add("timeScale", &SkeletonAnimation::timeScale);
  }

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::vector<TrackEntry> tracks_;
  std::string applied_;  // AnimationName last put on track 0
};

}  // namespace kiln
