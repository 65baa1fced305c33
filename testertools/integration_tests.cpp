/*
 * Defines the concrete integration tests and registers the package tests under the class names
 * used in the packed test list. Most package tests are assembled from small functions, one for
 * each check of the base class, while a few tests build their result lines themselves. The checks
 * compare three sources: the packed list, the build's symbols and class names, and live state such
 * as the app configuration and the running ad services. Registration happens during static
 * initialisation, and each factory call makes a new test object.
 */
#include "testertools/integration_tests.h"

#include <algorithm>
#include <optional>

#include "ads/ad_data.h"
#include "ads/ad_services.h"
#include "core/ad_quality_wrapper.h"
#include "core/app_config.h"
#include "core/attribution_wrapper.h"
#include "core/engine_analytics_wrapper.h"
#include "core/mobile_analytics_wrapper.h"
#include "core/quor_tools.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_manager.h"

namespace Quorvik {

namespace {

using Result = IntegrationTestResult::Result;

// Relies on the order of the enum values, Succeeded 0, Warning 1, Failed 2, so the largest is the
// worst. Callers pass 1 to leave out the headline in lines[0]; with no lines after it the answer
// is Succeeded.
Result Worst(const std::vector<IntegrationTestResult>& lines, size_t from) {
  Result worst = Result::Succeeded;
  for (size_t i = from; i < lines.size(); ++i) worst = std::max(worst, lines[i].result);
  return worst;
}

// The symbols among `known` that this build defines.
std::vector<std::string> Defined(const std::vector<std::string>& known) {
  std::vector<std::string> out;
  for (const std::string& s : known)
    if (BuildSymbols().count(s)) out.push_back(s);
  return out;
}

// Classes by full name; with `log`, the first missing one is written to the engine's log.
Result Classes(const std::vector<std::string>& names, bool log) {
  for (const std::string& n : names)
    if (!ClassNames::Has(n)) {
      if (log) kiln::Debug::Log(n);
      return Result::Failed;
    }
  return Result::Succeeded;
}

// An ad of the hub whose service is enabled and has this id.
Result ServiceRuns(int service_id) {
  for (const auto& ad : AdServices::unique_ads) {
    // Empty slots and ads without a service are passed over. A matching service that is in another
    // state does not end the search, as a later ad may still have an enabled one.
    auto s = ad ? ad->service() : nullptr;
    if (s && s->service_id == service_id && s->state == AdService::STATE_ENABLED) return Result::Succeeded;
  }
  return Result::Failed;
}

// Finds the first entry with this id that also has a usable key; an entry with the right id but no
// key is skipped, so a later one can match. With the flag set, key1_no_comp alone is enough. The
// result points into AppConfig::ad_networks and must not be kept across changes to that list.
const AppConfigAdNetwork* Network(int id, bool key1_or_no_comp) {
  for (const AppConfigAdNetwork& n : AppConfig::ad_networks)
    if (n.ad_network_id == id &&
        (!n.settings.key1.empty() || (key1_or_no_comp && !n.settings.key1_no_comp.empty())))
      return &n;
  return nullptr;
}

Result Flag(bool on) { return on ? Result::Succeeded : Result::Failed; }

// A package test from its parts.
struct PackageTest : IntegrationTest {
  // A function left unset counts as a passed check. Each receives the test itself, so it can read
  // the symbol lists and write network_ids for the result text.
  std::function<Result(PackageTest&)> packages, symbols, configs, initialised;
  Result CheckIfPackagesWereAdded() override { return packages ? packages(*this) : Result::Succeeded; }
  Result CheckIfScriptingSymbolsWereAdded() override { return symbols ? symbols(*this) : Result::Succeeded; }
  Result CheckIfConfigsWereLoaded() override { return configs ? configs(*this) : Result::Succeeded; }
  Result CheckIfPackagesInitialised() override { return initialised ? initialised(*this) : Result::Succeeded; }
};

std::unique_ptr<IntegrationTest> Package(std::string name, std::vector<std::string> symbols,
                                         std::function<void(PackageTest&)> setup) {
  auto t = std::make_unique<PackageTest>();
  t->name = std::move(name);
  // Stores both the symbols the test asks for and the subset this build defines;
  // GetScriptingSymbolsResults compares the two. This alone does not fail the test, which needs a
  // symbols function for that.
  t->needed_scripting_symbols = symbols;
  t->scripting_define_symbols = Defined(symbols);
  // Runs last, so setup sees the finished name and symbol lists and may replace them.
  setup(*t);
  return t;
}

Result NetworkConfig(PackageTest& t, int id) {
  const AppConfigAdNetwork* n = Network(id, true);
  if (!n) return Result::Failed;
  // Lists whichever of the two keys are set: with only key1_no_comp filled, one id is shown.
  // Appending is fine here because TestIntegration clears network_ids before each run.
  for (const std::string* k : {&n->settings.key1, &n->settings.key1_no_comp})
    if (!k->empty()) t.network_ids.push_back(*k);
  return Result::Succeeded;
}

// The attribution test adds the game's own line after the base lines.
struct AttributionTest : PackageTest {
  std::vector<IntegrationTestResult> TestIntegration() override {
    // The qualified call runs the base sequence, but the four checks inside it are still virtual
    // and reach the PackageTest functions.
    std::vector<IntegrationTestResult> lines = IntegrationTest::TestIntegration();
    const bool ours = kiln::Application::identifier().find("com.quorvik") != std::string::npos;
    lines.push_back({ours ? "Package added to Quorvik game" : "Package added to non Quorvik game",
                     ours ? Result::Succeeded : Result::Failed});
    // The headline has to be worked out again, as the base set it before the game's own line
    // existed. Both must hold: four passed checks in a game with another identifier still end as
    // Failed.
    lines[0].result = lines[0].result == Result::Succeeded && ours ? Result::Succeeded : Result::Failed;
    return lines;
  }
};

// Fills the class name table during static initialisation, ahead of the Classes checks made when
// tests run. A class checked by full name that is neither listed here nor registered elsewhere is
// found only through its component name.
const bool classes_registered = [] {
  for (const char* n : {"Quorvik.Ads.QuorAdsWrapper", "Quorvik.Ads.QuorAds", "Quorvik.MediationWrapper",
                        "Quorvik.KidSafeNetwork3Wrapper", "Quorvik.KidSafeNetwork4Wrapper", "Quorvik.AttributionWrapper",
                        "Quorvik.MobileAnalyticsWrapper", "Quorvik.AdQualityWrapper", "kiln.MediationSdk",
                        "kiln.KidSafeNetwork3Sdk", "kiln.KidSafeNetwork4Sdk", "kiln.AttributionSdk",
                        "kiln.MobileAnalyticsSdk", "kiln.AdQualitySdk"})
    ClassNames::Register(n);
  return true;
}();

// Pairs each adapter's argument in the packed list with its build symbol: id 5 gives
// "mediation_adapter_5" and "GEN_MEDIATION_ADAPTER_5". The table is built once, on first use.
const std::vector<std::pair<std::string, std::string>>& AdapterSymbols() {
  static const std::vector<std::pair<std::string, std::string>> table = [] {
    std::vector<std::pair<std::string, std::string>> t;
    for (int id : {5, 16, 15, 2, 27, 26, 3})
      t.emplace_back("mediation_adapter_" + std::to_string(id), "GEN_MEDIATION_ADAPTER_" + std::to_string(id));
    return t;
  }();
  return table;
}

// Shared by all MediationTest objects. The optional tells "not collected yet" from "collected, but
// no adapter is enabled", which an empty vector alone could not do.
std::optional<std::vector<std::string>>& CollectedAdapterSymbols() {
  static std::optional<std::vector<std::string>> collected;
  return collected;
}

// The names given here are the keys GetTests looks up from test_class, so renaming one means
// changing the packed list as well; otherwise the entry is reported as a class that could not be
// found.
[[maybe_unused]] const bool tests_registered = [] {
  IntegrationTest::Register("Quorvik.DummyTest", [] {
    return Package("Dummy Test", {"GEN_DEBUG"}, [](PackageTest& t) {
      t.packages = [](PackageTest&) -> Result {
        // Exercises the failure paths on purpose. If the controller starts near time 0, runs fall
        // at roughly 5, 15 and 35 seconds: the first throws and is caught by RunTests, the second
        // passes this check but fails the start check, which needs more than 25, and the third
        // passes.
        if (kiln::Time::time() < 10) throw std::runtime_error("Test exception");
        return Result::Succeeded;
      };
      t.configs = [](PackageTest& self) {
        self.network_ids = {"DEBUG KEY!"};
        return Result::Succeeded;
      };
      t.initialised = [](PackageTest&) { return Flag(kiln::Time::time() > 25); };
    });
  });
  IntegrationTest::Register("Quorvik.QuorAdsTest", [] {
    return Package("Quor Ads", {}, [](PackageTest& t) {
      t.packages = [](PackageTest&) { return Classes({"Quorvik.Ads.QuorAdsWrapper", "Quorvik.Ads.QuorAds"}, true); };
      t.initialised = [](PackageTest&) { return ServiceRuns(AdService::SERVICE_QUORADS); };
    });
  });
  IntegrationTest::Register("Quorvik.QuorvikIntroTest", [] {
    return Package("Quorvik Intro", {}, [](PackageTest& t) {
      // Build index 0 is the first scene in the build, so the intro has to be in that place, not
      // merely included.
      t.packages = [](PackageTest&) { return Flag(kiln::SceneManager::GetSceneNameByBuildIndex(0) == "Quorvik_Intro"); };
    });
  });
  IntegrationTest::Register("Quorvik.KilnAnalyticsTest", [] {
    return Package("Kiln Analytics Package", {"GEN_HAS_KILN_ANALYTICS", "GEN_KILN_ANALYTICS_PACKAGE"}, [](PackageTest& t) {
      t.symbols = [](PackageTest& self) {
        // The defined symbols are a subset of the needed ones, so equal sizes mean that all are
        // present. With one of the two defined, 1 against 2 fails.
        return Flag(self.scripting_define_symbols.size() == self.needed_scripting_symbols.size());
      };
      // A source without a value counts as not initialised.
      t.initialised = [](PackageTest&) { return Flag(EngineAnalyticsWrapper::initialized_source().value_or(false)); };
    });
  });
  IntegrationTest::Register("Quorvik.MediationTest", [] { return std::make_unique<MediationTest>(); });
  IntegrationTest::Register("Quorvik.KidSafeNetwork3Test", [] {
    return Package("Kid-safe network 3", {}, [](PackageTest& t) {
      t.packages = [](PackageTest&) { return Classes({"Quorvik.KidSafeNetwork3Wrapper", "kiln.KidSafeNetwork3Sdk"}, false); };
      t.configs = [](PackageTest& self) { return NetworkConfig(self, AdService::SERVICE_KID_SAFE_NETWORK_3); };
      t.initialised = [](PackageTest&) { return ServiceRuns(AdService::SERVICE_KID_SAFE_NETWORK_3); };
    });
  });
  IntegrationTest::Register("Quorvik.KidSafeNetwork4Test", [] {
    return Package("Kid-safe network 4", {}, [](PackageTest& t) {
      t.packages = [](PackageTest&) { return Classes({"Quorvik.KidSafeNetwork4Wrapper", "kiln.KidSafeNetwork4Sdk"}, false); };
      t.configs = [](PackageTest& self) { return NetworkConfig(self, AdService::SERVICE_KID_SAFE_NETWORK_4); };
      t.initialised = [](PackageTest&) { return ServiceRuns(AdService::SERVICE_KID_SAFE_NETWORK_4); };
    });
  });
  IntegrationTest::Register("Quorvik.AttributionTest", [] {
    // Made by hand because Package creates a plain PackageTest, which would lack the extra line
    // about the game.
    auto t = std::make_unique<AttributionTest>();
    t->name = "Attribution";
    t->needed_scripting_symbols = {"GEN_ATTRIBUTION"};
    t->scripting_define_symbols = Defined(t->needed_scripting_symbols);
    t->packages = [](PackageTest&) { return Classes({"Quorvik.AttributionWrapper", "kiln.AttributionSdk"}, false); };
    t->configs = [](PackageTest& self) {
      // The key is listed; the secret is only tested for presence.
      const AppConfigSettings& s = AppConfig::settings;
      // Both values must be set, and only the key goes into network_ids, so the secret stays out
      // of the result text.
      if (s.attribution_api_key.empty() || s.attribution_api_secret.empty()) return Result::Failed;
      self.network_ids = {s.attribution_api_key};
      return Result::Succeeded;
    };
    t->initialised = [](PackageTest&) { return Flag(AttributionWrapper::is_initialized()); };
    return t;
  });
  IntegrationTest::Register("Quorvik.MobileAnalyticsTest", [] {
    return Package("Mobile analytics", {"GEN_MOBILE_ANALYTICS"}, [](PackageTest& t) {
      t.packages = [](PackageTest&) { return Classes({"Quorvik.MobileAnalyticsWrapper", "kiln.MobileAnalyticsSdk"}, false); };
      t.initialised = [](PackageTest&) { return Flag(MobileAnalyticsWrapper::is_initialized()); };
    });
  });
  IntegrationTest::Register("Quorvik.AdQualityTest", [] {
    return Package("Ad quality", {"GEN_AD_QUALITY"}, [](PackageTest& t) {
      t.packages = [](PackageTest&) { return Classes({"Quorvik.AdQualityWrapper", "kiln.AdQualitySdk"}, false); };
      t.configs = [](PackageTest& self) {
        const std::string& key = AppConfig::settings.adquality_app_key;
        if (key.empty()) return Result::Failed;
        self.network_ids = {key};
        return Result::Succeeded;
      };
      t.initialised = [](PackageTest&) { return Flag(AdQualityWrapper::is_initialized()); };
    });
  });
  IntegrationTest::Register("Quorvik.VellumTest", [] {
    // No symbols function is set, so an undefined symbol appears only in the controller's symbol
    // summary; the test itself depends on the classes.
    return Package("Vellum", {"VELLUM_KILN", "GEN_VELLUM_PACKAGE"}, [](PackageTest& t) {
      t.packages = [](PackageTest&) {
        return Classes({"Vellum.Template", "Vellum.GameManager", "Vellum.PlayObj", "Vellum.Tool", "Vellum.TemplateBase",
                        "AudioPlayer", "AudioPlayerSounds"},
                       true);
      };
    });
  });
  return true;
}();

}  // namespace

// Checks the enabled adapters against the publishing account. Adapter 27 passes for Ashgrove on
// every platform and for Quorvik on iOS only, so a Quorvik build for Android with it enabled
// fails. Adapter 26 passes for Ashgrove alone. Without a list both count as disabled and nothing
// is reported.
std::vector<IntegrationTestResult> CompliantIntegrationTest::TestIntegration() {
  std::vector<IntegrationTestResult> lines{{"", Result::Succeeded}};
  const bool ios = kiln::Application::platform() == "iOS";
  const int account = AppConfig::account;
  const bool a27 = integration_data && integration_data->FirstEnabled("mediation_adapter_27");
  const bool a26 = integration_data && integration_data->FirstEnabled("mediation_adapter_26");
  if (a27 && account != AppConfig::ACCOUNT_ASHGROVE && !(ios && account == AppConfig::ACCOUNT_QUORVIK))
    lines.push_back({"Mediation adapter 27 is allowed only on Ashgrove games and on Quorvik games for iOS", Result::Failed});
  if (a26 && account != AppConfig::ACCOUNT_ASHGROVE)
    lines.push_back({"Mediation adapter 26 is only enabled on Ashgrove games", Result::Failed});
  // Only violations add lines, so more than the one placeholder line means failure.
  lines[0] = lines.size() > 1 ? IntegrationTestResult{"Compliant test failed", Result::Failed}
                              : IntegrationTestResult{"Compliant test passed", Result::Succeeded};
  return lines;
}

std::vector<IntegrationTestResult> DefaultPackagesIntegrationTest::TestIntegration() {
  std::vector<IntegrationTestResult> lines{{"", Result::Succeeded}};
  const std::pair<const char*, const char*> packages[] = {
      {"attribution", "Attribution"}, {"mobile_analytics", "Mobile Analytics"},
      {"kiln_analytics", "Kiln Analytics"}, {"web_analytics", "Web Analytics"}};
  for (const auto& [argument, label] : packages) {
    // One enabled entry is enough, even if an earlier entry with the same argument is off. An
    // absent package gives a Warning, which the controller does not count as a failure, so it does
    // not cause reruns.
    if (integration_data && integration_data->AnyEnabled(argument))
      lines.push_back({std::string(label) + " is added", Result::Succeeded});
    else
      lines.push_back({std::string(label) + " package is not added", Result::Warning});
  }
  switch (Worst(lines, 1)) {
    case Result::Failed: lines[0] = {"Missing required packages", Result::Failed}; break;
    case Result::Warning: lines[0] = {"Missing some default packages", Result::Warning}; break;
    case Result::Succeeded: lines[0] = {"All default packages are added", Result::Succeeded}; break;
  }
  return lines;
}

std::vector<IntegrationTestResult> AdvertisingIDIntegrationTest::TestIntegration() {
  std::vector<IntegrationTestResult> lines{{name, Result::Succeeded}};
  // The Advertising ID is expected on Ashgrove games only, and the two directions weigh
  // differently: absent where expected is a Warning, present where not expected is Failed. The
  // list setting and the packaged permission are judged separately, so one can pass while the
  // other fails.
  const bool expected = AppConfig::account == AppConfig::ACCOUNT_ASHGROVE;
  const bool setting = integration_data && integration_data->FirstEnabled("advertising_id");
  if (setting == expected)
    lines.push_back({"Advertising ID setting is set correctly in Generator settings", Result::Succeeded});
  else if (expected)
    lines.push_back({"It is recommended to enable Advertising ID in Generator settings for Ashgrove games", Result::Warning});
  else
    lines.push_back({"Advertising ID setting should be disabled in Generator settings", Result::Failed});
  const bool permission = QuorTools::ContainsDataInPackage(AD_ID_PERMISSION);
  if (permission == expected)
    lines.push_back({"AD_ID permission is set correctly in Android Manifest settings", Result::Succeeded});
  else if (expected)
    lines.push_back({"It is recommended to add AD_ID permission in Android Manifest for Ashgrove games", Result::Warning});
  else
    lines.push_back({"AD_ID permission should not be present in Android Manifest", Result::Failed});
  // The worse of the two lines becomes the headline: Succeeded with Warning gives Warning.
  lines[0].result = Worst(lines, 1);
  return lines;
}

std::vector<IntegrationTestResult> AndroidApiLevelTest::TestIntegration() {
  return {{"Android API Level 33", Result::Succeeded}};
}

MediationTest::MediationTest() {
  name = "Mediation";
  scripting_define_symbols = Defined(
      {"GEN_MEDIATION_ADAPTER_5", "GEN_MEDIATION_ADAPTER_16", "GEN_MEDIATION_ADAPTER_15", "GEN_MEDIATION_ADAPTER_2"});
}

IntegrationTest::Result MediationTest::CheckIfPackagesWereAdded() { return Classes({"Quorvik.MediationWrapper"}, true); }

IntegrationTest::Result MediationTest::CheckIfScriptingSymbolsWereAdded() {
  auto& collected = CollectedAdapterSymbols();
  // The enabled adapters are gathered on the first call that has a list, and later calls reuse
  // them, even from another test object. Calling emplace first marks the work as done even if no
  // adapter is enabled.
  if (!collected && integration_data) {
    collected.emplace();
    for (const IntegrationTestData& d : integration_data->data) {
      if (!d.enabled) continue;
      for (const auto& [argument, symbol] : AdapterSymbols())
        if (d.argument == argument) collected->push_back(symbol);
    }
  }
  // Set here and not in the constructor, because the needed symbols depend on the packed list. The
  // controller therefore has to run the test before it asks for the symbol results. With nothing
  // collected the list is empty and the check passes.
  needed_scripting_symbols = collected.value_or(std::vector<std::string>{});
  for (const std::string& s : needed_scripting_symbols)
    if (std::find(scripting_define_symbols.begin(), scripting_define_symbols.end(), s) == scripting_define_symbols.end())
      return Result::Failed;
  return Result::Succeeded;
}

IntegrationTest::Result MediationTest::CheckIfConfigsWereLoaded() {
  for (const AppConfigAdNetwork& n : AppConfig::ad_networks) {
    // Here key1 is required, unlike in NetworkConfig, where key1_no_comp will do. The first entry
    // that qualifies ends the search, and up to six of its keys are listed, empty ones left out.
    if (n.ad_network_id != AdService::SERVICE_MEDIATION || n.settings.key1.empty()) continue;
    const AppConfigAdNetworkSettings& s = n.settings;
    for (const std::string* k : {&s.key1, &s.key2, &s.key3, &s.key1_no_comp, &s.key2_no_comp, &s.key3_no_comp})
      if (!k->empty()) network_ids.push_back(*k);
    return Result::Succeeded;
  }
  return Result::Failed;
}

IntegrationTest::Result MediationTest::CheckIfPackagesInitialised() { return ServiceRuns(AdService::SERVICE_MEDIATION); }

// Drops the shared adapter list, so the next symbol check gathers it again from its own test's
// data.
void MediationTest::ResetForTests() { CollectedAdapterSymbols().reset(); }

}  // namespace Quorvik
