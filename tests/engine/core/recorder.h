// A behaviour that records its lifecycle calls into a shared log, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/world.h"
#include "engine/routine/mono_behaviour.h"

namespace kiln::test {

// An inline function shares its static across translation units, so recorders and fixture use one
// log. It is built on first use, and tests must clear it themselves.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public MonoBehaviour {
  KILN_COMPONENT(Recorder, MonoBehaviour)

 public:
  std::string label;
  Ref<GameObject> target;
  Ref<Recorder> other;
  int value = 0;
  bool destroySelfInAwake = false;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    // The base class's fields go in first. The keys added below are the ones scene JSON uses, such
    // as "label" and "destroySelfInAwake".
    Base::Fields(t);
    t.add("label", &Recorder::label).add("target", &Recorder::target).add("other", &Recorder::other).add("value", &Recorder::value);
    t.add("destroySelfInAwake", &Recorder::destroySelfInAwake);
  }

  void Awake() override {
    // Logged before the possible destruction, so "Awake" precedes the "OnDestroy" that
    // DestroyImmediate triggers. The label is read at the time of the call, so one set after
    // AddComponent is missing from this line.
    Log().push_back("Awake " + label);
    if (destroySelfInAwake) DestroyImmediate(gameObject());
  }
  void OnEnable() override { Log().push_back("OnEnable " + label); }
  void Start() override { Log().push_back("Start " + label); }
  void Update() override { Log().push_back("Update " + label); }
  void LateUpdate() override { Log().push_back("LateUpdate " + label); }
  void OnDisable() override { Log().push_back("OnDisable " + label); }
  void OnDestroy() override { Log().push_back("OnDestroy " + label); }
};

}  // namespace kiln::test
