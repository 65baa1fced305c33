/*
 * Ends an erasing scene once no live layer gathered at Start is unfinished, disabling the tools
 * first.
 */
#include "templates/creative/drawing/template23.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "scene/movable_tool.h"
#include "templates/creative/drawing/erase_layer.h"

namespace Vellum {

void Template23::Start() {
  Template::Start();
  layers.clear();
  for (EraseLayer* l : kiln::FindObjectsOfType<EraseLayer>()) layers.emplace_back(l);
}

void Template23::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  // Empty references are skipped, so a scene without layers ends on its first enabled update.
  for (const auto& l : layers)
    if (l && !l->isDone) return;
  for (Tool* tool : kiln::FindObjectsOfType<Tool>()) tool->DisableTool();
  PlayEndAnimationsAndSounds();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template23)
