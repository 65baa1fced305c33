/*
 * Numbers objects from an atomic counter starting at 1 and registers them with World from
 * construction to destruction.
 */
#include "engine/core/object.h"

#include <atomic>

#include "engine/core/world.h"

namespace kiln {

static std::atomic<int64_t> g_nextId{1};

Object::Object() : id_(g_nextId++) { World::RegisterObject(this); }
Object::~Object() { World::UnregisterObject(this); }

}  // namespace kiln
