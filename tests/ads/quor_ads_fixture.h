#pragma once
// The ad client facade on the simulated Android environment: the recording ad client library,
// the facade's object "Quorvik", and frames that deliver the library's messages.
#include <memory>
#include <string>
#include <vector>

#include "ads/quor_ads.h"
#include "engine/android/ad_client_library.h"
#include "engine/android/android_environment.h"
#include "engine/core/game_object.h"
#include "engine/scene/player_loop.h"
#include "tests/ads/network_fixture.h"

namespace QuorvikTest {

using Quorvik::Ads::QuorAds;
using Quorvik::Ads::QuorAdsEvent;

class QuorAdsTest : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    kiln::android::AndroidEnvironment::SetPresent(true);
    library = std::make_shared<kiln::android::RecordingAdClientLibrary>();
    kiln::android::AdClientLibrary::Set(library);
  }
  void TearDown() override {
    kiln::MainThread::Drain();
    kiln::android::AdClientLibrary::Set(nullptr);
    kiln::android::AndroidEnvironment::ResetForTests();
    NetworkTest::TearDown();
  }
  // The facade's object, named as the kit names it.
  QuorAds* MakeFacade(const std::string& name = Quorvik::QUOR_ADS_OBJECT_NAME) {
    return kiln::GameObject::Create(name)->AddComponent<QuorAds>();
  }
  // Starts the bridge and the client as the wrapper does.
  void StartClient() {
    MakeFacade();
    QuorAds::InitNativeBridge();
    QuorAds::Init();
  }
  static void Drain() { kiln::PlayerLoop::Frames(1); }
  std::vector<std::string> Calls(const std::string& method) { return library->callsOf(method); }

  std::shared_ptr<kiln::android::RecordingAdClientLibrary> library;
};

}  // namespace QuorvikTest
