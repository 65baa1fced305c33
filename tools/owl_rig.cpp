// Draws the parts of the demo's skeletal owl (body, wings, ears, eyes open and closed, beak,
// feet) as PNG files under art/owl/ and writes its skeleton (bones, slots, the default skin and
// the idle, blink, flap and intro animations) as anim/owl.json.
// Usage: owl_rig <assets folder>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/picture.h"

namespace {

using Json = nlohmann::ordered_json;
using tools::Hex;
using tools::Picture;

const auto kBrown = Hex(0x8b5a2b), kBelly = Hex(0xe8c9a0), kDark = Hex(0x6e4420), kOrange = Hex(0xf0a020);

// Set once by main before anything is drawn, because Save builds its output paths from it. It
// stays out of the JSON, where texture paths start at art/owl/.
std::string g_root;
// Counts files that could not be written; main turns any count above zero into exit code 1.
int g_failures = 0;

// A failed write is reported and counted but does not stop the run, so the remaining parts are
// still attempted. The folder must already exist, which main sees to.
void Save(const Picture& p, const std::string& name) {
  std::string path = g_root + "/art/owl/" + name;
  if (!p.Save(path)) {
    std::fprintf(stderr, "owl_rig: could not write %s\n", path.c_str());
    ++g_failures;
  }
}

// Sizes are in pixels with y growing downwards, and later shapes cover earlier ones, so the order
// inside each part matters. The file names must match those passed to Sprite in Skeleton. Only one
// wing, ear and foot are drawn; the skeleton uses each picture twice.
void DrawParts() {
  Picture body(84, 96);
  body.Ellipse(42, 48, 40, 46, kBrown);
  body.Ellipse(42, 58, 26, 30, kBelly);
  // Three belly spots with the middle one raised: the centres are (34, 70), (42, 66) and (50, 70).
  for (int i = 0; i < 3; ++i) body.Ellipse(34 + 8.0f * i, 70 - 4.0f * (i % 2), 3, 2, Hex(0xcfa878));
  Save(body, "body.png");

  Picture wing(28, 60);
  wing.Ellipse(14, 30, 12, 28, kDark);
  wing.Ellipse(15, 40, 6, 14, Hex(0x5a3618));
  Save(wing, "wing.png");

  Picture ear(22, 24);
  ear.Triangle(0, 20, 12, 0, 20, 22, kDark);
  Save(ear, "ear.png");

  // Both eye pictures share size and white disc, so swapping one for the other during a blink does
  // not move the eye.
  for (bool open : {true, false}) {
    Picture eye(30, 30);
    eye.Circle(15, 15, 14, Hex(0xffffff));
    if (open) {
      eye.Circle(15, 17, 7, Hex(0x222222));
      // The highlight goes on after the pupil, which would otherwise cover it.
      eye.Circle(17, 14, 2.5f, Hex(0xffffff));
    } else {
      eye.Rect(4, 15, 26, 19, Hex(0x222222));
    }
    Save(eye, open ? "eye_open.png" : "eye_closed.png");
  }

  Picture beak(14, 14);
  beak.Triangle(1, 1, 13, 1, 7, 13, kOrange);
  Save(beak, "beak.png");

  Picture foot(18, 10);
  foot.Ellipse(9, 5, 8, 4, kOrange);
  Save(foot, "foot.png");
}

// The pivot is a fraction of the picture's size, its middle by default. At 100 pixels per unit the
// 84 by 96 body measures 0.84 by 0.96 units, the scale used for the bone and region offsets.
Json Sprite(const char* file, float px = 0.5f, float py = 0.5f) {
  return Json{{"texture", std::string("art/owl/") + file}, {"pivot", {px, py}}, {"pixelsPerUnit", 100}};
}

Json Key(float time, const char* field, float v) { return Json{{"time", time}, {field, v}}; }
Json Key2(float time, float x, float y) { return Json{{"time", time}, {"x", x}, {"y", y}}; }

// Builds the whole document in memory. Bones, slots, attachments and animations refer to each
// other by name, so renaming one means changing each place that uses it. The ordered JSON type
// keeps keys in the order written here. Json::array is spelled out for lists because a braced list
// of string-first pairs would become an object.
Json Skeleton() {
  Json j;
  j["name"] = "owl";
  j["bones"] = Json::array({
      {{"name", "root"}},
      {{"name", "body"}, {"parent", "root"}, {"length", 0.5}},
      {{"name", "wing_l"}, {"parent", "body"}, {"length", 0.5}, {"x", -0.38}, {"y", 0.07}},
      {{"name", "wing_r"}, {"parent", "body"}, {"length", 0.5}, {"x", 0.38}, {"y", 0.07}},
      {{"name", "eye_l"}, {"parent", "body"}, {"x", -0.16}, {"y", 0.12}},
      {{"name", "eye_r"}, {"parent", "body"}, {"x", 0.16}, {"y", 0.12}},
  });
  auto slot = [](const char* name, const char* bone, const char* attachment) {
    return Json{{"name", name}, {"bone", bone}, {"color", {1, 1, 1, 1}}, {"attachment", attachment}};
  };
  // Each slot's attachment must exist under the same slot name in the skin below. The feet hang on
  // root rather than body, so the body's hops and squash leave them in place.
  j["slots"] = Json::array({slot("foot_l", "root", "foot"), slot("foot_r", "root", "foot"), slot("ear_l", "body", "ear"),
                            slot("ear_r", "body", "ear"), slot("body", "body", "body"), slot("wing_l", "wing_l", "wing"),
                            slot("wing_r", "wing_r", "wing"), slot("beak", "body", "beak"),
                            slot("eye_l", "eye_l", "eye_open"), slot("eye_r", "eye_r", "eye_open")});
  // A scaleX of -1 mirrors the picture, which is how the right ear and right wing reuse the left
  // ones.
  auto region = [](Json sprite, float x, float y, float scaleX = 1) {
    return Json{{"sprite", std::move(sprite)}, {"x", x}, {"y", y}, {"scaleX", scaleX}};
  };
  // Both eye slots receive this same pair, so the attachment keys in blink and intro can switch
  // either eye by name.
  Json eyes = {{"eye_open", region(Sprite("eye_open.png"), 0, 0)}, {"eye_closed", region(Sprite("eye_closed.png"), 0, 0)}};
  // The attachments are keyed first by slot, then by attachment name. Offsets are relative to the
  // slot's bone, with y upwards: the body picture, 0.96 high and centred at -0.10, reaches down to
  // -0.58, so feet centred at -0.54 overlap its lower edge. The wings sit at 0, 0 with a pivot of
  // 0.85 instead of the middle, so they swing about a point near one end.
  j["skins"] = Json::array({{{"name", "default"},
                             {"attachments",
                              {{"foot_l", {{"foot", region(Sprite("foot.png"), -0.12f, -0.54f)}}},
                               {"foot_r", {{"foot", region(Sprite("foot.png"), 0.12f, -0.54f)}}},
                               {"ear_l", {{"ear", region(Sprite("ear.png"), -0.20f, 0.39f)}}},
                               {"ear_r", {{"ear", region(Sprite("ear.png"), 0.20f, 0.39f, -1)}}},
                               {"body", {{"body", region(Sprite("body.png"), 0, -0.10f)}}},
                               {"wing_l", {{"wing", region(Sprite("wing.png", 0.5f, 0.85f), 0, 0)}}},
                               {"wing_r", {{"wing", region(Sprite("wing.png", 0.5f, 0.85f), 0, 0, -1)}}},
                               {"beak", {{"beak", region(Sprite("beak.png"), 0, -0.04f)}}},
                               {"eye_l", eyes},
                               {"eye_r", eyes}}}}});
  j["mix"] = {{"default", 0.1}, {"pairs", Json::array({{{"from", "idle"}, {"to", "flap"}, {"duration", 0.05}}})}};

  // Wing beats: the left wing turns clockwise (out and up), the right one the other way.
  auto beats = [](float period, int count, float angle) {
    Json keys = Json::array();
    for (int i = 0; i <= count * 2; ++i) keys.push_back(Key(i * period / 2, "angle", i % 2 ? angle : 0));
    return keys;
  };
  // Uses the same timing as beats, so with equal period and count the body is highest exactly when
  // the wings are at their full angle.
  auto hops = [](float period, int count, float height) {
    Json keys = Json::array();
    for (int i = 0; i <= count * 2; ++i) keys.push_back(Key2(i * period / 2, 0, i % 2 ? height : 0));
    return keys;
  };
  // The last key puts eye_open back, matching the slots' starting attachment, so the eyes do not
  // stay shut afterwards.
  Json blinkKeys = Json::array({{{"time", 0}, {"name", "eye_closed"}}, {{"time", 0.15}, {"name", "eye_open"}}});
  // In idle, first and last keys are equal, so repeating it causes no jump, and 1.03 by 0.97 keeps
  // the body's area almost unchanged. The flap events at 0.15 and 0.45 fall on the two wing peaks;
  // intro has one event, at its first peak of 0.2. Moving a period means moving these times too.
  j["animations"] = Json::array({
      {{"name", "idle"},
       {"duration", 1.2},
       {"bones",
        {{"body", {{"scale", Json::array({Key2(0, 1, 1), Key2(0.6f, 1.03f, 0.97f), Key2(1.2f, 1, 1)})}}},
         {"wing_l", {{"rotate", Json::array({Key(0, "angle", 0), Key(0.6f, "angle", -6), Key(1.2f, "angle", 0)})}}},
         {"wing_r", {{"rotate", Json::array({Key(0, "angle", 0), Key(0.6f, "angle", 6), Key(1.2f, "angle", 0)})}}}}}},
      {{"name", "blink"},
       {"duration", 0.3},
       {"slots", {{"eye_l", {{"attachment", blinkKeys}}}, {"eye_r", {{"attachment", blinkKeys}}}}}},
      {{"name", "flap"},
       {"duration", 0.6},
       {"bones",
        {{"body", {{"translate", hops(0.3f, 2, 0.08f)}}},
         {"wing_l", {{"rotate", beats(0.3f, 2, -60)}}},
         {"wing_r", {{"rotate", beats(0.3f, 2, 60)}}}}},
       {"events", Json::array({{{"time", 0.15}, {"name", "flap"}}, {{"time", 0.45}, {"name", "flap"}}})}},
      {{"name", "intro"},
       {"duration", 1.6},
       {"bones",
        {{"body", {{"translate", hops(0.4f, 4, 0.06f)}}},
         {"wing_l", {{"rotate", beats(0.4f, 4, -50)}}},
         {"wing_r", {{"rotate", beats(0.4f, 4, 50)}}}}},
       {"slots", {{"eye_l", {{"attachment", Json::array({{{"time", 1.2}, {"name", "eye_closed"}}, {{"time", 1.35}, {"name", "eye_open"}}})}}},
                  {"eye_r", {{"attachment", Json::array({{{"time", 1.2}, {"name", "eye_closed"}}, {{"time", 1.35}, {"name", "eye_open"}}})}}}}},
       {"events", Json::array({{{"time", 0.2}, {"name", "flap"}}})}},
  });
  return j;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: owl_rig <assets folder>\n");
    return 2;
  }
  g_root = argv[1];
  // Opening a file for writing does not create its folders, so both must exist before DrawParts
  // and the JSON output. Existing folders are accepted; a failure here throws.
  std::filesystem::create_directories(g_root + "/art/owl");
  std::filesystem::create_directories(g_root + "/anim");
  DrawParts();
  std::ofstream out(g_root + "/anim/owl.json");
  out << Skeleton().dump(1) << "\n";
  // A failed open also leaves the stream in a failed state, so this one test after writing covers
  // that case too.
  if (!out) {
    std::fprintf(stderr, "owl_rig: could not write anim/owl.json\n");
    ++g_failures;
  }
  return g_failures ? 1 : 0;
}
