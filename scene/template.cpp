/*
 * Drives a scene from entry to exit by means of state. Awake makes this template the active one
 * and applies redirects; Start gathers the scene objects, wires the buttons and starts the sound.
 * Leaving goes through PlayEndAnimationsAndSounds, which draws the creation pictures, fires the
 * end events and calls TimeOut; a later Update sees STAT_TIMEOUT and requests the destination
 * scene. ResumeAfterFailedChange takes that exit back so that play can go on.
 */
#include "scene/template.h"

#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"

#include "scene/audio_player.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "core/saved_data.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/platform/debug.h"
#include "engine/scene/scene_manager.h"
#include "scene/game_manager.h"
#include "scene/kit_services.h"
#include "scene/object_sub_type.h"
#include "scene/scene_completion.h"
#include "scene/smart_object_generator_base.h"
#include "scene/status_bar_controller.h"

namespace Vellum {

namespace {

// Engine random integer in [0, count).
int RandomIndex(int count) { return kiln::Random::Range(0, count); }

// One template that asks for multi-touch turns it on for the whole scene.
bool SceneUsesMultiTouch() {
  for (Template* t : kiln::FindObjectsOfType<Template>(true))
    if (t->UsesMultiTouch()) return true;
  return false;
}

// Null stands both for a missing object and for one without a PlayObj, so callers need a single
// test.
PlayObj* PlayObjNamed(const std::string& name) {
  kiln::GameObject* go = kiln::GameObject::Find(name);
  return go ? go->GetComponent<PlayObj>() : nullptr;
}

}  // namespace

bool Template::ActiveTypeIs(std::initializer_list<const char*> classNames) {
  Template* t = activeInstance();
  if (!t) return false;
  // The match is on the exact class name, so a template with a className of its own does not match
  // the name of its base. Going through std::string compares the text and not the two pointers.
  for (const char* n : classNames)
    if (std::string(t->className()) == n) return true;
  return false;
}

bool Template::UseTransition() {
  Template* t = activeInstance();
  return t && t->transition;
}

void Template::Awake() {
  kiln::Input::SetMultiTouchEnabled(SceneUsesMultiTouch());
  s_activeInstance.reset(this);
  GameManager::TryRebuildMapQueueWith(kiln::SceneManager::GetActiveScene());
  if (kiln::Camera* cam = kiln::Camera::main()) cam->backgroundColor = kiln::Color(0, 0, 0, 1);
  CheckSkip();
  // The single soundtrack fills in only for an empty list, after which ChangeSoundtrack can work
  // from the list alone.
  if (soundtracks.empty() && soundtrack) soundtracks.push_back(soundtrack);
  // When several rules match, the last one sets nextScene; a non-empty randomScenes replaces that
  // choice in Start.
  for (const RedirectRule& rule : redirectRules) TryApplyRedirect(rule);
}

void Template::TryApplyRedirect(const RedirectRule& rule) {
  if (rule.onSceneStatus == SceneStatusList::COMPLETED &&
      SceneStatusList::GetSceneStatus(rule.sceneTitle, SceneStatusList::COMPLETED))
    nextScene = rule.redirectSceneTitle;
}

void Template::Start() {
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) KitServices::TrackPageview(s->name);
  // The handle is kept as a plain Component, and PlayTemplateEffect casts it back to ParticleSlots
  // when it is needed.
  if (kiln::GameObject* particles = kiln::GameObject::Find("template_particles"))
    templateParticlesController.reset(dynamic_cast<kiln::Component*>(particles->GetComponent<ParticleSlots>()));

