/*
 * Turns the state Input holds for the current frame into handler calls on objects. Process first
 * sends the classic mouse messages, then works per pointer: it casts a ray at the position and
 * passes the top hit to Press, Release, HandleEnterExit and Drag. What a press finds is kept in
 * that pointer's PointerEventData, and the later steps read it, so their order matters. The
 * selection is shared by the pointers and by code through a single State. Objects kept between
 * frames are held as Ref, since they may be destroyed meanwhile.
 */
#include "engine/input/event_system.h"

#include <algorithm>
#include <map>

#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layer.h"
#include "engine/routine/time.h"

namespace kiln {

IEventSystemHandler::~IEventSystemHandler() = default;
IMouseHandlers::~IMouseHandlers() = default;

namespace {

constexpr int kMouseId = -1;

struct State {
  bool enabled = true;
  int dragThreshold = 10;
  bool mouseMessages = true;
  EventSystem::Raycaster ui, world;
  // Keyed by finger id, or kMouseId for the mouse. A std::map keeps references to an entry valid
  // while others are added or erased, which Process and pointer() rely on.
  std::map<int, PointerEventData> pointers;
  // Classic mouse messages.
  Ref<GameObject> mouseDownTarget, mouseOverTarget;
  Ref<GameObject> selected;
  bool selecting = false;  // a select or deselect handler is running
};

State& S() {
  static State* s = new State();
  return *s;
}

RaycastResult TopHit(Vector2 screen) {
  auto all = EventSystem::RaycastAll(screen);
  return all.empty() ? RaycastResult{} : all.front();
}

// Hierarchy chain of an object, itself first.
std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
  return out;
}

// Sends exits to the objects the pointer left and enters to the ones it reached, sparing the
// parents both share.
void HandleEnterExit(PointerEventData& d, GameObject* target) {
  // Moving from child A to child B of the same parent P turns the chain A, P into B, P: A gets the
  // exit, B the enter, and P gets nothing.
  std::vector<GameObject*> now = Chain(target);
  std::vector<Ref<GameObject>> old = d.hovered;
  // A null target goes on to the loops: even when the object entered last is gone, its parents in
  // the hovered list still get their exits.
  if (target && d.pointerEnter.get() == target) return;
  for (auto it = old.begin(); it != old.end(); ++it) {
    GameObject* o = it->get();
    if (!o || std::find(now.begin(), now.end(), o) != now.end()) continue;
    EventSystem::Execute<IPointerExitHandler>(o, d, &IPointerExitHandler::OnPointerExit);
  }
  std::vector<Ref<GameObject>> hovered;
  for (GameObject* o : now) {
    bool had = std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.get() == o; });
    hovered.emplace_back(o);
    if (!had) EventSystem::Execute<IPointerEnterHandler>(o, d, &IPointerEnterHandler::OnPointerEnter);
  }
  d.hovered = std::move(hovered);
  d.pointerEnter = target;
}

void Select(GameObject* go, PointerEventData& d) {
  State& s = S();
  // Calls made by a running select or deselect handler are dropped, so two handlers that select
  // each other cannot recurse without end. A null object passes and only deselects.
  if (s.selecting || s.selected.get() == go) return;
  s.selecting = true;
  if (GameObject* old = s.selected.get()) {
    s.selected = nullptr;
    EventSystem::Execute<IDeselectHandler>(old, d, &IDeselectHandler::OnDeselect);
  }
  s.selected = go;
  if (go) EventSystem::Execute<ISelectHandler>(go, d, &ISelectHandler::OnSelect);
  s.selecting = false;
}

