#pragma once
// IntegrationTest: the base of the kit's run-time integration tests. A test checks that its
// package's classes are in the build, that the build symbols it needs are defined, that its
// keys arrived in the configuration and that its service started; the base turns the four
// checks into coloured result lines. Tests are made by their full class name
// ("Quorvik.QuorAdsTest") from a factory, and read the switches of the packed test list.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/data/field_table.h"

namespace Quorvik {

struct IntegrationTestResult {
  enum class Result { Succeeded = 0, Warning = 1, Failed = 2 };
  std::string text;
  Result result = Result::Succeeded;
};

struct IntegrationTestData {
  std::string argument;
  std::string test_class;
  bool enabled = false;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("argument", &T::argument).add("test_class", &T::test_class).add("enabled", &T::enabled);
  }
};

struct IntegrationTestDataRoot {
  std::vector<IntegrationTestData> data;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("data", &T::data);
  }
  // The first entry with this argument (false when there is none).
  bool FirstEnabled(const std::string& argument) const;
  // Any entry with this argument that is enabled.
  bool AnyEnabled(const std::string& argument) const;
};

class IntegrationTest {
 public:
  using Result = IntegrationTestResult::Result;
  virtual ~IntegrationTest() = default;

  std::string name;
  bool class_not_found = false;
  std::vector<std::string> scripting_define_symbols;
  std::vector<std::string> needed_scripting_symbols;
  std::vector<std::string> network_ids;
  std::shared_ptr<const IntegrationTestDataRoot> integration_data;

  virtual std::vector<IntegrationTestResult> TestIntegration();
  virtual Result CheckIfPackagesWereAdded() { return Result::Succeeded; }
  virtual Result CheckIfScriptingSymbolsWereAdded() { return Result::Succeeded; }
  virtual Result CheckIfConfigsWereLoaded() { return Result::Succeeded; }
  virtual Result CheckIfPackagesInitialised() { return Result::Succeeded; }
  std::vector<IntegrationTestResult> GetScriptingSymbolsResults() const;

  // The test classes by full name.
  using Factory = std::function<std::unique_ptr<IntegrationTest>()>;
  static std::map<std::string, Factory>& Factories();
  static bool Register(const std::string& full_name, Factory factory);
};

// The build symbols this build defines (from the build configuration).
const std::set<std::string>& BuildSymbols();

// Classes of the build by full name ("Quorvik.Ads.QuorAdsWrapper"): the kit's services register
// theirs; a component class is also found by its registered component name.
struct ClassNames {
  static bool Register(const std::string& full_name);
  static bool Has(const std::string& full_name);
};

}  // namespace Quorvik
