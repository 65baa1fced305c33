// A held scene load (the worker reads, parses and decodes while activation waits, as under the
// covered change) builds the same scene as the same scene loaded at once: the same objects and
// fields, the same pictures and sounds, the same log lines; and the pictures the new scene holds
// were all decoded before activation was allowed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/texture_assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_file.h"
#include "tests/scene/demo_fixture.h"

namespace VellumTest {
namespace {

uint64_t Hash(const void* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::string Describe(const kiln::Texture2D* t) {
  if (!t) return "no texture";
  return std::to_string(t->width()) + "x" + std::to_string(t->height()) + " " +
         std::to_string(Hash(t->pixels(), sizeof(kiln::Color32) * t->width() * t->height()));
}

std::string Describe(const kiln::AudioClip* c) {
  if (!c) return "no clip";
  return std::to_string(c->channels()) + "ch " + std::to_string(c->frequency()) + "Hz " +
         std::to_string(Hash(c->data().data(), sizeof(float) * c->data().size()));
}

bool EndsWith(const std::string& s, const char* tail) {
  std::string t = tail;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The picture paths a scene file names, directly or through the JSON files it names (prefabs,
// skeleton data). Pictures that code loads at its start (lock badges from a resource) are not
// among them: no worker can know of them before the scene runs.
void NamedPictures(const std::string& path, std::set<std::string>& seen, std::set<std::string>& pictures) {
  if (!seen.insert(path).second) return;
  std::string text;
  if (!kiln::ReadFile(kiln::JoinPath(kiln::Application::dataPath(), path), text)) return;
  kiln::Json j;
  std::string position;
  if (!kiln::ParseJsonText(text, j, position)) return;
  std::function<void(const kiln::Json&)> visit = [&](const kiln::Json& v) {
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      if (EndsWith(s, ".png") || EndsWith(s, ".jpg")) pictures.insert(s);
      else if (EndsWith(s, ".json")) NamedPictures(s, seen, pictures);
    } else if (v.is_object() || v.is_array()) {
      for (const kiln::Json& e : v) visit(e);
    }
  };
  visit(j);
}

// What a loaded scene is made of. Instance ids and the numbers of pictures and meshes made at
// run time differ between two loads: the saved objects number them in order of appearance.
struct Snapshot {
  kiln::Json objects;
  std::vector<std::string> pictures;  // per sprite renderer, and per picture path in the fields
  std::vector<std::string> sounds;    // per audio source, and per sound path in the fields
  std::vector<std::string> log;
  std::vector<std::string> picturePaths;
  // Skeleton animations and the distinct skeleton data they hold (their users change the data,
  // so two animations never share one).
  int skeletons = 0;
  std::set<const kiln::SkeletonData*> skeletonData;
};

struct Numbering {
  std::map<std::string, std::string> ids;
  std::map<std::string, int64_t> runtime;  // by field name and number
};

void Renumber(kiln::Json& j, Numbering& n, const std::string& field = "") {
  static const std::regex kId("o[0-9]+");
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (std::regex_match(s, kId)) j = n.ids.emplace(s, "id" + std::to_string(n.ids.size())).first->second;
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "runtime" && it.value().is_number_integer()) {
        std::string key = field + ":" + std::to_string(it.value().get<int64_t>());
        it.value() = n.runtime.emplace(key, static_cast<int64_t>(n.runtime.size())).first->second;
      } else {
        Renumber(it.value(), n, it.key());
      }
    }
  } else if (j.is_array()) {
    for (auto& e : j) Renumber(e, n, field);
  }
}

void Assets(const kiln::Json& j, Snapshot& s) {
  if (j.is_string()) {
    const std::string& p = j.get_ref<const std::string&>();
    if (EndsWith(p, ".png")) {
      s.pictures.push_back(p + ": " + Describe(kiln::TextureAssets::Load(p).get()));
      s.picturePaths.push_back(p);
    }
    if (EndsWith(p, ".wav") || EndsWith(p, ".ogg")) s.sounds.push_back(p + ": " + Describe(kiln::AudioClip::LoadAsset(p).get()));
  } else if (j.is_structured()) {
    for (const auto& e : j) Assets(e, s);
  }
}

void Components(kiln::GameObject* go, Snapshot& s) {
  for (const auto& c : go->components()) {
    if (auto* r = dynamic_cast<kiln::SpriteRenderer*>(c.get()))
      s.pictures.push_back(go->name + ": " + (r->sprite ? Describe(r->sprite->texture().get()) : "no sprite"));
    if (auto* a = dynamic_cast<kiln::AudioSource*>(c.get())) s.sounds.push_back(go->name + ": " + Describe(a->clip().get()));
    if (auto* k = dynamic_cast<kiln::SkeletonAnimation*>(c.get())) {
      ++s.skeletons;
      if (k->skeletonDataAsset) s.skeletonData.insert(k->skeletonDataAsset.get());
    }
  }
  for (kiln::Transform* k : go->transform()->children())
    if (k->gameObject()) Components(k->gameObject(), s);
}

Snapshot Take(const std::vector<std::string>& log) {
  Snapshot s;
  kiln::Scene* scene = kiln::SceneManager::GetActiveScene();
  if (!scene) return s;
  s.objects = kiln::SceneFile::Save(scene);
  Numbering n;
  Renumber(s.objects, n);
  // The assets the scene holds: the cache answers with the very objects the fields point to.
  Assets(s.objects, s);
  for (kiln::GameObject* root : scene->GetRootGameObjects()) Components(root, s);
  s.log = log;
  return s;
}

class HeldLoadTest : public DemoFixture {
 protected:
  // Both loads start from an empty scene and the same random sequence, so that what the scene
  // draws at its start is the same; the held load's extra frames run no objects.
  void Blank() {
    kiln::SceneManager::LoadSceneFromJson(kiln::Json::parse(R"({"objects": []})"), "blank");
    Frame();
    warnings.clear();
  }