  objects.clear();
  for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>()) objects.emplace_back(p);
  buttons.clear();

  // The buttons may outlive this template (kept objects): their handlers hold a handle.
  kiln::Ref<Template> self(this);
  pauseScreen.reset(kiln::GameObject::Find("game_paused"));
  // Without a game_paused object neither the continue nor the pause button is wired.
  if (kiln::GameObject* pause = pauseScreen.get()) {
    if (PlayObj* cont = PlayObjNamed("btn_continue")) {
      btnContinue.reset(cont);
      cont->onClick.AddListener([self] {
        if (Template* t = self.get()) t->OnContinueButtonClick();
      });
    }
    if (PlayObj* p = PlayObjNamed("btn_pause")) {
      btnPause.reset(p);
      p->onClick.AddListener([self] {
        if (Template* t = self.get()) t->OnPauseButtonClick();
      });
    }
    // The screen is switched off only after the buttons have been looked up and wired.
    pause->SetActive(false);
  }
  if (PlayObj* home = PlayObjNamed("btn_home")) {
    btnHome.reset(home);
    // The collider is added by its registered name, so no collider type is needed here and a build
    // without that class skips it. OnHomeButtonClick and ResumeAfterFailedChange find it again by
    // the same name.
    if (kiln::Registry<kiln::Component>::Instance().Has("CircleCollider2D")) home->gameObject()->AddComponent("CircleCollider2D");
    home->onClick.AddListener([self] {
      if (Template* t = self.get()) t->OnHomeButtonClick();
    });
  }
  EnableCoinsBar(true);
  EnableLevelUpBar(true);
  // A name containing "btn" is enough, so btn_home is listed even when its isButton flag is off.
  for (const kiln::Ref<PlayObj>& ref : objects)
    if (PlayObj* p = ref.get(); p && (p->isButton || p->name().find("btn") != std::string::npos)) buttons.push_back(ref);
  if (GameManager* gm = GameManager::instance()) gm->transform()->set_position({0, 0, -9});

  // The entry time, for scene objects whose frame changes after a visit; a template without a
  // scene number has no key of its own.
  if (!sceneID.empty()) {
    int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(kiln::Time::Now().time_since_epoch()).count();
    // Scene 12 entered at second 1000 stores "12,1000" under change_frame_scene_id_12.
    Quorvik::SavedData::SetString("change_frame_scene_id_" + sceneID, sceneID + "," + std::to_string(seconds));
  }

  OnSceneFadeInEnd();
  SetRandomNextScene();
}

void Template::OnSceneFadeInEnd() {
  if (introSound) {
    // The intro gets a source on this object, apart from the soundtrack sources on the game
    // manager, which ChangeSoundtrack stops or replaces.
    kiln::AudioSource* s = gameObject()->AddComponent<kiln::AudioSource>();
    s->playOnAwake = false;
    s->set_clip(introSound);
    s->set_loop(false);
    s->Play();
  }
  ChangeSoundtrack();
}

void Template::ChangeSoundtrack() {
  GameManager* gm = GameManager::instance();
  if (!gm) return;
  auto listed = [this](const std::shared_ptr<kiln::AudioClip>& c) {
    return std::find(soundtracks.begin(), soundtracks.end(), c) != soundtracks.end();
  };
  // Only sources whose clip this template does not list are stopped, so music shared by two scenes
  // is not cut off here.
  for (kiln::AudioSource* s : gm->GetComponents<kiln::AudioSource>())
    if (!listed(s->clip())) s->Stop();
  if (!gm->soundtracks || soundtracks.empty()) {
    gm->PlaySoundtrack();
    return;
  }
  std::vector<kiln::Ref<kiln::AudioSource>>& list = *gm->soundtracks;
  for (const auto& clip : soundtracks) {
    bool kept = false;
    // Walking backwards keeps the indexes still to be visited valid while entries are erased.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      kiln::AudioSource* s = list[i].get();
      if (s && s->clip() == clip && s->isPlaying()) {
        kept = true;
        break;
      }
      if (s) kiln::Destroy(s);
      list.erase(list.begin() + i);
    }
    if (!kept && clip) {
      kiln::AudioSource* s = gm->gameObject()->AddComponent<kiln::AudioSource>();
      s->playOnAwake = false;
      s->set_clip(clip);
      s->set_loop(true);
      s->Play();
      list.emplace_back(s);
    }
  }
}

