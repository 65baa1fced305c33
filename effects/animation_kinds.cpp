/*
 * Turns keywords and class names into full registry names and passes them to the shared
 * AnimationRegistry. Nothing is cached here, so a lookup sees the kinds registered at that moment.
 */
#include "effects/animation_kinds.h"

#include "engine/platform/debug.h"

namespace Quorvik::ScriptedAnimations {
namespace {
const std::string kPrefix = "Quorvik.ScriptedAnimations.Animation_";
}

std::string AnimationKinds::ClassNameFor(const std::string& keyword) { return kPrefix + keyword; }

std::shared_ptr<ScriptedAnimation> AnimationKinds::Create(const std::string& keyword) {
  if (keyword.empty()) return nullptr;
  return AnimationRegistry::Instance().Create(ClassNameFor(keyword));
}

std::shared_ptr<ScriptedAnimation> AnimationKinds::Create(std::shared_ptr<AnimationSettings> settings) {
  if (!settings) return nullptr;
  // An empty keyword also gives null here, so it ends in the warning below.
  auto animation = Create(settings->keyword());
  if (!animation) {
    kiln::Debug::LogWarning("AnimationKinds::Create: no animation kind \"" + settings->keyword() + "\"");
    return nullptr;
  }
  // The move comes last because the keyword is read from settings above, for the lookup and for
  // the warning.
  animation->set_settings(std::move(settings));
  return animation;
}

std::shared_ptr<ScriptedAnimation> AnimationKinds::CreateByClassName(const std::string& className) {
  const std::string ns = "Quorvik.ScriptedAnimations.";
  // rfind with position 0 tests only the start of the string, so "Animation_fade" gets the
  // namespace put in front and a full name passes unchanged.
  if (className.rfind(ns, 0) == 0) return AnimationRegistry::Instance().Create(className);
  return AnimationRegistry::Instance().Create(ns + className);
}

bool AnimationKinds::Has(const std::string& keyword) { return AnimationRegistry::Instance().Has(ClassNameFor(keyword)); }

std::vector<std::string> AnimationKinds::Keywords() {
  std::vector<std::string> out;
  for (const std::string& n : AnimationRegistry::Instance().Names())
    if (n.rfind(kPrefix, 0) == 0) out.push_back(n.substr(kPrefix.size()));
  return out;
}

}  // namespace Quorvik::ScriptedAnimations