  // The target loaded at once, and its first frame.
  Snapshot AtOnce(const std::string& target) {
    Blank();
    kiln::Random::InitState(7);
    EXPECT_NE(kiln::SceneManager::LoadSceneNow(kiln::SceneManager::GetBuildIndexByName(target)), nullptr);
    Frame();
    return Take(warnings);
  }

  // The target loaded asynchronously, held at 90 % for a few frames, activated, and its first
  // frame. `decodedBefore` is false when a picture the scene holds was made after the hold.
  Snapshot Held(const std::string& target, bool& decodedBefore) {
    Blank();
    auto op = kiln::SceneManager::LoadSceneAsync(target);
    EXPECT_NE(op, nullptr);
    if (!op) return {};
    op->allowSceneActivation = false;
    for (int i = 0; i < 400 && op->progress() < 0.9f; ++i) Frame();
    Frames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(ActiveName(), "blank");
    int heldId = kiln::Texture2D(1, 1).GetInstanceID();
    kiln::Random::InitState(7);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    Frame();
    Snapshot s = Take(warnings);
    decodedBefore = true;
    std::set<std::string> seen, named;
    NamedPictures(kiln::SceneManager::GetScenePathByBuildIndex(kiln::SceneManager::GetBuildIndexByName(target)), seen,
                  named);
    EXPECT_FALSE(named.empty());
    for (const std::string& p : s.picturePaths)
      if (named.count(p) && kiln::TextureAssets::Load(p)->GetInstanceID() >= heldId) {
        ADD_FAILURE() << p << " was decoded after the load was held";
        decodedBefore = false;
      }
    return s;
  }
};

TEST_F(HeldLoadTest, AHeldLoadBuildsTheSameSceneAsALoadAtOnce) {
  // The largest demo scenes, and ones rich in pictures, sounds, prefabs, skeletons (two owls in
  // the meadow) and random starts.
  for (const std::string target : {"map", "garden", "erasing", "colouring", "dressup", "salon", "juice_bar", "meadow"}) {
    SCOPED_TRACE(target);
    Snapshot once = AtOnce(target);
    TearDown();
    SetUp();
    bool decodedBefore = false;
    Snapshot held = Held(target, decodedBefore);
    TearDown();
    SetUp();
    EXPECT_TRUE(decodedBefore);
    EXPECT_FALSE(once.pictures.empty());
    EXPECT_FALSE(once.sounds.empty());
    kiln::Json diff = kiln::Json::diff(once.objects, held.objects);
    EXPECT_TRUE(diff.empty()) << diff.dump().substr(0, 2000);
    EXPECT_EQ(held.pictures, once.pictures);
    EXPECT_EQ(held.sounds, once.sounds);
    EXPECT_EQ(held.log, once.log);
    EXPECT_EQ(held.skeletons, once.skeletons);
    EXPECT_EQ(held.skeletonData.size(), once.skeletonData.size());
  }
}

}  // namespace
}  // namespace VellumTest
