#pragma once
// What the ad services ask of the tester console: whether it exists and is open, and the line
// of the last finished ad. Until the console installs its own, the default answers "no console"
// and shows nothing.
#include <memory>
#include <string>

namespace kiln {
class GameObject;
}

namespace Quorvik {

class AdConsoleHook {
 public:
  virtual ~AdConsoleHook() = default;
  virtual bool Exists() const { return false; }
  virtual bool IsOpen() const { return false; }
  virtual void UpdateLastAdInfo(const std::string& title, const std::string& ad_type, bool completed) {}
  // Refreshes the consent lines of the console's Ads tab, when it has one.
  virtual void UpdateAdsTabInfo() {}
  // Adds or removes a page of the console by tab name (nothing without a console).
  virtual void AddTab(const std::string& name, kiln::GameObject* page_template) {}
  virtual void RemoveTab(const std::string& name) {}

  static std::shared_ptr<AdConsoleHook> Current();
  static void Set(std::shared_ptr<AdConsoleHook> hook);
};

}  // namespace Quorvik
