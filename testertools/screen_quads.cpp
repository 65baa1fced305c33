/*
 * Collects coloured quads under a mutex and rasterizes them in an overlay pass. Queue registers
 * that pass on its first call and adds batches to the shared State; Draw takes them all out and
 * paints them in queue order. Since drawing empties the list, a caller has to queue again for each
 * frame it wants to be seen in.
 */
#include "testertools/screen_quads.h"

#include <cmath>
#include <mutex>

#include "engine/render/rasterizer.h"
#include "engine/render/render_system.h"
#include "engine/routine/time.h"

namespace Quorvik {

namespace {

struct Batch {
  int frame = 0;
  std::vector<kiln::Vector2> corners;
  kiln::Color color;
  kiln::Rect clip;
};

struct State {
  std::mutex mutex;
  std::vector<Batch> batches;
  bool pass_added = false;
};

State& TheState() {
  // Allocated once and never freed, so it outlives static destruction.
  static State* state = new State;
  return *state;
}

void Draw(kiln::Texture& screen) {
  std::vector<Batch> batches;
  {
    std::lock_guard lock(TheState().mutex);
    // Swapping keeps the lock short: Queue need not wait for the rasterizing.
    batches.swap(TheState().batches);
  }
  kiln::Rasterizer r(screen);
  for (const Batch& b : batches) {
    // Rounded outward to keep partly covered edge pixels: x 10.4 with width 5.2 gives 10 to 16.
    r.SetClip(static_cast<int>(std::floor(b.clip.x)), static_cast<int>(std::floor(b.clip.y)),
              static_cast<int>(std::ceil(b.clip.x + b.clip.width)), static_cast<int>(std::ceil(b.clip.y + b.clip.height)));
    std::vector<kiln::RasterVertex> v;
    std::vector<int> idx;
    v.reserve(b.corners.size());
    for (const kiln::Vector2& p : b.corners) v.push_back({p, {0, 0}, kiln::Color::white()});
    // Corners 0, 1, 3 and 0, 3, 2 form the two triangles; an incomplete last group is skipped.
    for (int q = 0; q + 3 < static_cast<int>(v.size()); q += 4)
      for (int i : {q, q + 1, q + 3, q, q + 3, q + 2}) idx.push_back(i);
    kiln::DrawParams params;
    params.color = b.color;
    r.DrawTriangles(params, v.data(), v.size(), idx.data(), idx.size());
  }
}

}  // namespace

void ScreenQuads::Queue(const std::vector<kiln::Vector2>& corners, kiln::Color color, kiln::Rect clip) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (!s.pass_added) {
    s.pass_added = true;
    kiln::RenderSystem::AddOverlayPass([](kiln::Texture& screen) { Draw(screen); }, 900);
  }
  // Only the latest frame's batches wait: frames that are not drawn (headless plays) must not
  // pile them up.
  const int frame = kiln::Time::frameCount();
  std::erase_if(s.batches, [frame](const Batch& b) { return b.frame < frame; });
  s.batches.push_back({frame, corners, color, clip});
}

size_t ScreenQuads::QueuedCount() {
  std::lock_guard lock(TheState().mutex);
  return TheState().batches.size();
}

void ScreenQuads::Clear() {
  std::lock_guard lock(TheState().mutex);
  TheState().batches.clear();
}

}  // namespace Quorvik
