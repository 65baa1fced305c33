/*
 * Moves a brush with the pointer and hands its colour and width to the painting layers. A press
 * records the grab offset, pushes the colour through SetColor and registers the brush as every
 * layer's activeTool; the release takes that registration back and stops the layers' sound.
 * Between the two, Update keeps the brush under the pointer, and otherwise it walks the brush back
 * to startingPos. Update also watches the lock after a release that began an unlock.
 */
#include "templates/creative/painting/template44_tool.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/platform/debug.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"
#include "scene/play_obj.h"
#include "scene/tool_lock.h"
#include "templates/creative/painting/template44_layer.h"

namespace Vellum {

void Template44Tool::Start() {
  Tool::Start();
  startingPos = transform()->position();
  startingRot = transform()->eulerAngles();
  startingScale = transform()->localScale();
  if (!playObj) playObj.reset(GetComponent<PlayObj>());
  if (!toolLock) toolLock.reset(GetComponent<ToolLock>());
  // Without a lock component of its own, the brush uses the one its PlayObj refers to.
  if (!toolLock && playObj && playObj->toolLock) toolLock = playObj->toolLock;
  circleCollider.reset(GetComponentInChildren<kiln::CircleCollider2D>());
  renderer.reset(GetComponent<kiln::Renderer>());
  layers.clear();
  for (Template44Layer* l : kiln::FindObjectsOfType<Template44Layer>()) layers.emplace_back(l);
  kiln::Input::SetMultiTouchEnabled(false);
}

kiln::Vector3 Template44Tool::PointerWorld() const {
  kiln::Camera* cam = camera ? camera.get() : kiln::Camera::main();
  kiln::Vector3 m = kiln::Input::mousePosition();
  return cam ? cam->ScreenToWorldPoint(m) : m;
}

// Position and SetPosition must use the same source: with a PlayObj its m_position is what gets
// read and moved, and the transform is not written here.
kiln::Vector3 Template44Tool::Position() const { return playObj ? playObj->m_position : transform()->position(); }

void Template44Tool::SetPosition(kiln::Vector3 p) {
  if (playObj) playObj->m_position = p;
  else transform()->set_position(p);
}

void Template44Tool::OnPointerDown(kiln::PointerEventData& e) {
  // A locked brush ignores the press, so it neither follows nor changes the layers' colour. The
  // release still reaches OnPointerUp, which is where the lock is tried.
  if (playObj && (playObj->lockedWithAd || playObj->lockedWithCoins > 0)) return;
  if (movable) {
    followingMouse = true;
    if (kiln::Renderer* r = renderer.get()) r->sortingOrder = TOP_LAYER;
    kiln::Vector3 w = PointerWorld(e);
    kiln::Vector3 p = Position();
    // With the brush at (2, 3) and the pointer at (1.5, 2.5) the offset is (0.5, 0.5), so a
    // pointer at (4, 4) later puts the brush at (4.5, 4.5) instead of making it jump.
    offset = {p.x - w.x, p.y - w.y, 0};
  } else {
    followingMouse = false;
  }
  SetColor();
  for (auto& l : layers)
    if (l) l->activeTool.reset(this);
}

void Template44Tool::OnBeginDrag(kiln::PointerEventData& e) {
  kiln::Vector3 pressOffset = offset;
  Tool::OnBeginDrag(e);
  if (followingMouse) offset = pressOffset;
}

bool Template44Tool::ParseToolColor(const std::string& text, kiln::Color& rgb) {
  // strtoull would accept leading spaces and a sign, even turning a negative number into a huge
  // one, so the first character has to be a digit.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long n = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || !end || *end != '\0' || n > 0xffffffffull) return false;
  // Each channel is one byte: "16744448" is 0xFF8000, giving red 1, green 128/255 and blue 0. Bits
  // above the lowest 24 are ignored.
  rgb = {((n >> 16) & 0xff) / 255.0f, ((n >> 8) & 0xff) / 255.0f, (n & 0xff) / 255.0f, 1};
  return true;
}

void Template44Tool::SetColor() {
  kiln::Color rgb(0, 0, 0, 1);
  // A magic brush never parses toolColor, so it logs no warning. A failed parse leaves rgb at its
  // black start value.
  bool valid = magicColor || ParseToolColor(toolColor, rgb);
  if (!valid) kiln::Debug::LogWarning("Template44Tool::SetColor: toolColor \"" + toolColor + "\" is not a decimal number; black is used");
  // A tip radius of 0.25 at scale 2 gives a width of 50; without a tip collider, scale 1 gives 10.
  float width = (circleCollider ? circleCollider->radius() : 0.1f) * 100 * transform()->localScale().x;
  for (auto& ref : layers) {
    Template44Layer* l = ref.get();
    if (!l) continue;
    if (magicColor) {
      l->SetColor(true);
    } else {
      l->isMagic = false;
      l->SetColor(kiln::Color(rgb.r, rgb.g, rgb.b, l->brushOpacity));
    }
    l->SetBrushWidth(width);
  }
}

void Template44Tool::OnPointerUp(kiln::PointerEventData&) {
  if (ToolLock* lock = toolLock.get(); lock && lock->TryRemoveLock()) {
    state = DISABLED;
    return;
  }
  for (auto& ref : layers)
    if (Template44Layer* l = ref.get()) {
      l->activeTool.reset(nullptr);
      l->StopDrawSound();
    }
  followingMouse = false;
  if (kiln::Renderer* r = renderer.get()) r->sortingOrder = BOTTOM_LAYER;
  if (playObj) playObj->StopParticle(PlayObj::INTERACTIVE);
}

void Template44Tool::Update() {
  if (followingMouse) {
    kiln::Vector3 w = PointerWorld();
    SetPosition({w.x + offset.x, w.y + offset.y, Position().z});
  } else {
    kiln::Vector3 p = Position();
    kiln::Vector3 d = startingPos - p;
    float step = MOVEMENT_SPEED * kiln::Time::deltaTime();
    float len = d.magnitude();
    // The step follows frame time: at 60 frames a second it is 0.175 units. Snapping when the rest
    // is no longer than a step prevents overshoot and keeps a zero length out of the division.
    SetPosition(len <= step || len == 0 ? startingPos : p + d * (step / len));
  }
  if (state == DISABLED)
    if (ToolLock* lock = toolLock.get(); lock && lock->state == ToolLock::ENABLED) {
      state = ENABLED;
      if (lock->purchaseMade) {
        // The flag is cleared as it is handled, so one purchase is saved once.
        lock->purchaseMade = false;
        SetColor();
        SavePurchases();
      }
    }
}

kiln::Vector3 Template44Tool::TipWorldPoint() const {
  if (kiln::CircleCollider2D* c = circleCollider.get()) {
    kiln::Vector2 o = c->offset();
    return c->transform()->TransformPoint({o.x, o.y, 0});
  }
  return transform()->position();
}

void Template44Tool::PlayInteractiveEffect(bool play) {
  if (!playObj) return;
  if (play) playObj->TriggerEvent(PlayObj::INTERACTIVE);
  else playObj->StopParticle(PlayObj::INTERACTIVE);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template44Tool)
