/*
 * Moves a map's camera by drag, fling, arrow and glide, and keeps buttons and followers in step
 * with it. Start sets the scroll limit, shifts a scrollable map's camera and starts a glide to 0,
 * unless a random branch takes over. Update turns the pointer into camera moves, while routines
 * carry glides and followers from frame to frame; a glide stops when the shared `dragging` flag is
 * set. The arrows steer through the map's ScrollToPosition, and a level lock removes itself once
 * its level is reached.
 */
#include "progression/template25.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ads/ad_services.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_manager.h"
#include "progression/coin_system.h"
#include "scene/animation_slots.h"
#include "scene/audio_player.h"
#include "scene/bars_container.h"
#include "scene/game_manager.h"
#include "scene/level_progress.h"

namespace Quorvik {

namespace {
// The walk goes on to the end, so with several active "bg" sprites the last one visited wins.
kiln::SpriteRenderer* LastActiveBg() {
  kiln::SpriteRenderer* bg = nullptr;
  kiln::World::ForEachObject([&](kiln::GameObject* go) {
    if (go->activeInHierarchy() && go->name == "bg")
      if (auto* sr = go->GetComponent<kiln::SpriteRenderer>()) bg = sr;
    return true;
  });
  return bg;
}
}  // namespace

// Finds the map only when it sits on the main camera's object; cameraX likewise reads this
// object's own transform. Null when there is no main camera.
Template25* Template25::Current() {
  kiln::Camera* cam = kiln::Camera::main();
  return cam ? cam->GetComponent<Template25>() : nullptr;
}

float Template25::cameraX() const { return transform()->position().x; }
void Template25::set_cameraX(float x) {
  kiln::Vector3 p = transform()->position();
  transform()->set_position({x, p.y, p.z});
}

void Template25::Awake() {
  Template::Awake();
  // A map that joins the queue starts the coins earned in the branch again.
  if (JoinsMapQueue()) CoinSystem::totalEarnedCoinsInBranch = 0;
  kiln::Input::SetMultiTouchEnabled(false);
  mainCamera.reset(GetComponent<kiln::Camera>());
}

void Template25::ShowOrHidePhotoGallery() {
  if (IsPhotoGalleryHasPhotos(nullptr)) return;
  for (Vellum::PlayObj* p : kiln::FindObjectsOfType<Vellum::PlayObj>())
    if (p->sceneLink.find("Photo Gallery") != std::string::npos) p->gameObject()->SetActive(false);
}

// Looks one folder down, for a ".png" file in a subfolder of all_photos, and stops at the first. A
// missing folder counts as no photos.
bool Template25::IsPhotoGalleryHasPhotos(Vellum::PlayObj*) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path root = fs::path(kiln::Application::persistentDataPath()) / "all_photos";
  if (!fs::is_directory(root, ec)) return false;
  for (const fs::directory_entry& sub : fs::directory_iterator(root, ec)) {
    if (!sub.is_directory(ec)) continue;
    for (const fs::directory_entry& f : fs::directory_iterator(sub.path(), ec))
      if (f.is_regular_file(ec) && f.path().extension() == ".png") return true;
  }
  return false;
}

