// The back-end slot of outside facilities: simulated until one is set, nullptr restores it.
#include "engine/sdk/backend_slot.h"

#include <gtest/gtest.h>

#include "engine/sdk/mobile_analytics_sdk.h"

namespace {

struct Facility {
  virtual ~Facility() = default;
  virtual const char* Name() = 0;
};
struct SimulatedFacility : Facility {
  const char* Name() override { return "simulated"; }
};
struct RealFacility : Facility {
  const char* Name() override { return "real"; }
};

TEST(BackendSlot, SimulatedUntilSetAndAgainAfterNull) {
  kiln::BackendSlot<Facility, SimulatedFacility> slot;
  auto first = slot.Current();
  EXPECT_STREQ(first->Name(), "simulated");
  EXPECT_EQ(slot.Current(), first);  // one simulated back end, kept
  slot.Set(std::make_shared<RealFacility>());
  EXPECT_STREQ(slot.Current()->Name(), "real");
  slot.Set(nullptr);
  EXPECT_STREQ(slot.Current()->Name(), "simulated");
}

TEST(BackendSlot, TheSdksUseIt) {
  auto recording = std::make_shared<kiln::RecordingMobileAnalyticsSdk>();
  kiln::MobileAnalyticsSdk::Set(recording);
  EXPECT_EQ(kiln::MobileAnalyticsSdk::Current(), recording);
  // Setting nullptr also keeps the recorder from staying in this program-wide slot for later
  // tests.
  kiln::MobileAnalyticsSdk::Set(nullptr);
  EXPECT_NE(dynamic_cast<kiln::SimulatedMobileAnalyticsSdk*>(kiln::MobileAnalyticsSdk::Current().get()), nullptr);
}

}  // namespace
