/*
 * Opening a dropdown copies the template into a temporary list on the root canvas, and closing it
 * destroys that copy. Show puts a blocker in first, then the list, then one item per option; each
 * item's toggle leads to Choose, the blocker's button straight to Hide. Set is the path for value
 * changes from code and from items: it clamps, refreshes the caption, then notifies. `list_`
 * doubles as the open/closed state, so Hide clears it together with `blocker_`.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"

namespace kiln {

namespace {
// Path of names from `root` (excluded) down to `t`, or "" when t is not under root.
bool PathUnder(Transform* root, Transform* t, std::string& path) {
  std::vector<std::string> names;
  for (Transform* x = t; x && x != root; x = x->parent()) names.push_back(x->gameObject()->name);
  // On false, `path` keeps what the caller passed in. The root itself also gives false, which is
  // why Show tests separately for a text or image sitting on the item object.
  if (!t || !t->IsChildOf(root) || t == root) return false;
  path.clear();
  // The names were gathered from the child upwards, so they are joined in reverse: Item, Content,
  // Viewport becomes "Viewport/Content/Item", the order Find needs.
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
  return true;
}

// Each enabled canvas met on the way up replaces the one before, so the topmost wins; null when
// there is none.
Transform* RootCanvasTransform(Transform* t) {
  Transform* found = nullptr;
  for (; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = t;
  return found;
}
}  // namespace

void Dropdown::Awake() {
  Selectable::Awake();
  if (RectTransform* t = templateRect.get()) t->gameObject()->SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The open list hangs under the root canvas, not under this object, so disabling the dropdown
  // would not hide it.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Set(int v, bool notify) {
  int n = int(options.size());
  // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
  // std::clamp must not get an upper bound below its lower one.
  v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  bool changed = v != value_;
  value_ = v;
  // The caption is refreshed even when the value is unchanged, and before listeners run, so they
  // see the new state.
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Listeners are not told of this reset.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // `options` is public and loading stores the value unclamped, so the index is checked here; out
  // of range blanks the caption.
  const OptionData* o = value_ >= 0 && value_ < int(options.size()) ? &options[size_t(value_)] : nullptr;
  if (Text* t = captionText.get()) t->text = o ? o->text : "";
  if (Image* i = captionImage.get()) {
    i->sprite = o ? o->image : nullptr;
    i->set_enabled(i->sprite != nullptr);
  }
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  Show();
}

void Dropdown::Show() {
  RectTransform* tmpl = templateRect.get();
  if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || !tmpl) return;
  Canvas::UpdateAllLayouts();  // places are read from the laid-out rects
  Transform* canvasRoot = RootCanvasTransform(transform());
  Toggle* itemToggle = itemText.get() ? itemText->GetComponentInParent<Toggle>() : nullptr;
  if (!itemToggle && itemImage.get()) itemToggle = itemImage->GetComponentInParent<Toggle>();
  std::string itemPath, textPath, imagePath;
  // All template checks come before the first object is created, so a refused template leaves
  // nothing behind in the scene.
  if (!canvasRoot || !itemToggle || !PathUnder(tmpl, itemToggle->transform(), itemPath)) {
    Debug::LogError("Dropdown \"" + gameObject()->name + "\": the template needs an item with a Toggle and a root canvas");
    return;
  }
  bool hasText = itemText.get() && PathUnder(itemToggle->transform(), itemText->transform(), textPath);
  bool hasImage = itemImage.get() && PathUnder(itemToggle->transform(), itemImage->transform(), imagePath);
  bool textOnItem = itemText.get() && itemText->transform() == itemToggle->transform();
  bool imageOnItem = itemImage.get() && itemImage->transform() == itemToggle->transform();

  // A blocker over the whole canvas closes the list on a press outside it.
  GameObject* blocker = GameObject::Create("Blocker");
  auto* brt = blocker->AddComponent<RectTransform>();
  brt->SetParent(canvasRoot, false);
  brt->set_anchorMin({0, 0});
  brt->set_anchorMax({1, 1});
  brt->set_sizeDelta({0, 0});
  // Fully transparent, yet still a raycast target by default, so presses land on it.
  blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  Ref<Dropdown> self(this);
  blocker->AddComponent<Button>()->onClick.AddListener([self] {
    if (Dropdown* d = self.get()) d->Hide();
  });
  blocker_ = blocker;

  GameObject* list = Instantiate(tmpl->gameObject(), tmpl->parent(), false);
  list->name = "Dropdown List";
  // Moved to the root canvas (so it draws above the rest) with the same place and size.
  if (auto* lrt = dynamic_cast<RectTransform*>(list->transform())) {
    lrt->ForceUpdateRectTransforms();  // the copy is placed from its anchors under the same parent
    Vector2 size = lrt->rect().size();
    Vector3 pivotWorld = lrt->position();
    lrt->SetParent(canvasRoot, true);
    // With both anchors on one point, sizeDelta is the size itself, whatever the canvas measures.
    // The position is written last because moving the anchors can shift the rect.
    lrt->set_anchorMin({0.5f, 0.5f});
    lrt->set_anchorMax({0.5f, 0.5f});
    lrt->set_sizeDelta(size);
    lrt->set_position(pivotWorld);
  } else {
    list->transform()->SetParent(canvasRoot, true);
  }
  // Placed after the blocker, which shares this parent, so the list draws over it.
  list->transform()->SetAsLastSibling();
  list->SetActive(true);
  list_ = list;

  Transform* proto = list->transform()->Find(itemPath);
  auto* protoRect = proto ? dynamic_cast<RectTransform*>(proto) : nullptr;
  if (!protoRect) return;
  auto* content = dynamic_cast<RectTransform*>(protoRect->parent());
  float itemHeight = protoRect->rect().height;
  Vector2 start = protoRect->anchoredPosition();
  for (int i = 0; i < int(options.size()); ++i) {
    GameObject* item = Instantiate(protoRect->gameObject(), protoRect->parent(), false);
    item->name = "Item " + std::to_string(i) + ": " + options[size_t(i)].text;
    item->SetActive(true);
    auto* irt = dynamic_cast<RectTransform*>(item->transform());
    // Local y points up, so later items get smaller values: a start of -10 and a height of 20 give
    // -10, -30, -50.
    if (irt) irt->set_anchoredPosition({start.x, start.y - float(i) * itemHeight});
    // The paths were taken once from the template's item and hold relative to any copy of it.
    auto under = [item](bool own, bool has, const std::string& path) -> GameObject* {
      if (own) return item;
      Transform* t = has ? item->transform()->Find(path) : nullptr;
      return t ? t->gameObject() : nullptr;
    };
    GameObject* labelObject = under(textOnItem, hasText, textPath);
    if (Text* label = labelObject ? labelObject->GetComponent<Text>() : nullptr) label->text = options[size_t(i)].text;
    GameObject* picObject = under(imageOnItem, hasImage, imagePath);
    Image* pic = picObject ? picObject->GetComponent<Image>() : nullptr;
    if (pic) {
      pic->sprite = options[size_t(i)].image;
      pic->set_enabled(pic->sprite != nullptr);
    }
    if (auto* tog = item->GetComponent<Toggle>()) {
      // The current option is marked before the listener is added and without notifying, so
      // setting up the list never counts as a choice.
      tog->set_group(nullptr);
      tog->SetIsOnWithoutNotify(i == value_);
      tog->onValueChanged.RemoveAllListeners();
      // The new toggle state is ignored: pressing the option already chosen also closes the list,
      // and Set then reports no change.
      tog->onValueChanged.AddListener([self, i](bool) {
        if (Dropdown* d = self.get()) d->Choose(i);
      });
    }
  }
  World::DestroyImmediate(protoRect->gameObject());
  // The content holds every item; a list taller than its items shrinks to them.
  auto* lrt = dynamic_cast<RectTransform*>(list->transform());
  if (content && lrt) {
    float firstTop = -(start.y + itemHeight * (1 - protoRect->pivot().y));  // below the content's top
    // A first item 10 below the content's top and five items of 20 need 110.
    float needed = std::max(0.0f, firstTop) + itemHeight * float(options.size());
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, needed);
    Rect cr = content->rect();
    Vector3 top = lrt->InverseTransformPoint(content->TransformPoint({cr.x, cr.yMax(), 0}));
    // Room left under the items: a list 150 high, content starting 5 below its top and 110 needed
    // leave 35 to cut. Zero or less keeps the template's height.
    float extra = lrt->rect().height - (lrt->rect().yMax() - top.y) - needed;
    if (extra > 0) lrt->set_sizeDelta({lrt->sizeDelta().x, lrt->sizeDelta().y - extra});
  }
}

void Dropdown::Choose(int index) {
  // Listeners run here while the list is still open.
  set_value(index);
  Hide();
}

void Dropdown::Hide() {
  // Often reached from a listener on the blocker or an item, the very objects being removed, so an
  // immediate destroy would pull them away in mid-call.
  if (GameObject* l = list_.get()) World::Destroy(l);
  if (GameObject* b = blocker_.get()) World::Destroy(b);
  list_ = nullptr;
  blocker_ = nullptr;
}

}  // namespace kiln

KILN_REGISTER(kiln::Dropdown)