void Template::GenerateSmartObj() {
  if (isSmartObjectGenerated) return;
  // Set first: a renderer that fails never holds up the scene change, nor runs twice.
  isSmartObjectGenerated = true;
  // Handles are collected before any drawing because PrepareSmartDrawList destroys objects, and a
  // smart object further down the list may be among them.
  std::vector<kiln::Ref<PlayObj>> smarts;
  for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>())
    if (p->subtype == ObjectSubType::TYPE_SMART_OBJECT) {
      // The mark makes the smart object itself part of an unfiltered draw list.
      p->shouldDrawIntoSmart = true;
      smarts.emplace_back(p);
    }
  for (const kiln::Ref<PlayObj>& ref : smarts) {
    PlayObj* smart = ref.get();
    if (!smart) continue;
    // A lone smart object takes every marked item. With several, each takes the items that carry
    // its own drawIntoSmartByID, and one with an empty id falls back to the unfiltered list.
    std::vector<kiln::GameObject*> items = GetItemsDrawToSmartList(smarts.size() > 1 ? smart->drawIntoSmartByID : std::string());
    kiln::GameObject* go = kiln::GameObject::Create("smart_obj_generator");
    // The cast of a null component is null too, so an unknown class name and a class of the wrong
    // type both end in the warning below.
    auto* renderer = dynamic_cast<SmartObjectGeneratorBase*>(go->AddComponent(CREATION_RENDERER));
    if (!renderer) {
      kiln::Debug::LogWarning("Template::GenerateSmartObj: no creation renderer " + std::string(CREATION_RENDERER) + " in this build");
      return;
    }
    // An exception ends only this picture; the loop goes on to the next smart object.
    try {
      renderer->GenerateSmart(smart, items);
    } catch (const std::exception& e) {
      kiln::Debug::LogWarning(std::string("Template::GenerateSmartObj: the creation picture was not saved: ") + e.what());
    }
  }
}

std::vector<kiln::GameObject*> Template::GetItemsDrawToSmartList(const std::string& filter) {
  std::vector<kiln::GameObject*> list;
  for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>()) {
    bool take;
    // With a filter only an equal id counts, whatever shouldDrawIntoSmart says. Without one, the
    // texts "None" and "0" mean the same as no id.
    if (!filter.empty())
      take = p->drawIntoSmartByID == filter;
    else
      take = p->shouldDrawIntoSmart ||
             (p->drawIntoSmartByID != "" && p->drawIntoSmartByID != "None" && p->drawIntoSmartByID != "0");
    if (take) {
      // Only the PlayObj component is switched off, so the game object still passes the activeSelf
      // test below.
      p->set_enabled(false);
      list.push_back(p->gameObject());
    }
  }
  // The extra items bypass the filter, so with several smart objects they are offered to each
  // picture. Empty references are dropped in the next loop.
  for (const kiln::Ref<kiln::GameObject>& extra : itemsToDrawInSmart) list.push_back(extra.get());
  std::vector<kiln::GameObject*> kept;
  for (kiln::GameObject* go : list) {
    if (!go || !go->activeSelf()) continue;
    kept.push_back(go);
  }
  return PrepareSmartDrawList(std::move(kept));
}

std::vector<kiln::GameObject*> Template::PrepareSmartDrawList(std::vector<kiln::GameObject*> kept) {
  for (kiln::GameObject* go : kept) {
    std::vector<kiln::Transform*> children = go->transform()->children();
    // The children were copied to a vector first because SetParent changes the list being walked.
    // Looking at direct children is enough: a listed child is itself in kept and has its own
    // children examined in turn.
    for (kiln::Transform* child : children)
      if (std::find(kept.begin(), kept.end(), child->gameObject()) == kept.end()) {
        // Detaching takes the child out of the drawn hierarchy at once, whenever the destroy takes
        // effect.
        child->SetParent(nullptr);
        kiln::Destroy(child->gameObject());
      }
  }
  // A smart object with overrideSmartDraw stays in the list but has its own renderers turned off,
  // so only its picture is left out and not the object.
  for (kiln::GameObject* go : kept)
    if (PlayObj* p = go->GetComponent<PlayObj>(); p && p->subtype == ObjectSubType::TYPE_SMART_OBJECT && p->overrideSmartDraw) {
      if (auto* sr = go->GetComponent<kiln::SpriteRenderer>()) sr->set_enabled(false);
      if (auto* mr = go->GetComponent<kiln::MeshRenderer>()) mr->set_enabled(false);
    }
  return kept;
}

void Template::OnPauseButtonClick() {
  if (kiln::GameObject* p = pauseScreen.get()) p->SetActive(true);
  state = STAT_PAUSED;
  // Home and pause stop taking touches while the pause screen is up; OnContinueButtonClick gives
  // them back.
  if (PlayObj* h = btnHome.get()) h->EnableTouches(false);
  if (PlayObj* p = btnPause.get()) p->EnableTouches(false);
}

