#include "engine/render/gui.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/pixel_ops.h"
#include "engine/render/render_system.h"
#include "engine/render/span_kernels.h"
#include "engine/render/texture2d.h"

namespace kiln {
namespace {

struct QueuedLabel {
  Rect position;
  std::string text;
  GUIStyle style;
};

// A label drawn before: its text and settings, its baked picture and, per row of the picture,
// the columns [first, last) that are not clear. Labels mostly show the same text frame after
// frame, so they are laid out and baked again only when something changed.
struct BakedLabel {
  std::string text;
  TextSettings settings;
  Texture2D baked;
  Rect content;
  std::vector<std::pair<int, int>> rows;
};

struct State {
  std::mutex mutex;
  GUISkin skin;
  std::vector<QueuedLabel> queue;
  bool pass_added = false;
  // The labels of the last draw, in their order (held under bake_mutex).
  std::mutex bake_mutex;
  std::vector<BakedLabel> baked;
};

State& TheState() {
  static State* state = new State;
  return *state;
}

Color32 ToColor32(const Color& c) {
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.font == b.font && a.boldFont == b.boldFont && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
         a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
         a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing && a.richText == b.richText &&
         a.color == b.color && a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight;
}

void Bake(BakedLabel& out, const std::string& text, const TextSettings& settings) {
  out.text = text;
  out.settings = settings;
  TextLayoutResult layout = LayoutText(text, settings);
  BakeText(layout, out.baked);
  out.content = layout.content;
  const int w = out.baked.width(), h = out.baked.height();
  out.rows.assign(static_cast<size_t>(h), {0, 0});
  for (int j = 0; j < h; ++j) {
    const Color32* src = out.baked.pixels() + static_cast<size_t>(j) * w;
    int first = 0, last = w;
    while (first < last && src[first].a == 0) ++first;
    while (last > first && src[last - 1].a == 0) --last;
    out.rows[static_cast<size_t>(j)] = {first, last};
  }
}

void DrawLabel(Texture& screen, const QueuedLabel& label, BakedLabel& cache) {
  if (label.text.empty() || label.position.width <= 0 || label.position.height <= 0) return;
  TextSettings settings;
  settings.font = label.style.font;
  settings.fontSize = label.style.fontSize > 0 ? label.style.fontSize : 14;
  settings.fontStyle = label.style.fontStyle;
  settings.alignment = label.style.alignment;
  settings.horizontalOverflow = label.style.wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  settings.richText = label.style.richText;
  settings.color = ToColor32(label.style.normal.textColor);
  settings.boxWidth = label.position.width;
  settings.boxHeight = label.position.height;
  if (cache.rows.empty() || cache.text != label.text || !SameSettings(cache.settings, settings))
    Bake(cache, label.text, settings);
  const Texture2D& baked = cache.baked;
  // The box's bottom-left corner in texture rows (bottom row first).
  int box_x = static_cast<int>(std::floor(label.position.x));
  int box_y = screen.height() - static_cast<int>(std::floor(label.position.y + label.position.height));
  int ox = box_x + static_cast<int>(cache.content.x), oy = box_y + static_cast<int>(cache.content.y);
  // The rows go through the vector blend where there is one (the same pixels).
  const PixelsOverFn over = pixelsOverFn();
  // The columns on the screen are the same for every row: cut once.
  const int i0 = std::max(0, -ox), i1 = std::min(baked.width(), screen.width() - ox);
  for (int j = 0; j < baked.height(); ++j) {
    int y = oy + j;
    if (y < 0 || y >= screen.height()) continue;
    const Color32* src = baked.pixels() + static_cast<size_t>(j) * baked.width();
    Color32* dst = screen.pixels() + static_cast<size_t>(y) * screen.width();
    const auto [first, last] = cache.rows[static_cast<size_t>(j)];
    const int b = std::max(i0, first), e = std::min(i1, last);
    if (b >= e) continue;
    if (over) {
      over(reinterpret_cast<const uint32_t*>(src + b), reinterpret_cast<uint32_t*>(dst + ox + b), e - b);
      continue;
    }
    for (int i = b; i < e; ++i)
      if (src[i].a != 0) pixel::BlendOver(dst[ox + i], src[i]);
  }
}

void EnsurePass() {
  State& s = TheState();
  {
    std::lock_guard lock(s.mutex);
    if (s.pass_added) return;
    s.pass_added = true;
  }
  // Last of the overlay passes, so the labels are on top of the screen-space UI.
  RenderSystem::AddOverlayPass([](Texture& screen) { GUI::DrawQueued(screen); }, 1000);
}

}  // namespace

GUISkin& GUI::skin() { return TheState().skin; }

void GUI::Label(const Rect& position, const std::string& text) { Label(position, text, skin().label); }

void GUI::Label(const Rect& position, const std::string& text, const GUIStyle& style) {
  EnsurePass();
  std::lock_guard lock(TheState().mutex);
  TheState().queue.push_back({position, text, style});
}

void GUI::DrawQueued(Texture& screen) {
  std::vector<QueuedLabel> queue;
  {
    std::lock_guard lock(TheState().mutex);
    queue.swap(TheState().queue);
  }
  if (queue.empty()) return;  // most frames of a game queue none
  State& s = TheState();
  std::lock_guard lock(s.bake_mutex);
  // Up to this many labels of a draw keep their baked pictures for the next.
  constexpr size_t kKept = 16;
  if (s.baked.size() < std::min(queue.size(), kKept)) s.baked.resize(std::min(queue.size(), kKept));
  for (size_t k = 0; k < std::min(queue.size(), kKept); ++k) DrawLabel(screen, queue[k], s.baked[k]);
  if (queue.size() <= kKept) return;
  // The labels past those are baked afresh each time, in one picture made for them.
  BakedLabel spare;
  for (size_t k = kKept; k < queue.size(); ++k) {
    spare.rows.clear();
    DrawLabel(screen, queue[k], spare);
  }
}

size_t GUI::QueuedCount() {
  std::lock_guard lock(TheState().mutex);
  return TheState().queue.size();
}

void GUI::ResetForTests() {
  std::lock_guard lock(TheState().mutex);
  TheState().queue.clear();
  TheState().skin = GUISkin{};
  std::lock_guard bake_lock(TheState().bake_mutex);
  TheState().baked.clear();
}

}  // namespace kiln
