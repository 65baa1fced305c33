/*
 * Sets up the one persistent manager and steps it each frame. Awake runs in every copy: the first
 * claims s_instance and initialises itself, and later ones only pass the survivor's settings on to
 * the scene's systems. Update then handles Escape, moves buttons when the cutouts move, advances a
 * pending scene load and follows the active template. The instance pointer and the loading state
 * are static, so the navigation methods share them.
 */
#include "scene/game_manager.h"

#include "core/app_config.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/screen.h"
#include "engine/render/sprite_renderer.h"
#include "scene/bars_container.h"
#include "scene/coin_wallet.h"
#include "scene/kit_services.h"
#include "scene/level_progress.h"
#include "scene/template.h"

namespace Vellum {

// Paired by index with SETIING_BG_SIZE_VALUES, so both lists must keep the same length and order.
const std::vector<std::string> GameManager::SETIING_BG_SIZE_TRANS = {
    "app_data_setting_bg_width_2728", "app_data_setting_bg_width_2732", "app_data_setting_bg_width_3160",
    "app_data_setting_bg_width_3600"};
const std::vector<int> GameManager::SETIING_BG_SIZE_VALUES = {2728, 2732, 3160, 3600};

void GameManager::Awake() {
  if (!s_instance) {
    s_instance.reset(this);
    kiln::DontDestroyOnLoad(gameObject());
    Init();
    SceneFadeOverlay* overlay = GetComponentInChildren<SceneFadeOverlay>(true);
    if (!overlay)
      if (kiln::Transform* mask = transform()->Find(MASK_OBJECT_NAME)) overlay = mask->gameObject()->AddComponent<SceneFadeOverlay>();
    m_fadeOverlay.reset(overlay);
    if (overlay) overlay->SetFade(SceneFadeOverlay::OUT);
  } else if (s_instance.get() != this) {
    // A later copy destroys its own object here, so the rest of Awake works through gm and not
    // through this.
    kiln::DestroyImmediate(gameObject());
  }
  // Every copy hands the coin system, the bars container and the level-up system the
  // persistent manager's settings.
  GameManager* gm = s_instance.get();
  if (!gm) return;
  kiln::Component* wallet = CoinWallet::component();
  // When no wallet has been set yet, the scene is searched for a component that implements the
  // interface.
  if (!wallet)
    if (auto* w = kiln::FindObjectOfType<CoinWallet>()) wallet = dynamic_cast<kiln::Component*>(w);
  if (!gm->coinsEnabled && wallet) wallet->gameObject()->SetActive(false);
  BarsContainer::FindOrCreate()->Init();
  LevelProgress* level = LevelProgress::instance();
  if (!level) level = kiln::FindObjectOfType<LevelProgress>();
  if (gm->levelUpEnabled && level)
    level->SetSettingsValues(gm->levelUpScore, gm->levelIncrementType, gm->nextLevelScoreExponential,
                             gm->nextLevelScoreLinear);
}

void GameManager::Init() {
  // Index 1, 2732, stays in force when backgroundSizeString matches none of the names.
  background_size = SETIING_BG_SIZE_VALUES[1];
  for (size_t i = 0; i < SETIING_BG_SIZE_TRANS.size(); ++i)
    if (SETIING_BG_SIZE_TRANS[i] == backgroundSizeString) {
      background_size = SETIING_BG_SIZE_VALUES[i];
      break;
    }
  SetSize(static_cast<float>(kiln::Screen::width()), static_cast<float>(kiln::Screen::height()));
  kiln::Application::SetTargetFrameRate(60);
  CopyAIRVersionData();
}

void GameManager::OnDestroy() {
  // A later copy is destroyed while the first manager lives on, so only the registered instance
  // may clear the pointer.
  if (s_instance.get() == this) s_instance.reset();
}

void GameManager::SetSize(float width, float height) {
  size_x = width;
  size_y = height;
  // A 1920 x 1080 screen scales to 768 / 1080 * 1920 = 1365.3 design units of width, so border_x
  // is (1365.3 - 1024) / 2 = 170.7 and ratio is 1080 / 768 = 1.406. A landscape screen narrower
  // than 4:3 gives a negative border: 1280 x 1024 comes to -32. Square and portrait screens take
  // the other branch, which leaves ratio alone.
  if (height > 0 && width / height > 1) {
    border_x = (default_height / height * width - default_width) * 0.5f;
    border_y = 0;
    ratio = height / default_height;
  } else if (width > 0) {
    border_y = (default_width / width * height - default_height) * 0.5f;
    border_x = 0;
  }
}

void GameManager::SetBorders() {
  for (kiln::Transform* child : transform()->children()) {
    if (child->gameObject()->name == "border_left") leftBorder.reset(child->gameObject());
    if (child->gameObject()->name == "border_right") rightBorder.reset(child->gameObject());
  }
  kiln::SpriteRenderer* bg = nullptr;
  kiln::World::ForEachObject([&](kiln::GameObject* go) {
    // Each match replaces the one before, so with several active "bg" sprites the last one visited
    // sets the size.
    if (go->activeInHierarchy() && go->name == "bg")
      if (auto* sr = go->GetComponent<kiln::SpriteRenderer>()) bg = sr;
    return true;
  });
  if (!bg) return;
  kiln::Vector3 size = bg->bounds().size();
  // The borders are placed from the background's size alone, around x = 0; its own position plays
  // no part.
  if (kiln::GameObject* l = leftBorder.get()) l->transform()->set_position({-size.x * 0.5f, size.y * 0.5f, 0});
  if (kiln::GameObject* r = rightBorder.get()) r->transform()->set_position({size.x * 0.5f, size.y * 0.5f, 0});
}

void GameManager::PlaySoundtrack() {
  Template* t = Template::activeInstance();
  if (!t) return;
  // The optional holds a value from here on, even when the template has no clips.
  soundtracks.emplace();
  for (const auto& clip : t->soundtracks) {
    if (!clip) continue;
    kiln::AudioSource* s = gameObject()->AddComponent<kiln::AudioSource>();
    s->playOnAwake = false;
    s->set_clip(clip);
    s->set_loop(true);
    s->Play();
    soundtracks->emplace_back(s);
  }
}

bool GameManager::CheckLock(LockType lockType, const std::string&, bool log) {
  const char* name = "AdLock";
  // The code is used only in the log line: 3 for an ad state of 0, 4 when rewarded ads are off, 5
  // when they are on but ads as a whole are off, and 10 when the lock stays shut.
  int code = 10;
  bool open = false;
  if (lockType == AdLock) {
    if (KitServices::AdState() == 0) {
      open = true;
      code = 3;
    } else if (Quorvik::AppConfig::has_data) {
      // Without a configuration ads count as on.
      if (!Quorvik::AppConfig::settings.rewarded_ads_enabled) {
        open = true;
        code = 4;
      } else if (!Quorvik::AppConfig::settings.ads_enabled) {
        open = true;
        code = 5;
      }
    }
  }
  if (log)
    kiln::Debug::Log("GameManager.CheckLock, " + std::to_string(code) + ", " + (open ? "true" : "false") + ", " + name);
  return open;
}

void GameManager::ForceOverlayAlpha(float alpha) {
  if (SceneFadeOverlay* o = fadeOverlay()) {
    o->SetFade(SceneFadeOverlay::NONE);
    o->SetAlpha(alpha);
  }
}

void GameManager::ForceFadeIn(bool fadeIn) {
  if (SceneFadeOverlay* o = fadeOverlay()) o->SetFade(fadeIn ? SceneFadeOverlay::IN : SceneFadeOverlay::OUT);
}

void GameManager::DontDestroyObj(const std::string& name) {
  if (kiln::GameObject* go = kiln::GameObject::Find(name)) {
    // Detached first, so that the object does not go down with a parent that belongs to the scene.
    go->transform()->SetParent(nullptr);
    kiln::DontDestroyOnLoad(go);
  }
}

void GameManager::ActivateObjects(const std::vector<kiln::GameObject*>& objects, bool active) {
  // The exceptions go by object name and hold for switching on as well as off.
  for (kiln::GameObject* go : objects)
    if (go && go->name != "camera" && go->name != "GameManager") go->SetActive(active);
}

void GameManager::Update() {
  if (s_instance.get() != this) return;
  // Escape comes before StepLoading, so a load it starts at once is already seen by this frame's
  // loading step.
  if (kiln::Input::GetKeyDown(kiln::KeyCode::Escape)) LoadLastMapScene();
  CarryObjectsFromNotch();
  StepLoading();
  if (Template* t = Template::activeInstance()) {
    kiln::Vector3 p = t->transform()->position();
    transform()->set_position({p.x, p.y, p.z + 1});
  }
}

bool GameManager::IsCutoutsPositionChanged() {
  std::vector<kiln::Rect> now;
  for (const kiln::Screen::SafeRect& r : kiln::Screen::cutouts()) now.emplace_back(r.x, r.y, r.w, r.h);
  // The first call stores what it sees and then compares it with itself, so it returns false. If
  // that first list was empty, cutouts that appear later do count as a change.
  if (!cutoutsStored_) {
    cutouts = now;
    cutoutsStored_ = true;
  }
  if (now.empty()) return false;
  // Only the position of the first cutout is compared; a change of size or in the other cutouts
  // goes unnoticed.
  if (!cutouts.empty() && now[0].x == cutouts[0].x && now[0].y == cutouts[0].y) return false;
  cutouts = now;
  return true;
}

void GameManager::CarryObjectsFromNotch() {
  if (!IsCutoutsPositionChanged()) return;
  if (Template* t = Template::activeInstance())
    for (const kiln::Ref<PlayObj>& ref : t->buttons)
      if (PlayObj* p = ref.get()) p->CarryFromNotch(&cutouts);
}

void GameManager::ResetStatics() {
  s_instance.reset();
  size_x = size_y = border_x = border_y = ratio = 0;
  s_currentSceneOperation.reset();
  s_isLoadingScene = false;
  s_mapSceneQueue.reset();
  s_changeFrom.reset();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::GameManager)
