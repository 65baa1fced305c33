/*
 * Reads the badge asset from the data folder and loads its badge files as prefabs on request; an
 * unusable resource gives a warning and a null pointer, so callers must test the result.
 */
#include "scene/locks_prefabs.h"

#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/scene/scene_file.h"

namespace Vellum {

std::shared_ptr<LocksPrefabs> LocksPrefabs::Load() {
  std::string path = kiln::Application::dataPath() + "/resources/" + RESOURCE + ".json";
  std::string text;
  if (!kiln::ReadFile(path, text)) {
    kiln::Debug::LogWarning(std::string("ToolLock: no packed resource ") + RESOURCE + "; run-time items get no badge");
    return nullptr;
  }
  kiln::Json j;
  std::string position;
  // The checks run left to right, so "type" is looked up only once the text has parsed to an
  // object that contains it.
  if (!kiln::ParseJsonText(text, j, position) || !j.is_object() || !j.contains("type") || j["type"] != "LocksPrefabs") {
    kiln::Debug::LogWarning(std::string("ToolLock: resource ") + RESOURCE + " is not a locks asset");
    return nullptr;
  }
  auto asset = std::make_shared<LocksPrefabs>();
  kiln::FromJson(j, *asset, path);
  return asset;
}

kiln::GameObject* LocksPrefabs::Prefab(const std::string& path) {
  return path.empty() ? nullptr : kiln::Prefabs::Load(path);
}

}  // namespace Vellum