void Press(PointerEventData& d, GameObject* over) {
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  // Hover is brought up to date first, so a finger that has just landed gets its enter before the
  // select and down events.
  if (d.pointerEnter.get() != over) HandleEnterExit(d, over);
  Select(EventSystem::GetEventHandler<ISelectHandler>(over), d);
  GameObject* pressed = EventSystem::ExecuteHierarchy<IPointerDownHandler>(over, d, &IPointerDownHandler::OnPointerDown);
  // Without a down handler the nearest click handler counts as pressed. If a child handles the
  // down and only its parent handles clicks, the child is the pressed object, and Release finds no
  // match and sends no click.
  if (!pressed) pressed = EventSystem::GetEventHandler<IPointerClickHandler>(over);
  float now = Time::unscaledTime();
  // Presses of the same object less than 0.3 seconds apart count up, measured from press to press
  // in unscaled time: presses at 1.0, 1.2 and 1.6 give 1, 2 and 1.
  if (pressed && pressed == d.lastPress.get() && now - d.clickTime < 0.3f) ++d.clickCount;
  else d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = over;
  // The drag target is the nearest object with an IDragHandler. Begin, end and initialize handlers
  // are called on that object alone, so one without IDragHandler gets none of them.
  d.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = d.pointerDrag.get())
    EventSystem::Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void Release(PointerEventData& d, GameObject* over, bool isTouch) {
  // The order is up, then click or drop, then end of drag. The fields are cleared only after the
  // handlers that need them, so OnDrop and OnEndDrag still see dragging as true.
  if (GameObject* p = d.pointerPress.get()) EventSystem::Execute<IPointerUpHandler>(p, d, &IPointerUpHandler::OnPointerUp);
  GameObject* clickTarget = EventSystem::GetEventHandler<IPointerClickHandler>(over);
  GameObject* pressed = d.pointerPress.get();
  // A drag of the pressed object itself leaves the click possible, and a click then takes the
  // place of the drop. Drag clears eligibleForClick when another object is dragged.
  if (pressed && pressed == clickTarget && d.eligibleForClick) {
    EventSystem::Execute<IPointerClickHandler>(pressed, d, &IPointerClickHandler::OnPointerClick);
  } else if (d.pointerDrag.get() && d.dragging) {
    EventSystem::ExecuteHierarchy<IDropHandler>(over, d, &IDropHandler::OnDrop);
  }
  d.eligibleForClick = false;
  d.lastPress = d.pointerPress;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
    EventSystem::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
  d.dragging = false;
  d.pointerDrag = nullptr;
  if (isTouch) {
    HandleEnterExit(d, nullptr);
  } else if (over != d.pointerEnter.get()) {
    // Two calls instead of one: going through null also sends an exit and a new enter to the
    // parents both objects share.
    HandleEnterExit(d, nullptr);
    HandleEnterExit(d, over);
  }
}

