#pragma once
// IntegrationTestController: builds the integration tests from the packed test list
// "Quorvik/integration_tests" and runs all of them on a doubling timer (5 s after start, then
// 10 s later, 20 s later ...) until a run in which every test passes; the results go to the
// console's Integration tests tab.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "testertools/content_integration_test.h"
#include "testertools/integration_test.h"

namespace Quorvik {

class IntegrationTestController : public kiln::MonoBehaviour {
  KILN_COMPONENT(IntegrationTestController, kiln::MonoBehaviour)

 public:
  static inline const std::string TEST_LIST_RESOURCE = "Quorvik/integration_tests";

  std::vector<std::unique_ptr<IntegrationTest>> integration_tests;
  float timer = 5;
  float next_timer = 10;
  bool all_tests_passed = false;
  kiln::Ref<ContentIntegrationTest> content;

  void GetTests();
  // One run of every test.
  void RunTests();

  void Start() override;
  void Update() override;
};

}  // namespace Quorvik
