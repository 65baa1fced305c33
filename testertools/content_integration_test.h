#pragma once
// ContentIntegrationTest: the console's "Integration tests" tab: one block per test with its
// coloured lines, the block of build symbols, and the countdown to the next run.
#include <map>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "testertools/integration_test.h"
#include "testertools/integration_test_entry.h"

namespace Quorvik {

class ContentIntegrationTest : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentIntegrationTest, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::RectTransform> transform_content_list;
  kiln::Ref<kiln::GameObject> entry_template;
  kiln::Ref<kiln::ScrollRect> scrollRect;
  kiln::Ref<kiln::RectTransform> rt;
  kiln::Ref<kiln::Text> status;
  std::vector<kiln::Ref<IntegrationTestEntry>> integration_test_entries;

  static const std::map<IntegrationTestResult::Result, kiln::Color>& log_colors();

  void UpdateTimer(float seconds);
  void UpdateTestResult(const std::vector<IntegrationTestResult>& lines);
  static std::string GetFullText(const std::vector<IntegrationTestResult>& lines);
  static std::string GetTextWithColor(const std::string& text, IntegrationTestResult::Result result);
  // Colour tags taken out ("<color=#...>" and "</color>").
  static std::string StripColorTags(const std::string& text);

  void OnEnable() override;

  // Sets the page up with the plain look (a status line and a column of blocks).
  static ContentIntegrationTest* SetUp(kiln::GameObject* page);

 private:
  IntegrationTestEntry* MakeEntry();
};

}  // namespace Quorvik