void Drag(PointerEventData& d, bool held) {
  GameObject* drag = d.pointerDrag.get();
  if (!held || !drag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    float threshold = float(S().dragThreshold);
    // Compares squares to spare the root: with a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and starts the drag.
    if (!d.useDragThreshold || (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold) {
      EventSystem::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
      d.dragging = true;
    }
  }
  if (!d.dragging) return;
  // A drag of another object than the pressed one takes the press away (no click).
  if (GameObject* p = d.pointerPress.get(); p && p != d.pointerDrag.get()) {
    EventSystem::Execute<IPointerUpHandler>(p, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  if (GameObject* g = d.pointerDrag.get()) EventSystem::Execute<IDragHandler>(g, d, &IDragHandler::OnDrag);
}

// Sends a classic mouse message to the object's handlers.
void SendMouse(GameObject* go, void (IMouseHandlers::*fn)()) {
  if (!go) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (dynamic_cast<IMouseHandlers*>(c.get()) && (!b || b->isActiveAndEnabled())) targets.emplace_back(c.get());
  }
  for (auto& r : targets)
    if (Component* c = r.get())
      if (auto* h = dynamic_cast<IMouseHandlers*>(c)) (h->*fn)();
}

void MouseMessages() {
  // Casts its own ray and keeps its own targets, apart from the pointer records. Touches work too,
  // because Input lets the primary finger set the mouse position and button 0.
  State& s = S();
  GameObject* hit = nullptr;
  if (Input::mousePresent()) {
    Vector3 m = Input::mousePosition();
    RaycastResult top = TopHit({m.x, m.y});
    if (!top.ui) hit = top.gameObject.get();
  }
  if (Input::GetMouseButtonDown(0)) {
    if (hit) {
      s.mouseDownTarget = hit;
      SendMouse(hit, &IMouseHandlers::OnMouseDown);
    }
  } else if (Input::GetMouseButtonUp(0)) {
    if (GameObject* target = s.mouseDownTarget.get()) {
      SendMouse(target, &IMouseHandlers::OnMouseUp);
      if (hit == target) SendMouse(target, &IMouseHandlers::OnMouseUpAsButton);
    }
    s.mouseDownTarget = nullptr;
  } else if (Input::GetMouseButton(0)) {
    SendMouse(s.mouseDownTarget.get(), &IMouseHandlers::OnMouseDrag);
  }
  GameObject* over = s.mouseOverTarget.get();
  if (hit == over) {
    SendMouse(hit, &IMouseHandlers::OnMouseOver);
  } else {
    SendMouse(over, &IMouseHandlers::OnMouseExit);
    s.mouseOverTarget = hit;
    SendMouse(hit, &IMouseHandlers::OnMouseEnter);
    SendMouse(hit, &IMouseHandlers::OnMouseOver);
  }
}

}  // namespace

bool EventSystem::CanHandle(Component* c) {
  if (c->destroyed()) return false;
  auto* b = dynamic_cast<Behaviour*>(c);
  if (b) return b->isActiveAndEnabled();
  return c->gameObject() && c->gameObject()->activeInHierarchy();
}

void EventSystem::SetUIRaycaster(Raycaster r) { S().ui = std::move(r); }
void EventSystem::SetWorldRaycaster(Raycaster r) { S().world = std::move(r); }

void EventSystem::RaycastWorld(Vector2 screen, std::vector<RaycastResult>& out) {
  Camera* cam = Camera::main();
  if (!cam || !cam->transform()) return;
  if (!cam->pixelRect().Contains(screen)) return;
  Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  float camZ = cam->transform()->position().z;
  int mask = cam->cullingMask & Physics2D::DefaultRaycastLayers;
  size_t first = out.size();
  // The clip planes give the depth range: a camera at z = -10 with near 0.3 and far 1000 asks for
  // z from -9.7 to 990.
  for (Collider2D* c : Physics2D::OverlapPointAll({w.x, w.y}, mask, camZ + cam->nearClipPlane, camZ + cam->farClipPlane)) {
    GameObject* go = c->gameObject();
    RaycastResult r;
    r.gameObject = go;
    float z = c->transform()->position().z;
    r.distance = z - camZ;
    r.worldPosition = {w.x, w.y, z};
    r.screenPosition = screen;
    Renderer* renderer = go->GetComponent<Renderer>();
    r.sortingLayer = renderer ? renderer->sortingLayerID() : SortingLayer::NameToID("Default");
    r.sortingOrder = renderer ? renderer->sortingOrder : 0;
    out.push_back(r);
  }
  // Stable, so colliders equal in layer, order and depth keep the order the physics query gave
  // them.
  std::stable_sort(out.begin() + long(first), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.distance < b.distance;
  });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
  std::vector<RaycastResult> out;
  State& s = S();
  if (s.ui) {
    s.ui(screen, out);
    // Marked here, so MouseMessages and IsPointerOverGameObject can tell UI hits from world hits
    // whatever the raycaster filled in.
    for (auto& r : out) r.ui = true;
  }
  // UI under the pointer blocks the world behind it.
  bool anyUi = std::any_of(out.begin(), out.end(), [](const RaycastResult& r) { return r.isValid(); });
  if (!anyUi) {
    out.clear();
    if (s.world) s.world(screen, out);
    else RaycastWorld(screen, out);
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](const RaycastResult& r) { return !r.isValid(); }), out.end());
  return out;
}

