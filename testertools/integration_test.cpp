/*
 * Runs a test's four checks in a fixed order and turns them into result lines under a headline
 * that sums them up. It also holds the process-wide tables behind the checks: factories by test
 * class name, build symbols and known class names. The tables are created on first use, so other
 * sources can register during static initialisation whatever the order.
 */
#include "testertools/integration_test.h"

#include <sstream>

#include "engine/core/component.h"
#include "engine/data/registry.h"

#ifndef QUORVIK_BUILD_SYMBOLS
#define QUORVIK_BUILD_SYMBOLS ""
#endif

namespace Quorvik {

bool IntegrationTestDataRoot::FirstEnabled(const std::string& argument) const {
  // The first match decides even when it is disabled: for two entries with the same argument, off
  // then on, this gives false while AnyEnabled gives true.
  for (const IntegrationTestData& d : data)
    if (d.argument == argument) return d.enabled;
  return false;
}

bool IntegrationTestDataRoot::AnyEnabled(const std::string& argument) const {
  for (const IntegrationTestData& d : data)
    if (d.argument == argument && d.enabled) return true;
  return false;
}

std::vector<IntegrationTestResult> IntegrationTest::TestIntegration() {
  // Checks may append their ids, so without this a rerun would list them again.
  network_ids.clear();
  std::vector<IntegrationTestResult> lines{{name, Result::Succeeded}};
  if (class_not_found) {
    lines.push_back({"Could not find test class", Result::Failed});
    lines[0].result = Result::Failed;
    return lines;
  }
  bool failed = false;
  auto add = [&](Result r, const std::string& ok, const std::string& bad, const std::string& extra = "") {
    // A Warning adds no line and leaves the headline alone, so only a Failed check fails the test.
    if (r == Result::Warning) return;
    lines.push_back({(r == Result::Succeeded ? ok : bad) + extra, r});
    failed = failed || r == Result::Failed;
  };
  add(CheckIfPackagesWereAdded(), "Packages were added", "Packages were not added");
  add(CheckIfScriptingSymbolsWereAdded(), "Scripting symbols were added", "Scripting symbols were not added");
  // Has to run before the id text is built, because this check is what fills network_ids.
  const Result config = CheckIfConfigsWereLoaded();
  std::string ids;
  if (!network_ids.empty()) {
    ids = config == Result::Succeeded ? "\nNetwork Ids:" : "\nInfo:";
    for (const std::string& id : network_ids) ids += "\n" + id;
  }
  add(config, "Configs were loaded", "Configs were not loaded", ids);
  add(CheckIfPackagesInitialised(), "Packages were initialised", "Packages were not initialised");
  lines[0].result = failed ? Result::Failed : Result::Succeeded;
  return lines;
}

std::vector<IntegrationTestResult> IntegrationTest::GetScriptingSymbolsResults() const {
  std::vector<IntegrationTestResult> out;
  for (const std::string& s : needed_scripting_symbols) {
    const bool has = std::find(scripting_define_symbols.begin(), scripting_define_symbols.end(), s) !=
                     scripting_define_symbols.end();
    out.push_back({s, has ? Result::Succeeded : Result::Failed});
  }
  return out;
}

std::map<std::string, IntegrationTest::Factory>& IntegrationTest::Factories() {
  static auto* factories = new std::map<std::string, Factory>;
  return *factories;
}

bool IntegrationTest::Register(const std::string& full_name, Factory factory) {
  Factories()[full_name] = std::move(factory);
  return true;
}

const std::set<std::string>& BuildSymbols() {
  static const std::set<std::string> symbols = [] {
    std::set<std::string> out;
    std::stringstream in(QUORVIK_BUILD_SYMBOLS);
    std::string s;
    // Empty pieces are dropped: "A,,B" gives the two symbols A and B.
    while (std::getline(in, s, ','))
      if (!s.empty()) out.insert(s);
    return out;
  }();
  return symbols;
}

namespace {
std::set<std::string>& Names() {
  static auto* names = new std::set<std::string>;
  return *names;
}
}  // namespace

bool ClassNames::Register(const std::string& full_name) {
  Names().insert(full_name);
  return true;
}

bool ClassNames::Has(const std::string& full_name) {
  if (Names().count(full_name)) return true;
  // The component registry is asked for the last part of the name only: "Game.Ui.Player" is looked
  // up as "Player".
  const size_t dot = full_name.rfind('.');
  const std::string short_name = dot == std::string::npos ? full_name : full_name.substr(dot + 1);
  return kiln::Registry<kiln::Component>::Instance().Has(short_name);
}

}  // namespace Quorvik
