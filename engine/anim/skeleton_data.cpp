/*
 * Reads skeleton JSON into SkeletonData and provides the lookups, keyframe sampling and 2D
 * transforms a posed skeleton needs. Parse goes through bones, slots, skins and then animations,
 * because each stage turns names into indices of the stages before it. Bad parts are mostly
 * skipped or given defaults, often with a warning, so one mistake does not lose the whole file.
 * FromAssetJson picks the source; Load first takes an object prepared during scene loading and
 * otherwise reads the file. Prepared objects are shared between threads through a locked map.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/data/parsed_files.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/runtime_assets.h"
#include "engine/scene/scene_preload.h"

namespace kiln {

// Scales first, then rotates, then moves. With rotation 90, sx 2 and position (1, 0), the point
// (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
Affine2D Affine2D::TRS(float x, float y, float rotation, float sx, float sy) {
  float r = rotation * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
  return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
}

// The right-hand transform applies first, so parent * local takes a point through the child's pose
// and then the parent's.
Affine2D Affine2D::operator*(const Affine2D& o) const {
  return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
          a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

// The first index of m.m is the column, so the translation sits in m.m[3] and b goes to m.m[1][0].
Matrix4x4 Affine2D::ToMatrix() const {
  Matrix4x4 m;
  m.m[0][0] = a; m.m[0][1] = c;
  m.m[1][0] = b; m.m[1][1] = d;
  m.m[3][0] = tx; m.m[3][1] = ty;
  return m;
}

// Reads back the cells ToMatrix writes; whatever the matrix does with z is dropped.
Affine2D Affine2D::FromMatrixXY(const Matrix4x4& m) {
  return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[3][0], m.m[3][1]};
}

// Width and height are target sizes, turned into scale by dividing by the sprite's size: width 4
// on a sprite 2 wide doubles sx. A size that is not positive leaves the scale alone and avoids
// dividing by zero.
Affine2D RegionAttachment::local() const {
  float sx = scaleX, sy = scaleY;
  if (sprite) {
    Vector2 s = sprite->size();
    if (width > 0 && s.x > 0) sx *= width / s.x;
    if (height > 0 && s.y > 0) sy *= height / s.y;
  }
  return Affine2D::TRS(x, y, rotation, sx, sy);
}

std::shared_ptr<RegionAttachment> RegionAttachment::CopyRemappedTo(std::shared_ptr<Sprite> newSprite,
                                                                   std::shared_ptr<Material> newMaterial) const {
  auto copy = std::make_shared<RegionAttachment>(*this);
  copy->sprite = std::move(newSprite);
  // Without a new material the copy goes on sharing the old one.
  if (newMaterial) copy->material = std::move(newMaterial);
  Vector2 s = copy->sprite ? copy->sprite->size() : Vector2{};
  // Taking the new sprite's own size makes the size factor in local() 1, so the old width does not
  // stretch the new picture.
  copy->width = s.x;
  copy->height = s.y;
  return copy;
}

RegionAttachment* Skin::GetAttachment(int slot, const std::string& attachmentName) const {
  auto it = map_.find({slot, attachmentName});
  return it == map_.end() ? nullptr : it->second.get();
}

std::shared_ptr<RegionAttachment> Skin::GetShared(int slot, const std::string& attachmentName) const {
  auto it = map_.find({slot, attachmentName});
  return it == map_.end() ? nullptr : it->second;
}

// A null attachment removes the entry, so lookups fall through to the default skin instead of
// finding an empty one.
void Skin::SetAttachment(int slot, const std::string& attachmentName, std::shared_ptr<RegionAttachment> a) {
  if (a) map_[{slot, attachmentName}] = std::move(a);
  else map_.erase({slot, attachmentName});
}

void ValueTimeline::Evaluate(float t, float out[4]) const {
  // With no keys, out keeps what the caller put there.
  if (keys.empty()) return;
  // Finds the first key strictly later than t, so a key takes effect exactly at its own time and
  // the last of several keys at one time wins. The keys must be sorted by time.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const TimelineKey& k) { return v < k.time; });
  if (next == keys.begin()) {
    std::copy(next->v, next->v + 4, out);
    return;
  }
  const TimelineKey& k0 = *(next - 1);
  // The last key holds for good, and a stepped key holds until the next one.
  if (next == keys.end() || k0.stepped || next->time <= k0.time) {
    std::copy(k0.v, k0.v + 4, out);
    return;
  }
  // Values 0 at time 1 and 10 at time 3 give f = 0.25 and 2.5 at t = 1.5. Angles get no wrapping:
  // 350 to 10 runs back through 180.
  float f = (t - k0.time) / (next->time - k0.time);
  for (int i = 0; i < 4; ++i) out[i] = k0.v[i] + (next->v[i] - k0.v[i]) * f;
}

const SkeletonClip* SkeletonData::FindAnimation(const std::string& n) const {
  for (const SkeletonClip& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

int SkeletonData::FindBone(const std::string& n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(const std::string& n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<Skin> SkeletonData::FindSkin(const std::string& n) const {
  for (const auto& s : skins)
    if (s->name == n) return s;
  return nullptr;
}

// Pairs have a direction: a mix set from one animation to another does not serve the way back,
// which gets defaultMix unless set too.
float SkeletonData::GetMix(const std::string& from, const std::string& to) const {
  auto it = mixes.find({from, to});
  return it == mixes.end() ? defaultMix : it->second;
}

namespace {

// A value of the wrong type counts as missing and gives the default without a warning.
float Num(const Json& o, const char* key, float def) {
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<float>() : def;
}

std::string Str(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Writes c only when the whole colour is good, so a caller's default survives a bad one. Three
// numbers get alpha 1, and entries after the fourth are ignored.
bool ReadColor(const Json& j, Color& c) {
  if (!j.is_array() || j.size() < 3) return false;
  for (size_t i = 0; i < j.size() && i < 4; ++i)
    if (!j[i].is_number()) return false;
  c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
  return true;
}

const Json& Member(const Json& o, const char* key) {
  // The shared null lives as long as the program, so the returned reference stays valid, and
  // callers' is_array or is_object tests treat a missing key like a wrong type.
  static const Json kNull;
  auto it = o.find(key);
  return it == o.end() ? kNull : *it;
}

void ReadBones(const Json& list, SkeletonData& d, FieldContext& ctx) {
  if (!list.is_array()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    FieldScope scope(ctx, "bones[" + std::to_string(i) + "]");
    const Json& b = list[i];
    if (!b.is_object()) {
      ctx.Warn("bone is not an object");
      // A skipped bone takes no index, so bone indices can differ from positions in the JSON list.
      continue;
    }
    BoneData bone;
    bone.name = Str(b, "name");
    bone.length = Num(b, "length", 0);
    bone.x = Num(b, "x", 0);
    bone.y = Num(b, "y", 0);
    bone.rotation = Num(b, "rotation", 0);
    bone.scaleX = Num(b, "scaleX", 1);
    bone.scaleY = Num(b, "scaleY", 1);
    std::string parent = Str(b, "parent");
    if (!parent.empty()) {
      bone.parent = d.FindBone(parent);  // only earlier bones: parents come first, no cycles
      if (bone.parent < 0) {
        ctx.Warn("unknown or later parent bone \"" + parent + "\"; the bone hangs from the root");
        // Index 0 is the first bone read; if the bad bone is itself the first, it becomes a root
        // instead of its own parent.
        bone.parent = d.bones.empty() ? -1 : 0;
      }
    }
    d.bones.push_back(bone);
  }
}

void ReadSlots(const Json& list, SkeletonData& d, FieldContext& ctx) {
  if (!list.is_array()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    FieldScope scope(ctx, "slots[" + std::to_string(i) + "]");
    SlotData slot;
    if (list[i].is_string()) {  // named-only data
      slot.name = list[i].get<std::string>();
      d.slots.push_back(slot);
      continue;
    }
    if (!list[i].is_object()) {
      ctx.Warn("slot is not an object");
      continue;
    }
    const Json& s = list[i];
    slot.name = Str(s, "name");
    std::string bone = Str(s, "bone");
    // Index 0 is valid here because Parse makes sure of at least one bone before it reads slots.
    slot.bone = bone.empty() ? 0 : d.FindBone(bone);
    if (slot.bone < 0) {
      ctx.Warn("unknown bone \"" + bone + "\"; the slot uses the root");
      slot.bone = 0;
    }
    if (s.contains("color") && !ReadColor(s["color"], slot.color)) ctx.Warn("bad colour");
    slot.attachment = Str(s, "attachment");
    d.slots.push_back(slot);
  }
}

std::shared_ptr<RegionAttachment> ReadAttachment(const std::string& name, const Json& a, FieldContext& ctx) {
  if (!a.is_object()) {
    ctx.Warn("attachment \"" + name + "\" is not an object");
    return nullptr;
  }
  auto r = std::make_shared<RegionAttachment>();
  r->name = name;
  if (a.contains("sprite")) {
    FieldScope scope(ctx, "sprite");
    r->sprite = Sprite::FromAssetJson(a["sprite"], ctx);
  } else {
    // The attachment is still kept without a sprite; local() then skips the size factor and
    // GetBounds passes over it.
    ctx.Warn("attachment \"" + name + "\" has no sprite");
  }
  r->x = Num(a, "x", 0);
  r->y = Num(a, "y", 0);
  r->rotation = Num(a, "rotation", 0);
  r->scaleX = Num(a, "scaleX", 1);
  r->scaleY = Num(a, "scaleY", 1);
  // Defaulting to the sprite's size means an attachment that gives no width or height is scaled
  // only by scaleX and scaleY.
  Vector2 size = r->sprite ? r->sprite->size() : Vector2{};
  r->width = Num(a, "width", size.x);
  r->height = Num(a, "height", size.y);
  if (a.contains("color") && !ReadColor(a["color"], r->color)) ctx.Warn("bad colour");
  return r;
}

void ReadSkins(const Json& list, SkeletonData& d, FieldContext& ctx) {
  if (!list.is_array()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    FieldScope scope(ctx, "skins[" + std::to_string(i) + "]");
    if (list[i].is_string()) {  // named-only data
      d.skins.push_back(std::make_shared<Skin>(list[i].get<std::string>()));
      continue;
    }
    if (!list[i].is_object()) {
      ctx.Warn("skin is not an object");
      continue;
    }
    auto skin = std::make_shared<Skin>(Str(list[i], "name").empty() ? "default" : Str(list[i], "name"));
    const Json& slots = Member(list[i], "attachments");
    if (slots.is_object()) {
      for (auto it = slots.begin(); it != slots.end(); ++it) {
        // Skins are keyed by slot index, not name, so the slots must already be read and must keep
        // their order afterwards.
        int slot = d.FindSlot(it.key());
        if (slot < 0) {
          ctx.Warn("unknown slot \"" + it.key() + "\"");
          continue;
        }
        if (!it->is_object()) continue;
        for (auto at = it->begin(); at != it->end(); ++at)
          if (auto a = ReadAttachment(at.key(), *at, ctx)) skin->SetAttachment(slot, at.key(), a);
      }
    }
    d.skins.push_back(skin);
  }
}

// Keys of a value timeline; `fields` name the values read from each key object.
bool ReadValueKeys(const Json& keys, std::initializer_list<const char*> fields, std::initializer_list<float> defaults,
                   ValueTimeline& tl, FieldContext& ctx) {
  if (!keys.is_array()) {
    ctx.Warn("timeline keys are not a list");
    return false;
  }
  for (const Json& k : keys) {
    if (!k.is_object()) continue;
    TimelineKey key;
    key.time = std::max(0.0f, Num(k, "time", 0));
    key.stepped = Str(k, "curve") == "stepped";
    if (tl.kind == ValueTimeline::Kind::Color) {
      Color c = Color::white();
      // A bad colour is warned about, but the key stays in the timeline as white.
      if (!ReadColor(Member(k, "color"), c)) ctx.Warn("bad colour key");
      key.v[0] = c.r; key.v[1] = c.g; key.v[2] = c.b; key.v[3] = c.a;
    } else {
      int i = 0;
      auto def = defaults.begin();
      // Defaults advance together with fields, so both lists need the same length, and at most
      // four entries fit in v. A scale key with only x = 2 reads as 2, 1.
      for (const char* f : fields) key.v[i++] = Num(k, f, *def++);
    }
    tl.keys.push_back(key);
  }
  // The stable sort keeps file order among keys of equal time, which decides which one Evaluate
  // uses.
  std::stable_sort(tl.keys.begin(), tl.keys.end(), [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; });
  // False for an empty timeline lets callers read keys.back() without a check.
  return !tl.keys.empty();
}

SkeletonClip ReadAnimation(const Json& a, SkeletonData& d, FieldContext& ctx) {
  SkeletonClip clip;
  clip.name = Str(a, "name");
  // Collects the latest key time over all timelines and events, used as the duration when the file
  // gives none.
  float last = 0;
  const Json& bones = Member(a, "bones");
  if (bones.is_object())
    for (auto it = bones.begin(); it != bones.end(); ++it) {
      int bone = d.FindBone(it.key());
      if (bone < 0) {
        ctx.Warn("unknown bone \"" + it.key() + "\"");
        continue;
      }
      struct Kind {
        const char* key;
        ValueTimeline::Kind kind;
        std::initializer_list<const char*> fields;
        std::initializer_list<float> defaults;
      };
      const Kind kinds[] = {{"rotate", ValueTimeline::Kind::Rotate, {"angle"}, {0}},
                            {"translate", ValueTimeline::Kind::Translate, {"x", "y"}, {0, 0}},
                            {"scale", ValueTimeline::Kind::Scale, {"x", "y"}, {1, 1}}};
      for (const Kind& k : kinds) {
        if (!it->contains(k.key)) continue;
        ValueTimeline tl;
        tl.kind = k.kind;
        tl.target = bone;
        if (ReadValueKeys((*it)[k.key], k.fields, k.defaults, tl, ctx)) {
          last = std::max(last, tl.keys.back().time);
          clip.values.push_back(std::move(tl));
        }
      }
    }
  const Json& slots = Member(a, "slots");
  if (slots.is_object())
    for (auto it = slots.begin(); it != slots.end(); ++it) {
      int slot = d.FindSlot(it.key());
      if (slot < 0) {
        ctx.Warn("unknown slot \"" + it.key() + "\"");
        continue;
      }
      if (it->contains("color")) {
        ValueTimeline tl;
        tl.kind = ValueTimeline::Kind::Color;
        tl.target = slot;
        // The field lists are empty because colour keys are read through ReadColor instead.
        if (ReadValueKeys((*it)["color"], {}, {}, tl, ctx)) {
          last = std::max(last, tl.keys.back().time);
          clip.values.push_back(std::move(tl));
        }
      }
      const Json& keys = Member(*it, "attachment");
      if (keys.is_array()) {
        AttachmentTimeline tl;
        tl.slot = slot;
        // A key without a name is kept with an empty one, which is how a slot's attachment is
        // hidden.
        for (const Json& k : keys)
          if (k.is_object()) tl.keys.emplace_back(std::max(0.0f, Num(k, "time", 0)), Str(k, "name"));
        std::stable_sort(tl.keys.begin(), tl.keys.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        if (!tl.keys.empty()) {
          last = std::max(last, tl.keys.back().first);
          clip.attachments.push_back(std::move(tl));
        }
      }
    }
  const Json& order = Member(a, "drawOrder");
  if (order.is_array())
    for (const Json& k : order) {
      if (!k.is_object()) continue;
      DrawOrderKey key;
      key.time = std::max(0.0f, Num(k, "time", 0));
      const Json& names = Member(k, "order");
      if (names.is_array()) {
        for (const Json& n : names) {
          int slot = n.is_string() ? d.FindSlot(n.get<std::string>()) : -1;
          // Unknown names are dropped, and a slot named twice keeps its first place.
          if (slot >= 0 && std::find(key.order.begin(), key.order.end(), slot) == key.order.end()) key.order.push_back(slot);
        }
        // Every slot is drawn exactly once: those the key leaves out go behind, in setup order.
        std::vector<int> missing;
        for (int s = 0; s < static_cast<int>(d.slots.size()); ++s)
          if (std::find(key.order.begin(), key.order.end(), s) == key.order.end()) missing.push_back(s);
        // With four slots and a key naming slots 2 and 0, the missing 1 and 3 go in front and the
        // order becomes 1, 3, 2, 0.
        key.order.insert(key.order.begin(), missing.begin(), missing.end());
      }
      // A key without an order list is stored with an empty order, while an empty list has been
      // filled with every slot in setup order.
      clip.drawOrder.push_back(std::move(key));
    }
  std::stable_sort(clip.drawOrder.begin(), clip.drawOrder.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
  if (!clip.drawOrder.empty()) last = std::max(last, clip.drawOrder.back().time);
  const Json& events = Member(a, "events");
  if (events.is_array())
    for (const Json& e : events) {
      if (!e.is_object()) continue;
      SkeletonEvent ev;
      ev.time = std::max(0.0f, Num(e, "time", 0));
      ev.name = Str(e, "name");
      // A fraction is cut off: 2.7 gives 2.
      ev.intValue = static_cast<int>(Num(e, "int", 0));
      ev.floatValue = Num(e, "float", 0);
      ev.stringValue = Str(e, "string");
      clip.events.push_back(ev);
    }
  std::stable_sort(clip.events.begin(), clip.events.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
  if (!clip.events.empty()) last = std::max(last, clip.events.back().time);
  // A given duration wins even when it is shorter than the last key's time.
  float duration = Num(a, "duration", last);
  // The negated comparison also catches NaN, which would pass a plain test for duration < 0.
  if (!(duration >= 0) || !std::isfinite(duration)) {
    ctx.Warn("bad duration; the last key's time is used");
    duration = last;
  }
  clip.duration = duration;
  return clip;
}

}  // namespace

// Returns an object with at least one bone for any input, so callers need no null check and bone
// index 0 exists.
std::shared_ptr<SkeletonData> SkeletonData::Parse(const Json& j, FieldContext& ctx) {
  auto d = std::make_shared<SkeletonData>();
  if (!j.is_object()) {
    ctx.Warn("skeleton data is not an object");
    d->bones.push_back(BoneData{"root"});
    return d;
  }
  d->name = Str(j, "name");
  ReadBones(Member(j, "bones"), *d, ctx);
  if (d->bones.empty()) d->bones.push_back(BoneData{"root"});
  ReadSlots(Member(j, "slots"), *d, ctx);
  ReadSkins(Member(j, "skins"), *d, ctx);
  const Json& mix = Member(j, "mix");
  if (mix.is_object()) {
    d->defaultMix = std::max(0.0f, Num(mix, "default", 0));
    const Json& pairs = Member(mix, "pairs");
    // A pair without a duration is stored as 0 and so overrides defaultMix for that pair.
    if (pairs.is_array())
      for (const Json& p : pairs)
        if (p.is_object()) d->SetMix(Str(p, "from"), Str(p, "to"), std::max(0.0f, Num(p, "duration", 0)));
  }
  const Json& anims = Member(j, "animations");
  if (anims.is_array())
    for (size_t i = 0; i < anims.size(); ++i) {
      FieldScope scope(ctx, "animations[" + std::to_string(i) + "]");
      if (anims[i].is_string()) d->animations.emplace_back(anims[i].get<std::string>());  // named only
      else if (anims[i].is_object()) d->animations.push_back(ReadAnimation(anims[i], *d, ctx));
      else ctx.Warn("animation is not an object");
    }
  return d;
}

namespace {

// The full path is also the key for prepared data and parsed files, so both sides must build it
// here.
std::string FullPath(const std::string& path) {
  return !path.empty() && path[0] == '/' ? path : JoinPath(Application::dataPath(), path);
}

// Skeleton data a held scene load parsed on its worker, one per reference in the scene; each is
// taken by one reader (its users change it, so it is never shared).
struct Prepared {
  std::mutex mutex;
  // The entries are weak: the pointer Prepare returns owns the data, and an entry expires if its
  // holder lets go before a reader takes it. Several references to one file need several entries,
  // hence the multimap.
  std::multimap<std::string, std::weak_ptr<SkeletonData>> byPath;
};
Prepared& P() {
  // Built on first use and not destroyed, so the lock and map work during static initialisation
  // and at shutdown.
  static Prepared* p = new Prepared();
  return *p;
}

std::shared_ptr<SkeletonData> TakePrepared(const std::string& full) {
  std::lock_guard lock(P().mutex);
  auto range = P().byPath.equal_range(full);
  for (auto it = range.first; it != range.second;) {
    auto d = it->second.lock();
    // The entry is erased whether or not its data is still alive, so two readers cannot receive
    // the same object; expired entries met on the way are dropped.
    it = P().byPath.erase(it);
    if (d) return d;
  }
  return nullptr;
}

std::shared_ptr<SkeletonData> ReadSkeletonFile(const std::string& path, FieldContext& ctx);

// Only data read without a problem is prepared: a file with problems is read at activation,
// where its log lines belong.
std::shared_ptr<void> Prepare(const std::string& path) {
  FieldContext ctx;
  ctx.log = false;
  auto d = ReadSkeletonFile(path, ctx);
  if (!d || ctx.warnings()) return nullptr;
  std::lock_guard lock(P().mutex);
  auto& byPath = P().byPath;
  // Clears entries whose data is gone, so references nobody took do not pile up over many scene
  // loads.
  for (auto it = byPath.begin(); it != byPath.end();) it = it->second.expired() ? byPath.erase(it) : std::next(it);
  byPath.emplace(FullPath(path), d);
  return d;
}
// Initialising this constant is what registers Prepare for the field; its value is not read.
[[maybe_unused]] const bool kPrepared = ScenePreload::RegisterField("skeletonDataAsset", Prepare);

}  // namespace

// Two loads of one path give two separate objects, so changing one does not affect the other.
std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path, FieldContext& ctx) {
  if (auto d = TakePrepared(FullPath(path))) return d;
  return ReadSkeletonFile(path, ctx);
}

namespace {

std::shared_ptr<SkeletonData> ReadSkeletonFile(const std::string& path, FieldContext& ctx) {
  std::string full = FullPath(path);
  // A file a held scene load parsed on its worker is not read again.
  std::shared_ptr<const Json> held = ParsedFiles::Find(full);
  Json own;
  if (!held) {
    std::string text;
    if (!ReadFile(full, text)) {
      ctx.Warn("skeleton data not found: " + path);
      return nullptr;
    }
    // The false argument turns exceptions off, so bad text comes back as a discarded value.
    own = Json::parse(text, nullptr, false);
    if (own.is_discarded()) {
      ctx.Warn("skeleton data is not JSON: " + path);
      return nullptr;
    }
  }
  // Warnings from inside the file should name that file, so the caller's location is set aside and
  // put back after parsing.
  std::string saved = ctx.where;
  ctx.where = path;
  auto d = SkeletonData::Parse(held ? *held : own, ctx);
  ctx.where = saved;
  // Keeps the path as the caller gave it, so ToAssetJson writes the same reference back.
  d->assetPath = path;
  return d;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::FromAssetJson(const Json& j, FieldContext& ctx) {
  if (j.is_string()) return Load(j.get<std::string>(), ctx);
  // A runtime id that no longer finds a live object falls through to the path, and without a path
  // the object is parsed as inline data.
  if (j.is_object() && j.contains("runtime") && j["runtime"].is_number_integer())
    if (auto live = RuntimeAssets<SkeletonData>::Find(j["runtime"].get<int64_t>())) return live;
  if (j.is_object() && j.contains("path") && j["path"].is_string()) return Load(j["path"].get<std::string>(), ctx);
  if (!j.is_object()) {
    ctx.Warn("skeleton data is not an object");
    return nullptr;
  }
  return Parse(j, ctx);
}

// Writes a reference, not the full data: bones, slots, skins and keys are left out. Animations go
// out as bare names, which Parse reads back as named-only clips if neither id nor path leads to
// the real data.
Json SkeletonData::ToAssetJson() const {
  Json j = Json::object();
  if (int64_t id = RuntimeAssets<SkeletonData>::IdOf(this)) j["runtime"] = id;
  if (!assetPath.empty()) j["path"] = assetPath;
  j["name"] = name;
  Json names = Json::array();
  for (const SkeletonClip& a : animations) names.push_back(a.name);
  j["animations"] = names;
  return j;
}

}  // namespace kiln
