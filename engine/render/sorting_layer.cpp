/*
 * Keeps one shared, ordered list of layer names in which an id is just the current index, so
 * replacing the list can change what earlier ids mean.
 */
#include "engine/render/sorting_layer.h"

#include <algorithm>

#include "engine/platform/debug.h"

namespace kiln {

namespace {
// Built on first call, so static initialisers elsewhere can already use it.
std::vector<std::string>& List() {
  static std::vector<std::string> list{"Background", "Default", "Foreground", "UI"};
  return list;
}
}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
  auto& l = List();
  l = names;
  // Shifts the given names up: {"A", "B"} leaves A at 1, B at 2.
  if (std::find(l.begin(), l.end(), "Default") == l.end()) l.insert(l.begin(), "Default");
}

std::vector<std::string> SortingLayer::layers() { return List(); }

int SortingLayer::NameToID(const std::string& name) {
  auto& l = List();
  const std::string& n = name.empty() ? std::string("Default") : name;
  auto it = std::find(l.begin(), l.end(), n);
  if (it != l.end()) return static_cast<int>(it - l.begin());
  Debug::LogWarning("Sorting layer '" + n + "' is not defined; adding it above the others");
  l.push_back(n);
  return static_cast<int>(l.size() - 1);
}

std::string SortingLayer::IDToName(int id) {
  auto& l = List();
  // Ids left over from a longer list land here too.
  return id >= 0 && id < static_cast<int>(l.size()) ? l[id] : std::string("Default");
}

}  // namespace kiln
