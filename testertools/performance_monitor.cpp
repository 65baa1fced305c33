/*
 * Measures frame times and shows them as a rate label and a scrolling strip of bars. A monitor
 * placed in a scene only triggers CreateCanvas, which adds a second monitor to a new canvas;
 * AddComponents sets created on that one, and it does the work. Each Update counts the frame,
 * writes one column into currentTexture and then moves both images one unit left, while the label
 * is drawn from a render pass. Writing and scrolling both wrap after maxMsCount frames and must
 * stay in step.
 */
#include "testertools/performance_monitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/time_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/gui.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/routine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_mask_2d.h"

void PerformanceMonitor::Start() {
  // CreateCanvas has set created on the overlay's own monitor, so that one leaves here and isn't
  // destroyed below.
  if (created) return;
  // The first starter builds the one overlay; every later one (also a second starter in the
  // same scene) only removes itself.
  if (!overlay_built_) CreateCanvas();
  kiln::Destroy(this);
}

PerformanceMonitor* PerformanceMonitor::CreateCanvas() {
  if (overlay_built_) return nullptr;
  // OnDestroy doesn't lower this flag, so no second overlay is built in the process unless
  // ResetForTests clears it.
  overlay_built_ = true;
  kiln::GameObject* go = kiln::GameObject::Create("PerformanceMonitorCanvas");
  go->AddComponent<kiln::RectTransform>();
  auto* c = go->AddComponent<kiln::Canvas>();
  c->renderMode = kiln::RenderMode::ScreenSpaceOverlay;
  kiln::DontDestroyOnLoad(go);
  auto* copy = go->AddComponent<PerformanceMonitor>();
  copy->AddComponents(go);
  return copy;
}

void PerformanceMonitor::AddComponents(kiln::GameObject* canvas_object) {
  canvas.reset(canvas_object);
  CreateImages();
  created = true;
  // The label is drawn on every interface pass of a drawn frame, with the rate of that moment.
  kiln::Ref<PerformanceMonitor> self(this);
  label_pass_ = kiln::RenderSystem::AddOverlayPass([self](kiln::Texture& screen) {
    if (PerformanceMonitor* m = self.get()) {
      m->DrawLabel();
      kiln::GUI::DrawQueued(screen);
    }
  }, 950);
}

void PerformanceMonitor::CreateImages() {
  kiln::GameObject* c = canvas.get();
  if (!c) return;
  auto* scaler = c->AddComponent<kiln::CanvasScaler>();
  scaler->uiScaleMode = kiln::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // The reference is the screen size at build time, so one canvas unit starts out as one pixel.
  scaler->referenceResolution = {static_cast<float>(kiln::Screen::width()), static_cast<float>(kiln::Screen::height())};
  scaler->matchWidthOrHeight = 0;

  kiln::GameObject* m = kiln::GameObject::Create("Mask");
  auto* rt = m->AddComponent<kiln::RectTransform>();
  rt->SetParent(c->transform(), false);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_anchoredPosition({maxMsCount * 0.5f + 0.025f * kiln::Screen::width(),
                            static_cast<float>(maxMsCount / 4) + 0.025f * kiln::Screen::height()});
  rt->set_sizeDelta({static_cast<float>(maxMsCount), 2.0f * maxMsCount});
  // The images inherit this scale: 600 texture rows show as 90 units of height.
  m->transform()->set_localScale({1, 0.15f, 1});
  m->AddComponent<kiln::RectMask2D>();
  mask.reset(m);

  backgroundColor = kiln::Color(0, 0, 0, 0.2f);
  image1.reset(CreateImageAndTexture(rt, texture1));
  image2.reset(CreateImageAndTexture(rt, texture2));
  // image2 waits one full width to the right, just outside the mask, and is written first. Its
  // column 0 is filled in the first frame and the move to 299 then brings that column into view;
  // after 300 frames it fills the mask and image1 jumps to the right.
  image2->transform()->set_localPosition({static_cast<float>(maxMsCount), 0, 0});
  currentTexture = texture2;
}

// Pass the member texture1 or texture2 itself: the address of the argument decides which
// ColumnTops is set up.
kiln::Image* PerformanceMonitor::CreateImageAndTexture(kiln::Transform* parent, std::shared_ptr<kiln::Texture2D>& texture) {
  kiln::GameObject* go = kiln::GameObject::Create("Image");
  auto* rt = go->AddComponent<kiln::RectTransform>();
  rt->SetParent(parent, false);
  rt->set_localPosition({0, 0, 0});
  texture = std::make_shared<kiln::Texture2D>(maxMsCount, 2 * maxMsCount);
  texture->filterMode = kiln::FilterMode::Point;
  const kiln::Color32 bg = kiln::Color32::From(backgroundColor);
  for (int y = 0; y < texture->height(); ++y)
    for (int x = 0; x < texture->width(); ++x) texture->SetPixel32(x, y, bg);
  texture->Apply();
  // Every column holds the background alone.
  ColumnTops& tops = &texture == &texture1 ? tops1_ : tops2_;
  tops.texture = texture.get();
  tops.background = bg;
  tops.top.assign(static_cast<size_t>(texture->width()), -1);
  auto* image = go->AddComponent<kiln::Image>();
  image->raycastTarget = false;
  image->sprite = kiln::Sprite::Create(texture, kiln::Rect(0, 0, static_cast<float>(maxMsCount), 2.0f * maxMsCount));
  image->SetNativeSize();
  go->transform()->set_localScale({1, 1, 1});
  return image;
}

