/*
 * Runs the shell game as a state machine that Update steps once a frame. StartGame settles which
 * cup has the target and locks the taps, RandomShuffle sets up a swap, Swapping drives it until
 * both cups have arrived, and PickPhase handles the tap that wins or reloads the scene. Cups are
 * addressed by their index in the list, which a swap does not change, so correct_cup_numb stays
 * right while the cups trade places. Lifts are carried out by the cups themselves and watched
 * through lift_state.
 */
#include "templates/arcade/shell_game/template46.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_manager.h"
#include "scene/animation_slots.h"
#include "scene/sprite_progress_bar.h"
#include "templates/arcade/shell_game/template46_play_cup.h"

namespace Vellum {

namespace {
bool SamePlace(kiln::Vector3 p, float x, float y) {
  return std::fabs(p.x - x) <= Template46::SAME_PLACE && std::fabs(p.y - y) <= Template46::SAME_PLACE;
}
}  // namespace

void Template46::Start() {
  Template::Start();
  cups.clear();
  for (Template46PlayCup* c : kiln::FindObjectsOfType<Template46PlayCup>()) cups.emplace_back(c);
  shuffle_state = STAT_LEVEL_NOT_STARTED;
  last_cup = last_cup2 = 0;
  audioSource.reset(GetComponent<kiln::AudioSource>());
}

void Template46::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  UpdateTimer();
  // The code below uses the listed cups without a null check, so destroyed ones have to go first.
  std::erase_if(cups, [](const kiln::Ref<Template46PlayCup>& c) { return !c; });
  if (cups.size() < 2) return;  // nothing to shuffle
  switch (shuffle_state) {
    case STAT_LEVEL_NOT_STARTED:
      StartGame();
      break;
    case STAT_LEVEL_STARTED: {
      if (target) target->visible = true;
      if (IsCupAnimPlaying()) break;
      if (!random_target_position) {
        RandomShuffle(-1);
      } else {
        Template46PlayCup* c = cups[correct_cup_numb].get();
        c->start_y = c->transform()->position().y;
        c->lift_state = Template46PlayCup::LIFT_UP;
        RearrangeObjects(correct_cup_numb, -1);
        shuffle_state = STAT_NOT_SHUFLING;
      }
      break;
    }
    case STAT_NOT_SHUFLING: {
      choice_made = false;
      // Nothing moves until the lift that shows the target is over. Starting from 3, the swaps
      // begin with 3, 2 and 1 left; the one at 1 is given the correct cup, so the target moves in
      // that last swap. At 0 the taps are unlocked.
      if (cups[correct_cup_numb]->lift_state == Template46PlayCup::LIFT_NONE) {
        if (how_many_times_shuffle >= 2) RandomShuffle(-1);
        else if (how_many_times_shuffle == 1) RandomShuffle(correct_cup_numb);
        else if (how_many_times_shuffle == 0) EnableCupsClick();
      }
      // RandomShuffle may just have lowered the count to 0 and begun the last swap; testing
      // shuffle_state again keeps that swap from being skipped.
      if (how_many_times_shuffle == 0 && !hint_enabled && shuffle_state == STAT_NOT_SHUFLING)
        shuffle_state = STAT_TARGET_HIDDEN;
      break;
    }
    case STAT_SHUFLING:
      Swapping();
      break;
    case STAT_TARGET_HIDDEN:
      PickPhase();
      break;
    default:
      break;
  }
}

void Template46::StartGame() {
  const int n = static_cast<int>(cups.size());
  if (random_target_position) {
    for (const auto& c : cups) c->correct_cup = false;
    correct_cup_numb = kiln::Random::Range(0, n - 1);  // the last cup is never drawn
    Template46PlayCup* c = cups[correct_cup_numb].get();
    c->correct_cup = true;
    kiln::SpriteRenderer* ts = target ? target->sprite() : nullptr;
    // Gives the cup the higher order of the two so that it covers the target: target 5 and cup 3
    // become 3 and 5.
    if (ts && c->spriteRenderer && ts->sortingOrder > c->spriteRenderer->sortingOrder)
      std::swap(ts->sortingOrder, c->spriteRenderer->sortingOrder);
  } else {
    correct_cup_numb = 0;
    for (int i = 0; i < n; ++i)
      if (cups[i]->correct_cup) correct_cup_numb = i;
  }
  Template46PlayCup* c = cups[correct_cup_numb].get();
  if (target) target->ShowOrHideTarget(c, true);
  kiln::Vector3 b = c->base();
  first_cup_x = b.x;
  first_cup_y = b.y;
  // Both values are static and outlive a scene reload, so each game sets them anew. A target
  // height of 1 gives a lift of 4, and a cup_speed of 10 a lift speed of 0.1.
  Template46PlayCup::LIFT_HEIGHT = (target ? target->height : 0) + 3;
  Template46PlayCup::LIFT_SPEED = cup_speed / 100;
  DisableCupsClick();
  shuffle_state = STAT_LEVEL_STARTED;
}

