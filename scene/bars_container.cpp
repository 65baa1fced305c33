#include "scene/bars_container.h"

#include "engine/core/world.h"
#include "scene/coin_wallet.h"
#include "scene/game_manager.h"
#include "scene/level_progress.h"
#include "scene/sprite_progress_bar.h"
#include "scene/timer.h"

namespace Vellum {

void BarsContainer::Awake() {
  sceneLoadedId_ = kiln::SceneManager::AddSceneLoaded([this](kiln::Scene* s, kiln::LoadSceneMode m) { NewSceneLoaded(s, m); });
}

// The game manager lays the row out from its own Awake, which can run before the bars of the
// same load are awake and findable; by Start every object of the load is, so a row that found
// none of its enabled bars is laid out again.
void BarsContainer::Start() {
  bool missing = ((state & COINS_ENABLED) && !coinsBar) || ((state & LEVEL_UP_ENABLED) && !progressBar);
  if (missing) Init();
}

void BarsContainer::OnDestroy() { kiln::SceneManager::RemoveSceneLoaded(sceneLoadedId_); }

BarsContainer* BarsContainer::FindOrCreate() {
  if (BarsContainer* b = kiln::FindObjectOfType<BarsContainer>()) return b;
  return kiln::GameObject::Create(OBJECT_NAME)->AddComponent<BarsContainer>();
}

void BarsContainer::Init() {
  kiln::Component* coins = CoinWallet::component();
  if (!coins)
    if (auto* w = kiln::FindObjectOfType<CoinWallet>()) coins = dynamic_cast<kiln::Component*>(w);
  kiln::Component* level = LevelProgress::component();
  if (!level)
    if (auto* l = kiln::FindObjectOfType<LevelProgress>()) level = dynamic_cast<kiln::Component*>(l);
  coinsBar.reset(coins);
  progressBar.reset(level);
  spriteTimerBar.reset(kiln::FindObjectOfType<SpriteProgressBar>());
  timerBar.reset(kiln::FindObjectOfType<Timer>());

  transform()->set_position({0, 3.5f, -9.01f});
  GameManager* gm = GameManager::instance();
  state = DISABLED;
  int n = 0;
  kiln::Component* timer = spriteTimerBar ? static_cast<kiln::Component*>(spriteTimerBar.get()) : timerBar.get();
  if (gm && gm->coinsEnabled) {
    state = COINS_ENABLED;
    if (coinsBar) n = 1;
  }
  if (gm && gm->levelUpEnabled) {
    state |= LEVEL_UP_ENABLED;
    if (progressBar) n += 1;
  }
  if (gm && gm->timerEnabled) {
    state |= TIMER_ENABLED;
    if (timer) n += 1;
  }
  float x = n > 1 ? -barOffset * static_cast<float>(n) * 0.5f : 0;
  auto place = [&](kiln::Component* bar) {
    bar->transform()->SetParent(transform(), false);
    bar->transform()->set_localPosition({x, 0, 0});
  };
  if ((state & COINS_ENABLED) && coinsBar) {
    place(coinsBar.get());
    x += 2 * barOffset;
  }
  if ((state & LEVEL_UP_ENABLED) && progressBar) {
    place(progressBar.get());
    x += 2 * barOffset;
  }
  if ((state & TIMER_ENABLED) && timer) place(timer);
  // A row under the game manager is kept with it; a row of its own is kept by itself.
  if (state != DISABLED && !transform()->parent()) kiln::DontDestroyOnLoad(gameObject());
}

void BarsContainer::NewSceneLoaded(kiln::Scene*, kiln::LoadSceneMode mode) {
  if (mode == kiln::LoadSceneMode::Additive) return;
  kiln::Vector3 p = transform()->position();
  transform()->set_position({0, p.y, p.z});
}

}  // namespace Vellum

KILN_REGISTER(Vellum::BarsContainer)
