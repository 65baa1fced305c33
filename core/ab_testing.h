#pragma once
// ABTesting: gives a new player at most one A/B test and one of its variants, drawn once on the
// first run from the tests of the first configuration taken, and kept in saved data for every
// later run. Web-analytics hits carry the test and variant while one is assigned.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Quorvik {

class ABTesting {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_INITIALIZING = 1;
  static constexpr int STATE_ENABLED = 2;
  static constexpr const char* KEY_TEST_ID = "ab_test_id";
  static constexpr const char* KEY_VARIANT_ID = "ab_test_variant_id";
  static constexpr const char* KEY_VARIANT_PARAMETERS = "ab_test_variant_parameters";

  using Listener = std::function<void(int)>;

  static int state();
  // A different value is stored and every listener hears it; the same value does nothing.
  static void set_state(int value);
  // Listeners are swapped in and out as whole lists (compare-and-swap), so a listener may add
  // or remove listeners while it runs. The id removes it again.
  static int AddStateChangedListener(Listener listener);
  static void RemoveStateChangedListener(int id);

  static inline int test_id = 0;
  static inline int variant_id = 0;
  static inline std::string variant_parameters;

  static void Init();
  static void AssignTest();
  static bool CountriesStringHasCurrentCountry(const std::string& countries);
  static bool IsTestCountryEnabled(const std::optional<std::string>& enabled_countries_for_test,
                                   bool are_tests_enabled_globally);

  // The draws in [0, 1); a uniform generator unless a test sets its own.
  static inline std::function<double()> random_unit;

  static void ResetForTests();

 private:
  static double Draw();
};

}  // namespace Quorvik
