// SceneStatusList: which scenes the player has completed, by scene name. One list per process,
// loaded from saved data ("scene_status_list") on first use; every addition stores it again as
// {"m_scenes":[{"title":"<scene>","statusList":[1]}]}.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/data/field_io.h"

namespace Vellum {

class SceneStatusList {
 public:
  enum SceneStatus : int32_t { NONE = 0, COMPLETED = 1 };

  struct SceneEntry {
    std::string title;
    std::vector<SceneStatus> statusList;  // no duplicates

    SceneEntry() = default;
    explicit SceneEntry(std::string t) : title(std::move(t)) {}
    SceneEntry(std::string t, std::initializer_list<SceneStatus> statuses);
    bool GetStatus(SceneStatus status) const;
    void AddStatus(SceneStatus status);
    void RemoveStatus(SceneStatus status);

    template <class T>
    static void Fields(kiln::FieldTable<T>& t) {
      t.add("title", &SceneEntry::title).add("statusList", &SceneEntry::statusList);
    }
  };

  static constexpr const char* DATA_KEY = "scene_status_list";

  std::vector<SceneEntry> m_scenes;

  // The process-wide list, loaded on first use (a missing, empty or unreadable value gives an
  // empty list and, when unreadable, a log line).
  static SceneStatusList& instance();
  static std::vector<SceneEntry>& scenes() { return instance().m_scenes; }

  static bool GetSceneStatus(const std::string& title, SceneStatus status);
  // Adds (value true) or removes (value false) the status of the scene's entry, creating the
  // entry when missing. Additions store the whole list; removals only change memory.
  static void SetStatusEntry(const std::string& title, SceneStatus status, bool value);

  // Forgets the loaded list so the next use reads saved data again (tests, saved-data reset).
  static void ResetForTests();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("m_scenes", &SceneStatusList::m_scenes);
  }
};

}  // namespace Vellum
