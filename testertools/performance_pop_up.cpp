/*
 * Turns frame time and memory readings into two fixed-width text lines and passes them, with the
 * matching numbers, to two Indicators. Start lays down the templates and reads the total memory
 * once; after that each Update overwrites single characters at fixed indexes, so the template
 * texts and those indexes must change together. The fields fps, percent, totalMemory and
 * memory_known_ carry results from the measuring methods to Update. CreateDefault builds the
 * widget tree through Box, Line and MakeIndicator and wires the component up before the panel
 * becomes active.
 */
#include "testertools/performance_pop_up.h"

#include "core/quor_tools.h"
#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "engine/routine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"

namespace Quorvik::PerformanceMonitor {

// Cuts off the higher digits with one remainder and subtracts the lower ones: 144 at place 10
// gives (44 - 4) / 10 = 4. The value must not be negative, or the result is no digit. The ones
// place ignores showZero, so a plain 0 still prints.
char PerformancePopUp::GetPlace(int value, int place, bool showZero) {
  if (place <= 1) return static_cast<char>('0' + value % 10);
  const int digit = (value % (10 * place) - value % place) / place;
  return digit == 0 && !showZero ? ' ' : static_cast<char>('0' + digit);
}

// With `last` 12 and `count` 5 the indexes 8 to 12 are filled: 512 becomes two blanks and "512", 0
// becomes four blanks and "0". The buffer must already reach `last`, and the value should fit in
// `count` digits because higher ones are dropped.
void PerformancePopUp::WriteNumber(std::string& buffer, int last, int count, int value) {
  if (value < 0) {
    for (int i = 0; i < count; ++i) buffer[last - i] = i == 0 ? '-' : ' ';
    return;
  }
  bool shown = false;
  int place = 1;
  for (int i = 1; i < count; ++i) place *= 10;
  for (int i = count - 1; i >= 0; --i, place /= 10) {
    // Once a digit has been printed, later zeros count: 2048 gets a blank for its leading place
    // but keeps the 0 after the 2.
    const char c = GetPlace(value, place, shown || place == 1);
    shown = shown || c != ' ';
    buffer[last - i] = c;
  }
}

// The template has to be in place before UpdateMaxMemory writes into it; the other order would
// wipe the total, which is not written again by Update.
void PerformancePopUp::Start() {
  frameData = FRAME_TEXT;
  memoryData = MEMORY_TEXT;
  UpdateMaxMemory();
}

void PerformancePopUp::Update() {
  UpdateFPS();
  UpdateCurrentMemory();
  if (Indicator* f = frameIndicator.get()) f->SetValue(frameData, static_cast<float>(fps));
  // `percent` is a fraction from 0 upward, so it is scaled here to the 0 to 100 range that the
  // memory bands use.
  if (Indicator* m = memoryIndicator.get()) m->SetValue(memoryData, percent * 100, memory_known_);
}

// Reached from ExpandCollapse in the base class, which measures the children afterwards, so both
// rows must have changed their state by the time this returns.
void PerformancePopUp::OnExpand() {
  if (frameIndicator) frameIndicator->Expand();
  if (memoryIndicator) memoryIndicator->Expand();
}

void PerformancePopUp::OnCollapse() {
  if (frameIndicator) frameIndicator->Collapse();
  if (memoryIndicator) memoryIndicator->Collapse();
}

void PerformancePopUp::UpdateMaxMemory() {
  totalMemory = QuorTools::GetTotalAvailableMemory();
  // Indexes 19 to 23 are the second blank group of MEMORY_TEXT; a total of 0 is turned into -1 to
  // get the "-".
  WriteNumber(memoryData, 23, 5, totalMemory > 0 ? totalMemory : -1);
}

void PerformancePopUp::UpdateFPS() {
  // Unscaled time keeps the figure true when the game's time scale is slowed or stopped. A delta
  // of 0.016 s gives 62.5, cut to 62, and prints as a blank, "6" and "2".
  const float dt = kiln::Time::unscaledDeltaTime();
  fps = dt > 0 ? static_cast<int>(1 / dt) : 0;
  frameData[5] = GetPlace(fps, 100, false);
  frameData[6] = GetPlace(fps, 10, true);
  frameData[7] = GetPlace(fps, 1, true);
}

void PerformancePopUp::UpdateCurrentMemory() {
  const int used = QuorTools::GetCurrentlyUsedMemory();
  WriteNumber(memoryData, 12, 5, used >= 0 ? used : -1);
  // This flag also guards the division below against a total of 0.
  memory_known_ = used >= 0 && totalMemory > 0;
  if (!memory_known_) {
    percent = 0;
    // Index 31 holds the template's point, so the unknown share reads " -.-".
    memoryData[29] = ' ';
    memoryData[30] = '-';
    memoryData[32] = '-';
    return;
  }
  // Dividing as double avoids an integer division, which would give 0 for any use below the total.
  percent = static_cast<float>(static_cast<double>(used) / totalMemory);
  // Tenths of a percent: 128 of 2048 MB is 0.0625, which becomes 62 and prints " 6.2"; the rest is
  // cut, not rounded.
  const int p = static_cast<int>(percent * 1000);
  memoryData[29] = GetPlace(p, 100, false);
  memoryData[30] = GetPlace(p, 10, true);
  memoryData[32] = GetPlace(p, 1, true);
}

namespace {

// Anchors and pivot all sit at the parent's top left corner, so `pos` counts from there and a
// negative y goes down.
kiln::RectTransform* Box(kiln::Transform* parent, const char* name, kiln::Vector2 pos, kiln::Vector2 size) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  auto* rt = go->AddComponent<kiln::RectTransform>();
  rt->SetParent(parent, false);
  rt->set_anchorMin({0, 1});
  rt->set_anchorMax({0, 1});
  rt->set_pivot({0, 1});
  rt->set_anchoredPosition(pos);
  rt->set_sizeDelta(size);
  return rt;
}

kiln::Text* Line(kiln::Transform* parent, const char* name, kiln::Vector2 pos, kiln::Vector2 size, int font) {
  auto* rt = Box(parent, name, pos, size);
  auto* t = rt->gameObject()->AddComponent<kiln::Text>();
  t->fontSize = font;
  t->color = kiln::Color::white();
  // The text must not catch pointer hits meant for the button or panel behind it.
  t->raycastTarget = false;
  t->alignment = kiln::TextAnchor::MiddleLeft;
  return t;
}

// Builds one row, 20 high, with its graph hanging directly below it. The graph's parts are linked
// by references only after all of them exist.
Indicator* MakeIndicator(kiln::Transform* panel, const char* name, float y,
                         std::vector<Graph::GraphVerticalSection> sections, bool use_max) {
  auto* rt = Box(panel, name, {5, y}, {250, 20});
  auto* ind = rt->gameObject()->AddComponent<Indicator>();
  auto* swatch = Box(rt, "Swatch", {0, -3}, {14, 14});
  ind->image.reset(swatch->gameObject()->AddComponent<kiln::Image>());
  ind->text.reset(Line(rt, "Text", {20, 0}, {230, 20}, 10));

  auto* graph_rt = Box(rt, "Graph", {0, -20}, {250, 60});
  auto* graph = graph_rt->gameObject()->AddComponent<Graph::Graph>();
  graph->color = kiln::Color(0, 0, 0, 0.5f);
  graph->raycastTarget = false;
  graph->sections = std::move(sections);
  graph->bottomPadding = 14;
  graph->useMaxValueForIndicator = use_max;
  auto* bg_rt = Box(graph_rt, "Background", {22, 0}, {224, 60});
  auto* bg = bg_rt->gameObject()->AddComponent<Graph::BackgroundRenderer>();
  bg->raycastTarget = false;
  // Value labels at the left of the bands; time labels below them.
  kiln::Text* legend = Line(bg_rt, "Legend", {-22, 0}, {20, 10}, 8);
  legend->rectTransform()->set_anchorMin({0, 0});
  legend->rectTransform()->set_anchorMax({0, 0});
  legend->rectTransform()->set_pivot({0, 0.5f});
  // Handed over as a template, so it is not to be seen itself.
  legend->gameObject()->SetActive(false);
  bg->legendTemplate.reset(legend->gameObject());
  for (int i = 0; i < 5; ++i) {
    kiln::Text* t = Line(bg_rt, "Time", {0, 0}, {30, 10}, 8);
    t->rectTransform()->set_anchorMin({0, 0});
    t->rectTransform()->set_anchorMax({0, 0});
    // The pivot at the top centre lets each time label hang below the bands, centred on its
    // position.
    t->rectTransform()->set_pivot({0.5f, 1});
    t->alignment = kiln::TextAnchor::UpperCenter;
    bg->horizontalSection.emplace_back(t);
  }
  // The line's rectangle covers the bands: its bottom-left corner is the plot's origin.
  auto* line_rt = Box(bg_rt, "Line", {0, 0}, {0, 0});
  // Stretched anchors together with the zero size given to Box make this rectangle equal to the
  // background's.
  line_rt->set_anchorMin({0, 0});
  line_rt->set_anchorMax({1, 1});
  auto* line = line_rt->gameObject()->AddComponent<Graph::UILineRenderer>();
  line->dataLength = 60;
  line->lineWidth = 2;
  line->color = kiln::Color(1, 1, 1, 1);
  graph->backgroundRenderer.reset(bg);
  graph->lineRenderer.reset(line);
  ind->graph.reset(graph);
  graph_rt->gameObject()->SetActive(false);  // collapsed
  return ind;
}

}  // namespace

