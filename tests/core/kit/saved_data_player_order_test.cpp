// The saved data in the player's order of events: the first scene loads (the root starts the
// kit), the loop runs a frame (and wires pause and quit to the world), then the application
// is paused or quits, and the process may be killed without another frame.
#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "engine/scene/player_loop.h"
#include "tests/core/kit/kit_world_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::SavedData;
using Quorvik::SavedDataFiles;

class PlayerOrderTest : public KitWorldTest {
 protected:
  // What a kill leaves: the writes already queued land (or not) on their own; memory is gone.
  void KillAfterTheQueuedWrites() { Wait(); }
};

TEST_F(PlayerOrderTest, PauseWritesTheStoreAfterTheRootsStepsSoTheTrackerStateIsInTheFile) {
  LoadScene("Loading");
  kiln::PlayerLoop::Frame();
  Take();
  kiln::Application::RaisePause(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"SampleService.Pause", "AdsPerMinuteTracker.Pause", "AdServices.Pause", "SavedData.Pause"}));
  KillAfterTheQueuedWrites();
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "AdsPerMinute"), "1|0|0|0|0");
}

TEST_F(PlayerOrderTest, QuitWritesTheWholeStoreOnceAfterEveryQuitStep) {
  LoadScene("Loading");
  kiln::PlayerLoop::Frame();
  Wait();
  Take();
  SavedData::SetString("last words", "kept");
  long long before = SavedDataFiles::FinishedWriteCount();
  kiln::PlayerLoop::Quit();
  EXPECT_EQ(Take(), (std::vector<std::string>{"SampleService.Quit", "AdsPerMinuteTracker.Quit", "SavedData.Quit"}));
  EXPECT_EQ(SavedDataFiles::PendingSaveCount(), 0u);  // the quit step waited for its write
  EXPECT_EQ(SavedDataFiles::FinishedWriteCount() - before, 1);
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "last words"), "kept");
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "AdsPerMinute"), "1|0|0|0|0");
  kiln::PlayerPrefs::Reload();  // the mirror is on disk as well
  EXPECT_EQ(kiln::PlayerPrefs::GetString("last words"), "kept");
}

}  // namespace
}  // namespace QuorvikTest
