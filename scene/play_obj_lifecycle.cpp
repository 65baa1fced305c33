// Start steps of scene objects that reach other modules by class name or the sound holder.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "core/math_utils.h"
#include "core/saved_data.h"
#include "engine/anim/skeleton.h"
#include "engine/data/registry.h"
#include "engine/input/event_handlers.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"
#include "scene/audio_player.h"
#include "scene/game_manager.h"
#include "scene/play_obj.h"

namespace Vellum {

namespace {
bool HasCollider2D(kiln::GameObject* go) {
  for (const auto& c : go->components()) {
    std::string cls = c->className();
    if (cls.size() >= 10 && cls.compare(cls.size() - 10, 10, "Collider2D") == 0) return true;
  }
  return false;
}
}  // namespace

// The box of a skeleton object takes the skeleton's bounds; set through the field table (this
// module has no physics), with the collider off meanwhile so its shape is built again.
void PlayObj::SizeLinkBox(kiln::Component* box) {
  auto* b = dynamic_cast<kiln::Behaviour*>(box);
  if (!b) return;
  kiln::Vector2 size, center;
  if (!SkeletonLocalBounds(size, center)) size = center = {0, 0};
  kiln::FieldContext ctx;
  ctx.where = name() + ".BoxCollider2D";
  bool was = b->enabled();
  b->set_enabled(false);
  b->ReadFields(kiln::Json{{"size", {size.x, size.y}}, {"offset", {center.x, center.y}}}, ctx);
  b->set_enabled(was);
}

// An object with a scene link must be touchable: a mesh (skeleton) object gets a box the size
// of its skeleton bounds, centred on them (0 by 0 without a skeleton), any other object without
// a 2D collider a polygon fitted to its sprite. Without the physics module nothing is added.
void PlayObj::AddLinkCollider() {
  if (sceneLink.empty()) return;
  auto& registry = kiln::Registry<kiln::Component>::Instance();
  if (m_meshRenderer) {
    if (registry.Has("BoxCollider2D")) SizeLinkBox(gameObject()->AddComponent("BoxCollider2D"));
    return;
  }
  if (!HasCollider2D(gameObject()) && registry.Has("PolygonCollider2D")) gameObject()->AddComponent("PolygonCollider2D");
}

bool PlayObj::HasClickReactions() {
  auto has = [](const std::vector<std::string>& list, const char* v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  };
  // Another component of the object that takes touches itself (a skeletal toggle, say).
  for (kiln::Component* c : gameObject()->GetComponents<kiln::Component>())
    if (c != this && (dynamic_cast<kiln::IPointerDownHandler*>(c) || dynamic_cast<kiln::IPointerClickHandler*>(c)))
      return true;
  bool otherAnimation = false;
  for (const PlayDBAnimationForOtherObject& r : PlayDBAnimationForOtherObjects)
    otherAnimation |= r.action == PlayDBAnimationForOtherObject::Action::Click ||
                      r.action == PlayDBAnimationForOtherObject::Action::Touch_Start;
  return clickSound.hasClip() || touchStartSound.hasClip() || !sceneLink.empty() || reloadSceneOnClick ||
         toggleIdleSoundOnClick || !touchTransferList.empty() || !ShowOrHideOtherObjectsOnClick.empty() ||
         !setStatusBarAmountOnClick.empty() || !payCoinsForStatusOnClick.empty() || otherAnimation ||
         has(PlayAnimationFromSkeletalACTION, "click_ani") || HasAnimationSlot(CLICK);
}

// A designer's slip that is otherwise silent: the object reacts to clicks, but without a 2D
// collider no touch ever reaches it. The home button's collider comes from the template.
void PlayObj::WarnIfUntappable() {
  if (name() == "btn_home" || HasCollider2D(gameObject()) || !HasClickReactions()) return;
  kiln::Debug::LogWarning("PlayObj \"" + name() + "\": reacts to clicks but has no 2D collider, so it cannot be tapped");
}

// Buttons without a click sound take the holder's default click at full volume.
void PlayObj::TakeDefaultClickSound() {
  if (clickSound.hasClip()) return;
  AudioPlayerSounds* holder = AudioPlayerSounds::instance();
  clickSound.audioClip = holder ? holder->vellumClick : nullptr;
  clickSound.audioVoulme = 1;
}

}  // namespace Vellum