void Template25::Start() {
  ShowOrHidePhotoGallery();
  Template::Start();
  // The rest of this map's setup is skipped, since another scene is being loaded.
  if (randomBranch && LoadRandomBranch()) return;
  if (Vellum::BarsContainer* bars = kiln::FindObjectOfType<Vellum::BarsContainer>()) {
    barsContainer.reset(bars->gameObject());
    bars->transform()->SetParent(transform(), true);
  }
  if (!cameraFollowers.empty()) StartCoroutine(FollowersFollow());
  SetupClamping();
  if (scrollable) {
    set_cameraX(cameraX() - 2);
    float w = 0;
    if (kiln::GameObject* bg = kiln::GameObject::Find("bg"))
      if (auto* sr = bg->GetComponent<kiln::SpriteRenderer>(); sr && sr->sprite)
        w = sr->bounds().size().x * sr->sprite->pixelsPerUnit();
    // Half the background's width in units of 100 pixels: 2048 pixels give 10.24, so the camera is
    // shifted by up to 10.24 either way before it is clamped and glides to 0.
    float k = w == 0 ? -2.0f : w / 100.0f * 0.5f;
    set_cameraX(cameraX() + k * kiln::Random::Range(-1.0f, 1.0f));
    if (Vellum::GameManager* gm = Vellum::GameManager::instance()) gm->SetBorders();
    // The buttons ride along with the camera: each keeps its place on the screen.
    for (const kiln::Ref<Vellum::PlayObj>& ref : buttons)
      if (Vellum::PlayObj* b = ref.get()) {
        // Read before the reparenting and kept as the distance from the camera: a button at 3
        // stands at -2 when the camera is at -5.
        float x = b->transform()->position().x;
        b->transform()->SetParent(transform(), true);
        riding_.push_back({ref, x});
      }
    KeepButtonsOnScreen();
  }
  // Needs the limit from SetupClamping, and comes before the glide so that the glide starts within
  // that limit.
  ClampCameraPos();
  ScrollToStartPos();
}

// Chooses among entries that have a scene link and no active lock. False means that none was found
// and Start goes on with this map.
bool Template25::LoadRandomBranch() {
  std::vector<Vellum::PlayObj*> candidates;
  for (Vellum::PlayObj* p : kiln::FindObjectsOfType<Vellum::PlayObj>(true)) {
    if (p->sceneLink.empty()) continue;
    kiln::GameObject* lock = p->sceneLock.get();
    if (lock && lock->activeSelf()) continue;
    candidates.push_back(p);
  }
  if (candidates.empty()) {
    kiln::Debug::LogWarning("Template25.LoadRandomBranch: no unlocked entry to choose; the map stays");
    return false;
  }
  Vellum::PlayObj* pick = candidates[kiln::Random::Range(0, static_cast<int>(candidates.size()))];
  // Stops Update from handling input and the ad panel while the chosen scene loads.
  randomStart_ = true;
  kiln::SceneManager::LoadSceneAsync(pick->sceneLink);
  return true;
}

void Template25::SetupClamping() {
  kiln::SpriteRenderer* bg = LastActiveBg();
  kiln::Camera* cam = mainCamera.get();
  if (!bg || !cam) return;
  float half = bg->bounds().size().x * 0.5f;
  float view = cam->ViewportToWorldPoint({0.5f, 0, 0}).x - cam->ScreenToWorldPoint({0, 0, 0}).x;
  // How far the camera may go from 0 before the background's edge comes into view: a half width of
  // 10.24 and a half view of 6.83 give 3.41. A narrower background leaves clamp as it was.
  if (half >= view) clamp = half - view;
}

void Template25::KeepButtonsOnScreen() {
  float cx = cameraX();
  for (const Riding& r : riding_)
    if (Vellum::PlayObj* b = r.button.get()) {
      // The object writes its world position from its logical one every frame.
      b->m_position.x = cx + r.screenX;
      kiln::Vector3 p = b->transform()->position();
      b->transform()->set_position({cx + r.screenX, p.y, p.z});
    }
}

// Late in the frame, so the buttons follow the camera position that this frame's moves have left.
void Template25::LateUpdate() { KeepButtonsOnScreen(); }

void Template25::ClampCameraPos() { set_cameraX(std::clamp(cameraX(), -clamp, clamp)); }

void Template25::ScrollToStartPos() {
  if (scrollable) ScrollToPosition(0);
}

void Template25::ScrollToPosition(float xPos) {
  // Only the running glide gives way: the followers' routine keeps following the camera.
  if (scroll_) StopCoroutine(scroll_);
  scroll_ = StartCoroutine(ScrollTo(xPos));
}

