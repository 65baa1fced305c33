/*
 * Caches a serving client's components and order card spot in Awake, and gives its reaction sounds
 * one static playback helper.
 */
#include "templates/arcade/serving/template48_client.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "engine/render/camera.h"
#include "scene/play_obj.h"

namespace Vellum {

void Template48Client::Awake() {
  playObj.reset(GetComponent<PlayObj>());
  kiln::AudioSource* s = GetComponent<kiln::AudioSource>();
  audioSource.reset(s ? s : gameObject()->AddComponent<kiln::AudioSource>());
  // The first child marks the card's place. Its world x and y are read once here, and without a
  // child orderCardArea is left unchanged.
  if (kiln::Transform* first = transform()->GetChild(0)) {
    kiln::Vector3 p = first->position();
    orderCardArea = {p.x, p.y};
  }
}

void Template48Client::PlaySound(const ZelkSound& sound) {
  if (!sound.hasClip()) return;
  kiln::Camera* cam = kiln::Camera::main();
  kiln::Vector3 at = cam ? cam->transform()->position() + kiln::Vector3{0, 0, -1} : kiln::Vector3{};
  kiln::AudioSource::PlayClipAtPoint(sound.audioClip, at, 1);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template48Client)
