/*
 * Process-wide state holds the active target, the screen and the temporaries. GetTemporary takes a
 * target from the pool, or creates one, and notes it as lent; ReleaseTemporary puts it back only
 * if it is noted as lent, so releasing the same target twice in a row pools it once.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/render/pixel_ops.h"

namespace kiln {

namespace {
struct TargetState {
  std::shared_ptr<RenderTexture> active;
  std::shared_ptr<RenderTexture> screen;
  std::vector<std::shared_ptr<RenderTexture>> pool;   // released, free for reuse
  // These pointers are only compared by address and own nothing; the caller's shared_ptr keeps a
  // lent target alive.
  std::vector<RenderTexture*> lent;                    // handed out, not yet released
};
TargetState& State() {
  static TargetState s;
  return s;
}
constexpr size_t kMaxPool = 16;
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth_, RenderTextureFormat format_)
    : depth(depth_), format(format_) {
  Allocate(width, height, Color32{0, 0, 0, 0});
}

void RenderTexture::Clear(Color32 color) {
  pixel::Fill(pixels_.data(), pixels_.size(), color);
  MarkChanged();
}

void RenderTexture::SetSize(int width, int height) { Allocate(width, height, Color32{0, 0, 0, 0}); }

std::shared_ptr<RenderTexture> RenderTexture::active() { return State().active; }
void RenderTexture::set_active(std::shared_ptr<RenderTexture> target) { State().active = std::move(target); }
std::shared_ptr<RenderTexture> RenderTexture::screen() { return State().screen; }
void RenderTexture::SetScreen(std::shared_ptr<RenderTexture> target) { State().screen = std::move(target); }

const Texture* RenderTexture::activeOrScreen() {
  auto& s = State();
  if (s.active) return s.active.get();
  return s.screen.get();
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
  auto& s = State();
  std::shared_ptr<RenderTexture> rt;
  // Only the size has to match, because depth and format are plain fields that are set anew on
  // reuse.
  auto it = std::find_if(s.pool.begin(), s.pool.end(),
                         [&](const auto& p) { return p->width() == width && p->height() == height; });
  if (it != s.pool.end()) {
    rt = *it;
    s.pool.erase(it);
    rt->depth = depth;
    rt->format = format;
  } else {
    rt = std::make_shared<RenderTexture>(width, height, depth, format);
  }
  s.lent.push_back(rt.get());
  return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
  if (!target) return;
  auto& s = State();
  auto it = std::find(s.lent.begin(), s.lent.end(), target.get());
  if (it == s.lent.end()) return;
  s.lent.erase(it);
  s.pool.push_back(target);
  // Releases append at the back, so with a 17th entry the one released longest ago is dropped from
  // the front.
  if (s.pool.size() > kMaxPool) s.pool.erase(s.pool.begin());
}

// Targets still lent are untouched and can be released into the emptied pool later.
void RenderTexture::ReleaseAllTemporary() { State().pool.clear(); }

int RenderTexture::temporaryPoolSize() { return static_cast<int>(State().pool.size()); }

}  // namespace kiln
