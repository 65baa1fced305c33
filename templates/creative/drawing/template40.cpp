/*
 * Runs a drawing scene: Start collects the layers, sets how each one finishes and unlocks tools
 * bought before, and Update starts the ending once all layers are done. The ending takes the tools
 * out of play, runs the base ending and then fires the layers' own end events.
 * GetItemsDrawToSmartList chooses the objects for the creation picture, relying on the layers and
 * extras that Start gathered.
 */
#include "templates/creative/drawing/template40.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "scene/movable_tool.h"
#include "scene/object_sub_type.h"
#include "scene/tool_lock.h"
#include "templates/creative/drawing/draw_layer.h"

namespace Vellum {

void Template40::Start() {
  Template::Start();
  kiln::Ref<Template40> self(this);
  if (kiln::GameObject* next = kiln::GameObject::Find("btn_next"))
    if (PlayObj* p = next->GetComponent<PlayObj>()) {
      nextButton.reset(p);
      // The Ref lets a click that comes after the template is gone do nothing, and the state test
      // ignores clicks outside the enabled state.
      p->onClick.AddListener([self] {
        if (self && self->state == STAT_ENABLED) self->OnNextButtonCLick();
      });
    }
  layers.clear();
  for (DrawLayer* l : kiln::FindObjectsOfType<DrawLayer>()) {
    layers.emplace_back(l);
    PlayObj* p = l->playObj.get();
    // Layers without a play object or an id could be missed by the selection below, so they go in
    // as extras, which are added whatever the filter.
    if (!p || p->drawIntoSmartByID.empty()) itemsToDrawInSmart.push_back(l->gameObject());
    if (eraseLayerToCompleteScene && l->showOnStart) l->eraseLayerToComplete = true;
    else l->autoComplete = autoCompleteLayers;
  }
  unlockedToolsList = UnlockedToolsStore::Read(PurchasedToolsKey());
  if (!unlockedToolsList.empty())
    for (Tool* tool : kiln::FindObjectsOfType<Tool>()) {
      // The tool's assigned references win; its own components are the fallback.
      PlayObj* p = tool->playObj ? tool->playObj.get() : tool->GetComponent<PlayObj>();
      ToolLock* lock = tool->toolLock ? tool->toolLock.get() : tool->GetComponent<ToolLock>();
      if (p && lock && std::find(unlockedToolsList.begin(), unlockedToolsList.end(), p->imgID) != unlockedToolsList.end())
        lock->RemoveLock(false);
    }
}

bool Template40::AllLayersDone() const {
  // With no live layers this returns true.
  for (const auto& l : layers)
    if (l && !l->isDone) return false;
  return true;
}

void Template40::Update() {
  Template::Update();
  if (state == STAT_ENABLED && AllLayersDone()) PlayEndAnimationsAndSounds();
}

void Template40::PlayEndAnimationsAndSounds() {
  for (Tool* tool : kiln::FindObjectsOfType<Tool>()) {
    tool->DisableTool();
    if (auto* box = tool->GetComponent<kiln::BoxCollider2D>()) box->set_enabled(false);
  }
  Template::PlayEndAnimationsAndSounds();
  for (const auto& l : layers)
    if (l && l->playObj) l->playObj->TriggerEvent(PlayObj::END);
}

std::vector<kiln::GameObject*> Template40::GetItemsDrawToSmartList(const std::string& objectsFilter) {
  std::vector<kiln::GameObject*> list;
  // A filter of "3" takes only objects with id "3", even if others have shouldDrawIntoSmart set.
  // Without a filter, that flag or an id other than empty and "None" is enough.
  auto chosen = [&](const PlayObj* p) {
    if (!objectsFilter.empty()) return p->drawIntoSmartByID == objectsFilter;
    return p->shouldDrawIntoSmart || (!p->drawIntoSmartByID.empty() && p->drawIntoSmartByID != "None");
  };
  auto addLayers = [&] {
    for (const auto& l : layers)
      if (l && l->playObj && chosen(l->playObj.get())) list.push_back(l->gameObject());
  };
  auto addObjects = [&] {
    for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>())
      if (chosen(p)) {
        list.push_back(p->gameObject());
        // Building the list has a side effect: play objects picked here are switched off, while
        // addLayers leaves them on.
        p->set_enabled(false);
      }
  };
  // The order matters because duplicates are later dropped in favour of the first entry.
  if (!objectsFilter.empty()) {
    addLayers();
    addObjects();
  } else {
    addObjects();
    addLayers();
  }
  for (const kiln::Ref<kiln::GameObject>& extra : itemsToDrawInSmart) list.push_back(extra.get());
  std::vector<kiln::GameObject*> kept;
  // Null and inactive objects are dropped too; A, B, A becomes A, B.
  for (kiln::GameObject* go : list)
    if (go && go->activeSelf() && std::find(kept.begin(), kept.end(), go) == kept.end()) kept.push_back(go);
  return PrepareSmartDrawList(std::move(kept));
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template40)
