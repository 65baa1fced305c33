#include "engine/anim/skeleton.h"

#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/routine/time.h"

namespace kiln {

const std::string* SkeletonData::FindAnimation(const std::string& n) const {
  for (const std::string& a : animations)
    if (a == n) return &a;
  return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::FromAssetJson(const Json& j, FieldContext& ctx) {
  Json obj = j;
  if (j.is_string()) {
    std::string path = j.get<std::string>();
    std::string text;
    std::string full = !path.empty() && path[0] == '/' ? path : JoinPath(Application::dataPath(), path);
    if (!ReadFile(full, text)) {
      ctx.Warn("skeleton data not found: " + path);
      return nullptr;
    }
    obj = Json::parse(text, nullptr, false);
  }
  if (!obj.is_object()) {
    ctx.Warn("skeleton data is not an object");
    return nullptr;
  }
  auto d = std::make_shared<SkeletonData>();
  if (auto it = obj.find("name"); it != obj.end()) FieldIO<std::string>::Read(*it, d->name, ctx);
  if (auto it = obj.find("animations"); it != obj.end()) FieldIO<std::vector<std::string>>::Read(*it, d->animations, ctx);
  if (auto it = obj.find("skins"); it != obj.end()) FieldIO<std::vector<std::string>>::Read(*it, d->skins, ctx);
  if (auto it = obj.find("slots"); it != obj.end()) FieldIO<std::vector<std::string>>::Read(*it, d->slots, ctx);
  return d;
}

Json SkeletonData::ToAssetJson() const {
  return Json{{"name", name}, {"animations", animations}, {"skins", skins}, {"slots", slots}};
}

void Skeleton::SetAttachment(const std::string& slot, const std::string& attachment) {
  for (auto& [s, a] : attachments_)
    if (s == slot) {
      a = attachment;
      return;
    }
  attachments_.emplace_back(slot, attachment);
}

std::string Skeleton::GetAttachment(const std::string& slot) const {
  for (const auto& [s, a] : attachments_)
    if (s == slot) return a;
  return {};
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  skeleton_.reset();
  tracks_.clear();
  applied_.clear();
  if (!skeletonDataAsset) return;
  skeleton_ = std::make_unique<Skeleton>(skeletonDataAsset);
  if (!AnimationName.empty()) set_AnimationName(AnimationName);
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loopIt) {
  if (track < 0) return nullptr;
  if (!skeleton_) Initialize(false);
  if (!skeleton_ || !skeleton_->data()->FindAnimation(name)) {
    Debug::LogWarning("SkeletonAnimation::SetAnimation: no animation \"" + name + "\"");
    return nullptr;
  }
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  tracks_[track] = TrackEntry{name, loopIt, 0, 1};
  if (track == 0) {
    AnimationName = name;
    applied_ = name;
    loop = loopIt;
  }
  return &tracks_[track];
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[track] = TrackEntry{};
  if (track == 0) applied_.clear();
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size()) || tracks_[track].animation.empty()) return nullptr;
  return &tracks_[track];
}

void SkeletonAnimation::set_AnimationName(const std::string& name) {
  AnimationName = name;
  if (name.empty()) {
    ClearTrack(0);
    return;
  }
  SetAnimation(0, name, loop);
  applied_ = name;  // an unknown name is logged once, not on every update
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::Update() {
  // Names set straight on the field start playing on the next update.
  if (skeleton_ && AnimationName != applied_) set_AnimationName(AnimationName);
  for (TrackEntry& e : tracks_)
    if (!e.animation.empty()) e.trackTime += Time::deltaTime() * timeScale;
}

}  // namespace kiln

KILN_REGISTER(kiln::SkeletonAnimation)
