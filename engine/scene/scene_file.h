// Scene files: JSON lists of objects, each with a name, transform, components by registered
// class name with their fields by name, and children. References name objects by the "id"
// they have in the file. Problems are logged one line each; what can be loaded is loaded.
//
//   {"objects": [
//     {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
//      "components": [{"type": "Camera", "orthographicSize": 3.84}],
//      "children": [ ... ]},
//     {"prefab": "resources/prefabs/star.json", "name": "star 1", "position": [1, 2, 0]}
//   ]}
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/json.h"

namespace kiln {

class GameObject;

struct SceneFile {
  // Creates the objects of `data` into the scene objects are currently created in (inside a
  // World::BeginCreation / EndCreation pair made by the caller). `where` names the file in log
  // lines. Returns the created root objects in file order.
  static std::vector<GameObject*> Instantiate(const Json& data, const std::string& where);

  // Reads and parses a file under the data folder; false (with a log line) when it is missing
  // or not JSON.
  static bool Read(const std::string& path, Json& out);

  // Writes the scene's objects in the same format (ids are "o" + instance id).
  static Json Save(const Scene* scene);
  static Json SaveObject(GameObject* root);
};

// Prefabs: object files loaded once into the hidden prefab scene; Instantiate copies them.
struct Prefabs {
  // The prefab root for a path under the data folder, or nullptr (and a log line).
  static GameObject* Load(const std::string& path);
  static void Clear();
};

}  // namespace kiln