void Template::OnContinueButtonClick() {
  if (kiln::GameObject* p = pauseScreen.get()) p->SetActive(false);
  state = STAT_ENABLED;
  if (PlayObj* h = btnHome.get()) h->EnableTouches(true);
  if (PlayObj* p = btnPause.get()) {
    p->EnableTouches(true);
    p->PlaySound(p->clickSound, false, false);
  }
}

void Template::OnHomeButtonClick() {
  // This only sets STAT_TIMEOUT and loads nothing, so the destination chosen below is in place
  // when a later Update reads it.
  PlayEndAnimationsAndSounds();
  GameManager* gm = GameManager::instance();
  // An override without an entry condition always applies. With one, lastSceneID must match, and
  // without a game manager it cannot, so home then leads to the last map scene.
  if (!overrideHomeButton.empty() &&
      (overrideHomeButtonIfEneteredFrom.empty() || (gm && overrideHomeButtonIfEneteredFrom == gm->lastSceneID)))
    goToScene = overrideHomeButton;
  else
    clickedHome = true;
  // Disabling the collider keeps the button from being hit again during the scene change;
  // ResumeAfterFailedChange enables it again.
  if (PlayObj* h = btnHome.get())
    for (const auto& c : h->gameObject()->components())
      if (std::string(c->className()) == "CircleCollider2D")
        if (auto* b = dynamic_cast<kiln::Behaviour*>(c.get())) b->set_enabled(false);
}

void Template::OnNextButtonCLick() { PlayEndAnimationsAndSounds(); }

void Template::PlayEndAnimationsAndSounds() {
  // The pictures come first, before the end events below can change or remove the objects to be
  // drawn.
  GenerateSmartObj();
  // The end events may run code that alters objects, so a copy of the handles is walked.
  std::vector<kiln::Ref<PlayObj>> list = objects;
  for (const kiln::Ref<PlayObj>& ref : list) {
    PlayObj* p = ref.get();
    if (!p) continue;
    p->PlaySound(p->endSound, false, false);
    if (p->hasAnimator() && !p->scriptedAnimator()->HasPlayingSlot(PlayObj::END, false)) p->TriggerEvent(PlayObj::END);
    // The handle is resolved again after the event, and once more below, because either trigger
    // may destroy the object.
    if (PlayObj* q = ref.get())
      if (CustomAnimationHook* custom = q->customAnimationHook(); custom && custom->IsOfType(PlayObj::END))
        custom->TriggerAnimation(PlayObj::END);
    if (PlayObj* still = ref.get(); still && still->inputAllowed) {
      still->inputAllowed = false;
      // Only objects whose input was on are recorded, so a resume does not enable input that was
      // already off before the finish.
      inputOffByFinish_.push_back(ref);
    }
  }
  TimeOut();
}

void Template::ResumeAfterFailedChange() {
  // Outside the finishing states there is nothing to take back, so a call during play or pause
  // changes nothing.
  if (state != STAT_TIMEOUT && state != STAT_COMPLETED && state != STAT_WAITING_NEXT) return;
  // isSmartObjectGenerated stays set, so finishing a second time does not draw the pictures again.
  state = STAT_ENABLED;
  goToScene.clear();
  clickedHome = false;
  for (const kiln::Ref<PlayObj>& ref : inputOffByFinish_)
    if (PlayObj* p = ref.get()) p->inputAllowed = true;
  inputOffByFinish_.clear();
  if (PlayObj* h = btnHome.get())
    for (const auto& c : h->gameObject()->components())
      if (std::string(c->className()) == "CircleCollider2D")
        if (auto* b = dynamic_cast<kiln::Behaviour*>(c.get())) b->set_enabled(true);
}

// The interface-sound holder lets its finished end-check sounds go here once it exists; the
// base test always passes, so a finished template completes on its next frame.
// Lets the interface-sound holder drop its finished end-check sounds; the base template's end
// test passes whatever it answers.
bool Template::SoundsAndAnimationsEndedIn() {
  AudioPlayer::IsAudioPlaying();
  return true;
}

