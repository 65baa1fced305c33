/*
 * Runs a timed slicing round. LaunchingRoutine clones the scene's models while time remains, and
 * Update advances the clock, moves the sparkles and checks the swipe trail for objects it crossed.
 * Clones are tracked in objects_in_stage, which must be empty, with the time used up, before the
 * round ends. With limited lives, each clone's cut is also checked, and losing the last life
 * reloads the scene.
 */
#include "templates/creative/slicing/template41.h"

#include <algorithm>

#include "effects/particle_preset_controller.h"
#include "engine/anim/slice_cutter.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/debug.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "scene/object_sub_type.h"
#include "templates/creative/slicing/template41_layer.h"

namespace Vellum {

void Template41::Start() {
  Template::Start();
  allLayers.clear();
  // Gathered before any launch, so the list holds the models and not their clones.
  for (Template41Layer* l : kiln::FindObjectsOfType<Template41Layer>()) allLayers.emplace_back(l);
  kiln::Debug::Log("Template41: game intensity " + std::to_string(game_intensity));
  // Each point of intensity takes one step off the wait: intensity 0 gives ADD_INTERVAL_MIN, and 2
  // gives that less two steps.
  add_object_interval = ADD_INTERVAL_MIN + float(game_intensity) * -ADD_INTERVAL_STEP;
  timerBar.reset(kiln::FindObjectOfType<SpriteProgressBar>());
  // Starting with no lives turns the limit off: clones then get no cut check, so wrong cuts cost
  // nothing.
  restricted_by_lives = lives_left > 0;
  cutter.reset(kiln::FindObjectOfType<kiln::SliceCutter>());
  if (kiln::SliceCutter* c = cutter.get()) c->trail()->EnsureCircleCollider(0.1f);
  else kiln::Debug::LogWarning("Template41: the scene has no SliceCutter; swipes halve nothing");
  // Started under a name so that Update can stop it by the same name.
  StartCoroutine("LaunchingRoutine", LaunchingRoutine());
}

kiln::Routine Template41::LaunchingRoutine() {
  while (game_timer < game_time) {
    for (size_t i = 0; i < allLayers.size(); ++i) {
      Template41Layer* model = allLayers[i].get();
      if (!model) continue;
      // 1 .. intensity/3 - 1 copies (1 when intensity/3 is 1 or less).
      int n = kiln::Random::Range(1, game_intensity / 3);
      for (int k = 0; k < n; ++k) {
        kiln::GameObject* go = kiln::Instantiate(model->gameObject());
        auto* copy = go ? go->GetComponent<Template41Layer>() : nullptr;
        if (!copy) continue;
        kiln::Ref<Template41Layer> ref(copy);
        // Listed before the wait below, so the round cannot end while a clone has yet to launch.
        objects_in_stage.push_back(ref);
        kiln::Ref<Template41> self(this);
        // Used only for comparing addresses and never dereferenced, since the clone is going away
        // when the handler runs.
        Template41Layer* raw = copy;
        copy->OnDestroyed.push_back([self, raw] {
          if (!self) return;
          std::erase_if(self->objects_in_stage, [raw](const kiln::Ref<Template41Layer>& r) { return !r || r.get() == raw; });
        });
        if (restricted_by_lives)
          copy->Subscribe([self, ref](const std::vector<kiln::GameObject*>*) {
            if (self && ref) self->CheckIfObjectIsWrong(ref.get());
          });
        // The clone may be destroyed during this frame, so the reference is asked again before
        // Launch.
        co_await kiln::NextFrame{};
        if (Template41Layer* c = ref.get()) c->Launch();
      }
      co_await kiln::WaitForSeconds(add_object_interval);
    }
    // If no model is left, the inner loop never waits; without this frame the routine would spin
    // forever, as game_timer advances only in Update.
    co_await kiln::NextFrame{};
  }
}

kiln::Routine Template41::Shake(float duration, float magnitude) {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) co_return;
  kiln::Ref<kiln::Transform> t(cam->transform());
  // Kept to put the camera back after each displaced frame. The reference is tested after every
  // wait because the camera may be gone by then.
  const kiln::Vector3 home = t->localPosition();
  float elapsed = 0;
  while (elapsed < duration && t) {
    t->set_localPosition({kiln::Random::Range(-1.f, 1.f) * magnitude, kiln::Random::Range(-1.f, 1.f) * magnitude, home.z});
    elapsed += kiln::Time::deltaTime();
    co_await kiln::NextFrame{};
    if (t) t->set_localPosition(home);
  }
  if (t) t->set_localPosition(home);
}

