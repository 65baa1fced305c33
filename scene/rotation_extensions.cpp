/*
 * Both overloads turn a direction into an angle with atan2 and either apply it at once or move a
 * share of the way each frame, so easing needs a call per frame.
 */
#include "scene/rotation_extensions.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/routine/time.h"
#include "scene/play_obj.h"

namespace Vellum {

using kiln::Mathf;
using kiln::Quaternion;

void RotationExtensions::LookAt2D(kiln::Transform* transform, kiln::Vector3 dir, bool easeOut) {
  if (!transform) return;
  float angle = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
  // Direction (0, 1) is 90 degrees, which gives a target of 270.
  Quaternion target = Quaternion::AngleAxis(180.0f + angle, {0, 0, 1});
  if (!easeOut) {
    transform->set_rotation(target);
    return;
  }
  transform->set_rotation(Quaternion::Slerp(transform->rotation(), target, kiln::Time::deltaTime() * EASE_OUT_SPEED));
}

void RotationExtensions::LookAt2D(PlayObj* playObj, kiln::Vector3 dir, float offsetAngle, bool easeOut) {
  if (!playObj) return;
  float a = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg - offsetAngle;
  // A frame of 0.02 s covers 0.02 x 1.5 = 3% of the remaining difference.
  if (easeOut) a = Mathf::Lerp(playObj->rotation2D(), a, kiln::Time::deltaTime() * EASE_OUT_SPEED);
  playObj->set_rotation2D(a);
}

}  // namespace Vellum
