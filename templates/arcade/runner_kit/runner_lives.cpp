/*
 * Keeps the scene's life objects in one fixed order and shows or hides them as the caller's
 * livesLeft changes, so that the lives at indexes below livesLeft are the ones still standing.
 */
#include "templates/arcade/runner_kit/runner_lives.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace Vellum {

int RunnerLives::Collect() {
  livesList.clear();
  for (kiln::GameObject* go : kiln::GameObject::FindGameObjectsWithTag(TAG))
    if (PlayObj* p = go->GetComponent<PlayObj>()) livesList.emplace_back(p);
  // z ascending, then reversed: the highest z first; equal z keep the scene order reversed.
  std::stable_sort(livesList.begin(), livesList.end(), [](const kiln::Ref<PlayObj>& a, const kiln::Ref<PlayObj>& b) {
    return a->transform()->position().z < b->transform()->position().z;
  });
  std::reverse(livesList.begin(), livesList.end());
  liveImgID = livesList.empty() ? 0 : livesList.front()->imgID;
  return count();
}

void RunnerLives::Hide(PlayObj* life) {
  if (!life) return;
  if (life->HasAnimationSlot(PlayObj::END)) life->PlaySlotAnimation(PlayObj::END);
  else if (kiln::SpriteRenderer* r = life->GetComponent<kiln::SpriteRenderer>()) r->set_enabled(false);
}

void RunnerLives::Show(PlayObj* life) {
  if (!life) return;
  // Undoes both ways of hiding, the disabled renderer and the END animation, whichever was used.
  if (kiln::SpriteRenderer* r = life->GetComponent<kiln::SpriteRenderer>()) r->set_enabled(true);
  life->StopSlotAnimation(PlayObj::END);
  life->PlaySlotAnimation(PlayObj::START);
  life->gameObject()->SetActive(true);
}

void RunnerLives::GiveBack(int& livesLeft) {
  livesLeft += 1;
  // With 3 lives, a fourth is cut back to 3 and nothing is shown.
  if (livesLeft > count()) {
    livesLeft = count();
    return;
  }
  Show(livesList[livesLeft - 1].get());
}

bool RunnerLives::TakeOne(int& livesLeft) {
  if (livesLeft <= 0 || livesList.empty()) return false;
  livesLeft -= 1;
  // livesLeft belongs to the caller and may exceed the list: 5 with 3 lives drops to 4, and the
  // clamp picks index 2.
  int at = std::clamp(livesLeft, 0, count() - 1);
  Hide(livesList[at].get());
  return livesLeft < 1;
}

}  // namespace Vellum
