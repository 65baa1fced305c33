/*
 * Runs the placeholder ad screen from opening to result. ShowAd instantiates the prefab under the
 * controller and fills in its texts; a press on one of the two wired buttons reaches CloseAd
 * through the shared `instance`, which destroys the screen and passes the result to
 * `close_callback`. The callback has to be set before a show, or the result goes nowhere. The
 * panel ad is separate: it is just a flag and a computed position.
 */
#include "ads/test_ads_controller.h"

#include <algorithm>

#include "ads/ad_console_hook.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/platform/screen.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Quorvik {

namespace {
// The first object named `name` under `root` (itself included), depth first.
kiln::GameObject* FindByName(kiln::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  for (kiln::Transform* child : root->transform()->children())
    if (kiln::GameObject* found = FindByName(child->gameObject(), name)) return found;
  return nullptr;
}
}  // namespace

void TestAdsEvents::Awake() {
  const std::pair<const char*, void (TestAdsEvents::*)()> wiring[] = {
      {COMPLETED_BUTTON, &TestAdsEvents::CloseCompleted}, {NOT_COMPLETED_BUTTON, &TestAdsEvents::CloseNotCompleted}};
  for (const auto& [child, action] : wiring) {
    kiln::GameObject* go = FindByName(gameObject(), child);
    kiln::Button* button = go ? go->GetComponent<kiln::Button>() : nullptr;
    // A missing button is logged and skipped, so the other one still gets its listener.
    if (!button) {
      kiln::Debug::LogWarning(std::string("TestAdsEvents: no button \"") + child + "\" under \"" + gameObject()->name + "\"");
      continue;
    }
    kiln::Ref<TestAdsEvents> self(this);
    auto run = action;  // a structured binding cannot be captured by every compiler
    button->onClick.AddListener([self, run] {
      if (TestAdsEvents* events = self.get()) (events->*run)();
    });
  }
}

void TestAdsEvents::CloseCompleted() {
  if (TestAdsController* c = TestAdsController::instance.get()) c->CloseAd(true);
}
void TestAdsEvents::CloseNotCompleted() {
  if (TestAdsController* c = TestAdsController::instance.get()) c->CloseAd(false);
}

void TestAdsController::Awake() {
  // A second controller destroys itself and returns before it touches `instance`, so the first one
  // keeps its callback and any open screen.
  if (instance.get() && instance.get() != this) {
    kiln::DestroyImmediate(this);
    return;
  }
  instance.reset(this);
  position = {kiln::Screen::width() - panelAdSize.x - offset.x, kiln::Screen::height() - panelAdSize.y - offset.y};
  panel_texture = std::make_shared<kiln::Texture2D>(1, 1);
  panel_texture->SetPixel(0, 0, kiln::Color(1, 0, 0, 1));
  panel_texture->Apply();
}

void TestAdsController::OnDestroy() {
  // A duplicate being destroyed fails this test, which keeps it from clearing the reference to the
  // controller still in use.
  if (instance.get() == this) instance.reset();
}

void TestAdsController::Update() {
  if (!showPanel || !AdConsoleHook::Current()->IsOpen()) return;
  const float w = static_cast<float>(kiln::Screen::width()), h = static_cast<float>(kiln::Screen::height());
  // The panel scales with the longer screen side. At 1920x1080 the multiplier is 1.5, so with the
  // default size and offset the position is 1920 - 95 * 1.5 = 1777.5 and 1080 - 120 * 1.5 = 900.
  multiplier = std::max(w, h) / 1280.0f;
  position = {w - (panelAdSize.x + offset.x) * multiplier, h - (panelAdSize.y + offset.y) * multiplier};
}

kiln::GameObject* TestAdsController::screen() const {
  TestAdsReferences* refs = testAdsReferences.get();
  return refs ? refs->gameObject() : nullptr;
}

void TestAdsController::ShowAd(const std::string& ad_type, const std::string& location) {
  kiln::GameObject* prefab = test_ad_prefab.empty() ? nullptr : kiln::Prefabs::Load(test_ad_prefab);
  if (!prefab) {
    // No screen to press: the show ends at once, not watched.
    kiln::Debug::LogWarning("TestAdsController.ShowAd: no placeholder screen \"" + test_ad_prefab + "\"");
    if (close_callback) close_callback(false);
    return;
  }
  kiln::GameObject* copy = kiln::Instantiate(prefab, transform());
  TestAdsReferences* refs = copy ? copy->GetComponentInChildren<TestAdsReferences>(true) : nullptr;
  testAdsReferences.reset(refs);
  if (refs) {
    if (kiln::Text* t = refs->textAdLocationName.get()) t->text = location;
    if (kiln::Text* t = refs->textAdTypeName.get()) t->text = ad_type;
  }
  kiln::Debug::Log("TestAdsController.ShowAd: " + ad_type + " at " + location);
}

void TestAdsController::CloseAd(bool completed) {
  // screen() finds the object through `testAdsReferences`, so the destroy has to come before the
  // reset.
  if (kiln::GameObject* s = screen()) kiln::Destroy(s);
  testAdsReferences.reset();
  kiln::Debug::Log(std::string("TestAdsController.CloseAd: ") + (completed ? "completed" : "not completed"));
  // The callback runs last, when the old screen is already forgotten; a new show started from it
  // would otherwise have its reference wiped by the reset.
  if (close_callback) close_callback(completed);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::TestAdsController)
KILN_REGISTER(Quorvik::TestAdsEvents)
KILN_REGISTER(Quorvik::TestAdsReferences)
