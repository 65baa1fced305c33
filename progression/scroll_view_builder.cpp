/*
 * Looks up the scroll arrows by object name, pairs them with the lists they serve and keeps them
 * placed against those lists. SetupArrows fills the references and does the first placing; Update
 * repeats it for a pair once both arrows and the target are known. The category pair follows this
 * object's own rect, while the item pair follows the list its CategoryController shows, or this
 * object when there is no category up arrow.
 */
#include "progression/scroll_view_builder.h"

#include "engine/core/world.h"
#include "engine/ui/scroll_rect.h"
#include "progression/category_controller.h"
#include "progression/scroll_view_arrow.h"

namespace Quorvik {

void ScrollViewBuilder::SetupArrows() {
  for (ScrollViewArrow* a : kiln::FindObjectsOfType<ScrollViewArrow>()) {
    const std::string& n = a->gameObject()->name;
    // An arrow with another name is left out, and a name found twice keeps the last one found.
    if (n == "scroll_cat_up_btn") scrollCatArrowUp = a->gameObject();
    if (n == "scroll_cat_dn_btn") scrollCatArrowDown = a->gameObject();
    if (n == "scroll_itm_up_btn") scrollItemArrowUp = a->gameObject();
    if (n == "scroll_itm_dn_btn") scrollItemArrowDown = a->gameObject();
  }
  auto play = [](kiln::GameObject* go) { return go ? go->GetComponent<Vellum::PlayObj>() : nullptr; };
  // Copes with a missing object or a missing ScrollViewArrow; a null list is passed on and leaves
  // the arrow idle.
  auto give = [](kiln::GameObject* go, kiln::ScrollRect* list) {
    if (auto* a = go ? go->GetComponent<ScrollViewArrow>() : nullptr) a->AssignScrollRect(list);
  };
  if (scrollCatArrowUp) {
    if (scrollCatArrowDown) {
      goArrowUpCat = play(scrollCatArrowUp.get());
      goArrowDownCat = play(scrollCatArrowDown.get());
      goArrowTargetCat = GetComponent<kiln::RectTransform>();
      PlaceArrows(goArrowUpCat.get(), goArrowDownCat.get(), goArrowTargetCat.get());
      give(scrollCatArrowUp.get(), GetComponent<kiln::ScrollRect>());
      give(scrollCatArrowDown.get(), GetComponent<kiln::ScrollRect>());
    }
    if (scrollItemArrowUp && scrollItemArrowDown) {
      auto* own = GetComponent<CategoryController>();
      // Read once: Update reuses goArrowTarget and does not ask the controller again.
      kiln::GameObject* shown = own ? own->currentlyActive.get() : nullptr;
      goArrowUp = play(scrollItemArrowUp.get());
      goArrowDown = play(scrollItemArrowDown.get());
      goArrowTarget = shown ? shown->GetComponent<kiln::RectTransform>() : nullptr;
      PlaceArrows(goArrowUp.get(), goArrowDown.get(), goArrowTarget.get());
      kiln::ScrollRect* list = shown ? shown->GetComponent<kiln::ScrollRect>() : nullptr;
      give(scrollItemArrowUp.get(), list);
      give(scrollItemArrowDown.get(), list);
    }
  } else if (scrollItemArrowUp) {
    goArrowUp = play(scrollItemArrowUp.get());
    goArrowDown = play(scrollItemArrowDown.get());
    goArrowTarget = GetComponent<kiln::RectTransform>();
    PlaceArrows(goArrowUp.get(), goArrowDown.get(), goArrowTarget.get());
  }
}

void ScrollViewBuilder::Update() {
  if (goArrowUp && goArrowDown && goArrowTarget) PlaceArrows(goArrowUp.get(), goArrowDown.get(), goArrowTarget.get());
  if (goArrowUpCat && goArrowDownCat && goArrowTargetCat)
    PlaceArrows(goArrowUpCat.get(), goArrowDownCat.get(), goArrowTargetCat.get());
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ScrollViewBuilder)
