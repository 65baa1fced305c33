// Scripted input: a JSON list of timed pointer and key events that drives tests and the
// headless player. Each entry is
//   {"t": seconds | "frame": n, "type": "down"|"move"|"up"|"tap"|"key_down"|"key_up",
//    "x": px, "y": px | "world": [x, y], "key": "Escape", "finger": n, "button": b}
// and the typing and wheel entries
//   {"t"|"frame", "type": "key", "key": "Backspace"}        a key press (down, up next frame)
//   {"t"|"frame", "type": "text", "text": "hello"}          typed text (UTF-8)
//   {"t"|"frame", "type": "compose", "text": "ka", "cursor": 2}  an input method's composition
//   {"t"|"frame", "type": "scroll", "dx": 0, "dy": -1}      mouse wheel steps (y up)
// Screen pixels have their origin bottom-left. "world" points are turned into screen points
// when the event fires, through worldToScreen (the main camera once the player sets it).
// Without "finger" a pointer event is the mouse (button 0 unless "button" says otherwise),
// which also counts as touch 0. "tap" is a down and an up; the up reaches the next frame.
// The whole list may also sit under "events" in an object.
// A scene anchor {"type": "scene", "name": "pond"} (no time) waits until the scene of that name
// is the active one; the times and frames of the entries after it count from that moment, so
// each scene's block of a long road is written on its own clock. An anchor that never comes
// holds the rest of the script back. With "while_active": true the block's entries fire only
// while its scene stays active: once the scene is left, the rest of the block is dropped but for
// its releases ("up", "key_up"), which still fire. This suits blocks that tap "more than
// enough", as games whose end depends on a draw need.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/raw_input_event.h"

namespace kiln {

class ScriptedInput {
 public:
  // Replaces the script. Bad entries are skipped with one log line each; false when the JSON
  // is not a list (or an object with an "events" list).
  bool Load(const nlohmann::ordered_json& script);
  bool LoadText(const std::string& text);
  bool LoadFile(const std::string& path);

  // Queues (Input::QueueEvent) every event that is due at this engine time or frame, in list
  // order: an entry waits until its time has come and so do the entries after it.
  void Poll(double time, int frame);
  bool finished() const { return next_ >= entries_.size(); }
  // The scene whose anchor the script waits for next ("" when it is not at an anchor).
  std::string waitingForScene() const {
    return next_ < entries_.size() && entries_[next_].type == "scene" ? entries_[next_].scene : std::string();
  }
  // Moves to the anchor of that scene (it fires as soon as the scene is active), so one
  // scene's block is played alone; false, and nothing moves, when the script has no anchor.
  bool SkipToScene(const std::string& name);
  size_t size() const { return entries_.size(); }

  // World point -> screen pixels for "world" entries. Unset: through the main camera (the
  // point as is when there is none).
  static std::function<Vector2(Vector2)>& worldToScreen();
  // The active scene's name for anchors. Unset: the scene manager's active scene.
  static std::function<std::string()>& activeSceneName();

  // The script the player loop's input stage polls with the unscaled engine time and the
  // frame count (unscaled, so taps still arrive while the game is paused by time scale).
  static std::shared_ptr<ScriptedInput> active();
  static void SetActive(std::shared_ptr<ScriptedInput> script);

 private:
  struct Entry {
    double time = -1;  // seconds, or -1 when keyed by frame
    int64_t frame = -1;
    std::string type;
    bool world = false;
    Vector2 point;
    KeyCode key = KeyCode::None;
    int finger = -1;
    int button = 0;
    std::string text;
    int cursor = 0;
    std::string scene;  // a scene anchor
    bool whileActive = false;
  };
  void Fire(const Entry& e) const;
  std::vector<Entry> entries_;
  size_t next_ = 0;
  std::string blockScene_;  // the scene of a "while_active" block in play
  double baseTime_ = 0;  // where the last anchor fired
  int64_t baseFrame_ = 0;
};

}  // namespace kiln
