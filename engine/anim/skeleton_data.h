// The shared, read-only half of the cut-out skeleton runtime: bones, slots, skins with region
// attachments, animations with keyed timelines, and mix durations. One SkeletonData is loaded
// from a JSON file (format in engine/anim/README.md) and shared by every skeleton made of it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/field_context.h"
#include "engine/data/json.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace kiln {

// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // Translate, rotate (degrees, counter-clockwise), then scale, applied to a point right to left.
  static Affine2D TRS(float x, float y, float rotation, float sx, float sy);
  Affine2D operator*(const Affine2D& o) const;
  Vector2 Apply(float x, float y) const { return {a * x + b * y + tx, c * x + d * y + ty}; }
  Matrix4x4 ToMatrix() const;
  static Affine2D FromMatrixXY(const Matrix4x4& m);
};

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for a root
  float length = 0;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color = Color::white();
  std::string attachment;  // shown in the setup pose; empty: none
};

// A sprite placed on a bone: offset, rotation and scale in bone space, drawn width x height
// units (the sprite's own size unless given).
class RegionAttachment {
 public:
  std::string name;
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Material> material;  // null: the renderer's material
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color color = Color::white();

  // Attachment space -> bone space, for a quad of the sprite's own bounds.
  Affine2D local() const;
  // A copy that draws `newSprite` (with `newMaterial` when given) in the same place; the region
  // size becomes the new sprite's size.
  std::shared_ptr<RegionAttachment> CopyRemappedTo(std::shared_ptr<Sprite> newSprite,
                                                   std::shared_ptr<Material> newMaterial = nullptr) const;
};

class Skin {
 public:
  explicit Skin(std::string n = "default") : name(std::move(n)) {}
  std::string name;
  RegionAttachment* GetAttachment(int slot, const std::string& attachmentName) const;
  std::shared_ptr<RegionAttachment> GetShared(int slot, const std::string& attachmentName) const;
  void SetAttachment(int slot, const std::string& attachmentName, std::shared_ptr<RegionAttachment> a);
  const std::map<std::pair<int, std::string>, std::shared_ptr<RegionAttachment>>& attachments() const { return map_; }

 private:
  std::map<std::pair<int, std::string>, std::shared_ptr<RegionAttachment>> map_;
};

// One key of a value timeline; between this key and the next the value is linear, or held
// when stepped.
struct TimelineKey {
  float time = 0;
  float v[4] = {0, 0, 0, 0};
  bool stepped = false;
};

struct ValueTimeline {
  enum class Kind { Rotate, Translate, Scale, Color };
  Kind kind = Kind::Rotate;
  int target = 0;  // bone index, or slot index for Color
  std::vector<TimelineKey> keys;  // sorted by time
  // The value at time t: the first key's before it, the last key's after the last.
  void Evaluate(float t, float out[4]) const;
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<std::pair<float, std::string>> keys;  // (time, attachment name; empty hides)
};

struct DrawOrderKey {
  float time = 0;
  std::vector<int> order;  // slot indices back to front; empty: the setup order
};

struct SkeletonEvent {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// A named animation of a skeleton: its timelines and its own duration in seconds.
class SkeletonClip {
 public:
  SkeletonClip() = default;
  // A clip with a name and nothing keyed (duration 0), as named-only data gives.
  SkeletonClip(std::string n) : name(std::move(n)) {}  // NOLINT(google-explicit-constructor)
  SkeletonClip(const char* n) : name(n) {}             // NOLINT(google-explicit-constructor)
  std::string name;
  float duration = 0;
  std::vector<ValueTimeline> values;
  std::vector<AttachmentTimeline> attachments;
  std::vector<DrawOrderKey> drawOrder;
  std::vector<SkeletonEvent> events;  // sorted by time
};

class SkeletonData : public std::enable_shared_from_this<SkeletonData> {
 public:
  std::string name;
  std::string assetPath;  // data-folder path it was loaded from, empty when made in code
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in setup draw order, back to front
  std::vector<std::shared_ptr<Skin>> skins;
  std::vector<SkeletonClip> animations;  // in the data's order
  float defaultMix = 0;  // seconds of cross-fade between animations on one track
  std::map<std::pair<std::string, std::string>, float> mixes;  // (from, to) -> seconds

  const SkeletonClip* FindAnimation(const std::string& n) const;
  int FindBone(const std::string& n) const;
  int FindSlot(const std::string& n) const;
  std::shared_ptr<Skin> FindSkin(const std::string& n) const;
  std::shared_ptr<Skin> defaultSkin() const { return FindSkin("default"); }
  void SetMix(const std::string& from, const std::string& to, float seconds) { mixes[{from, to}] = seconds; }
  float GetMix(const std::string& from, const std::string& to) const;

  // Reads the JSON format; problems are logged through ctx and skipped (bad references fall back
  // to the root bone, unknown sprites to placeholders). Never null.
  static std::shared_ptr<SkeletonData> Parse(const Json& j, FieldContext& ctx);
  // Reads a file of the data folder (or an absolute path); null and a log line when unreadable.
  static std::shared_ptr<SkeletonData> Load(const std::string& path, FieldContext& ctx);
  // Scene-file forms: a path of a JSON file, or the JSON object itself.
  static std::shared_ptr<SkeletonData> FromAssetJson(const Json& j, FieldContext& ctx);
  Json ToAssetJson() const;
};

}  // namespace kiln
