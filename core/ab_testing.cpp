/*
 * Restores a player's saved A/B assignment or draws a new one, and tells listeners about each
 * change of state. On a first run Init only moves the state to INITIALIZING; AssignTest then
 * draws, saves the choice and ends in ENABLED or DISABLED, so Init has to come first. Both change
 * the state through set_state, which calls the listeners on the caller's own thread. The state and
 * the listener list are atomic, while the test and variant fields are plain statics.
 */
#include "core/ab_testing.h"

#include <atomic>
#include <mutex>

#include "core/app_config.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "engine/core/random.h"
#include "engine/platform/debug.h"

namespace Quorvik {

namespace {

struct Entry {
  int id;
  ABTesting::Listener listener;
};
using List = std::vector<Entry>;

std::atomic<int> state_value{ABTesting::STATE_DISABLED};
std::atomic<int> next_listener_id{1};
// Built on first use and never null, so readers can load it and walk it without a check.
std::shared_ptr<const List>& ListSlot() {
  static std::shared_ptr<const List> list = std::make_shared<const List>();
  return list;
}

// Replaces the list by edit(copy) unless another thread replaced it meanwhile; then again.
template <class Edit>
void SwapList(Edit edit) {
  // A failed exchange puts the current list into old, so the next round edits a fresh copy.
  // Because edit can run several times, it must change nothing but the copy it is given.
  auto& slot = ListSlot();
  std::shared_ptr<const List> old = std::atomic_load(&slot);
  for (;;) {
    auto copy = std::make_shared<List>(*old);
    edit(*copy);
    std::shared_ptr<const List> next = std::move(copy);
    if (std::atomic_compare_exchange_weak(&slot, &old, next)) return;
  }
}

// Keeps empty pieces: "US;CA" gives two, "US;" gives "US" and "", and an empty text gives one
// empty piece.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

int ABTesting::state() { return state_value.load(); }

void ABTesting::set_state(int value) {
  // The exchange lets only one of several threads storing the same new value go on to notify.
  if (state_value.exchange(value) == value) return;
  // This snapshot keeps the entries alive during the loop: a listener removed meanwhile is still
  // called this time, and one added meanwhile waits for the next change.
  std::shared_ptr<const List> list = std::atomic_load(&ListSlot());
  for (const Entry& e : *list) e.listener(value);
}

int ABTesting::AddStateChangedListener(Listener listener) {
  int id = next_listener_id++;
  // The listener is copied, not moved, since the edit may have to run again.
  SwapList([&](List& l) { l.push_back({id, listener}); });
  return id;
}

void ABTesting::RemoveStateChangedListener(int id) {
  SwapList([&](List& l) { std::erase_if(l, [id](const Entry& e) { return e.id == id; }); });
}

double ABTesting::Draw() {
  if (random_unit) return random_unit();
  return kiln::Random::Unit();
}

void ABTesting::Init() {
  if (SavedData::first_run) {
    set_state(STATE_INITIALIZING);
    return;
  }
  test_id = SavedData::GetInt(KEY_TEST_ID, 0);
  // Zero means no saved test, which is also what a first run that drew nothing leaves behind, so a
  // real test cannot have the id 0.
  if (test_id == 0) {
    set_state(STATE_DISABLED);
    return;
  }
  set_state(STATE_ENABLED);
  variant_id = SavedData::GetInt(KEY_VARIANT_ID, 0);
  variant_parameters = SavedData::GetString(KEY_VARIANT_PARAMETERS, "");
}

void ABTesting::AssignTest() {
  if (state() != STATE_INITIALIZING) return;
  const auto& ab = AppConfig::settings.ab_tests;
  if (ab.tests.empty()) {
    set_state(STATE_DISABLED);
    return;
  }
  const bool global = !ab.enabled_countries || CountriesStringHasCurrentCountry(*ab.enabled_countries);
  const double r = Draw();
  double sum = 0;
  for (const auto& test : ab.tests) {
    if (!IsTestCountryEnabled(test.enabled_countries, global)) continue;
    // A test without variants cannot be assigned; it is left out of the draw altogether.
    if (test.variants.empty()) {
      kiln::Debug::LogWarning("ABTesting: test " + std::to_string(test.test_id) + " has no variants; skipped");
      continue;
    }
    // Percentages are fractions of 1 laid end to end. With 0.2 and 0.3, a draw of 0.35 passes the
    // first sum (0.2) and falls under the second (0.5), taking the second test; 0.5 or more takes
    // none. Skipped tests add no width.
    sum += test.percentage;
    if (r < sum) {
      size_t pick = static_cast<size_t>(Draw() * static_cast<double>(test.variants.size()));
      // A draw of 0.7 over 3 variants gives 2.1, so index 2; the clamp covers a draw that reaches
      // 1.
      if (pick >= test.variants.size()) pick = test.variants.size() - 1;
      const auto& variant = test.variants[pick];
      test_id = test.test_id;
      variant_id = variant.variant_id;
      variant_parameters = variant.parameters;
      SavedData::SetInt(KEY_TEST_ID, test_id);
      SavedData::SetInt(KEY_VARIANT_ID, variant_id);
      SavedData::SetString(KEY_VARIANT_PARAMETERS, variant_parameters);
      set_state(STATE_ENABLED);
      kiln::Debug::Log("ABTesting selected test: " + std::to_string(test_id) + ", variant: " + std::to_string(variant_id));
      return;
    }
  }
  set_state(STATE_DISABLED);
}

bool ABTesting::CountriesStringHasCurrentCountry(const std::string& countries) {
  if (countries == "ALL") return true;
  for (const std::string& piece : Split(countries, ';'))
    if (piece == AppConfig::info.country) return true;
  return false;
}

bool ABTesting::IsTestCountryEnabled(const std::optional<std::string>& list, bool global) {
  // The test's own list overrides the global answer in both directions.
  if (!list) return global;
  return CountriesStringHasCurrentCountry(*list);
}

void ABTesting::ResetForTests() {
  // Stored directly, so no listener hears the reset. The id counter keeps counting, so an id from
  // before the reset cannot remove a later listener.
  state_value.store(STATE_DISABLED);
  std::atomic_store(&ListSlot(), std::make_shared<const List>());
  test_id = 0;
  variant_id = 0;
  variant_parameters.clear();
  random_unit = nullptr;
}

}  // namespace Quorvik

QUORVIK_KIT_SERVICE(ABTesting, {.name = "ABTesting",
                                .order = 300,
                                .init = [] { Quorvik::ABTesting::Init(); },
                                .reset = [] { Quorvik::ABTesting::ResetForTests(); }})
