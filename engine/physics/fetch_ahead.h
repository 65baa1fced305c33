// The step walks every body and collider, and each one leads through its game object to its
// transform (and a body to its Box2D body): objects spread over the heap, so a plain walk waits
// on one cache miss after the other. While walking a list, FetchAhead asks a few places ahead
// for the component, then for its object (and Box2D body), then for its transform, so that
// each is in cache by its turn. It changes no state.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include <box2d/b2_body.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"

namespace kiln {

// Both are always inlined: a compiler may take a call that only prefetches for one without
// effect and drop it.

// Asks for the cache lines of [p, p + bytes).
[[gnu::always_inline]] inline void FetchBytes(const void* p, size_t bytes) {
  const char* at = static_cast<const char*>(p);
  for (size_t i = 0; i < bytes; i += 64) __builtin_prefetch(at + i);
  __builtin_prefetch(at + bytes - 1);
}

// Before handling list[i]. The fields the step reads of a component sit in its first 128 bytes
// (see the fronts of Rigidbody2D and Collider2D).
template <class T>
[[gnu::always_inline]] inline void FetchAhead(const std::vector<T*>& list, size_t i) {
  constexpr size_t kComponent = 16, kObject = 8, kTransform = 4;
  const size_t n = list.size();
  if (i + kComponent < n) FetchBytes(list[i + kComponent], 128);
  if (i + kObject < n) {
    const T* c = list[i + kObject];
    if (const GameObject* go = c->gameObject()) FetchBytes(go, sizeof(GameObject));
    if constexpr (std::is_same_v<T, Rigidbody2D>)
      if (const b2Body* b = c->body()) FetchBytes(b, sizeof(b2Body));
  }
  if (i + kTransform < n)
    if (const GameObject* go = list[i + kTransform]->gameObject(); go && go->transform())
      FetchBytes(go->transform(), sizeof(Transform));
}

// Before handling list[i], when only the components themselves are read.
template <class T>
[[gnu::always_inline]] inline void FetchComponentAhead(const std::vector<T*>& list, size_t i) {
  constexpr size_t kComponent = 8;
  if (i + kComponent < list.size()) FetchBytes(list[i + kComponent], 128);
}

}  // namespace kiln