kiln::Routine Template25::ScrollTo(float xPos) {
  while (true) {
    float x = cameraX();
    if (x >= xPos - 0.1f && x <= xPos + 0.1f) co_return;
    if (dragging || state == STAT_COMPLETED) co_return;
    // Covers a share of the remaining distance, so the glide slows down: 10 units away with a
    // frame of 0.02 seconds, it moves 0.3. It would not land exactly on the target, hence the 0.1
    // margin above.
    set_cameraX(x + (xPos - x) * kiln::Time::deltaTime() * 1.5f);
    ClampCameraPos();
    co_await kiln::NextFrame{};
  }
}

kiln::Routine Template25::FollowersFollow() {
  // Waits out the frame of Start, whose camera shift must not be passed on to the followers.
  co_await kiln::NextFrame{};
  float last = cameraX();
  if (cameraFollowers.empty()) co_return;
  while (!cameraFollowers.empty()) {
    float x = cameraX();
    if (x != last) {
      float d = x - last;
      for (const kiln::Ref<Vellum::PlayObj>& ref : cameraFollowers)
        if (Vellum::PlayObj* f = ref.get()) {
          // The logical and the world position move by the same amount; otherwise the object would
          // be put back from the logical one.
          f->m_position.x += d;
          kiln::Vector3 p = f->transform()->position();
          f->transform()->set_position({p.x + d, p.y, p.z});
        }
    }
    last = x;
    co_await kiln::NextFrame{};
  }
}

// Measured from the camera, so the camera's own movement does not count as a drag.
float Template25::PointerX() const {
  kiln::Camera* cam = mainCamera.get();
  if (!cam) return 0;
  return cam->ScreenToWorldPoint(kiln::Input::mousePosition()).x - cameraX();
}

void Template25::Moving() {
  float offset = PointerX();
  // The camera goes against the pointer, so the map seems to stick to it: from 1.0 to 1.2 moves
  // the camera by -0.2. The start is then renewed, so the next frame counts only new movement.
  set_cameraX(cameraX() - (offset - dragStartXPos));
  dragStartXPos = PointerX();
}

void Template25::StoppedDragging() {
  // Moving renews the start in each dragged frame, so this is the last frame's movement and not
  // the whole drag; a slow release stays below the threshold.
  float delta = PointerX() - dragStartXPos;
  // Cleared before the fling, because ScrollTo ends at once while it is set.
  dragging = false;
  if (std::fabs(delta) < FLING_THRESHOLD) return;
  ScrollToPosition(delta > 0 ? cameraX() - FLING_DISTANCE : cameraX() + FLING_DISTANCE);
}

void Template25::Update() {
  Template::Update();
  if (randomStart_) return;
  if (state == STAT_COMPLETED && !adPanelHidden && !clickedHome) {
    AdServices::HidePanelAd(false);
    adPanelHidden = true;
  }
  if (state != STAT_ENABLED) return;
  if (kiln::Input::GetMouseButtonDown(0) && scrollable) {
    dragging = true;
    dragStartXPos = PointerX();
  }
  if (dragging && scrollable) {
    // Must come before Moving, which renews the drag start and would leave no movement to judge
    // the fling by.
    if (kiln::Input::GetMouseButtonUp(0)) StoppedDragging();
    Moving();
    ClampCameraPos();
  } else {
    dragging = false;
  }
}

void Template25::OnSceneFadeInEnd() {
  Template::OnSceneFadeInEnd();
  ScrollToStartPos();
  if (Vellum::GameManager::hasInstance() && showPanelAds) {
    kiln::Scene* s = kiln::SceneManager::GetActiveScene();
    bool first = Vellum::GameManager::IsFirstMap(s ? s->buildIndex : -1);
    AdServices::ShowAd(first ? AdLocation::KEYWORD_MAIN_MAP_PANEL : AdLocation::KEYWORD_MAP_PANEL, nullptr);
  }
}

void Template25::PlayEndAnimationsAndSounds() {
  if (kiln::GameObject* bars = barsContainer.get()) {
    // Start hung the bars under the camera, so they are taken off it first and can outlive this
    // scene.
    bars->transform()->SetParent(nullptr, true);
    kiln::DontDestroyOnLoad(bars);
  }
  Template::PlayEndAnimationsAndSounds();
}

// The level lock of a map entry.