PerformancePopUp* PerformancePopUp::CreateDefault(kiln::Transform* parent) {
  kiln::GameObject* go = kiln::GameObject::Create("PerformancePopUp");
  auto* rt = go->AddComponent<kiln::RectTransform>();
  // A null parent is allowed and leaves the panel without one.
  if (parent) rt->SetParent(parent, false);
  rt->set_anchorMin({0, 1});
  rt->set_anchorMax({0, 1});
  rt->set_pivot({0, 1});
  rt->set_anchoredPosition({10, -40});
  rt->set_sizeDelta({260, 90});
  go->AddComponent<kiln::Image>()->color = kiln::Color(0.1f, 0.1f, 0.15f, 0.85f);
  auto* stack = go->AddComponent<kiln::VerticalLayoutGroup>();
  // The group stacks the children but leaves their sizes alone, so the heights set through Box are
  // the ones Resize adds up.
  stack->childControlHeight = false;
  stack->childControlWidth = false;
  stack->childForceExpandHeight = false;
  stack->childForceExpandWidth = false;

  auto* button_rt = Box(rt, "ExpandCollapse", {5, -5}, {80, 20});
  button_rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.35f, 0.35f, 0.45f, 1);
  auto* button = button_rt->gameObject()->AddComponent<kiln::Button>();
  kiln::Text* label = Line(button_rt, "Text", {4, 0}, {76, 20}, 10);

  const kiln::Color green(0, 0.6f, 0, 0.6f), yellow(0.7f, 0.6f, 0, 0.6f), red(0.7f, 0, 0, 0.6f);
  const kiln::Color igreen(0, 1, 0, 1), iyellow(1, 0.92f, 0.016f, 1), ired(1, 0, 0, 1);
  // Bands run from the highest value down to the lowest, since UILineRenderer walks such a list
  // from its back upward. The memory colours are reversed because there the high end is the bad
  // one.
  Indicator* frame = MakeIndicator(rt, "FrameIndicator", -30,
                                   {{green, igreen, 30, 60, {}}, {yellow, iyellow, 20, 30, {}}, {red, ired, 10, 15, {}}},
                                   false);
  Indicator* memory = MakeIndicator(rt, "MemoryIndicator", -55,
                                    {{red, ired, 20, 100, {}}, {yellow, iyellow, 20, 80, {}}, {green, igreen, 20, 50, {}}},
                                    true);
  // Awake in the base class hooks the click listener to expandCollapseButton, so the object is
  // inactive while the component is added and its references are filled. Added to an active
  // object, it would find no button and the panel could not expand.
  go->SetActive(false);
  auto* popup = go->AddComponent<PerformancePopUp>();
  popup->expandCollapseButton.reset(button);
  popup->expandCollapseButtonText.reset(label);
  popup->frameIndicator.reset(frame);
  popup->memoryIndicator.reset(memory);
  go->SetActive(true);
  return popup;
}

}  // namespace Quorvik::PerformanceMonitor

KILN_REGISTER(Quorvik::PerformanceMonitor::PerformancePopUp)