void Template41::CheckIfObjectIsWrong(Template41Layer* layer) {
  if (!layer || reloading_) return;
  PlayObj* p = layer->playObj.get();
  if (p && p->subtype == ObjectSubType::TYPE_WRONG_OBJECT) {
    if (!lives.empty()) {
      if (PlayObj* first = lives[0].get()) kiln::Destroy(first->gameObject());
      // Shifts the remaining icons down so that the next one to lose is again first. With three
      // lives, A B C loses A and becomes B C C; the smaller of the two counts keeps the index in
      // range.
      const int n = std::min<int>(lives_left, int(lives.size()));
      for (int i = 1; i < n; ++i) lives[i - 1] = lives[i];
    }
    --lives_left;
    StartCoroutine(Shake(0.6f, 0.1f));
  }
  if (lives_left == 0) {
    // Stops further cuts from costing lives or asking for the reload again.
    reloading_ = true;
    if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) kiln::SceneManager::LoadScene(s->name);
  }
}

void Template41::Update() {
  Template::Update();
  const float dt = kiln::Time::deltaTime();
  game_timer += dt;
  if (showProgressBar)
    if (SpriteProgressBar* bar = timerBar.get()) {
      // A round of no length shows a full bar instead of dividing by zero; 15 of 60 seconds gives
      // 0.25.
      bar->set_Value(game_time > 0 ? game_timer / game_time : 1);
      bar->SetProgressBarFillValue();
    }
  // Swept before the test below, as a leftover empty reference would hold the round open.
  std::erase_if(objects_in_stage, [](const kiln::Ref<Template41Layer>& r) { return !r; });
  if (game_timer >= game_time && objects_in_stage.empty() && state == STAT_ENABLED) {
    PlayEndAnimationsAndSounds();
    StopCoroutine("LaunchingRoutine");
    return;
  }
  kiln::Vector2 pointer = cutter ? cutter->position() : kiln::Vector2{};
  if (auto* p = particles.get()) {
    if (nextSparkle <= 0) {
      p->transform()->set_position({pointer.x, pointer.y, p->transform()->position().z});
      if (kiln::Input::GetMouseButton(0)) p->PlaySlot(PlayObjEvent::INTERACTIVE);
      nextSparkle = sparkleInterval;
    }
    // Outside the sparkle countdown, because the release is reported for a single frame and could
    // fall between two sparkles.
    if (kiln::Input::GetMouseButtonUp(0)) p->StopSlot(PlayObjEvent::INTERACTIVE);
  }
  nextSparkle -= dt;
  if (cutter) {
    UpdateVirtualTrailRendererPoints(pointer, TRAIL_POINT_LIFE);
    CheckForUndetectedSlice();
  }
}

void Template41::UpdateVirtualTrailRendererPoints(kiln::Vector2 position, float timer) {
  const double now = kiln::Time::realtimeSinceStartupAsDouble();
  // The distance is measured from the previous frame, not from the last stored point: moving 0.04
  // a frame adds no point, while a jump of 0.06 adds one. The first call always stores a point.
  if (!haveTrailPos_ || (position - lastTrailPos_).magnitude() > 0.05f) trailPoints.push_back({position, now, timer});
  std::erase_if(trailPoints, [now](const TrailPoint& p) { return now - p.bornAt > p.life + 1e-6; });
  lastTrailPos_ = position;
  haveTrailPos_ = true;
}

// Casts a ray along each stretch between stored points, to catch objects that a fast swipe jumps
// over. A pointer at x 0 and then at x 5 never lies inside an object at x 2, but the ray of length
// 5 crosses it. Points last several frames, so the same layer can be asked to slice more than
// once.
void Template41::CheckForUndetectedSlice() {
  kiln::Collider2D* own = nullptr;
  if (kiln::SliceCutter* c = cutter.get()) own = c->trail()->GetComponent<kiln::CircleCollider2D>();
  for (size_t i = 0; i + 1 < trailPoints.size(); ++i) {
    kiln::Vector2 a = trailPoints[i].position, b = trailPoints[i + 1].position;
    kiln::Vector2 d = b - a;
    float len = d.magnitude();
    // Points that coincide give no direction, and the division below would fail.
    if (len <= 1e-6f) continue;
    // The trail's own circle is not an object of the scene.
    for (const kiln::RaycastHit2D& hit : kiln::Physics2D::RaycastAll(a, d * (1 / len), len)) {
      if (hit.collider == own) continue;
      // Only the first hit besides the trail's own circle counts for each stretch; if it is not a
      // layer, the hits after it are not looked at.
      if (auto* l = hit.collider->GetComponent<Template41Layer>()) l->PerformSlicing();
      break;
    }
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template41)