void Template46::Swapping() {
  if (target) target->ShowOrHideTarget(cups[correct_cup_numb].get(), false);
  // Touches made during a swap are discarded, so they cannot count as the pick afterwards.
  for (const auto& c : cups) c->cup_touched = false;
  Template46PlayCup* a = cups[random_cup].get();
  Template46PlayCup* b = cups[random_cup2].get();
  // Both base positions, within a small distance: a cup under a parent or moved by an
  // animation never lands on the exact number.
  if (SamePlace(a->base(), second_cup_x, second_cup_y) && SamePlace(b->base(), first_cup_x, first_cup_y)) {
    last_cup = random_cup;
    last_cup2 = random_cup2;
    shuffle_state = STAT_NOT_SHUFLING;
    return;
  }
  // Both cups turn the same way and so stay opposite each other. RandomShuffle has already lowered
  // the count, so a start of 3 gives 2, 1, 0 and the directions 1, -1, 1.
  int d = how_many_times_shuffle % 2 != 0 ? -1 : 1;
  a->GoToWithCircle(d);
  b->GoToWithCircle(d);
}

// Takes at most one cup per call, the first touched one in list order. start_y must be stored
// before LIFT_UP, because the cup measures both the rise and the return from it.
void Template46::PickPhase() {
  for (size_t i = 0; i < cups.size(); ++i) {
    Template46PlayCup* c = cups[i].get();
    if (!c->cup_touched || choice_made || c->lift_state != Template46PlayCup::LIFT_NONE) continue;
    c->start_y = c->base().y;
    if (c->correct_cup) {
      CorrectChoice(c);
      c->lift_state = Template46PlayCup::LIFT_UP;
      RearrangeObjects(static_cast<int>(i), -1);
    } else {
      c->lift_state = Template46PlayCup::LIFT_UP;
      RearrangeObjects(static_cast<int>(i), -1);
      WrongChoice(c);
    }
    return;
  }
}

// Prepares one swap and leaves the movement to Swapping; -1 draws the first cup at random. Both
// cups share a circle centred halfway between them: places (0, 0) and (4, 0) give centre (2, 0)
// and radius 2.
void Template46::RandomShuffle(int cup_ind) {
  const int n = static_cast<int>(cups.size());
  if (cup_ind == -1) cup_ind = kiln::Random::Range(0, n - 1);
  random_cup = cup_ind;
  random_cup2 = RandomSecondCup(cup_ind);
  Template46PlayCup* first = cups[random_cup].get();
  Template46PlayCup* second = cups[random_cup2].get();
  kiln::Vector3 A = first->base(), B = second->base();
  first_cup_x = A.x, first_cup_y = A.y;
  second_cup_x = B.x, second_cup_y = B.y;
  const float radius = std::sqrt((B.x - A.x) * (B.x - A.x) + (B.y - A.y) * (B.y - A.y)) / 2;
  for (Template46PlayCup* c : {first, second}) {
    c->cup_speed = cup_speed;
    c->radius = radius;
    c->c_x = (A.x + B.x) / 2;
    c->c_y = (A.y + B.y) / 2;
  }
  // Each angle points from the centre to the cup's own place, here 0 degrees for the cup at (4, 0)
  // and 180 for the other. Each end point takes the other cup's x and y but keeps the cup's own z.
  second->angle = second->angle_completed = std::atan2(B.y - A.y, B.x - A.x) * (180 / 3.1415927f);
  second->anim_end = {A.x, A.y, B.z};
  first->angle = first->angle_completed = std::atan2(A.y - B.y, A.x - B.x) * (180 / 3.1415927f);
  first->anim_end = {B.x, B.y, A.z};
  RearrangeObjects(random_cup, random_cup2);
  shuffle_state = STAT_SHUFLING;
  how_many_times_shuffle -= 1;
  if (shuffle_sound) PlaySound(shuffle_sound);
}

