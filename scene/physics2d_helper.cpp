/*
 * Pushes 2D bodies by force, by impulse, or by moving their position directly over time.
 */
#include "scene/physics2d_helper.h"

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/routine/time.h"

namespace Vellum {

void Physics2DHelper::AddForceAtPosition(kiln::Rigidbody2D* body, kiln::Vector2 force, kiln::Vector2 position) {
  if (!body || !body->transform()) return;
  kiln::Vector3 local = body->transform()->InverseTransformPoint({position.x, position.y, 0});
  body->AddForceAtPosition(force, {local.x, local.y});
}

void Physics2DHelper::AddForce(kiln::Rigidbody2D* body, kiln::Vector2 direction, float force) {
  if (!body) return;
  body->AddForce(direction * force * 0.05f, kiln::ForceMode2D::Impulse);
}

kiln::Routine Physics2DHelper::DriftOff(kiln::Rigidbody2D* body, kiln::Vector2 force, float speed) {
  kiln::Ref<kiln::Rigidbody2D> ref(body);
  float t = 1;
  do {
    // The body may be destroyed during the wait, so the reference is tested again before each
    // step.
    if (!ref) co_return;
    float dt = kiln::Time::deltaTime();
    // With frames of 0.25 s, t runs 0.75, 0.5, 0.25, 0, and the total shift is 0.375 x speed x
    // force.
    t -= dt;
    ref->set_position(ref->position() + force * (speed * t * dt));
    co_await kiln::WaitForSeconds{dt};
  } while (t > 0);
}

}  // namespace Vellum
