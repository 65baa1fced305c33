// The creations demo played headless through its blocks of the creations autoplay script: the
// room is decorated, two photos are taken and the decorations saved; a second visit puts them
// back; the gallery scene shows the photos and one is deleted.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "progression/decorate_item.h"
#include "progression/photo_files.h"
#include "progression/photo_gallery.h"
#include "progression/saved_choices.h"
#include "tests/scene/demo_fixture.h"

namespace ProgressionTest {
namespace {

using Quorvik::SavedData;
using Vellum::SceneStatusList;

class CreationsDemoTest : public VellumTest::DemoFixture {
 protected:
  struct Play {
    bool finished = false, left = false;
    int placedAtEnd = 0;  // active decorations just before the scene was left
    int cardsSeen = 0;    // most cards on screen at once
  };
  // Plays the scene's block (or nothing) until the scene is left.
  Play PlayScene(const std::string& scene, bool script = true, int maxFrames = 60 * 40) {
    Play p;
    kiln::Random::InitState(5);
    kiln::ScriptedInput input;
    if (script) {
      EXPECT_TRUE(input.Load(Block(scene)));
      EXPECT_TRUE(input.SkipToScene(scene));
    }
    int hook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                         [&] { input.Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
    Open(scene);
    for (int frame = 0; frame < maxFrames; ++frame) {
      int placed = 0;
      for (Quorvik::DecorateItem* d : kiln::FindObjectsOfType<Quorvik::DecorateItem>()) placed += d->gameObject()->activeInHierarchy();
      int cards = static_cast<int>(kiln::FindObjectsOfType<Quorvik::PhotoGalleryCard>().size());
      p.cardsSeen = std::max(p.cardsSeen, cards);
      Frame();
      if (ActiveName() != scene) {
        p.left = true;
        break;
      }
      p.placedAtEnd = placed;
      if (!script && frame > 120) break;
    }
    kiln::PlayerLoop::RemoveHook(hook);
    p.finished = !script || input.finished();
    return p;
  }
};

TEST_F(CreationsDemoTest, TheRoomIsDecoratedPhotographedAndRestored) {
  // The kit's root, which the loading scene makes: saved choices are kept only while it exists.
  kiln::DontDestroyOnLoad(kiln::GameObject::Create("Quorvik"));
  Play room = PlayScene("room");
  EXPECT_TRUE(room.finished) << "the block played out";
  EXPECT_TRUE(room.left) << "the next button ended the room";
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("room", SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("room_completed"), 1);
  std::vector<std::string> used = Quorvik::SavedChoices::ReadUsed(SavedData::GetString(Quorvik::SavedChoices::UsedKey("22")));
  EXPECT_EQ(used.size(), 3u) << "three pieces of furniture saved";
  EXPECT_EQ(Quorvik::PhotoFiles::List(false, "22").size(), 2u) << "two photos";
  EXPECT_EQ(room.cardsSeen, 2);

  // A second visit puts the furniture back where it was left.
  Play again = PlayScene("room", false);
  EXPECT_EQ(again.placedAtEnd, 3);

  Play gallery = PlayScene("photos");
  EXPECT_TRUE(gallery.finished);
  EXPECT_TRUE(gallery.left) << "home left the gallery";
  EXPECT_EQ(gallery.cardsSeen, 2);
  EXPECT_EQ(Quorvik::PhotoFiles::List(true, "").size(), 1u) << "one photo deleted";
}

}  // namespace
}  // namespace ProgressionTest