namespace Vellum {

float PlayObj::OverlapWidth(kiln::Vector3 btnMin, kiln::Vector3 btnMax, kiln::Rect notch) {
  bool horizontal = btnMin.x < notch.xMax() && notch.xMin() < btnMax.x;
  bool vertical = (btnMin.y <= notch.yMin() && notch.yMin() <= btnMax.y) ||
                  (notch.yMin() <= btnMin.y && btnMin.y <= notch.yMax());
  if (!horizontal || !vertical) return 0;
  float half = static_cast<float>(kiln::Screen::width() / 2);
  if ((btnMin.x + btnMax.x) / 2 < half) return notch.xMax() - btnMin.x + 3;
  return btnMax.x - notch.xMin() + 3;
}

void PlayObj::CarryFromNotch(const std::vector<kiln::Rect>* cutouts) {
  kiln::SpriteRenderer* sr = m_spriteRenderer.get();
  if (!isButton || !sr) return;
  if (originalLocalPosition == kiln::Vector3{}) originalLocalPosition = m_position;
  GameManager* gm = GameManager::instance();
  static const std::vector<kiln::Rect> kNone;
  const std::vector<kiln::Rect>& list = cutouts ? *cutouts : (gm ? gm->cutouts : kNone);
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return;
  for (const kiln::Rect& notch : list) {
    kiln::Bounds b = sr->bounds();
    kiln::Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
    float w = OverlapWidth(lo, hi, notch);
    m_position = {originalLocalPosition.x, originalLocalPosition.y, 1.25f};
    if (w == 0) continue;
    kiln::Vector3 p = cam->WorldToScreenPoint(transform()->position());
    float x = p.x < static_cast<float>(kiln::Screen::width() / 2) ? p.x + w : p.x - w;
    kiln::Vector3 world = cam->ScreenToWorldPoint({x, p.y, p.z});
    m_position = cam->transform()->InverseTransformPoint({world.x, originalLocalPosition.y, 1.25f});
  }
}

void PlayObj::InitSmart() {
  if (dontInitSmart) return;
  bool smartObj = name() == "smart_obj";
  int id = smartObj && smartObjectID != 0 ? smartObjectID : imgID;
  if (smartObj && smartObjectID == 0) {
    // Any id written (also "None" or "0") leaves the object as it is; without one it is a blank
    // picture frame.
    if (drawIntoSmartByID.empty())
      if (kiln::SpriteRenderer* sr = m_spriteRenderer.get()) sr->color = {0, 0, 0, 0};
    return;
  }
  std::string kx = "resource_" + std::to_string(id) + "_offset_x", ky = "resource_" + std::to_string(id) + "_offset_y";
  bool hasX = Quorvik::SavedData::HasKey(kx), hasY = Quorvik::SavedData::HasKey(ky);
  if (!hasX && !hasY) return;
  kiln::Vector3 scale = transform()->localScale();
  float dx = hasX ? Quorvik::MathUtils::ParseFloat(Quorvik::SavedData::GetString(kx), 0) * scale.x * 2 : 0;
  float dy = hasY ? Quorvik::MathUtils::ParseFloat(Quorvik::SavedData::GetString(ky), 0) * scale.y * 2 : 0;
  std::string path = kiln::Application::persistentDataPath() + "/smart/smartObj_" + std::to_string(id) + ".png";
  std::string text;
  if (!kiln::ReadFile(path, text)) return;
  std::vector<uint8_t> bytes(text.begin(), text.end());
  auto texture = std::make_shared<kiln::Texture2D>(2, 2);
  if (bytes.empty() || !texture->LoadImage(bytes)) return;
  auto sprite = kiln::Sprite::Create(texture, kiln::Rect(0, 0, static_cast<float>(texture->width()),
                                                          static_cast<float>(texture->height())), {0.5f, 0.5f}, 100);
  kiln::SpriteRenderer* sr = m_spriteRenderer.get();
  if (!sr || !sprite) return;
  if (sr->sprite && sr->sprite->pixelsPerUnit() == 50) createdBySmart = true;
  sr->sprite = sprite;
  kiln::Transform* t = transform();
  t->set_position(t->position() + t->rotation() * kiln::Vector3{dx, dy, 0});  // in its own space
}

}  // namespace Vellum
