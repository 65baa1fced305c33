/*
 * Runs the mole game: the clock, the raising of the layers, the lives and the restart. Update
 * counts game_time down while MolesDisplayingRoutine raises hidden layers one at a time; taps
 * arrive from the layers through LayerClicked. The game ends by STAT_TIMEOUT when the time is up
 * or by Freeze when the last life goes, and frozen keeps the first from following the second.
 */
#include "templates/arcade/moles/template38.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_manager.h"
#include "scene/game_manager.h"
#include "scene/sprite_progress_bar.h"
#include "templates/arcade/moles/template38_layer.h"

namespace Vellum {

void Template38::Start() {
  Template::Start();
  layers.clear();
  for (Template38Layer* l : kiln::FindObjectsOfType<Template38Layer>()) layers.emplace_back(l);
  state = STAT_ENABLED;
  audioSource.reset(GetComponent<kiln::AudioSource>());
  if (kiln::GameObject* next = kiln::GameObject::Find("btn_next")) {
    btnNext.reset(next->GetComponent<PlayObj>());
    next->SetActive(false);
  } else {
    kiln::Debug::Log("Template38::Start: the scene has no \"btn_next\"");
  }
  std::vector<PlayObj*> found;
  for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>())
    if (p->name() == "live") found.push_back(p);
  // Lives are taken from the back of the list, so this order makes the last sibling the first to
  // be lost.
  std::stable_sort(found.begin(), found.end(), [](PlayObj* a, PlayObj* b) {
    return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
  });
  lives.clear();
  for (PlayObj* p : found) lives.emplace_back(p);
  DisplayMoles();
}

void Template38::Update() {
  Template::Update();
  // A game_time of 15 out of 60 shows 0.25; a total of zero leaves the bar alone.
  if (timer_bar && total_game_time > 0) timer_bar->set_Value(game_time / total_game_time);
  if (frozen) return;
  game_time -= kiln::Time::deltaTime();
  if (state == STAT_ENABLED && game_time <= 0) state = STAT_TIMEOUT;  // the win: the base completes the scene
}

void Template38::DisplayMoles() { StartCoroutine(MolesDisplayingRoutine()); }

int Template38::VisibleCardsCount() const {
  int n = 0;
  for (const auto& l : layers) n += l && l->visible;
  return n;
}

kiln::Routine Template38::MolesDisplayingRoutine() {
  while (true) {
    // Time alone does not end the routine: the raised objects must have gone down too.
    if (VisibleCardsCount() == 0 && game_time <= 0) {
      if (state == STAT_ENABLED && !frozen) state = STAT_TIMEOUT;
      co_return;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
      Template38Layer* l = layers[i].get();
      if (!l || l->visible || frozen) continue;
      l->ShowUp();
      co_await kiln::WaitForSeconds{display_time};
    }
    // Gives up the frame even when nothing was raised; without it the loop would spin forever
    // while all objects are up.
    co_await kiln::NextFrame{};
  }
}

void Template38::LayerClicked(Template38Layer* layer) {
  if (!layer) return;
  PlayObj* p = layer->playObj.get();
  // -1 matches no case, so an object without a PlayObj has no effect here.
  const int subtype = p ? p->subtype : -1;
  if (subtype == 10 || subtype == 3) {
    PlaySound(layer->correct_sound);
  } else if (subtype == 4) {
    if (remove_hp_on_miss) DecrementLives();
    PlaySound(layer->wrong_sound);
    if (p) p->TriggerEvent(PlayObj::WRONG);
  }
}

void Template38::PlaySound(const std::shared_ptr<kiln::AudioClip>& clip) {
  if (clip && audioSource) audioSource->PlayOneShot(clip);
}

void Template38::Freeze() {
  frozen = true;
  state = STAT_FREEZE;
}

void Template38::DecrementLives() {
  std::erase_if(lives, [](const kiln::Ref<PlayObj>& l) { return !l; });
  if (lives.empty()) return;
  // A copy, because pop_back destroys the list's own entry.
  kiln::Ref<PlayObj> last = lives.back();
  lives.pop_back();
  // Comes before the END animation, so that the clock cannot win the scene while it plays.
  if (lives.empty()) Freeze();
  if (last->HasAnimationSlot(PlayObj::END)) {
    last->TriggerEvent(PlayObj::END);
    if (lives.empty()) StartCoroutine(RestartSceneRoutine(last));
  } else {
    kiln::Destroy(last->gameObject());
    if (lives.empty()) RestartScene();
  }
}

// A life object that is gone counts as finished, so the restart still comes.
kiln::Routine Template38::RestartSceneRoutine(kiln::Ref<PlayObj> lastLive) {
  while (lastLive && !lastLive->AnimationsEnded()) co_await kiln::NextFrame{};
  RestartScene();
}

void Template38::RestartScene() {
  // At once through the engine, not the faded loading: no ad between the tries.
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) kiln::SceneManager::LoadScene(s->name);
  if (GameManager* gm = GameManager::instance()) gm->ForceFadeIn(false);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template38)
