/*
 * Holds status flags per scene title in one list that is mirrored to saved data as JSON. The
 * static calls reach the list through instance(), so whichever comes first triggers the load.
 * Entries are found by a linear search, and a title without an entry counts as having no status.
 */
#include "scene/scene_status_list.h"

#include <algorithm>
#include <memory>

#include "core/saved_data.h"
#include "engine/data/record.h"

namespace Vellum {

namespace {
std::unique_ptr<SceneStatusList>& Instance() {
  // A function-local static is built on the first call, so it is ready even for callers that run
  // during static initialisation.
  static std::unique_ptr<SceneStatusList> list;
  return list;
}
}  // namespace

SceneStatusList::SceneEntry::SceneEntry(std::string t, std::initializer_list<SceneStatus> statuses)
    : title(std::move(t)) {
  for (SceneStatus s : statuses) AddStatus(s);
}

bool SceneStatusList::SceneEntry::GetStatus(SceneStatus status) const {
  return std::find(statusList.begin(), statusList.end(), status) != statusList.end();
}

void SceneStatusList::SceneEntry::AddStatus(SceneStatus status) {
  if (!GetStatus(status)) statusList.push_back(status);
}

void SceneStatusList::SceneEntry::RemoveStatus(SceneStatus status) {
  statusList.erase(std::remove(statusList.begin(), statusList.end(), status), statusList.end());
}

SceneStatusList& SceneStatusList::instance() {
  auto& list = Instance();
  if (!list) {
    list = std::make_unique<SceneStatusList>();
    std::string text = Quorvik::SavedData::GetJSON(DATA_KEY, "");
    if (!text.empty()) kiln::FromJsonText(text, *list, "SceneStatusList");
  }
  return *list;
}

bool SceneStatusList::GetSceneStatus(const std::string& title, SceneStatus status) {
  for (const SceneEntry& e : scenes())
    if (e.title == title) return e.GetStatus(status);
  return false;
}

void SceneStatusList::SetStatusEntry(const std::string& title, SceneStatus status, bool value) {
  auto& list = scenes();
  auto it = std::find_if(list.begin(), list.end(), [&](const SceneEntry& e) { return e.title == title; });
  if (it == list.end()) {
    list.emplace_back(title);
    // Growing the vector can move its storage, so the iterator is taken again.
    it = list.end() - 1;
  }
  if (it->GetStatus(status) && !value) {
    it->RemoveStatus(status);
    return;
  }
  if (value) it->AddStatus(status);
  Quorvik::SavedData::SetJSON(DATA_KEY, kiln::ToJson(instance()).dump());
}

// References handed out earlier by instance() or scenes() dangle after this and must be fetched
// again.
void SceneStatusList::ResetForTests() { Instance().reset(); }

}  // namespace Vellum