void Template::Update() {
  if (state == STAT_SKIP) {
    GameManager::LoadNextScene();
    if (SetSceneCompleted* s = kiln::FindObjectOfType<SetSceneCompleted>()) s->Set();
    // Leaving STAT_SKIP makes the skip request once and not on every frame.
    state = STAT_WAITING_NEXT;
  } else if (state == STAT_TIMEOUT && SoundsAndAnimationsEndedIn()) {
    // The state moves on before the load is requested, so the request is made once and a state set
    // during the load call is not overwritten.
    state = STAT_COMPLETED;
    std::string sceneName;
    // The name is taken before the load request, which may change the active scene.
    if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) sceneName = s->name;
    // Home wins over goToScene, and goToScene over the next scene.
    if (clickedHome)
      GameManager::LoadLastMapScene();
    else if (!goToScene.empty())
      GameManager::LoadScene(goToScene);
    else
      GameManager::LoadNextScene();
    // Completion is recorded on all three ways out, leaving by the home button included.
    if (!sceneName.empty()) SceneStatusList::SetStatusEntry(sceneName, SceneStatusList::COMPLETED, true);
    if (SetSceneCompleted* s = kiln::FindObjectOfType<SetSceneCompleted>()) s->Set();
  }
}

void Template::IncreaseStatusBarOnCorrectAction() {
  for (const StatusIncreaseOnCorrectAction& rule : statusIncreaseOnCorrectAction) {
    float v = StatusBarController::GetStatValue(rule.statusBarID) + rule.amount / 100.0f;
    // The clamp is needed because SetStatValue stores what it is given: 0.9 with an amount of 25
    // makes 1.15 and is stored as 1. A status not stored yet counts from 0.5 and becomes 0.75.
    StatusBarController::SetStatValue(rule.statusBarID, std::clamp(v, 0.0f, 1.0f));
  }
}

// The coin and level bars belong to the progression module; without them these do nothing.
void Template::EnableCoinsBar(bool enable) {
  kiln::Component* wallet = CoinWallet::component();
  if (!wallet) return;
  if (auto* sr = wallet->GetComponent<kiln::SpriteRenderer>()) sr->set_enabled(enable);
  for (kiln::Transform* child : wallet->transform()->children())
    if (auto* mr = child->GetComponent<kiln::TextMesh>()) mr->set_enabled(enable);
}
void Template::EnableLevelUpBar(bool enable) {
  kiln::Component* level = LevelProgress::component();
  if (!level) return;
  // Only the children are switched, so the object that carries the level component stays active.
  for (kiln::Transform* child : level->transform()->children()) child->gameObject()->SetActive(enable);
}

void Template::SetObjectsActive(bool active) {
  // The root named "camera" is left alone for either value of active.
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene())
    for (kiln::GameObject* root : s->GetRootGameObjects())
      if (root->name != "camera") root->SetActive(active);
  // The sounds are stopped whether the objects are being shown or hidden; sources playing
  // soundtrack go on.
  for (kiln::AudioSource* s : kiln::FindObjectsOfType<kiln::AudioSource>())
    if (s->clip() != soundtrack) s->Stop();
}

void Template::SetRandomNextScene() {
  if (!randomScenes.empty()) nextScene = randomScenes[RandomIndex(static_cast<int>(randomScenes.size()))];
}

void Template::TimeOut() {
  // Set before the early returns, so a scene without lock data or a numeric sceneID still
  // finishes.
  state = STAT_TIMEOUT;
  SceneLockData* lock = SceneLockData::instance();
  if (!lock) return;
  char* end = nullptr;
  long id = std::strtol(sceneID.c_str(), &end, 10);
  // "12" is accepted, while "12a" leaves end at the letter and returns. The empty text needs its
  // own test because end then points at the terminator as well.
  if (sceneID.empty() || *end != '\0') return;  // not an integer: no scene-lock bookkeeping
  lock->CheckScene(static_cast<int>(id));
}

void Template::PlayTemplateEffect(PlayObj::Event key) {
  if (auto* p = dynamic_cast<ParticleSlots*>(templateParticlesController.get())) p->PlaySlot(key);
}

void Template::OnDestroy() {
  // Another template may have become the active one already, and its entry must survive the
  // destruction of this one.
  if (s_activeInstance.get() == this) s_activeInstance.reset();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template)
