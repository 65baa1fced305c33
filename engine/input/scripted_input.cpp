#include "engine/input/scripted_input.h"

#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/platform/debug.h"
#include "engine/render/camera.h"

namespace kiln {

std::function<Vector2(Vector2)>& ScriptedInput::worldToScreen() {
  static std::function<Vector2(Vector2)> fn;
  return fn;
}

namespace {
std::shared_ptr<ScriptedInput>& Active() {
  static std::shared_ptr<ScriptedInput> a;
  return a;
}
}  // namespace

std::shared_ptr<ScriptedInput> ScriptedInput::active() { return Active(); }
void ScriptedInput::SetActive(std::shared_ptr<ScriptedInput> script) { Active() = std::move(script); }

bool ScriptedInput::Load(const nlohmann::ordered_json& script) {
  entries_.clear();
  next_ = 0;
  const nlohmann::ordered_json* list = &script;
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
    if (j.contains("t") && j["t"].is_number()) e.time = j["t"].get<double>();
    else if (j.contains("frame") && j["frame"].is_number_integer()) e.frame = j["frame"].get<int>();
    else { skip("no \"t\" or \"frame\""); continue; }
    e.type = j.value("type", std::string());
    bool pointer = e.type == "down" || e.type == "move" || e.type == "up" || e.type == "tap";
    bool key = e.type == "key_down" || e.type == "key_up" || e.type == "key";
    bool typing = e.type == "text" || e.type == "compose";
    bool wheel = e.type == "scroll";
    if (!pointer && !key && !typing && !wheel) { skip("unknown type \"" + e.type + "\""); continue; }
    if (typing) {
      if (!j.contains("text") || !j["text"].is_string()) { skip("no \"text\""); continue; }
      e.text = j["text"].get<std::string>();
      if (j.contains("cursor") && j["cursor"].is_number_integer()) e.cursor = j["cursor"].get<int>();
    } else if (wheel) {
      float dx = j.contains("dx") && j["dx"].is_number() ? j["dx"].get<float>() : 0.0f;
      float dy = j.contains("dy") && j["dy"].is_number() ? j["dy"].get<float>() : 0.0f;
      if (dx == 0 && dy == 0) { skip("no \"dx\" or \"dy\""); continue; }
      e.point = {dx, dy};
    } else if (pointer) {
      if (j.contains("world") && j["world"].is_array() && j["world"].size() >= 2 &&
          j["world"][0].is_number() && j["world"][1].is_number()) {
        e.world = true;
        e.point = {j["world"][0].get<float>(), j["world"][1].get<float>()};
      } else if (j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
        e.point = {j["x"].get<float>(), j["y"].get<float>()};
      } else {
        skip("no position"); continue;
      }
      if (j.contains("finger") && j["finger"].is_number_integer()) e.finger = j["finger"].get<int>();
      if (j.contains("button") && j["button"].is_number_integer()) e.button = j["button"].get<int>();
    } else {
      std::string name = j.value("key", std::string());
      e.key = KeyCodeFromName(name);
      if (e.key == KeyCode::None) { skip("unknown key \"" + name + "\""); continue; }
    }
    entries_.push_back(e);
  }
  return true;
}

bool ScriptedInput::LoadText(const std::string& text) {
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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogWarning("Scripted input: cannot read " + path);
    entries_.clear();
    next_ = 0;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str());
}

void ScriptedInput::Poll(double time, int frame) {
  while (next_ < entries_.size()) {
    const Entry& e = entries_[next_];
    bool due = e.time >= 0 ? e.time <= time + 1e-9 : e.frame <= frame;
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
    if (e.type != "key_up") Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyDown, e.key));
    if (e.type != "key_down") Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyUp, e.key));
    return;
  }
  Vector2 p = e.point;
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
