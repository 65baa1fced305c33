/*
 * Moves the cups, records their taps and plays or pays the result, and keeps the target under its
 * cup. The template steps a swap by calling GoToWithCircle each frame, while a lift only needs
 * start_y and LIFT_UP and is then run by the cup's own Update. Both write positions through
 * SetBase, and a tap merely sets cup_touched for the template to read.
 */
#include "templates/arcade/shell_game/template46_play_cup.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "scene/animation_slots.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/play_obj.h"
#include "templates/arcade/shell_game/template46.h"

namespace Vellum {

namespace {
constexpr float DEG = 0.017453292f;
}

// References set in the scene are kept and only empty ones are looked up. The first component that
// is an AnimationSlots becomes the animator.
void Template46PlayCup::Awake() {
  if (!playObj) playObj.reset(GetComponent<PlayObj>());
  if (!spriteRenderer) spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  if (!animator)
    for (const auto& c : gameObject()->components())
      if (dynamic_cast<AnimationSlots*>(c.get())) {
        animator.reset(c.get());
        break;
      }
}

void Template46PlayCup::Start() {
  if (!template46) template46.reset(kiln::FindObjectOfType<Template46>());
  lift_state = LIFT_NONE;
  state = STAT_CUP_IDLE;
}

// PlayObj keeps a position of its own, which comes before the transform's; SetBase writes both so
// they do not drift apart.
kiln::Vector3 Template46PlayCup::base() const { return playObj ? playObj->m_position : transform()->position(); }

void Template46PlayCup::SetBase(kiln::Vector3 p) {
  if (playObj) playObj->m_position = p;
  transform()->set_position(p);
}

void Template46PlayCup::Update() {
  if (state == STAT_SNAPPED) {
    if (particlesController) particlesController->transform()->set_position(base());
    state = STAT_CUP_IDLE;
  } else if (state == STAT_SNAPPING) {
    UpdateSnapping();
  }
  kiln::Vector3 b = base();
  // GoTo is restarted from the current place each frame, so the step shrinks with the distance
  // left and the lift slows down. The rise ends within 0.01 of the top. The descent ends within
  // 0.1 of start_y and is then set exactly, and the new state stops the glide still under way.
  if (lift_state == LIFT_UP) {
    float y1 = start_y + LIFT_HEIGHT;
    if (b.y < y1 - 0.01f) GoTo(b.x, y1, LIFT_SPEED);
    else lift_state = LIFT_DOWN;
  } else if (lift_state == LIFT_DOWN) {
    if (b.y > start_y + 0.1f) {
      GoTo(b.x, start_y, LIFT_SPEED);
    } else {
      SetBase({b.x, start_y, b.z});
      lift_state = LIFT_NONE;
      state = STAT_CUP_SHUFFLE;
    }
  }
}

void Template46PlayCup::GoTo(float x, float y, float speed) {
  anim_start = base();
  anim_end = {x, y, anim_start.z};
  anim_timeout = 0;
  float d = std::sqrt((x - anim_start.x) * (x - anim_start.x) + (y - anim_start.y) * (y - anim_start.y));
  // A distance of 4 at speed 0.1 takes 8 seconds. A result of 0, from no distance or no speed,
  // makes UpdateSnapping jump to the end instead of dividing by it.
  anim_speed = speed > 0 ? d / speed / 5 : 0;
  state = STAT_SNAPPING;
}

void Template46PlayCup::UpdateSnapping() {
  anim_timeout = anim_speed > 0 ? anim_timeout + kiln::Time::deltaTime() / anim_speed : 1;
  if (anim_timeout >= 1) {
    anim_timeout = 1;
    state = STAT_SNAPPED;
  }
  // The square root makes the start fast: after a quarter of the time half the way is done.
  float f = std::sqrt(anim_timeout);
  kiln::Vector3 b = base();
  SetBase({anim_start.x + f * (anim_end.x - anim_start.x), anim_start.y + f * (anim_end.y - anim_start.y), b.z});
}

// Places the cup at the current angle, then advances it, so the first call leaves the cup where it
// stood. A cup_speed of 10 turns 200 degrees a second, 0.9 seconds for the half circle. The last
// step overshoots 180 degrees, so the cup is set on anim_end, which Swapping tests for.
void Template46PlayCup::GoToWithCircle(int d) {
  anim_timeout = 0;
  anim_start = base();
  SetBase({c_x + radius * std::cos(angle * DEG), c_y + radius * std::sin(angle * DEG), anim_start.z});
  angle += cup_speed * 20 * kiln::Time::deltaTime() * static_cast<float>(d);
  if ((d == -1 && angle <= angle_completed - 180) || (d == 1 && angle >= angle_completed + 180)) {
    SetBase(anim_end);
    state = STAT_SNAPPED;
  }
}

void Template46PlayCup::OnPointerDown(kiln::PointerEventData&) {
  SetTouch();
  if (firstClick && playObj) {
    firstClick = false;
    playObj->TriggerEvent(PlayObj::CLICK);
  }
}

void Template46PlayCup::SetTouch() {
  if (kiln::Input::touchCount() > 1) return;  // the mouse counts as one touch
  cup_touched = true;
  if (click_sound) PlaySound(click_sound);
}

void Template46PlayCup::GiveCoins() {
  kiln::Vector3 at = transform()->position();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, at);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
}

void Template46PlayCup::PlaySound(const std::shared_ptr<kiln::AudioClip>& clip) {
  if (template46) template46->PlaySound(clip);
}

void Template46PlayCup::CorrectAction() {
  GiveCoins();
  if (correct_sound) PlaySound(correct_sound);
  else if (AudioPlayerSounds* s = AudioPlayerSounds::instance()) AudioPlayer::PlayAudioClip(s->vellumCorrect, nullptr, 1, false, false);
}

void Template46PlayCup::WrongAction() {
  if (wrong_sound) PlaySound(wrong_sound);
  else if (AudioPlayerSounds* s = AudioPlayerSounds::instance()) AudioPlayer::PlayAudioClip(s->vellumWrong, nullptr, 1, false, false);
}

void Template46PlayTarget::Awake() {
  if (!playObj) playObj.reset(GetComponent<PlayObj>());
}

kiln::SpriteRenderer* Template46PlayTarget::sprite() {
  if (!spriteRenderer) spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  return spriteRenderer.get();
}

// The target moves to the cup even when it is being hidden, and keeps its own z. Without a cup
// only its visibility changes.
void Template46PlayTarget::ShowOrHideTarget(Template46PlayCup* cup, bool show) {
  if (kiln::SpriteRenderer* sr = sprite()) sr->set_enabled(show);
  if (cup) {
    kiln::Vector3 b = cup->base();
    kiln::Vector3 own = playObj ? playObj->m_position : transform()->position();
    kiln::Vector3 p{b.x, b.y, own.z};
    if (playObj) playObj->m_position = p;
    transform()->set_position(p);
  }
  visible = show;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template46PlayCup)
KILN_REGISTER(Vellum::Template46PlayTarget)