void PerformanceMonitor::Update() {
  // A starter that is updated before its removal has no overlay to drive.
  if (!created) return;
  CalculateFps();
  LogUpdate();
  CheckToTurnOffOnGraph();
  MoveImages(image1.get());
  MoveImages(image2.get());
}

void PerformanceMonitor::OnDestroy() {
  // Starters never added a pass and still hold -1.
  if (label_pass_ >= 0) kiln::RenderSystem::RemovePass(label_pass_);
  label_pass_ = -1;
}

void PerformanceMonitor::CalculateFps() {
  ++frameCount;
  deltaTime += Quorvik::TimeUtils::capped_unscaled_delta_time();
  const float period = 1 / fpsUpdateRate;
  if (deltaTime > period) {
    // With frames of 0.03 s and a period of 1 s, the 34th frame brings the sum to 1.02, so the
    // rate is 34 / 1.02 = 33.3 and 0.02 s carries over.
    fps = frameCount / deltaTime;
    frameCount = 0;
    deltaTime -= period;
  }
}

void PerformanceMonitor::LogUpdate() {
  kiln::Texture2D* t = currentTexture.get();
  if (!t) return;
  const int h = t->height();
  // A frame of 0.025 s gives 0.025 * 600 / 0.1 = 150, so rows 0 to 150 turn green. Frames of
  // maxDeltaTime or longer fill the column.
  const int bar = static_cast<int>(kiln::Time::unscaledDeltaTime() * h / maxDeltaTime);
  const kiln::Color32 bg = kiln::Color32::From(backgroundColor), green{0, 255, 0, 255};
  // The column holds green rows [0, top] over the background; only the rows between its old
  // and its new top are written (the column is 600 rows a frame apart in memory otherwise).
  const int top = std::clamp(bar, -1, h - 1);
  ColumnTops& tops = t == texture1.get() ? tops1_ : tops2_;
  // The remembered tops hold only for the same texture, background and width; after a change each
  // column is written whole once more.
  if (tops.texture != t || !(tops.background == bg) || static_cast<int>(tops.top.size()) != t->width()) {
    tops.texture = t;
    tops.background = bg;
    tops.top.assign(static_cast<size_t>(t->width()), kUnknownTop);
  }
  int* old = msCount >= 0 && msCount < t->width() ? &tops.top[static_cast<size_t>(msCount)] : nullptr;
  if (!old || *old == kUnknownTop) {
    for (int y = 0; y < h; ++y) t->SetPixel32(msCount, y, y <= bar ? green : bg);
  } else {
    kiln::Color32* column = t->pixels() + msCount;
    // Going from top 150 to 100 paints rows 101 to 150 with background, going from 100 to 150
    // paints the same rows green, and an equal top writes nothing.
    for (int y = std::min(*old, top) + 1; y <= std::max(*old, top); ++y)
      column[static_cast<size_t>(y) * t->width()] = y <= top ? green : bg;
  }
  if (old) *old = top;
  ++msCount;
  t->Apply();
  // The other texture still holds old bars, but each column is overwritten in the frame in which
  // it scrolls into view.
  if (msCount >= maxMsCount) {
    msCount = 0;
    currentTexture = currentTexture == texture1 ? texture2 : texture1;
  }
}

bool PerformanceMonitor::TappedCorner() {
  kiln::Vector2 p;
  if (kiln::Input::touchCount() > 0) {
    const kiln::Touch t = kiln::Input::GetTouch(0);
    // While a finger is down the mouse is not looked at, and a held finger counts only in its
    // first frame.
    if (t.phase != kiln::TouchPhase::Began) return false;
    p = t.position;
  } else if (kiln::Input::GetMouseButtonDown(0)) {
    const kiln::Vector3 m = kiln::Input::mousePosition();
    p = {m.x, m.y};
  } else {
    return false;
  }
  // Screen y grows upwards: at 1920 x 1080 the corner is x up to 230.4 and y from 1009.8.
  return p.x <= 0.12f * kiln::Screen::width() && p.y >= 0.935f * kiln::Screen::height();
}

void PerformanceMonitor::CheckToTurnOffOnGraph() {
  if (!TappedCorner()) return;
  // Only the mask is switched off; this monitor sits on the canvas and keeps writing and
  // scrolling, so the strip is current when shown again.
  if (kiln::GameObject* m = mask.get()) m->SetActive(!m->activeSelf());
}

void PerformanceMonitor::MoveImages(kiln::Image* image) {
  if (!image) return;
  kiln::Transform* t = image->transform();
  kiln::Vector3 p = t->localPosition();
  p.x -= 1;
  if (p.x <= -maxMsCount) p = {static_cast<float>(maxMsCount), 0, 0};
  t->set_localPosition(p);
}

std::string PerformanceMonitor::LabelText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f fps", fps);
  return buf;
}

void PerformanceMonitor::DrawLabel() {
  // Both rates start at 0, so the empty test is what makes the first text.
  if (label_text_.empty() || !(fps == label_fps_)) {
    label_text_ = LabelText();
    label_fps_ = fps;
  }
  kiln::GUIStyle style;
  style.alignment = kiln::TextAnchor::UpperLeft;
  style.fontSize = kiln::Screen::height() / 15;
  style.normal.textColor = kiln::Color(0, 0, 0.5f, 1);
  kiln::GUI::Label(kiln::Rect(0, 0, static_cast<float>(kiln::Screen::width()), static_cast<float>(kiln::Screen::height() / 50)),
                   label_text_, style);
}

// Lowers the flag only; an overlay that already exists stays.
void PerformanceMonitor::ResetForTests() { overlay_built_ = false; }

KILN_REGISTER(PerformanceMonitor)
