/*
 * Turns the clip fields of assets into audio clips and plays them for the interface. ReadClip
 * takes one field, loads a path or hands a recipe to Synthesize, and LoadResource fills the packed
 * asset from its JSON. One static state holds that asset, fetched on first use, and the list of
 * sources to wait for. PlayAudioClip appends to that list, and IsAudioPlaying drops spent entries
 * from its front.
 */
#include "scene/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"

namespace Vellum {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

struct PlayerState {
  bool loaded = false;
  std::shared_ptr<ScriptableDefaultSounds> sounds;
  std::vector<kiln::Ref<kiln::AudioSource>> list;
};

// A function-local static is built on the first call, so its use does not depend on the order in
// which globals are initialised.
PlayerState& State() {
  static PlayerState s;
  return s;
}

}  // namespace

std::shared_ptr<kiln::AudioClip> DefaultSoundClips::Synthesize(const std::string& name, const kiln::Json& recipe) {
  std::vector<float> notes;
  kiln::FieldContext ctx;
  ctx.where = "DefaultSounds " + name;
  if (auto it = recipe.find("notes"); it != recipe.end() && it->is_array())
    for (const kiln::Json& n : *it)
      if (auto hz = kiln::FiniteFloat(n); hz && n.is_number()) notes.push_back(*hz);
  float seconds = kiln::ReadKey<float>(recipe, "seconds", 0.08f, ctx);
  float volume = std::clamp(kiln::ReadKey<float>(recipe, "volume", 0.5f, ctx), 0.0f, 1.0f);
  bool square = kiln::ReadKey<std::string>(recipe, "wave", "sine", ctx) == "square";
  // Written as !(seconds > 0) so that NaN is refused along with zero and negative lengths; the
  // upper limit bounds the buffer each note needs. The fallback holds 220 zero samples, about 10
  // ms.
  if (notes.empty() || !(seconds > 0) || seconds > 5) {
    kiln::Debug::LogWarning("DefaultSounds: the recipe of " + name + " has no notes or a bad length; silence");
    return kiln::AudioClip::Create(name, std::vector<float>(kRate / 100, 0.0f), 1, kRate);
  }
  // Samples per note: the default 0.08 s gives about 1764. The lower bound keeps a tiny length
  // from producing a note without samples.
  int per = std::max(1, static_cast<int>(seconds * kRate));
  int attack = std::max(1, kRate / 500);  // 2 ms, so that notes start without a click
  std::vector<float> samples;
  samples.reserve(static_cast<size_t>(per) * notes.size());
  for (float hz : notes) {
    for (int i = 0; i < per; ++i) {
      float t = static_cast<float>(i) / kRate;
      float s = std::sin(2 * kPi * hz * t);
      if (square) s = s >= 0 ? 0.6f : -0.6f;
      // The linear ramp covers the first 44 samples, while the exponential falls from 1 to about
      // 0.018 at the note's end, so a note has nearly died away before the next begins.
      float env = std::min(1.0f, static_cast<float>(i) / attack) * std::exp(-4.0f * i / per);
      samples.push_back(volume * env * s);
    }
  }
  return kiln::AudioClip::Create(name, std::move(samples), 1, kRate);
}

std::shared_ptr<kiln::AudioClip> DefaultSoundClips::ReadClip(const kiln::Json& j, kiln::FieldContext& ctx,
                                                            const std::string& name) {
  if (j.is_null()) return nullptr;
  if (j.is_object()) return Synthesize(name, j);
  if (j.is_string() && j.get<std::string>().empty()) return nullptr;
  return kiln::AudioClip::FromAssetJson(j, ctx);
}

kiln::Json DefaultSoundClips::WriteClip(const std::shared_ptr<kiln::AudioClip>& clip) {
  if (!clip || clip->assetPath().empty()) return nullptr;  // generated clips are not written back
  return clip->ToAssetJson();
}

std::shared_ptr<ScriptableDefaultSounds> ScriptableDefaultSounds::LoadResource() {
  std::string path = kiln::Application::dataPath() + "/resources/" + RESOURCE + ".json";
  std::string text;
  if (!kiln::ReadFile(path, text)) {
    kiln::Debug::LogWarning(std::string("AudioPlayer: no packed resource ") + RESOURCE + "; interface sounds stay silent");
    return nullptr;
  }
  kiln::Json j;
  std::string position;
  bool parsed = kiln::ParseJsonText(text, j, position);
  // The order matters: j is known to be an object holding the key before it is indexed.
  if (!parsed || !j.is_object() || !j.contains("type") || j["type"] != "ScriptableDefaultSounds") {
    kiln::Debug::LogWarning(std::string("AudioPlayer: resource ") + RESOURCE + " is not a default-sounds asset");
    return nullptr;
  }
  auto sounds = std::make_shared<ScriptableDefaultSounds>();
  kiln::FromJson(j, *sounds, path);
  return sounds;
}

ScriptableDefaultSounds* AudioPlayer::defaultSounds() {
  PlayerState& s = State();
  if (!s.loaded) {
    // Set before loading, so a failed load is remembered too: later calls return null without
    // reading the file or logging again, until ResetForTests.
    s.loaded = true;
    s.sounds = ScriptableDefaultSounds::LoadResource();
  }
  return s.sounds.get();
}

std::vector<kiln::Ref<kiln::AudioSource>>& AudioPlayer::audioSourceList() { return State().list; }

void AudioPlayer::PlayAudioClip(std::shared_ptr<kiln::AudioClip> audioClip, kiln::AudioSource* audioSource,
                                float audioVolume, bool end_check, bool loop) {
  if (!audioSource) {
    kiln::Camera* cam = kiln::Camera::main();
    if (!cam) return;  // nowhere to play
    // Calls that pass no source share this one, so a later call replaces the clip, loop flag and
    // volume set by an earlier one.
    audioSource = cam->GetComponent<kiln::AudioSource>();
    if (!audioSource) {
      audioSource = cam->gameObject()->AddComponent<kiln::AudioSource>();
      audioSource->playOnAwake = false;
    }
  }
  if (defaultSounds()) {
    audioSource->set_clip(std::move(audioClip));
    audioSource->set_loop(loop);
    audioSource->set_volume(audioVolume);
    audioSource->Play();
  }
  if (end_check) State().list.emplace_back(audioSource);
}

bool AudioPlayer::IsAudioPlaying() {
  auto& list = State().list;
  // Looks no further than the first source that still counts. With a stopped, a looping and a
  // playing source in that order, the first two are erased and the third gives true; entries
  // behind it stay unchecked until they reach the front.
  while (!list.empty()) {
    kiln::AudioSource* s = list.front().get();
    if (s && s->isPlaying() && !s->loop()) return true;
    list.erase(list.begin());
  }
  return false;
}

void AudioPlayer::ResetForTests() {
  State() = PlayerState{};
}

void AudioPlayerSounds::Awake() {
  if (s_instance && s_instance.get() != this) {
    kiln::DestroyImmediate(gameObject());
    // The component goes with its object, so nothing here may touch a member after the
    // destruction.
    return;
  }
  s_instance.reset(this);
  kiln::DontDestroyOnLoad(gameObject());
}

}  // namespace Vellum

KILN_REGISTER(Vellum::AudioPlayerSounds)
