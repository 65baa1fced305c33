/*
 * Averages the frame rate over a timed window and sends the result either to analytics or to a
 * text on the screen. Start or a caller schedules BeginMeasuring through Invoke; Update then
 * counts frames and adds up time until the window is full, and TryTrackEvent picks the
 * destination. A saved key built from location and platform links the two ends: TrackAnalytics
 * writes it, and BeginMeasuring refuses to start once it exists.
 */
#include "core/scene_fps_tracker.h"

#include <algorithm>
#include <cctype>

#include "core/fps_tracker.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "core/time_utils.h"
#include "core/web_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Quorvik {

void SceneFPSTracker::Awake() {
  // The first tracker to wake claims the shared instance; a later one destroys itself and leaves
  // that claim as it was.
  if (instance_ && instance_.get() != this) {
    kiln::Debug::LogWarning("Found another SceneFPSTracker instance, destroying this script...");
    kiln::Destroy(this);
    return;
  }
  instance_.reset(this);
}

void SceneFPSTracker::Start() {
  if (autoStart) StartMeasuring();
}

void SceneFPSTracker::StartMeasuring(float delay) {
  Invoke([this] { BeginMeasuring(); }, delay);
}

void SceneFPSTracker::StartMeasuring(float delay, const std::string& location) {
  // The name changes at once, not after the delay, so a measurement already running is reported
  // under the new location.
  locationName = location;
  StartMeasuring(delay);
}

// Trimming and lower-casing serve only the comparison: " Default " gives the active scene's name,
// while "Menu " comes back with its space. The scene is looked up on each call, and the result
// becomes part of the saved key, so changing this text makes a location count as untracked.
std::string SceneFPSTracker::GetTrackingLocation() const {
  std::string trimmed = locationName;
  trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
  // For a blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so this erases nothing
  // from an already empty string.
  trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
  std::transform(trimmed.begin(), trimmed.end(), trimmed.begin(), [](unsigned char c) { return std::tolower(c); });
  if (trimmed != "default") return locationName;
  kiln::Scene* scene = kiln::World::ActiveScene();
  return scene ? scene->name : "";
}

bool SceneFPSTracker::IsAlreadyTracked() const { return SavedData::HasKey(GetFormattedSaveKey()); }

void SceneFPSTracker::BeginMeasuring() {
  if (IsAlreadyTracked()) {
    kiln::Debug::Log("FPS already tracked in '" + GetTrackingLocation() + "'");
    return;
  }
  kiln::Debug::Log("Started measuring FPS for '" + GetTrackingLocation() + "'");
  measuringInProgress = true;
}

void SceneFPSTracker::ResetCounters() {
  framesElapsed = 0;
  measureTime = 0;
}

void SceneFPSTracker::Update() {
  if (!measuringInProgress) return;
  // The test comes before this frame's time is added, so the window closes on the first update
  // that finds the full duration already gathered. The report must precede ResetCounters, because
  // it reads both counters.
  if (measureTime >= DEFAULT_MEASURE_DURATION) {
    TryTrackEvent();
    measuringInProgress = false;
    ResetCounters();
  }
  framesElapsed += 1;
  measureTime += TimeUtils::capped_unscaled_delta_time();
}

void SceneFPSTracker::StopMeasuring(bool shouldTrack) {
  // A start still waiting in Invoke does not count as measuring: this returns, and the delayed
  // start goes ahead.
  if (!measuringInProgress) return;
  if (shouldTrack) TryTrackEvent();
  measuringInProgress = false;
  ResetCounters();
}

void SceneFPSTracker::TryTrackEvent() {
  const int average = FPSTracker::Average(framesElapsed, measureTime);
  // The function is tested before the call because calling an empty std::function throws. An open
  // console takes precedence over the saved key.
  if (console_active && console_active()) {
    TrackConsole(average);
  } else if (IsAlreadyTracked()) {
    kiln::Debug::Log("FPS already tracked in '" + GetTrackingLocation() + "'. This should never happen.");
  } else {
    TrackAnalytics(average);
  }
}

void SceneFPSTracker::TrackAnalytics(int average) {
  WebAnalytics::TrackEvent(DEFAULT_CATEGORY, GetTrackingActionName(), std::to_string(average), average);
  // IsAlreadyTracked looks only for the key, so the value 1 has no meaning of its own.
  SavedData::SetInt(GetFormattedSaveKey(), 1);
  kiln::Debug::Log("FPS tracked successfully for '" + GetTrackingLocation() + "'");
}

void SceneFPSTracker::TrackConsole(int average) {
  std::string message = "'" + GetTrackingLocation() + "' average FPS: " + std::to_string(average) +
                        ". Measure duration: " + std::to_string(static_cast<int>(DEFAULT_MEASURE_DURATION)) + "s.";
  CreateDebugText(message);
  kiln::Debug::Log(message);
  Invoke([this] { HideDebugText(); }, DEFAULT_TEXT_SHOW_DURATION);
}

// A screen overlay with one bold, centred text near the top-right corner, not a pointer target.
void SceneFPSTracker::CreateDebugText(const std::string& text) {
  debugText = text;
  debugTextVisible = true;
  // The objects are built on the first result and reused; later calls only change the text and
  // switch the object back on.
  if (!debugTextElement) {
    kiln::GameObject* container = kiln::GameObject::Create("FPS measure container");
    container->AddComponent<kiln::RectTransform>();
    container->AddComponent<kiln::Canvas>()->renderMode = kiln::RenderMode::ScreenSpaceOverlay;
    kiln::GameObject* child = kiln::GameObject::Create("Text");
    auto* rect = child->AddComponent<kiln::RectTransform>();
    rect->SetParent(container->transform(), false);
    // Both anchors sit on the same corner, so the negative offset below moves the text inwards
    // from it at any screen size.
    rect->set_anchorMin({1, 1});
    rect->set_anchorMax({1, 1});
    rect->set_anchoredPosition({-230, -200});
    auto* label = child->AddComponent<kiln::Text>();
    label->alignment = kiln::TextAnchor::MiddleCenter;
    label->horizontalOverflow = kiln::HorizontalWrapMode::Overflow;
    label->verticalOverflow = kiln::VerticalWrapMode::Overflow;
    label->fontSize = 30;
    label->fontStyle = kiln::FontStyle::Bold;
    label->raycastTarget = false;  // the engine's default font stands in for the built-in one
    debugTextElement.reset(label);
  }
  debugTextElement->text = text;
  debugTextElement->gameObject()->SetActive(true);
}

void SceneFPSTracker::HideDebugText() {
  debugTextVisible = false;
  if (debugTextElement) debugTextElement->gameObject()->SetActive(false);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::SceneFPSTracker)

QUORVIK_KIT_SERVICE(SceneFPSTracker, {.name = "SceneFPSTracker", .order = 700, .reset = [] { Quorvik::SceneFPSTracker::console_active = nullptr; }})
