/*
 * Parses a JSON list into entries up front, then plays them back through one cursor, next_. Load
 * checks and converts each entry, so Poll only decides when an entry is due and Fire only turns it
 * into raw events for Input. A scene anchor sets baseTime_ and baseFrame_, and the entries after
 * it are measured from there. Poll has to run before Input::BeginFrame for its events to count in
 * the same frame.
 */
#include "engine/input/scripted_input.h"


#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"

namespace kiln {

// Returns a reference so that the caller can assign the hook; while nothing is assigned, the
// std::function tests false and Fire falls back to the camera.
std::function<Vector2(Vector2)>& ScriptedInput::worldToScreen() {
  static std::function<Vector2(Vector2)> fn;
  return fn;
}

std::function<std::string()>& ScriptedInput::activeSceneName() {
  static std::function<std::string()> fn;
  return fn;
}

namespace {
// Without an active scene the name is empty. Load refuses anchors with an empty name, so no anchor
// fires then, and a "while_active" block counts as left.
std::string CurrentSceneName() {
  if (ScriptedInput::activeSceneName()) return ScriptedInput::activeSceneName()();
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name : std::string();
}

// A function-local static exists from its first use, so setting or reading the active script does
// not depend on the order in which globals are initialised.
std::shared_ptr<ScriptedInput>& Active() {
  static std::shared_ptr<ScriptedInput> a;
  return a;
}
}  // namespace

// Hands out a shared copy, so a caller that polls it keeps the script alive even if SetActive
// replaces it meanwhile.
std::shared_ptr<ScriptedInput> ScriptedInput::active() { return Active(); }
void ScriptedInput::SetActive(std::shared_ptr<ScriptedInput> script) { Active() = std::move(script); }

// The old script and its clock are dropped first, so a failed load leaves an empty, finished
// script. An empty list is a success.
bool ScriptedInput::Load(const nlohmann::ordered_json& script) {
  entries_.clear();
  next_ = 0;
  baseTime_ = 0;
  baseFrame_ = 0;
  blockScene_.clear();
  const nlohmann::ordered_json* list = &script;
  // An object without "events" stays selected here and then fails the array test below.
  if (script.is_object() && script.contains("events")) list = &script["events"];
  if (!list->is_array()) {
    Debug::LogWarning("Scripted input: expected a list of events");
    return false;
  }
  int index = 0;
  for (const auto& j : *list) {
    auto skip = [&](const std::string& why) {
      Debug::LogWarning("Scripted input: entry " + std::to_string(index) + " skipped: " + why);
    };
    ++index;
    if (!j.is_object()) { skip("not an object"); continue; }
    Entry e;
    FieldContext ctx;
    ctx.where = "Scripted input: entry " + std::to_string(index - 1);
    // Anchors are handled before the time checks because they need neither "t" nor "frame"; if
    // either is given, it is ignored.
    if (j.contains("type") && j["type"] == "scene") {
      e.type = "scene";
      e.scene = ReadKey<std::string>(j, "name", "", ctx);
      if (e.scene.empty()) { skip("a scene anchor without \"name\""); continue; }
      e.whileActive = ReadKey<bool>(j, "while_active", false, ctx);
      entries_.push_back(e);
      continue;
    }
    // A time or frame that is no finite number of range (a frame beyond 64 bits, "nan")
    // never fires rather than wrapping round to fire at once.
    if (j.contains("t") && j["t"].is_number()) {
      // "t" wins when both "t" and "frame" are numbers. The field not used keeps its -1, which is
      // how Poll tells the two kinds apart.
      e.time = ReadKey<double>(j, "t", -1.0, ctx);
      if (e.time < 0) { skip("\"t\" is not a time"); continue; }
    } else if (j.contains("frame") && j["frame"].is_number()) {
      e.frame = ReadKey<int64_t>(j, "frame", -1, ctx);
      if (e.frame < 0) { skip("\"frame\" is not a frame number"); continue; }
    } else { skip("no \"t\" or \"frame\""); continue; }
    e.type = ReadKey<std::string>(j, "type", "", ctx);
    bool pointer = e.type == "down" || e.type == "move" || e.type == "up" || e.type == "tap";
    bool key = e.type == "key_down" || e.type == "key_up" || e.type == "key";
    bool typing = e.type == "text" || e.type == "compose";
    bool wheel = e.type == "scroll";
    if (!pointer && !key && !typing && !wheel) { skip("unknown type \"" + e.type + "\""); continue; }
    if (typing) {
      if (!j.contains("text") || !j["text"].is_string()) { skip("no \"text\""); continue; }
      e.text = ReadKey<std::string>(j, "text", "", ctx);
      e.cursor = ReadKey<int>(j, "cursor", e.cursor, ctx);
    } else if (wheel) {
      float dx = ReadKey<float>(j, "dx", 0.0f, ctx);
      float dy = ReadKey<float>(j, "dy", 0.0f, ctx);
      if (dx == 0 && dy == 0) { skip("no \"dx\" or \"dy\""); continue; }
      e.point = {dx, dy};
    } else if (pointer) {
      std::optional<float> x, y;
      // A "world" value that is not an array starting with two numbers is passed over, and "x" and
      // "y" are tried instead.
      if (j.contains("world") && j["world"].is_array() && j["world"].size() >= 2 &&
          j["world"][0].is_number() && j["world"][1].is_number()) {
        e.world = true;
        x = FiniteFloat(j["world"][0]);
        y = FiniteFloat(j["world"][1]);
      } else if (j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
        x = FiniteFloat(j["x"]);
        y = FiniteFloat(j["y"]);
      }
      if (!x || !y) { skip("no position"); continue; }
      e.point = {*x, *y};
      e.finger = ReadKey<int>(j, "finger", e.finger, ctx);
      e.button = ReadKey<int>(j, "button", e.button, ctx);
      // A finger of -1 is allowed and means the mouse, the same as leaving "finger" out.
      if (e.finger < -1 || e.button < 0) { skip("negative finger or button"); continue; }
    } else {
      std::string name = ReadKey<std::string>(j, "key", "", ctx);
      e.key = KeyCodeFromName(name);
      // Fire recognises key entries by a key other than None, so an entry with an unknown key must
      // not get into the list.
      if (e.key == KeyCode::None) { skip("unknown key \"" + name + "\""); continue; }
    }
    entries_.push_back(e);
  }
  return true;
}

bool ScriptedInput::LoadText(const std::string& text) {
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested next.
  auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Debug::LogWarning("Scripted input: not valid JSON");
    entries_.clear();
    next_ = 0;
    return false;
  }
  return Load(j);
}

