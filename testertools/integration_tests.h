#pragma once
// The kit's integration tests: four that always run (the ad network choice's compliance, the
// default analytics packages, the advertising id, the Android API level) and one per package
// that the test list names by full class name.
#include <string>
#include <vector>

#include "testertools/integration_test.h"

namespace Quorvik {

class CompliantIntegrationTest : public IntegrationTest {
 public:
  CompliantIntegrationTest() { name = "Compliant Test"; }
  std::vector<IntegrationTestResult> TestIntegration() override;
};

class DefaultPackagesIntegrationTest : public IntegrationTest {
 public:
  DefaultPackagesIntegrationTest() { name = "Default Packages Test"; }
  std::vector<IntegrationTestResult> TestIntegration() override;
};

class AdvertisingIDIntegrationTest : public IntegrationTest {
 public:
  static inline const std::string AD_ID_PERMISSION = "com.google.android.gms.permission.AD_ID";
  AdvertisingIDIntegrationTest() { name = "Advertising ID Test"; }
  std::vector<IntegrationTestResult> TestIntegration() override;
};

class AndroidApiLevelTest : public IntegrationTest {
 public:
  AndroidApiLevelTest() { name = "Android API Level Test"; }
  std::vector<IntegrationTestResult> TestIntegration() override;
};

// The symbols of the test list's mediation adapters, collected once per process.
class MediationTest : public IntegrationTest {
 public:
  MediationTest();
  Result CheckIfPackagesWereAdded() override;
  Result CheckIfScriptingSymbolsWereAdded() override;
  Result CheckIfConfigsWereLoaded() override;
  Result CheckIfPackagesInitialised() override;
  static void ResetForTests();
};

}  // namespace Quorvik
