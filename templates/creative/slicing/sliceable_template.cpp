/*
 * Keeps numbered cut handlers and calls them with the pieces when a cut is announced.
 * EnsureCuttable links the object to the cutting component that makes such announcements.
 */
#include "templates/creative/slicing/sliceable_template.h"

#include <string_view>

#include "engine/data/field_io.h"
#include "scene/play_obj.h"

namespace Vellum {

int SliceableTemplate::Subscribe(Handler h) {
  // Ids count up from 1 and are not reused, so a negative id can stand for no subscription.
  handlers_.emplace_back(++next_, std::move(h));
  return next_;
}

void SliceableTemplate::Unsubscribe(int id) {
  std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
}

void SliceableTemplate::InvokeOnSliced() {
  std::vector<std::pair<int, Handler>> list = handlers_;  // a handler may unsubscribe
  for (auto& [id, h] : list) h(nullptr);
}

void SliceableTemplate::InvokeOnSliced(const std::vector<kiln::GameObject*>& pieces) {
  // As a copy is walked, a handler removed during the round still runs in it, and one added waits
  // for the next cut.
  std::vector<std::pair<int, Handler>> list = handlers_;
  for (auto& [id, h] : list) h(&pieces);
}

kiln::Sliceable* SliceableTemplate::EnsureCuttable() {
  kiln::Sliceable* s = GetComponent<kiln::Sliceable>();
  if (!s) s = gameObject()->AddComponent<kiln::Sliceable>();
  // A receiver that is already set is kept.
  if (!s->receiver) s->receiver.reset(this);
  return s;
}

bool SliceableTemplate::CopiesToPieces(const kiln::Component& c) {
  // Compares exact class names, so a derived class such as Template52PlayObj is still copied.
  const std::string_view name = c.className();
  return name != "PlayObj" && name != "Template41Layer" && name != "Template42Layer" &&
         name != "ScriptedAnimationController" && name != "Animator";
}

}  // namespace Vellum

KILN_REGISTER(Vellum::SliceableTemplate)