bool ScriptedInput::LoadFile(const std::string& path) {
  std::string text;
  if (!ReadFile(path, text)) {
    Debug::LogWarning("Scripted input: cannot read " + path);
    entries_.clear();
    next_ = 0;
    return false;
  }
  return LoadText(text);
}

// Searches from the start, so it can also move back to an earlier anchor, and takes the first of
// several with the same name. The clock needs no reset, since the anchor sets it when it fires.
bool ScriptedInput::SkipToScene(const std::string& name) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].type == "scene" && entries_[i].scene == name) {
      next_ = i;
      blockScene_.clear();
      return true;
    }
  }
  return false;
}

void ScriptedInput::Poll(double time, int frame) {
  while (next_ < entries_.size()) {
    const Entry& e = entries_[next_];
    if (e.type == "scene") {
      if (CurrentSceneName() != e.scene) break;
      // The clock restarts at this poll's time and frame. The loop then goes on, so an entry with
      // "t": 0 right after the anchor fires in the same poll.
      baseTime_ = time;
      baseFrame_ = frame;
      // An anchor without "while_active" stores an empty name, which also ends the guard of the
      // block before it.
      blockScene_ = e.whileActive ? e.scene : std::string();
      ++next_;
      continue;
    }
    // Tested before the due time, so leaving the scene ends the block at once even if its next
    // entry lies far ahead. Releases in the block then fire right away, whatever their time.
    if (!blockScene_.empty() && CurrentSceneName() != blockScene_) {
      // The block's scene was left: its remaining entries are dropped.
      size_t from = next_;
      // Releases still fire, so no press of the block stays held into the next scene.
      while (next_ < entries_.size() && entries_[next_].type != "scene") {
        if (entries_[next_].type == "up" || entries_[next_].type == "key_up") Fire(entries_[next_]);
        ++next_;
      }
      if (next_ > from)
        Debug::Log("Scripted input: the scene \"" + blockScene_ + "\" was left; " + std::to_string(next_ - from) +
                   " entries of its block are dropped");
      blockScene_.clear();
      // The cursor now stands at the next anchor or at the end, so the loop has to look at it
      // afresh.
      continue;
    }
    // The small tolerance absorbs rounding: 0.1 + 0.2 is slightly above 0.3 in doubles, yet an
    // entry at 0.2 after an anchor at 0.1 should fire at 0.3. Frames are exact: with the anchor at
    // frame 120, "frame": 5 fires at 125.
    bool due = e.time >= 0 ? e.time + baseTime_ <= time + 1e-9 : e.frame + baseFrame_ <= int64_t(frame);
    if (!due) break;
    Fire(e);
    ++next_;
  }
}

void ScriptedInput::Fire(const Entry& e) const {
  if (e.type == "text") return Input::QueueEvent(RawInputEvent::TextInput(e.text));
  if (e.type == "compose") return Input::QueueEvent(RawInputEvent::Composition(e.text, e.cursor));
  if (e.type == "scroll") return Input::QueueEvent(RawInputEvent::Scroll(e.point));
  if (e.key != KeyCode::None) {
    // A plain "key" passes both tests and queues down, then up; BeginFrame keeps the up for the
    // next frame.
    if (e.type != "key_up") Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyDown, e.key));
    if (e.type != "key_down") Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyUp, e.key));
    return;
  }
  Vector2 p = e.point;
  // Converted at firing and not at load, so the point follows wherever the camera is by then.
  if (e.world) {
    if (worldToScreen()) {
      p = worldToScreen()(p);
    } else if (Camera* cam = Camera::main()) {
      Vector3 sp = cam->WorldToScreenPoint({p.x, p.y, 0});
      p = {sp.x, sp.y};
    }
  }
  auto make = [&](RawInputType type) {
    RawInputEvent ev;
    ev.type = type;
    ev.position = p;
    if (e.finger >= 0) {
      ev.source = PointerSource::Touch;
      ev.id = e.finger;
    } else {
      ev.source = PointerSource::Mouse;
      // A mouse move belongs to no button, so its id stays 0 as in RawInputEvent::MouseMove, even
      // if the entry names a button.
      ev.id = type == RawInputType::PointerMove ? 0 : e.button;
    }
    return ev;
  };
  if (e.type == "down") Input::QueueEvent(make(RawInputType::PointerDown));
  else if (e.type == "move") Input::QueueEvent(make(RawInputType::PointerMove));
  else if (e.type == "up") Input::QueueEvent(make(RawInputType::PointerUp));
  else if (e.type == "tap") {
    Input::QueueEvent(make(RawInputType::PointerDown));
    Input::QueueEvent(make(RawInputType::PointerUp));
  }
}

}  // namespace kiln
