#pragma once
// DebugConsole: the hidden tester window. Seven taps on the hidden area show the unlock field
// for 15 seconds of real time; the console password typed there opens the window. The same
// field is the command line: the first word picks a registered command. While locked the field
// masks its text; the password typed on the open console is dropped without a trace.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "testertools/debug_console_command.h"
#include "testertools/package_version.h"

namespace Quorvik {

class Console;

class DebugConsole : public kiln::MonoBehaviour {
  KILN_COMPONENT(DebugConsole, kiln::MonoBehaviour)

 public:
  static inline const std::string KEY_SAVED_STATE = "debug_console_enabled";
  static constexpr int CLICK_THRESHOLD = 7;
  static constexpr double INPUT_ACTIVATION_LIMIT = 15;
  // Tab names of the default tabs, in the order they are made.
  static const std::array<std::string, 9>& DefaultTabNames();

  static DebugConsole* instance() { return instance_.get(); }

  static void AddCommand(const std::string& name, const std::string& description, CommandCallback callback,
                         bool enable_on_locked_console);
  static kiln::GameObject* AddTab(const std::string& name, kiln::GameObject* page_template);
  static void RemoveTab(const std::string& name);
  static void AddSDKVersion(const std::vector<PackageVersion>* package_versions);

  // Builds a console with the plain look under `canvas` (a canvas object): the tap area in the
  // top-right corner, the unlock field, the window with its menu and pages.
  static DebugConsole* CreateDefault(kiln::GameObject* canvas);
  // The same on an overlay canvas of its own above the game's, kept across scene loads.
  static DebugConsole* CreateOverlay();

  void UpdateLastAdInfo(const std::string& ad_network, const std::string& ad_type, bool reward_given);
  void Show();
  void ShowUnlockField();
  void TryShow();
  void Close(const std::string& line = "");
  void ListAllCommands(const std::string& line = "");
  // The text input's end of edit.
  void OnLine(const std::string& line);

  bool console_active() const { return console_active_; }
  bool input_active() const { return input_active_; }
  double input_timeout() const { return input_timeout_; }

  // Makes the default tabs once the fields are wired (Awake does it when they already are).
  void Create();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  kiln::GameObject* input = nullptr;  // the unlock field's object
  Console* console = nullptr;
  kiln::InputField* input_field = nullptr;
  kiln::GameObject* consoleContainer = nullptr;
  kiln::Text* txtGameInfo = nullptr;
  // Page templates of the default tabs, in DefaultTabNames() order; none: a plain page.
  std::array<kiln::GameObject*, 9> tab_templates{};

  std::map<std::string, DebugConsoleCommand> command_list;
  std::map<std::string, DebugConsoleCommand> locked_command_list;

 private:
  void SetUnlockFieldVisible(bool visible);
  void SetMasked(bool masked);
  void WriteGameInfo();

  static inline kiln::Ref<DebugConsole> instance_;
  bool created_ = false;
  bool console_active_ = false;
  bool input_active_ = false;
  double input_timeout_ = 0;
  int log_hook_ = -1;
};

}  // namespace Quorvik
