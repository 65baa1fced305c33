// The progression module under test: the scene objects' world (fixed clock, fresh saved data,
// default sounds, a main camera at 100 pixels per unit) plus builders for a game manager, the
// coin and level bars, and the placeholder ad service.
#pragma once

#include <string>

#include "ads/ad_services.h"
#include "tests/progression/test_ad_service.h"
#include "core/app_config.h"
#include "engine/core/developer_settings.h"
#include "engine/input/input.h"
#include "engine/routine/time.h"
#include "progression/coin_system.h"
#include "progression/level_up_system.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "tests/scene/objects/objects_fixture.h"

namespace ProgressionTest {

struct Settings {
  bool coins = true, level = true, timer = false;
  int score = 100;
  std::string type = Quorvik::LevelUpSystem::TYPE_LEVEL_LINEAR;
  float expo = 0;
  int linear = 50;
};

class Test : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    Quorvik::AdServices::ResetForTests();
    Quorvik::AppConfig::settings.rewarded_ads_enabled = false;
    kiln::DeveloperSettings::SetDesktopEditor(false);
    kiln::Time::SetTimeScale(1);
    cam = MainCamera();
  }
  void TearDown() override {
    kiln::Time::SetTimeScale(1);
    Quorvik::AdServices::ResetForTests();
    Quorvik::AdServices::ad_services.clear();
    Quorvik::AdServices::ad_locations.clear();
    Quorvik::AdServices::unique_ads.clear();
    Quorvik::CoinSystem::totalEarnedCoinsInBranch = 0;
    ObjectsTest::TearDown();
  }
  // One frame with the ad hub's step, as the kit root runs it.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Quorvik::AdServices::Update();
      Frame();
    }
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }

  // Ads on (the hub enabled) with the placeholder service; ads that end complete or not.
  std::shared_ptr<Quorvik::TestAdService> Ads(bool complete, float seconds = 0.5f) {
    auto s = Quorvik::TestAdService::Install(seconds);
    s->completeAds = complete;
    return s;
  }
  static void AdsOnWithoutFill() {
    Quorvik::AdServices::state = Quorvik::AdServices::STATE_ENABLED;
    Quorvik::AppConfig::settings.rewarded_ads_enabled = true;
  }

  static Vellum::GameManager* Manager(const Settings& s) {
    kiln::GameObject* go = kiln::GameObject::Create("GameManager");
    go->SetActive(false);
    auto* gm = go->AddComponent<Vellum::GameManager>();
    gm->coinsEnabled = s.coins;
    gm->levelUpEnabled = s.level;
    gm->timerEnabled = s.timer;
    gm->levelUpScore = s.score;
    gm->levelIncrementType = s.type;
    gm->nextLevelScoreExponential = s.expo;
    gm->nextLevelScoreLinear = s.linear;
    go->SetActive(true);
    return gm;
  }
  static Quorvik::CoinSystem* Coins() {
    kiln::GameObject* go = kiln::GameObject::Create("coins_bar");
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>();
    auto* c = go->AddComponent<Quorvik::CoinSystem>();
    auto text = [&](const char* name) {
      kiln::GameObject* t = kiln::GameObject::Create(name);
      t->transform()->SetParent(go->transform(), false);
      return t->AddComponent<kiln::TextMesh>();
    };
    c->currentCoinsText.reset(text("current"));
    c->addedCoinsText.reset(text("added"));
    kiln::GameObject* pos = kiln::GameObject::Create("coin_pos");
    pos->transform()->SetParent(go->transform(), false);
    c->coinPos.reset(pos->transform());
    go->SetActive(true);
    return c;
  }
  static Quorvik::LevelUpSystem* Level() {
    kiln::GameObject* go = kiln::GameObject::Create("level_bar");
    go->SetActive(false);
    auto* l = go->AddComponent<Quorvik::LevelUpSystem>();
    kiln::GameObject* dot = kiln::GameObject::Create("red_dot");
    dot->transform()->SetParent(go->transform(), false);
    l->redDot.reset(dot);
    kiln::GameObject* star = kiln::GameObject::Create("star");
    star->transform()->SetParent(go->transform(), false);
    l->expStar.reset(star->transform());
    go->SetActive(true);
    return l;
  }
  // Screen pixels of a world point (camera at the origin, 100 pixels per unit).
  static kiln::Vector2 Screen(float x, float y) { return {512 + 100 * x, 384 + 100 * y}; }
  void Tap(float x, float y) {
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(Screen(x, y)));
    Step();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(x, y)));
    Step();
  }

  kiln::Camera* cam = nullptr;
};

}  // namespace ProgressionTest