void Template25LevelLock::Start() {
  Vellum::LevelProgress* level = Vellum::LevelProgress::instance();
  // The lock goes when its level is reached, not passed: at level 5 a lock for 5 is removed. It
  // also goes when there is no level progress.
  if (!level || level->CurrentLevel() >= levelToLock) {
    kiln::Destroy(gameObject());
    return;
  }
  kiln::TextMesh* text = GetComponent<kiln::TextMesh>();
  if (!text) text = GetComponentInChildren<kiln::TextMesh>();
  if (text) text->text = std::to_string(levelToLock);
}

void Template25LevelLock::OnPointerUp(kiln::PointerEventData&) {
  if (kiln::Transform* parent = transform()->parent())
    if (auto* p = parent->GetComponent<Vellum::PlayObj>()) p->PlaySlotAnimation(Vellum::PlayObj::CLICK);
  if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds())
    Vellum::AudioPlayer::PlayAudioClip(s->vellumWrong, nullptr, 1, false, false);
}

// The scroll arrow.

void MainMenuArrow::Start() {
  gameObject()->AddComponent<kiln::PolygonCollider2D>();
  template25.reset(Template25::Current());
  play_obj.reset(GetComponent<Vellum::PlayObj>());
  Template25* map = template25.get();
  if (map && !map->scrollable) gameObject()->SetActive(false);
  if (!isBtnExtension) {
    leftButton = startsLeft_;
    if (Vellum::PlayObj* p = play_obj.get()) {
      float mapX = map ? map->cameraX() : 0;
      // Placed from the camera's position, not from 0, because the map may have shifted the camera
      // already.
      transform()->set_position({(leftButton ? -4.57f : 4.57f) + mapX, 0, transform()->position().z});
      p->m_position = transform()->position();
      p->SetAlignment(leftButton ? Vellum::ObjectAlignment::ALIGN_LEFT : Vellum::ObjectAlignment::ALIGN_RIGHT);
      Invoke([this] { OnCutoutChange(); }, invoke_delay);
    }
  } else if (kiln::Transform* parent = transform()->parent()) {
    if (auto* a = parent->GetComponent<MainMenuArrow>()) leftButton = a->leftButton;
  }
  scrollRight = startSpeed;
  scrollLeft = -startSpeed;
  orientation = kiln::Screen::orientation();
}

void MainMenuArrow::Awake() {
  // Taken before the map carries its buttons along with the camera (which changes the parent).
  startsLeft_ = transform()->localPosition().x < 0;
}

void MainMenuArrow::HandleChange() {
  if (kiln::Screen::orientation() == orientation) return;
  // Stored at once, so one turn of the screen schedules one call.
  orientation = kiln::Screen::orientation();
  Invoke([this] { OnCutoutChange(); }, invoke_delay);
}

void MainMenuArrow::Update() {
  HandleChange();
  Template25* map = template25.get();
  if (!map || !moving || !kiln::Input::GetMouseButton(0)) return;
  float dt = kiln::Time::deltaTime();
  float offset;
  // The offset grows while the button is held, so the target runs further ahead: from 1 with a
  // moveSpeed of 2, half a second gives 2. The left side does the same below zero.
  if (leftButton) offset = scrollLeft -= moveSpeed * dt;
  else offset = scrollRight += moveSpeed * dt;
  // The same press may have started a map drag, and the new glide would end at once while that
  // flag is set.
  map->dragging = false;
  map->ScrollToPosition(map->cameraX() + offset);
}

void MainMenuArrow::OnPointerDown(kiln::PointerEventData&) { moving = true; }

void MainMenuArrow::OnPointerUp(kiln::PointerEventData&) {
  moving = false;
  scrollRight = startSpeed;
  scrollLeft = -startSpeed;
}

void MainMenuArrow::OnCutoutChange() {
  if (Vellum::PlayObj* p = play_obj.get()) p->m_position = p->m_position;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template25)
KILN_REGISTER(Quorvik::Template25LevelLock)
KILN_REGISTER(Quorvik::MainMenuArrow)
