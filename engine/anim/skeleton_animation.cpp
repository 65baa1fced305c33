#include "engine/anim/skeleton.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace kiln {

void SkeletonAnimation::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  skeleton_.reset();
  state_.reset();
  applied_.clear();
  if (!skeletonDataAsset) return;
  skeleton_ = std::make_unique<Skeleton>(skeletonDataAsset);
  state_ = std::make_unique<AnimationState>(skeletonDataAsset);
  if (!initialSkinName.empty() && initialSkinName != "default" && skeletonDataAsset->FindSkin(initialSkinName))
    skeleton_->SetSkin(initialSkinName);
  if (!AnimationName.empty()) set_AnimationName(AnimationName);
  // Posed at time 0 without a step, so the first frame's step still tells the time-0 events.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loopIt) {
  if (track < 0) return nullptr;
  if (!skeleton_) Initialize(false);
  if (!state_ || !skeleton_->data()->FindAnimation(name)) {
    Debug::LogWarning("SkeletonAnimation::SetAnimation: no animation \"" + name + "\"");
    return nullptr;
  }
  TrackEntry* e = state_->SetAnimation(track, name, loopIt);
  if (track == 0) {
    AnimationName = name;
    applied_ = name;
  }
  return e;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loopIt, float delay) {
  if (track < 0) return nullptr;
  if (!skeleton_) Initialize(false);
  if (!state_ || !skeleton_->data()->FindAnimation(name)) {
    Debug::LogWarning("SkeletonAnimation::AddAnimation: no animation \"" + name + "\"");
    return nullptr;
  }
  return state_->AddAnimation(track, name, loopIt, delay);
}

void SkeletonAnimation::ClearTrack(int track) {
  if (state_) state_->ClearTrack(track);
  if (track == 0) applied_.clear();
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) { return state_ ? state_->GetCurrent(track) : nullptr; }

std::string SkeletonAnimation::currentAnimationName() const {
  TrackEntry* e = state_ ? state_->GetCurrent(0) : nullptr;
  return e ? e->animation : std::string();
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

void SkeletonAnimation::UpdateSkeleton(float deltaTime) {
  if (!skeleton_ || !state_) return;
  state_->Update(deltaTime * timeScale);
  if (!skeleton_ || !state_) return;  // a listener may have rebuilt or cleared it
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::Update() {
  // Names set straight on the field start playing on the next update.
  if (skeleton_ && AnimationName != applied_) set_AnimationName(AnimationName);
  UpdateSkeleton(Time::deltaTime());
  // The field names what track 0 plays, queued animations included (its loop flag stays the
  // component's own setting).
  if (TrackEntry* e = GetCurrent(0); e && e->animation != AnimationName) {
    AnimationName = e->animation;
    applied_ = AnimationName;
  }
}

}  // namespace kiln

KILN_REGISTER(kiln::SkeletonAnimation)
