/*
 * Builds the test objects once at start, then reruns the whole set from Update until no test has a
 * failed headline. Each run rearms the timer, sends every test's lines to the content view and
 * ends with a summary of scripting symbols. The tests share ownership of one parsed list. Without
 * a content view the tests still run.
 */
#include "testertools/integration_test_controller.h"

#include "core/time_utils.h"
#include "engine/data/field_io.h"
#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "testertools/integration_tests.h"

namespace Quorvik {

using R = IntegrationTestResult::Result;

void IntegrationTestController::GetTests() {
  integration_tests.clear();
  std::string text;
  const std::string path = kiln::JoinPath(kiln::Application::dataPath(), "resources/" + TEST_LIST_RESOURCE + ".json");
  if (!kiln::FileExists(path) || !kiln::ReadFile(path, text)) {
    kiln::Debug::Log("No test integration data file found!");
    return;
  }
  auto data = std::make_shared<IntegrationTestDataRoot>();
  // A list that can't be parsed counts as empty, so the four built-in tests still run; with no
  // file at all, no test is added.
  if (!kiln::FromJsonText(text, *data, TEST_LIST_RESOURCE)) data->data.clear();
  auto add = [&](std::unique_ptr<IntegrationTest> t) {
    t->integration_data = data;
    integration_tests.push_back(std::move(t));
  };
  add(std::make_unique<CompliantIntegrationTest>());
  add(std::make_unique<DefaultPackagesIntegrationTest>());
  add(std::make_unique<AdvertisingIDIntegrationTest>());
  add(std::make_unique<AndroidApiLevelTest>());
  for (const IntegrationTestData& d : data->data) {
    if (!d.enabled || d.test_class.empty()) continue;
    auto f = IntegrationTest::Factories().find(d.test_class);
    if (f != IntegrationTest::Factories().end()) {
      add(f->second());
    } else {
      // An enabled class without a factory gets a stand-alone failing test, so it shows up in the
      // results and keeps the reruns going.
      auto missing = std::make_unique<IntegrationTest>();
      missing->class_not_found = true;
      missing->name = d.test_class;
      add(std::move(missing));
    }
  }
}

void IntegrationTestController::Start() { GetTests(); }

void IntegrationTestController::Update() {
  if (all_tests_passed) return;
  timer -= TimeUtils::capped_unscaled_delta_time();
  if (content) content->UpdateTimer(timer);
  if (timer >= 0) return;
  RunTests();
}

void IntegrationTestController::RunTests() {
  all_tests_passed = true;
  // With the defaults, the first run leaves timer at 10 and next_timer at 20, the second leaves 20
  // and 40.
  timer = next_timer;
  next_timer *= 2;
  std::vector<IntegrationTestResult> symbols{{"Scripting Define Symbols", R::Succeeded}};
  for (const auto& test : integration_tests) {
    try {
      std::vector<IntegrationTestResult> lines = test->TestIntegration();
      if (!lines.empty() && lines[0].result == R::Failed) all_tests_passed = false;
      if (content) content->UpdateTestResult(lines);
      // Read after TestIntegration because a test may fill its needed symbols during the run, as
      // MediationTest does.
      for (const IntegrationTestResult& s : test->GetScriptingSymbolsResults()) symbols.push_back(s);
    } catch (const std::exception& e) {
      if (content) content->UpdateTestResult({{test->name.empty() ? "Failed test" : test->name, R::Failed}, {e.what(), R::Failed}});
      all_tests_passed = false;
    }
  }
  // A symbol that is not defined fails this summary only; all_tests_passed depends on the tests'
  // own headlines.
  for (size_t i = 1; i < symbols.size(); ++i)
    if (symbols[i].result == R::Failed) symbols[0].result = R::Failed;
  if (content) content->UpdateTestResult(symbols);
  if (all_tests_passed) {
    timer = -1;
    if (content) content->UpdateTimer(timer);
  }
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::IntegrationTestController)