void EventSystem::Process() {
  State& s = S();
  if (!s.enabled) return;
  if (s.mouseMessages) MouseMessages();
  if (Input::HasFingerTouches()) {
    s.pointers.erase(kMouseId);
    for (const Touch& t : Input::touches()) {
      PointerEventData& d = s.pointers[t.fingerId];
      d.pointerId = t.fingerId;
      bool pressed = t.phase == TouchPhase::Began;
      bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      d.position = t.position;
      d.delta = pressed ? Vector2{} : t.deltaPosition;
      d.pointerCurrentRaycast = TopHit(t.position);
      GameObject* over = d.pointerCurrentRaycast.gameObject.get();
      if (pressed) Press(d, over);
      if (released) {
        Release(d, over, true);
      } else {
        HandleEnterExit(d, over);
        Drag(d, true);
      }
    }
    // Fingers gone from the list are forgotten.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
      bool present = std::any_of(Input::touches().begin(), Input::touches().end(),
                                 [&](const Touch& t) { return t.fingerId == it->first; });
      it = present ? std::next(it) : s.pointers.erase(it);
    }
    // The mouse is skipped while fingers are down: Input mirrors the primary finger to mouse
    // button 0, and going on could press the same object twice.
    return;
  }
  // No finger: the mouse, with hover.
  for (auto it = s.pointers.begin(); it != s.pointers.end();) it = it->first == kMouseId ? std::next(it) : s.pointers.erase(it);
  if (!Input::mousePresent()) return;
  bool fresh = !s.pointers.count(kMouseId);
  PointerEventData& d = s.pointers[kMouseId];
  d.pointerId = kMouseId;
  Vector3 m = Input::mousePosition();
  Vector2 pos{m.x, m.y};
  d.delta = fresh ? Vector2{} : pos - d.position;
  d.position = pos;
  d.pointerCurrentRaycast = TopHit(pos);
  GameObject* over = d.pointerCurrentRaycast.gameObject.get();
  if (Input::GetMouseButtonDown(0)) Press(d, over);
  if (Input::GetMouseButtonUp(0)) Release(d, over, false);
  HandleEnterExit(d, over);
  Drag(d, Input::GetMouseButton(0));
  d.scrollDelta = Input::mouseScrollDelta();
  d.used = false;
  if (d.scrollDelta.sqrMagnitude() > 0) EventSystem::ExecuteHierarchy<IScrollHandler>(over, d, &IScrollHandler::OnScroll);
}

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
  PointerEventData d;
  // Select gets a copy of the mouse data, or an empty record, so what handlers change in it does
  // not reach the tracked pointer.
  if (auto it = S().pointers.find(kMouseId); it != S().pointers.end()) d = it->second;
  Select(go, d);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  auto& p = S().pointers;
  auto it = p.find(pointerId);
  if (it == p.end() && pointerId == kMouseId && !p.empty()) it = p.begin();  // any pointer, as with touches
  return it != p.end() && it->second.pointerCurrentRaycast.ui && it->second.pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::pointer(int pointerId) {
  auto it = S().pointers.find(pointerId);
  // Points into the map, so it is valid only until Process drops this pointer or ResetForTests
  // runs.
  return it == S().pointers.end() ? nullptr : &it->second;
}

bool EventSystem::enabled() { return S().enabled; }
void EventSystem::SetEnabled(bool e) { S().enabled = e; }
int EventSystem::pixelDragThreshold() { return S().dragThreshold; }
// Drag squares the threshold, so a negative -5 would act like 5. It becomes 0 instead, where the
// first movement starts the drag.
void EventSystem::SetPixelDragThreshold(int px) { S().dragThreshold = std::max(0, px); }
bool EventSystem::sendMouseMessages() { return S().mouseMessages; }
void EventSystem::SetSendMouseMessages(bool send) { S().mouseMessages = send; }

void EventSystem::ResetForTests() { S() = State{}; }

}  // namespace kiln
