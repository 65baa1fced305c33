// Start steps of scene objects that reach other modules by class name or the sound holder.
#include <string>

#include "engine/data/registry.h"
#include "scene/audio_player.h"
#include "scene/play_obj.h"

namespace Vellum {

namespace {
bool HasCollider2D(kiln::GameObject* go) {
  for (const auto& c : go->components()) {
    std::string cls = c->className();
    if (cls.size() >= 10 && cls.compare(cls.size() - 10, 10, "Collider2D") == 0) return true;
  }
  return false;
}
}  // namespace

// An object with a scene link must be touchable: a mesh (skeleton) object gets a box the size
// of its skeleton bounds (0 by 0 without a skeleton runtime here), any other object without a
// 2D collider a polygon fitted to its sprite. Without the physics module nothing is added.
void PlayObj::AddLinkCollider() {
  if (sceneLink.empty()) return;
  auto& registry = kiln::Registry<kiln::Component>::Instance();
  if (m_meshRenderer) {
    if (registry.Has("BoxCollider2D")) gameObject()->AddComponent("BoxCollider2D");
    return;
  }
  if (!HasCollider2D(gameObject()) && registry.Has("PolygonCollider2D")) gameObject()->AddComponent("PolygonCollider2D");
}

// Buttons without a click sound take the holder's default click at full volume.
void PlayObj::TakeDefaultClickSound() {
  if (clickSound.hasClip()) return;
  AudioPlayerSounds* holder = AudioPlayerSounds::instance();
  clickSound.audioClip = holder ? holder->vellumClick : nullptr;
  clickSound.audioVoulme = 1;
}

}  // namespace Vellum
