// The orientation watcher, the cutout placement of UI elements and the screen-percent fitters:
// which turns count, when cutouts are reported, that watchers stop on their own, and which
// elements move out of a cutout at each of the four orientations.
#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scene/cutout_detection_ui.h"
#include "scene/device_orientation_change.h"
#include "scene/screen_scaling.h"
#include "tests/scene/scene_fixture.h"

namespace VellumTest {
namespace {

using D = kiln::Screen::DeviceOrientation;
using Vellum::CutoutDetectionUI;
using Vellum::DeviceOrientationChange;

// Sets up a simulated screen (size, cutouts, orientation) and checks how the watcher and the
// fitters respond to it. Watcher builds a component that counts its events into a Counts owned by
// the test; the counting tests then call CheckOnce for single checks or run frames for the timed
// ones. The layout tests build elements, let them wake and compare their rects with worked values.
// Components are mostly added to an inactive object, so their fields are in place when they wake.
// Screen state is static, so TearDown resets it before the next test.
class OrientationTest : public SceneTest {
 protected:
  void TearDown() override {
    kiln::Screen::ResetForTests();
    SceneTest::TearDown();
  }
  struct Counts {
    int turns = 0, cutouts = 0;
  };
  // The listeners keep a reference to c, so c must outlive the watcher's last check. Waking
  // already makes one check, so the first cutout report is counted before this returns.
  DeviceOrientationChange* Watcher(Counts& c) {
    // Listening before it wakes: its first check runs at once.
    kiln::GameObject* go = kiln::GameObject::Create("watcher");
    go->SetActive(false);
    auto* w = go->AddComponent<DeviceOrientationChange>();
    w->OnOrientationChange.AddListener([&c] { ++c.turns; });
    w->OnCutoutsPositionChange.AddListener([&c] { ++c.cutouts; });
    go->SetActive(true);
    return w;
  }
};

TEST_F(OrientationTest, OnlyTurnsBetweenScreenOrientationsCount) {
  // Turns are counted from LandscapeLeft. In the last row each of the four orientations differs
  // from the one before it, which gives 4; in the fourth row FaceUp adds nothing and Portrait adds
  // 1.
  struct Case {
    const char* what;
    std::vector<D> sequence;
    int turns;
  } cases[] = {
      {"no change", {D::LandscapeLeft, D::LandscapeLeft}, 0},
      {"to portrait and back", {D::Portrait, D::LandscapeLeft}, 2},
      {"face up and face down do not count", {D::FaceUp, D::FaceDown, D::Unknown}, 0},
      {"face up, then portrait", {D::FaceUp, D::Portrait}, 1},
      {"all four", {D::Portrait, D::PortraitUpsideDown, D::LandscapeRight, D::LandscapeLeft}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the watcher wakes, so that its first check starts from LandscapeLeft; the row
    // before may have ended in another orientation, as "face up, then portrait" does.
    kiln::Screen::SetDeviceOrientation(D::LandscapeLeft);
    Counts n;
    DeviceOrientationChange* w = Watcher(n);
    for (D o : c.sequence) {
      kiln::Screen::SetDeviceOrientation(o);
      w->CheckOnce();
    }
    EXPECT_EQ(n.turns, c.turns);
    // The listeners refer to n, which ends with this pass of the loop, so the watcher has to go
    // now and not at a later frame.
    kiln::DestroyImmediate(w->gameObject());
  }
}

TEST_F(OrientationTest, CutoutsAreReportedFirstAndWhenTheyMove) {
  Counts none;
  DeviceOrientationChange* w = Watcher(none);
  // With the check made on waking these are four checks, and only the first one reports.
  for (int i = 0; i < 3; ++i) w->CheckOnce();
  EXPECT_EQ(none.cutouts, 1) << "no cutout: once, at the first check";
  kiln::Screen::SetCutouts({{0, 300, 80, 160}});
  w->CheckOnce();
  EXPECT_EQ(none.cutouts, 1) << "from none to one is not a move";
  kiln::DestroyImmediate(w->gameObject());

  Counts n;
  // This watcher wakes with the cutout already in place, so its first check accounts for the 1 and
  // the CheckOnce that follows, at the same position, adds nothing.
  w = Watcher(n);
  w->CheckOnce();
  EXPECT_EQ(n.cutouts, 1);
  // On the 1024 wide screen 944 + 80 = 1024, so the cutout now touches the right edge instead of
  // the left.
  kiln::Screen::SetCutouts({{944, 300, 80, 160}});  // the device turned: the notch is on the other side
  w->CheckOnce();
  EXPECT_EQ(n.cutouts, 2);
}

TEST_F(OrientationTest, DestroyingOneWatcherLeavesTheOthersWatching) {
  Counts a, b;
  DeviceOrientationChange* first = Watcher(a);
  DeviceOrientationChange* second = Watcher(b);
  Frames(2);
  kiln::Destroy(first->gameObject());
  Frames(2);
  kiln::Screen::SetDeviceOrientation(D::Portrait);
  // The device stays in Portrait through all of these checks, so a count of 1 also shows that a
  // turn is not reported again at each check.
  Frames(60);  // a second of checks every 0.5 s
  EXPECT_TRUE(second->isAlive);
  EXPECT_EQ(b.turns, 1) << "the old scene's watcher going does not stop this one";
  EXPECT_EQ(a.turns, 0);
}

TEST_F(OrientationTest, OverlapWidthOfAButtonOnTheNotchLine) {
  kiln::Screen::SetSize(2400, 1080);
  kiln::Rect cutout{0, 0, 80, 200};
  // The two points are the ends of a horizontal line. It runs from x 0 to 200 at y 100, within the
  // cutout's height of 0 to 200, and the cutout covers x 0 to 80, so 80 is shared.
  EXPECT_FLOAT_EQ(CutoutDetectionUI::OverlapWidth({0, 100}, {200, 100}, cutout), 80);
  EXPECT_NEAR(80 * CutoutDetectionUI::referenceY / 1080, 113.78f, 0.01f);
  EXPECT_FLOAT_EQ(CutoutDetectionUI::OverlapWidth({0, 300}, {200, 300}, cutout), 0) << "above the notch";
  EXPECT_FLOAT_EQ(CutoutDetectionUI::OverlapWidth({100, 100}, {300, 100}, cutout), 0) << "beside it";
  // The cutout spans 2320 to 2400 but the line ends at 2390, so the overlap stops at the line's
  // end: 70, not the full 80.
  EXPECT_FLOAT_EQ(CutoutDetectionUI::OverlapWidth({2250, 100}, {2390, 100}, {2320, 0, 80, 200}), 2390 - 2320);
}

// At each orientation the display has its notch on another edge; only the element over it moves,
// away from it, with the elements pinned to it.
TEST_F(OrientationTest, TheElementOverTheCutoutMovesAtEachOrientation) {
  // Only x is compared, in portrait too. There the notch covers x 400 to 500, left of the top
  // element's centre at 540, so that element goes right; upside down it covers 600 to 700 and the
  // bottom element goes left.
  struct Case {
    const char* what;
    int width, height;
    kiln::Rect cutout;
    const char* moves;  // the element expected to move
    float sign;         // +1 to the right
  } cases[] = {
      {"landscape left: notch on the left edge", 2400, 1080, {0, 440, 80, 200}, "left", +1},
      {"landscape right: notch on the right edge", 2400, 1080, {2320, 440, 80, 200}, "right", -1},
      {"portrait: notch at the top", 1080, 2400, {400, 2320, 100, 80}, "top", +1},
      {"portrait upside down: notch at the bottom", 1080, 2400, {600, 0, 100, 80}, "bottom", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kiln::Screen::SetSize(c.width, c.height);
    kiln::Screen::SetCutouts({{c.cutout.x, c.cutout.y, c.cutout.width, c.cutout.height}});
    float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    struct Element {
      const char* name;
      // Taken as the centre of a 200 by 60 element: "left" spans x 10 to 210 and so reaches into a
      // notch of 0 to 80, while "top" and "bottom" stay clear of it in y.
      kiln::Vector2 at;
    } elements[] = {{"left", {110, h / 2}}, {"right", {w - 110, h / 2}}, {"top", {w / 2, h - 40}}, {"bottom", {w / 2, 40}}};
    std::vector<kiln::GameObject*> made;
    std::vector<CutoutDetectionUI*> fitted;
    kiln::GameObject* pinned = kiln::GameObject::Create("pinned");
    made.push_back(pinned);
    auto* pinnedRect = pinned->AddComponent<kiln::RectTransform>();
    pinnedRect->set_anchoredPosition({5, 5});
    for (const Element& e : elements) {
      kiln::GameObject* go = kiln::GameObject::Create(e.name);
      go->SetActive(false);
      auto* r = go->AddComponent<kiln::RectTransform>();
      r->set_sizeDelta({200, 60});
      r->set_anchoredPosition(e.at);
      auto* fit = go->AddComponent<CutoutDetectionUI>();
      // Pinned to the expected mover only, and before waking. The pinned element starts at x 5, so
      // its shift is its new x minus 5.
      if (std::string(e.name) == c.moves) fit->pinnedTransforms.emplace_back(pinnedRect);
      go->SetActive(true);
      made.push_back(go);
      fitted.push_back(fit);
    }
    for (CutoutDetectionUI* f : fitted) f->CarryFromNotch();
    for (size_t i = 0; i < fitted.size(); ++i) {
      SCOPED_TRACE(elements[i].name);
      float dx = fitted[i]->rectTransform->anchoredPosition().x - elements[i].at.x;
      if (std::string(elements[i].name) == c.moves) {
        EXPECT_GT(dx * c.sign, 0) << "moved away from the notch";
        EXPECT_NEAR(pinnedRect->anchoredPosition().x - 5, dx, 0.01f) << "the pinned element moved with it";
      } else {
        EXPECT_FLOAT_EQ(dx, 0);
      }
    }
    // Placing again starts from the original positions: the same result.
    float once = fitted[0]->rectTransform->anchoredPosition().x;
    // fitted[0] is "left", so the first row repeats the placement of an element that moved; the
    // other rows repeat it for one that stayed put.
    fitted[0]->CarryFromNotch();
    EXPECT_FLOAT_EQ(fitted[0]->rectTransform->anchoredPosition().x, once);
    for (kiln::GameObject* go : made) kiln::DestroyImmediate(go);
  }
}

TEST_F(OrientationTest, TextAndCanvasInPercentOfTheScreen) {
  kiln::Screen::SetSize(2400, 1080);
  kiln::GameObject* go = kiln::GameObject::Create("label");
  go->SetActive(false);
  go->AddComponent<kiln::RectTransform>();
  auto* text = go->AddComponent<kiln::Text>();
  go->AddComponent<Vellum::UITextScale>();
  go->SetActive(true);
  Frame();
  // 108 is a tenth of the screen height of 1080.
  EXPECT_EQ(text->fontSize, 108);

  kiln::GameObject* panel = kiln::GameObject::Create("panel");
  panel->SetActive(false);
  auto* rect = panel->AddComponent<kiln::RectTransform>();
  panel->AddComponent<Vellum::UICanvasScale>()->screenRatioScale = true;
  panel->SetActive(true);
  Frame();
  EXPECT_NEAR(rect->anchorMin().x, 0, 1e-5f);
  // The y anchors lie 1.6667 + 0.5556 = 2.2222 apart, which is the screen ratio 2400 / 1080, while
  // the x anchors keep the plain 0 to 1.
  EXPECT_NEAR(rect->anchorMin().y, -0.5556f, 1e-3f);
  EXPECT_NEAR(rect->anchorMax().x, 1, 1e-5f);
  EXPECT_NEAR(rect->anchorMax().y, 1.6667f, 1e-3f);
}

// The loading screen's logos shrink on portrait screens only.
TEST_F(OrientationTest, TheLogosShrinkOnPortraitScreens) {
  using O = kiln::Screen::ScreenOrientation;
  struct Case {
    O orientation;
    float scale;
  } cases[] = {{O::Portrait, 0.3f}, {O::PortraitUpsideDown, 0.3f}, {O::LandscapeLeft, 1}, {O::LandscapeRight, 1}};
  for (const Case& c : cases) {
    kiln::Screen::SetOrientation(c.orientation);
    kiln::GameObject* owl = kiln::GameObject::Create("owl");
    // The z of 2 differs from both expected scales, so the check also shows that only x and y are
    // changed.
    owl->transform()->set_localScale({1, 1, 2});
    kiln::GameObject* go = kiln::GameObject::Create("logos");
    go->SetActive(false);
    auto* fix = go->AddComponent<Vellum::OrientationFix>();
    fix->owl.reset(owl->transform());  // "quor" is left unset: each logo only when present
    go->SetActive(true);
    Frame();
    EXPECT_EQ(owl->transform()->localScale(), kiln::Vector3(c.scale, c.scale, 2)) << static_cast<int>(c.orientation);
  }
}

// A container is as tall as its active rows plus its padding, or keeps its aspect while its width
// follows two targets within its limits.
TEST_F(OrientationTest, AContainerFollowsItsRowsOrItsTargets) {
  auto rect = [](const char* name, kiln::Vector2 size) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    auto* r = go->AddComponent<kiln::RectTransform>();
    r->set_sizeDelta(size);
    return r;
  };
  kiln::RectTransform* box = rect("box", {300, 50});
  kiln::RectTransform* a = rect("row a", {10, 40});
  kiln::RectTransform* b = rect("row b", {10, 60});
  kiln::GameObject* go = kiln::GameObject::Create("resize");
  auto* resize = go->AddComponent<Vellum::ContainerResize>();
  resize->rTransform.reset(box);
  // The last entry refers to no object; it must be passed over without adding height.
  resize->rtList = {kiln::Ref<kiln::RectTransform>(a), kiln::Ref<kiln::RectTransform>(b), kiln::Ref<kiln::RectTransform>()};
  resize->padding = 5;
  Frame();
  // 40 + 60 for the rows plus 5: the padding is added once, not per row. With row b hidden it is
  // 40 + 5 = 45.
  EXPECT_FLOAT_EQ(box->rect().height, 105);
  EXPECT_FLOAT_EQ(box->rect().width, 300) << "the width is kept";
  b->gameObject()->SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(box->rect().height, 45) << "a hidden row does not count";

  struct Case {
    float target1, target2, width;
  } cases[] = {{100, 100, 150}, {400, 400, 300}, {10, 10, 60}};
  for (const Case& c : cases) {
    kiln::RectTransform* frame = rect("frame", {200, 100});
    kiln::RectTransform* t1 = rect("t1", {c.target1, 10});
    kiln::RectTransform* t2 = rect("t2", {c.target2, 10});
    kiln::GameObject* g = kiln::GameObject::Create("aspect");
    g->SetActive(false);
    auto* keep = g->AddComponent<Vellum::ContainerResize>();
    keep->rTransform.reset(frame);
    keep->aspectRatio = true;
    keep->aspectPadding = 50;
    keep->aspectLimit = {0.3f, 1.5f};
    keep->aspectTarget.reset(t1);
    keep->aspectTarget2.reset(t2);
    g->SetActive(true);
    Frame();
    SCOPED_TRACE(c.target1);
    EXPECT_NEAR(frame->rect().width, c.width, 1e-3f);
    EXPECT_NEAR(frame->rect().height, c.width / 2, 1e-3f) << "the aspect is kept";
  }
}

TEST_F(OrientationTest, ATextKeepsItsWordsTogether) {
  kiln::GameObject* go = kiln::GameObject::Create("label");
  go->SetActive(false);
  go->AddComponent<kiln::RectTransform>();
  auto* text = go->AddComponent<kiln::Text>();
  text->text = "Play  now\tor later";
  go->AddComponent<Vellum::NotBreakableText>();
  go->SetActive(true);
  Frame();
  // \xC2\xA0 is the UTF-8 no-break space. Each space becomes one, so the double space stays
  // double, and the tab is left alone.
  EXPECT_EQ(text->text, "Play\xC2\xA0\xC2\xA0now\tor\xC2\xA0later");
}

}  // namespace
}  // namespace VellumTest
