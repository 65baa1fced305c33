// The skeletal parts of scene objects: animations by event key with their queue, pause,
// animations on other objects, the skeletal frame chosen by a scene visit, and the skeleton's
// bounds for link colliders.
#include <chrono>
#include <string>
#include <vector>

#include "core/saved_data.h"
#include "engine/anim/skeleton.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "scene/play_obj.h"

namespace Vellum {

namespace {

// Uniform index in [0, count), from the engine's seedable random source.
int RandomIndex(int count) { return count <= 1 ? 0 : kiln::Random::Range(0, count); }

// Prefers the reference kept by CacheSkeletalAnimation and falls back to a component lookup, so
// callers also work before that cache is filled. Null is a normal result for objects without a
// skeleton, which is why each caller tests it.
kiln::SkeletonAnimation* SkeletalOf(PlayObj& p) {
  if (kiln::SkeletonAnimation* sk = p.skeletonAnimation.get()) return sk;
  return p.GetComponent<kiln::SkeletonAnimation>();
}

}  // namespace

void PlayObj::CacheSkeletalAnimation() { skeletonAnimation.reset(GetComponent<kiln::SkeletonAnimation>()); }

// The two lists are parallel: entry i of the action list belongs to entry i of the frame list. A
// key listed several times has variants, one of which is drawn anew on each call. With actions
// {idle_ani, click_ani, click_ani} and frames {a, b, c}, "click_ani" finds entries 1 and 2 and
// returns b or c. An unlisted key gives an empty name, which the play and queue methods below
// ignore.
std::string PlayObj::GetAnimationName(const std::string& key) {
  std::vector<size_t> found;
  for (size_t i = 0; i < PlayAnimationFromSkeletalACTION.size(); ++i)
    if (PlayAnimationFromSkeletalACTION[i] == key) found.push_back(i);
  if (found.empty()) return "";
  size_t i = found[RandomIndex(static_cast<int>(found.size()))];
  // The frame list may be shorter than the action list, so the drawn index is checked before it is
  // used.
  if (i >= PlayAnimationFromSkeletalFRAME.size()) {
    kiln::Debug::LogWarning("PlayObj " + name() + ": no skeletal animation listed for \"" + key + "\" entry " +
                            std::to_string(i));
    return "";
  }
  return PlayAnimationFromSkeletalFRAME[i];
}

// Starts the animation on track 0 without looping. The result is false for an empty name or a
// missing skeleton; TriggerSkeletalEvent relies on that to decide whether an idle should follow.
bool PlayObj::SetSkeletonAnimation(const std::string& animationName) {
  if (animationName.empty()) return false;
  kiln::SkeletonAnimation* sk = SkeletalOf(*this);
  if (!sk) return false;
  if (!sk->valid()) sk->Initialize(false);
  // A zero default mix makes the change a cut instead of a cross-fade. It is set before the
  // animation, and on the data asset rather than on this component.
  if (sk->skeletonDataAsset) sk->skeletonDataAsset->defaultMix = 0;
  sk->SetAnimation(0, animationName, false);
  return true;
}

void PlayObj::AddSkeletonAnimationToQueue(const std::string& animationName, bool loop) {
  if (animationName.empty()) return;
  kiln::SkeletonAnimation* sk = SkeletalOf(*this);
  if (!sk) return;
  if (!sk->valid()) sk->Initialize(false);
  if (sk->skeletonDataAsset) sk->skeletonDataAsset->defaultMix = 0;
  sk->AddAnimation(0, animationName, loop, 0);
}

// Resuming writes a time scale of 1; a different scale set before the pause is not restored.
void PlayObj::PauseSkeletonAnimation(bool pause) {
  if (kiln::SkeletonAnimation* sk = SkeletalOf(*this)) sk->timeScale = pause ? 0.0f : 1.0f;
}

// Maps an event to an animation key and normally queues the looped idle behind the one-shot
// animation. The object named btn_home skips START and IDLE but still reacts to the other events.
void PlayObj::TriggerSkeletalEvent(Event key) {
  if (PlayAnimationFromSkeletalACTION.empty() || !SkeletalOf(*this)) return;
  bool home = name() == "btn_home";
  switch (key) {
    case HOLD:
      // A hold acts only while the idle animation is current, so a click or appear animation in
      // progress is not cut off.
      if (SkeletalOf(*this)->currentAnimationName() == GetAnimationName("idle_ani")) {
        SetSkeletonAnimation(GetAnimationName("on_hold_ani"));
        // This is a second draw for the same key, so with several hold variants the loop can
        // differ from the first pass.
        AddSkeletonAnimationToQueue(GetAnimationName("on_hold_ani"), true);
      }
      break;
    case START:
      if (home) break;
      if (SetSkeletonAnimation(GetAnimationName("appear_ani"))) AddSkeletonAnimationToQueue(GetAnimationName("idle_ani"), true);
      else SetSkeletonAnimation(GetAnimationName("idle_ani"));
      break;
    case IDLE:
      if (!home) AddSkeletonAnimationToQueue(GetAnimationName("idle_ani"), true);
      break;
    case END:
    case CLICK:
    case CORRECT:
    case WRONG: {
      const char* k = key == END ? "disappear_ani" : key == CLICK ? "click_ani" : key == CORRECT ? "correct_ani" : "wrong_ani";
      // The idle is queued only when the reaction has started. Without an animation for the key,
      // whatever is running goes on and its queue does not grow.
      if (SetSkeletonAnimation(GetAnimationName(k))) AddSkeletonAnimationToQueue(GetAnimationName("idle_ani"), true);
      break;
    }
    default:
      break;
  }
}

namespace {
// Active skeletal components of the scene whose object's PlayObj has the id, in engine order.
std::vector<kiln::Ref<PlayObj>> SkeletalObjectsWithId(const std::string& id, bool firstOnly) {
  std::vector<kiln::Ref<PlayObj>> out;
  for (kiln::SkeletonAnimation* sa : kiln::FindObjectsOfType<kiln::SkeletonAnimation>()) {
    PlayObj* p = sa->GetComponent<PlayObj>();
    if (!p || p->objectID != id) continue;
    out.emplace_back(p);
    if (firstOnly) break;
  }
  return out;
}
}  // namespace

// Rules are tried in list order, and the first one that fits the action and has a living target
// ends the search with true. An empty objID accepts rules for any object. A rule whose object is
// not found is passed over, so a later one can still play.
bool PlayObj::PlaySkeletalAnimationForOtherObject(PlayDBAnimationForOtherObject::Action action, const std::string& objID,
                                                  bool loop) {
  // A copy: a rule's animation may run code that changes this object's lists.
  std::vector<PlayDBAnimationForOtherObject> rules = PlayDBAnimationForOtherObjects;
  for (const PlayDBAnimationForOtherObject& rule : rules) {
    if (rule.action != action || (!objID.empty() && rule.objectID != objID)) continue;
    std::vector<kiln::Ref<PlayObj>> found = SkeletalObjectsWithId(rule.objectID, true);
    PlayObj* target = found.empty() ? nullptr : found.front().get();
    if (!target) continue;
    target->SetSkeletonAnimation(rule.animation);
    // The reference is tested again because starting the animation may have run code that
    // destroyed the target. With loop set, no idle is queued.
    if (!loop && found.front()) target->AddSkeletonAnimationToQueue(target->GetAnimationName("idle_ani"), true);
    return true;
  }
  return false;
}

// Unlike the play method, this goes through every fitting rule and every object with the id, not
// just the first.
void PlayObj::StopSkeletalAnimationForOtherObject(PlayDBAnimationForOtherObject::Action action, const std::string& objID) {
  std::vector<PlayDBAnimationForOtherObject> rules = PlayDBAnimationForOtherObjects;
  for (const PlayDBAnimationForOtherObject& rule : rules) {
    if (rule.action != action || (!objID.empty() && rule.objectID != objID)) continue;
    for (const kiln::Ref<PlayObj>& ref : SkeletalObjectsWithId(rule.objectID, false))
      if (PlayObj* p = ref.get()) p->SetSkeletonAnimation(GetAnimationName("idle_ani"));
  }
}

// Click rules are a fallback: they are tried only when no Touch_Start rule found a target.
void PlayObj::PlaySkeletalClickForOtherObjects() {
  if (!PlaySkeletalAnimationForOtherObject(PlayDBAnimationForOtherObject::Action::Touch_Start, "", false))
    PlaySkeletalAnimationForOtherObject(PlayDBAnimationForOtherObject::Action::Click, "", false);
}

// Needs a saved visit for the scene; without that key the skeleton is left alone. The visit's time
// in seconds follows the first comma of the saved text. With a limit of 5 minutes and a visit at
// 1000, a time of 1300 still shows the chosen frame (300 < 300 fails), while 1301 goes back to the
// first. A limit of 0 never goes back and leaves the text unread.
void PlayObj::InitChangeFrame() {
  if (changeFrameOnScene.empty()) return;
  std::string key = "change_frame_scene_id_" + changeFrameOnScene;
  if (!Quorvik::SavedData::HasKey(key)) return;
  bool back = false;
  if (goToFirstFrameAfterMinutes != 0) {
    std::string text = Quorvik::SavedData::GetString(key);
    size_t comma = text.find(',');
    long long visited = 0;
    bool ok = false;
    if (comma != std::string::npos) {
      try {
        size_t used = 0;
        visited = std::stoll(text.substr(comma + 1), &used);
        ok = used > 0;
      } catch (const std::exception&) {
        // std::stoll throws when there is no leading number or it is out of range. The visit then
        // counts as unreadable, and the chosen frame is shown as if no time had passed.
        ok = false;
      }
    }
    if (!ok) {
      kiln::Debug::LogWarning("PlayObj " + name() + ": unreadable scene visit \"" + text + "\" under " + key);
    } else {
      long long now = std::chrono::duration_cast<std::chrono::seconds>(
                          kiln::Time::Now().time_since_epoch()).count();
      back = static_cast<double>(goToFirstFrameAfterMinutes) * 60 < static_cast<double>(now - visited);
    }
  }
  kiln::SkeletonAnimation* sk = SkeletalOf(*this);
  if (!sk) return;
  if (!sk->valid()) sk->Initialize(false);
  if (!sk->skeleton()) return;
  const auto& animations = sk->skeleton()->data()->animations;
  int count = static_cast<int>(animations.size());
  if (back) {
    // The first frame is the skeleton's first animation, so the order of animations in the
    // skeleton data matters here.
    if (count >= 1) sk->SetAnimation(0, animations[0].name, loopInitAnimation);
  } else if (changeFrameIndex >= 1 && changeFrameIndex <= count) {
    // changeFrameIndex counts from 1: a value of 3 picks animations[2]. Values below 1 or above
    // the count change nothing.
    sk->SetAnimation(0, animations[changeFrameIndex - 1].name, loopInitAnimation);
  }
}

// The outputs are written only when the result is true. Corners (-1, 0) and (3, 2) give size (4,
// 2) and center (1, 1). The skeleton is not initialized here, so before that happens the result is
// false.
bool PlayObj::SkeletonLocalBounds(kiln::Vector2& size, kiln::Vector2& center) const {
  auto* sk = GetComponent<kiln::SkeletonAnimation>();
  if (!sk || !sk->skeleton()) return false;
  kiln::Vector2 mn, mx;
  if (!sk->skeleton()->GetBounds(mn, mx)) return false;
  size = {mx.x - mn.x, mx.y - mn.y};
  center = {(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f};
  return true;
}

}  // namespace Vellum
