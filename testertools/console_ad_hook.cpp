// The ad services' view of the tester console: it exists while a console lives, it is open
// while its window is, and a finished ad's line goes to its Ads tab.
#include "ads/ad_console_hook.h"
#include "testertools/console.h"
#include "testertools/content_ads.h"
#include "testertools/debug_console.h"

namespace Quorvik {

namespace {

class ConsoleAdHook : public AdConsoleHook {
 public:
  bool Exists() const override { return DebugConsole::instance() != nullptr; }
  bool IsOpen() const override {
    DebugConsole* dc = DebugConsole::instance();
    return dc && dc->console_active();
  }
  void UpdateLastAdInfo(const std::string& title, const std::string& ad_type, bool completed) override {
    if (DebugConsole* dc = DebugConsole::instance()) dc->UpdateLastAdInfo(title, ad_type, completed);
  }
  void UpdateAdsTabInfo() override {
    DebugConsole* dc = DebugConsole::instance();
    if (dc && dc->console && dc->console->content_ads) dc->console->content_ads->UpdateInfo();
  }
  void AddTab(const std::string& name, kiln::GameObject* page_template) override { DebugConsole::AddTab(name, page_template); }
  void RemoveTab(const std::string& name) override { DebugConsole::RemoveTab(name); }
};

[[maybe_unused]] const bool installed = [] {
  AdConsoleHook::Set(std::make_shared<ConsoleAdHook>());
  return true;
}();

}  // namespace

}  // namespace Quorvik