// Avoids repeating the last pair: if cup1 was in it, its former partner is left out. With three or
// more cups at most two are excluded, so the candidate list is never empty; with two cups the pair
// has to repeat.
int Template46::RandomSecondCup(int cup1) {
  const int n = static_cast<int>(cups.size());
  if (n < 3) return cup1 == 0 ? 1 : 0;
  std::vector<int> candidates;
  for (int i = 0; i < n; ++i) {
    if (i == cup1) continue;
    if (cup1 == last_cup && i == last_cup2) continue;
    if (cup1 == last_cup2 && i == last_cup) continue;
    candidates.push_back(i);
  }
  const int m = static_cast<int>(candidates.size());
  int at = m <= 3 ? 0 : kiln::Random::Range(0, m - 2);  // 0 .. m - 3
  return candidates[at];
}

// A single cup, passed with cup2 as -1, is raised to the highest order among the cups in any case;
// a swapping pair only when active_objects_on_top is set.
void Template46::RearrangeObjects(int cup1, int cup2) {
  if (cup2 != -1 && !active_objects_on_top) return;
  int h = 0;
  bool any = false;
  for (const auto& c : cups)
    if (c->spriteRenderer) {
      h = any ? std::max(h, c->spriteRenderer->sortingOrder) : c->spriteRenderer->sortingOrder;
      any = true;
    }
  if (cups[cup1]->spriteRenderer) cups[cup1]->spriteRenderer->sortingOrder = h;
  if (cup2 != -1 && cups[cup2]->spriteRenderer) cups[cup2]->spriteRenderer->sortingOrder = h - 1;
}

bool Template46::IsCupAnimPlaying() {
  // The swaps wait for the cups' own (non-looping) animations; cups without any start at once.
  for (const auto& c : cups) {
    auto* slots = dynamic_cast<AnimationSlots*>(c->animator.get());
    if (slots && slots->HasPlayingExcept(false, {PlayObj::IDLE})) return true;
  }
  return false;
}

void Template46::CorrectChoice(Template46PlayCup* cup) {
  cup->CorrectAction();
  if (cup->playObj) cup->playObj->TriggerEvent(PlayObj::CORRECT);
  if (target) target->ShowOrHideTarget(cups[correct_cup_numb].get(), true);
  shuffle_state = STAT_LEVEL_END;
  PlayEndAnimationsAndSounds();
}

void Template46::WrongChoice(Template46PlayCup* cup) {
  cup->WrongAction();
  if (cup->playObj) cup->playObj->TriggerEvent(PlayObj::WRONG);
  Template46PlayCup* right = cups[correct_cup_numb].get();
  right->start_y = right->base().y;
  choice_made = true;
  StartCoroutine(FreezeFor(1));
}

// STAT_FREEZE makes Update return early, so the timer and the picks stand still, while the lifted
// cup goes on moving in its own Update.
kiln::Routine Template46::FreezeFor(float seconds) {
  state = STAT_FREEZE;
  co_await kiln::WaitForSeconds{seconds};
  // At once through the engine, not the faded loading: no ad between the tries.
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) kiln::SceneManager::LoadScene(s->buildIndex);
}

void Template46::UpdateTimer() {
  if (!timer_enabled) return;
  game_time -= kiln::Time::deltaTime();
  if (timer_bar && total_game_time > 0) timer_bar->set_Value(game_time / total_game_time);
}

// The cups' own clips come through here too, and a clip asked for while the source is playing is
// dropped, not queued.
void Template46::PlaySound(const std::shared_ptr<kiln::AudioClip>& clip) {
  if (!clip || !audioSource || audioSource->isPlaying()) return;
  audioSource->set_clip(clip);
  audioSource->set_loop(false);
  audioSource->Play();
}

void Template46::SwitchCupsClick(bool on) {
  for (const auto& c : cups)
    if (kiln::Collider2D* col = c->GetComponent<kiln::Collider2D>()) col->set_enabled(on);
}

void Template46::EndGame(bool won) {
  if (won) state = STAT_TIMEOUT;
}

void Template46::ContinueGame(bool resume) {
  if (!resume || !timer_enabled) return;
  game_time = total_game_time;
  if (timer_bar) timer_bar->set_Value(1);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template46)
