// The mesh of a particle effect, placed in memory so that what each frame reads and writes of
// it (the pointers of the vertex and colour buffers and the bounds) lies in two cache lines:
// the shared block starts on a line, and its count header puts the mesh 16 bytes into it, so
// the mesh's bytes 48 to 168 fall in the block's second and third lines. A mesh placed at any
// other offset of a line, as an allocation may land, spreads them over three.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "engine/render/mesh.h"

namespace Quorvik::Particles {

// Allocates on 64-byte boundaries.
template <class T>
struct LineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kLine{64};
  LineAllocator() = default;
  template <class U>
  LineAllocator(const LineAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kLine); }
  template <class U>
  bool operator==(const LineAllocator<U>&) const { return true; }
};

inline std::shared_ptr<kiln::Mesh> MakeParticleMesh() {
  return std::allocate_shared<kiln::Mesh>(LineAllocator<kiln::Mesh>());
}

}  // namespace Quorvik::Particles
