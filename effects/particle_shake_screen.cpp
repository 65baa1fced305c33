/*
 * Play arms two countdowns and LateUpdate runs the shake from them: when the step countdown runs
 * out, the listed objects move vertically by a random amount that is added to a running total, and
 * when the effect time is used up, the total is taken back. The object list is built by the first
 * LateUpdate that finds an active template with objects and is kept from then on; until then the
 * countdowns stand still. leftAt_ runs parallel to m_objects and tells Restore which objects other
 * code has placed again.
 */
#include "effects/particle_shake_screen.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/routine/time.h"
#include "scene/moving_image.h"
#include "scene/template.h"

namespace Quorvik::Particles {

void ParticleShakeScreen::Start() {
  // speed is converted in place, so a second pass would convert the interval again: a speed of 2
  // becomes 0.005 s and would then become 2 s.
  if (started_) return;
  started_ = true;
  m_playing = false;
  m_magnitude = amount / 100.0f;
  speed = speed > 0 ? 0.01f / speed : 0.01f;  // the step interval in seconds
}

void ParticleShakeScreen::Play() {
  Start();  // a shake asked for before the first frame uses the final step interval
  if (m_playing) MoveObjects(-m_totalOffset);  // a restart forgets the earlier steps
  m_playing = true;
  m_timeLeftEffect = EFFECT_TIME;
  m_timeLeftShake = speed;
  m_positionDelta = {};
  m_totalOffset = {};
}

void ParticleShakeScreen::Stop() { m_playing = false; }

bool ParticleShakeScreen::BuildObjectList() {
  Vellum::Template* t = Vellum::Template::activeInstance();
  // m_hasObjects stays false here, so the next LateUpdate tries again.
  if (!t || t->objects.empty()) return false;
  m_objects.clear();
  for (const kiln::Ref<Vellum::PlayObj>& ref : t->objects) {
    Vellum::PlayObj* p = ref.get();
    if (!p) continue;
    bool button = std::any_of(t->buttons.begin(), t->buttons.end(),
                              [&](const kiln::Ref<Vellum::PlayObj>& b) { return b.get() == p; });
    if (!button) m_objects.emplace_back(p->gameObject());
  }
  movingImages.clear();
  for (kiln::GameObject* go : kiln::GameObject::FindGameObjectsWithTag(Vellum::MovingImage::TAG)) {
    movingImages.emplace_back(go);
    bool listed = std::any_of(m_objects.begin(), m_objects.end(),
                              [&](const kiln::Ref<kiln::GameObject>& o) { return o.get() == go; });
    if (!listed) m_objects.emplace_back(go);
  }
  if (kiln::GameObject* bg = kiln::GameObject::Find(DEFAULT_BACKGROUND_NAME)) {
    m_background.reset(bg);
    m_objects.emplace_back(bg);  // also when listed: it moves twice per step
    m_hasBackground = true;
  }
  leftAt_.assign(m_objects.size(), {});
  m_hasObjects = true;
  return true;
}

void ParticleShakeScreen::MoveObjects(kiln::Vector3 d) {
  for (size_t i = 0; i < m_objects.size(); ++i) {
    kiln::GameObject* go = m_objects[i].get();
    if (!go) continue;
    kiln::Transform* t = go->transform();
    if (t->parent()) continue;  // children move with their parents
    t->set_position(t->position() + d);
    // Read back after the move; for an object listed twice the later entry holds its final place.
    leftAt_[i] = t->position();
  }
}

void ParticleShakeScreen::Restore() {
  // Objects that nothing rewrites take back the whole offset (as often as they are listed); an
  // object that its own code placed again since the last step already stands where it belongs.
  for (size_t i = 0; i < m_objects.size(); ++i) {
    kiln::GameObject* go = m_objects[i].get();
    if (!go || go->transform()->parent()) continue;
    bool earlier = false;
    for (size_t j = 0; j < i; ++j) earlier |= m_objects[j].get() == go;
    if (earlier) continue;
    // An object listed twice moved twice per step, so it takes back twice the total: 0.06 for a
    // total of 0.03.
    size_t last = i;
    float times = 0;
    for (size_t j = i; j < m_objects.size(); ++j)
      if (m_objects[j].get() == go) {
        last = j;
        times += 1;
      }
    kiln::Transform* t = go->transform();
    if (!(t->position() == leftAt_[last])) continue;
    t->set_position(t->position() - m_totalOffset * times);
  }
  if (kiln::GameObject* bg = m_background.get()) bg->transform()->set_position({0, 0, 0});
  for (const kiln::Ref<kiln::GameObject>& ref : movingImages) {
    kiln::GameObject* go = ref.get();
    if (!go) continue;
    if (auto* m = go->GetComponent<Vellum::MovingImage>()) horizontal = m->horizontal;
    kiln::Transform* t = go->transform();
    kiln::Vector3 p = t->localPosition();
    // Keeps the coordinate along the image's own axis and zeroes the other one.
    t->set_localPosition(horizontal ? kiln::Vector3{p.x, 0, p.z} : kiln::Vector3{0, p.y, p.z});
  }
}

void ParticleShakeScreen::LateUpdate() {
  if (!m_hasObjects && !BuildObjectList()) return;
  if (!m_playing) return;
  const float dt = kiln::Time::deltaTime();
  if (m_timeLeftEffect > 0) {
    if (m_timeLeftShake <= 0) {
      float r = kiln::Random::Range(-m_magnitude, m_magnitude);
      // Takes back the move before and adds a new random one: after a first move of 0.05, a draw
      // of 0.02 gives -0.03 and a total of 0.02.
      m_positionDelta = kiln::Vector3{0, r, 0} - m_positionDelta;
      MoveObjects(m_positionDelta);
      m_totalOffset = m_totalOffset + m_positionDelta;
      // Restarts at the full interval, so a frame makes at most one step even when several
      // intervals have passed.
      m_timeLeftShake = speed;
    }
    m_timeLeftShake -= dt;
  } else {
    Restore();
    m_totalOffset = {};
    m_playing = false;
  }
  m_timeLeftEffect -= dt;
}

}  // namespace Quorvik::Particles

KILN_REGISTER(Quorvik::Particles::ParticleShakeScreen)
