// Template25: the map scene. A wide background "bg" through which the camera (the template sits
// on it) scrolls sideways by drag, fling or the two arrows; the entries are PlayObj scene links,
// some behind a level lock. A random-branch map jumps at once into one of its unlocked entries.
// The gallery entry hides while there are no photos; when the fade-in ends a panel ad is asked
// for. Template25LevelLock hides an entry until the player's level reaches `levelToLock`;
// MainMenuArrow is a scroll arrow.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/camera.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/platform/screen.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace Quorvik {

class Template25 : public Vellum::Template {
  KILN_COMPONENT(Template25, Vellum::Template)

 public:
  static constexpr float FLING_DISTANCE = 2.75f;
  static constexpr float FLING_THRESHOLD = 0.05f;

  bool scrollable = true;
  bool randomBranch = false;
  bool dragging = false;
  bool showPanelAds = true;
  std::vector<kiln::Ref<Vellum::PlayObj>> cameraFollowers;
  float dragStartXPos = 0;
  float clamp = 0;
  kiln::Ref<kiln::Camera> mainCamera;
  kiln::Ref<kiln::GameObject> barsContainer;
  bool adPanelHidden = false;

  // The map template on the main camera, if any.
  static Template25* Current();

  bool IsMapScene() const override { return true; }
  bool JoinsMapQueue() const override { return !randomBranch; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnSceneFadeInEnd() override;
  void PlayEndAnimationsAndSounds() override;

  // Loads one unlocked entry at random; with none, logs and stays a normal map (false).
  bool LoadRandomBranch();
  void ShowOrHidePhotoGallery();
  bool IsPhotoGalleryHasPhotos(Vellum::PlayObj* unused);
  void SetupClamping();
  void ClampCameraPos();
  void ScrollToStartPos();
  // Replaces the running glide (and only it) by one to xPos.
  void ScrollToPosition(float xPos);
  void StoppedDragging();
  void Moving();
  float cameraX() const;
  void set_cameraX(float x);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("scrollable", &Template25::scrollable)
        .add("randomBranch", &Template25::randomBranch)
        .add("showPanelAds", &Template25::showPanelAds)
        .add("cameraFollowers", &Template25::cameraFollowers)
        .add("clamp", &Template25::clamp);
  }

 private:
  kiln::Routine ScrollTo(float xPos);
  kiln::Routine FollowersFollow();
  float PointerX() const;
  void KeepButtonsOnScreen();
  struct Riding {
    kiln::Ref<Vellum::PlayObj> button;
    float screenX;  // x relative to the camera
  };
  std::vector<Riding> riding_;
  kiln::CoroutineHandle scroll_;
  bool randomStart_ = false;  // a random branch found its entry: the rest of the start is skipped
};

// The lock takes the press and the click as well, so that they do not reach the entry under it
// (which would follow its link).
class Template25LevelLock : public kiln::MonoBehaviour,
                            public kiln::IPointerDownHandler,
                            public kiln::IPointerUpHandler,
                            public kiln::IPointerClickHandler {
  KILN_COMPONENT(Template25LevelLock, kiln::MonoBehaviour)

 public:
  int levelToLock = 0;

  void Start() override;
  void OnPointerDown(kiln::PointerEventData&) override {}
  void OnPointerUp(kiln::PointerEventData& e) override;
  void OnPointerClick(kiln::PointerEventData&) override {}

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("levelToLock", &Template25LevelLock::levelToLock);
  }
};

class MainMenuArrow : public kiln::MonoBehaviour, public kiln::IPointerDownHandler, public kiln::IPointerUpHandler {
  KILN_COMPONENT(MainMenuArrow, kiln::MonoBehaviour)

 public:
  float moveSpeed = 5;
  float startSpeed = 7;
  float scrollRight = 7, scrollLeft = -7;
  bool isBtnExtension = false;
  bool leftButton = false;
  bool moving = false;
  kiln::Ref<Template25> template25;
  kiln::Screen::ScreenOrientation orientation = kiln::Screen::ScreenOrientation::LandscapeLeft;
  kiln::Ref<Vellum::PlayObj> play_obj;
  float invoke_delay = 0.5f;
  float notch_distance = 0.5f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerDown(kiln::PointerEventData& e) override;
  void OnPointerUp(kiln::PointerEventData& e) override;
  void HandleChange();
  void OnCutoutChange();
  bool IsInNotch(kiln::Vector3) const { return false; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("moveSpeed", &MainMenuArrow::moveSpeed)
        .add("startSpeed", &MainMenuArrow::startSpeed)
        .add("isBtnExtension", &MainMenuArrow::isBtnExtension)
        .add("invoke_delay", &MainMenuArrow::invoke_delay)
        .add("notch_distance", &MainMenuArrow::notch_distance);
  }

 private:
  bool startsLeft_ = false;
};

}  // namespace Quorvik
