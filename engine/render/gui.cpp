#include "engine/render/gui.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/render/pixel_ops.h"
#include "engine/render/render_system.h"
#include "engine/render/texture2d.h"

namespace kiln {
namespace {

struct QueuedLabel {
  Rect position;
  std::string text;
  GUIStyle style;
};

struct State {
  std::mutex mutex;
  GUISkin skin;
  std::vector<QueuedLabel> queue;
  bool pass_added = false;
};

State& TheState() {
  static State* state = new State;
  return *state;
}

Color32 ToColor32(const Color& c) {
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void DrawLabel(Texture& screen, const QueuedLabel& label) {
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
  TextLayoutResult layout = LayoutText(label.text, settings);
  Texture2D baked;
  BakeText(layout, baked);
  // The box's bottom-left corner in texture rows (bottom row first).
  int box_x = static_cast<int>(std::floor(label.position.x));
  int box_y = screen.height() - static_cast<int>(std::floor(label.position.y + label.position.height));
  int ox = box_x + static_cast<int>(layout.content.x), oy = box_y + static_cast<int>(layout.content.y);
  for (int j = 0; j < baked.height(); ++j) {
    int y = oy + j;
    if (y < 0 || y >= screen.height()) continue;
    for (int i = 0; i < baked.width(); ++i) {
      int x = ox + i;
      if (x < 0 || x >= screen.width()) continue;
      Color32 s = baked.pixels()[j * baked.width() + i];
      if (s.a == 0) continue;
      pixel::BlendOver(screen.pixels()[y * screen.width() + x], s);
    }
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
  for (const QueuedLabel& label : queue) DrawLabel(screen, label);
}

size_t GUI::QueuedCount() {
  std::lock_guard lock(TheState().mutex);
  return TheState().queue.size();
}

void GUI::ResetForTests() {
  std::lock_guard lock(TheState().mutex);
  TheState().queue.clear();
  TheState().skin = GUISkin{};
}

}  // namespace kiln
