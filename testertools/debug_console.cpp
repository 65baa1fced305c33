/*
 * Builds the tester console and runs it from the first tap to closing. Create claims the single
 * instance, makes the nine tab pages, hands them to Console and starts the log hook that feeds
 * Console::HandleLog. Update polls the tap counter, opens the unlock field and counts down its
 * time; OnLine takes each finished line and opens the window, runs a command or closes.
 * input_active_ means the field was opened by taps, console_active_ that the window is open. The
 * fields must be wired before Create, and AddCommand and AddTab do nothing until an instance
 * exists.
 */
#include "core/sdk_debug.h"
#include "testertools/debug_console.h"

#include <chrono>
#include <ctime>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/tasks.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "testertools/action_button.h"
#include "testertools/console.h"
#include "testertools/console_key.h"
#include "testertools/content_ads.h"
#include "testertools/content_general.h"
#include "testertools/content_saved_data.h"
#include "testertools/content_integration_test.h"
#include "testertools/integration_test_controller.h"
#include "testertools/content_stats.h"
#include "testertools/content_sdk_debugging.h"
#include "testertools/content_text.h"

namespace Quorvik {

namespace {

std::string NowText() { return SDKLog::FormatDate(std::chrono::system_clock::now()); }

// Makes a child whose size depends on its anchors: with equal anchors, size is the plain width and
// height; with anchors {0, 0} to {1, 1} it is added to the parent's size, so {0, -26} gives a
// panel 26 lower in height than its parent.
kiln::RectTransform* Rect(kiln::Transform* parent, const char* name, kiln::Vector2 amin, kiln::Vector2 amax,
                          kiln::Vector2 pos, kiln::Vector2 size) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  auto* rt = go->AddComponent<kiln::RectTransform>();
  rt->SetParent(parent, false);
  rt->set_anchorMin(amin);
  rt->set_anchorMax(amax);
  rt->set_anchoredPosition(pos);
  rt->set_sizeDelta(size);
  return rt;
}

kiln::Text* Label(kiln::Transform* parent, int size, kiln::Color color) {
  auto* rt = Rect(parent, "Text", {0, 0}, {1, 1}, {0, 0}, {-4, 0});
  auto* t = rt->gameObject()->AddComponent<kiln::Text>();
  t->fontSize = size;
  t->color = color;
  // The label covers the button it names, so it must let taps through to it.
  t->raycastTarget = false;
  t->alignment = kiln::TextAnchor::MiddleLeft;
  return t;
}

// A text tab page: a column of rows and the five row colours.
ContentText* SetUpTextPage(kiln::GameObject* page, bool sdk_logs) {
  auto* ct = page->AddComponent<ContentText>();
  auto* list = Rect(page->transform(), "Content", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* layout = list->gameObject()->AddComponent<kiln::VerticalLayoutGroup>();
  // Each row keeps its own height, such as the 20 of a plain row, instead of being stretched to
  // fill the page.
  layout->childControlHeight = false;
  layout->childForceExpandHeight = false;
  ct->transform_content_list = list;
  ct->rt = list;
  ct->isSDKLogs = sdk_logs;
  // Pause, copy and save along the page's bottom edge.
  const char* labels[] = {"Pause Logs", "Copy", "Save"};
  // The centres lie at x = 40, 124 and 208; with a width of 80 that leaves gaps of 4.
  for (int i = 0; i < 3; ++i) {
    auto* b = Rect(page->transform(), labels[i], {0, 0}, {0, 0}, {40 + 84.0f * i, -25}, {80, 30});
    b->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.35f, 0.35f, 0.45f, 1);
    auto* button = b->gameObject()->AddComponent<kiln::Button>();
    kiln::Text* t = Label(b, 10, kiln::Color::white());
    t->text = labels[i];
    if (i == 0) {
      ct->stop_button_text = t;
      button->onClick.AddListener([ct] { ct->ChangePauseState(); });
    } else if (i == 1) {
      // The page's kind is fixed in the lambda, so an SDK page copies and saves debug rows and the
      // other pages the rest.
      button->onClick.AddListener([ct, sdk_logs] { ct->CopyLogs(sdk_logs); });
    } else {
      button->onClick.AddListener([ct, sdk_logs] { ct->SaveLogs(sdk_logs); });
    }
  }
  // AddLog picks by position, so the order matters: DrainSDKQueue passes 0, while the console's
  // own replies pass 3, the light grey.
  ct->log_colors = {kiln::Color(1, 0.35f, 0.35f, 1), kiln::Color(1, 0.5f, 0.1f, 1), kiln::Color(1, 0.9f, 0.3f, 1),
                    kiln::Color(0.9f, 0.9f, 0.9f, 1), kiln::Color(0.9f, 0.3f, 0.9f, 1)};
  return ct;
}

}  // namespace

namespace {

// Two panels under the tab, switched by two buttons along its top.
void SetUpSavedDataTab(kiln::GameObject* page) {
  kiln::GameObject* panels[2];
  const char* names[2] = {"Local", "Online"};
  // Both panels must exist before the buttons are made, because each button holds the two of them.
  // Each panel leaves a strip of 26 at the top for those buttons.
  for (int i = 0; i < 2; ++i) {
    auto* rt = Rect(page->transform(), names[i], {0, 0}, {1, 1}, {0, -13}, {0, -26});
    panels[i] = rt->gameObject();
    ContentSavedData::SetUp(panels[i], i == 0 ? SavedDataManager::SnapshotStorageType::Local
                                              : SavedDataManager::SnapshotStorageType::Online);
  }
  panels[1]->SetActive(false);
  for (int i = 0; i < 2; ++i) {
    auto* b = Rect(page->transform(), i == 0 ? "ShowLocal" : "ShowOnline", {0, 1}, {0, 1}, {46 + 84.0f * i, -12},
                   {80, 22});
    b->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.3f, 0.3f, 0.4f, 1);
    Label(b, 10, kiln::Color::white())->text = i == 0 ? "Local" : "Online";
    // Button 0 shows panel 0 and hides panel 1, button 1 the reverse. The references are checked
    // on each tap, so a destroyed panel is skipped.
    kiln::Ref<kiln::GameObject> show(panels[i]), hide(panels[1 - i]);
    b->gameObject()->AddComponent<kiln::Button>()->onClick.AddListener([show, hide] {
      // Hiding comes first, so the two panels are not active together during a switch.
      if (hide) hide->SetActive(false);
      if (show) show->SetActive(true);
    });
  }
}

}  // namespace

// The order is a contract: Create reads pages by fixed index and pairs each name with the template
// at the same index in tab_templates. A name inserted in the middle shifts all the pages after it.
const std::array<std::string, 9>& DebugConsole::DefaultTabNames() {
  static const std::array<std::string, 9> names = {"Ads",  "Versions", "Logs", "Stats", "SDK Debugging",
                                                   "SDK Debugging Logs", "Integration tests", "Saved Data",
                                                   "General"};
  return names;
}

// Without an instance the command is dropped, not kept for later. A name already in command_list
// is replaced.
void DebugConsole::AddCommand(const std::string& name, const std::string& description, CommandCallback callback,
                              bool enable_on_locked_console) {
  DebugConsole* dc = instance();
  if (!dc) return;
  // The locked list takes its copy before the callback is moved into command_list; the other way
  // round it would get an empty one.
  if (enable_on_locked_console) dc->locked_command_list[name] = DebugConsoleCommand{name, description, callback};
  dc->command_list[name] = DebugConsoleCommand{name, description, std::move(callback)};
}

kiln::GameObject* DebugConsole::AddTab(const std::string& name, kiln::GameObject* page_template) {
  DebugConsole* dc = instance();
  return dc && dc->console ? dc->console->AddTab(name, page_template) : nullptr;
}

void DebugConsole::RemoveTab(const std::string& name) {
  DebugConsole* dc = instance();
  if (dc && dc->console) dc->console->RemoveTab(name);
}

// Joins the whole list into one row, a line for each package. A null list is ignored.
void DebugConsole::AddSDKVersion(const std::vector<PackageVersion>* package_versions) {
  DebugConsole* dc = instance();
  if (!package_versions || !dc || !dc->console) return;
  std::string row;
  for (const PackageVersion& v : *package_versions) row += v.ToString() + "\n";
  dc->console->LogVersion(row);
}

// Without a wired console nothing happens here, which lets CreateDefault add the component first,
// set its fields and then call Create itself.
void DebugConsole::Awake() {
  if (console) Create();
}

void DebugConsole::Create() {
  // Awake and CreateDefault can both get here; the second call must not make the tabs twice.
  if (created_) return;
  // A second console gives way to the one that already stands and removes only its own component,
  // not the game object.
  if (instance_ && instance_.get() != this) {
    kiln::DestroyImmediate(this);
    return;
  }
  created_ = true;
  // Published before the pages are made, so static calls that run meanwhile find this console.
  instance_.reset(this);
  if (!console) return;
  const auto& names = DefaultTabNames();
  std::array<kiln::GameObject*, 9> pages{};
  for (size_t i = 0; i < names.size(); ++i) pages[i] = console->AddTab(names[i], tab_templates[i]);
  // A ContentText that came with the template is kept as it is; otherwise the plain page is built.
  // The other tabs follow the same find-or-add rule.
  auto text_page = [&](size_t i, bool sdk) {
    ContentText* ct = pages[i]->GetComponent<ContentText>();
    return ct ? ct : SetUpTextPage(pages[i], sdk);
  };
  console->content_ads = pages[0]->GetComponent<ContentAds>();
  if (!console->content_ads) console->content_ads = pages[0]->AddComponent<ContentAds>();
  console->content_versions = text_page(1, false);
  console->content_logs = text_page(2, false);
  console->content_stats = pages[3]->GetComponent<ContentStats>();
  if (!console->content_stats) console->content_stats = pages[3]->AddComponent<ContentStats>();
  console->content_sdk_debugging = pages[4]->GetComponent<ContentSDKDebugging>();
  if (!console->content_sdk_debugging) console->content_sdk_debugging = pages[4]->AddComponent<ContentSDKDebugging>();
  console->content_sdk_debugging_logs = text_page(5, true);
  console->content_integration_tests = pages[6];
  // The integration tests run with the console, whether or not their tab is shown.
  ContentIntegrationTest* tests_tab = pages[6]->GetComponent<ContentIntegrationTest>();
  if (!tests_tab) tests_tab = ContentIntegrationTest::SetUp(pages[6]);
  if (!gameObject()->GetComponent<IntegrationTestController>())
    gameObject()->AddComponent<IntegrationTestController>()->content.reset(tests_tab);
  console->content_saved_data = pages[7];
  // The Saved Data tab: local snapshots and the snapshot service's, one at a time.
  if (!pages[7]->GetComponentInChildren<ContentSavedData>(true)) SetUpSavedDataTab(pages[7]);
  console->content_general = pages[8]->GetComponent<ContentGeneral>();
  if (!console->content_general) console->content_general = pages[8]->AddComponent<ContentGeneral>();
  // These calls come after the page fields of Console are filled in, so code they reach can use
  // any tab.
  console->content_general->Init();
  console->content_sdk_debugging->Init();
  PackageVersions::Init();
  // An OnEnable that ran before created_ was set returned without a hook, so it is made up for
  // here.
  if (enabled() && log_hook_ < 0) OnEnable();
}

void DebugConsole::OnEnable() {
  // Refuses a second hook, which would double every row, and a console that is not yet built or is
  // not the instance.
  if (log_hook_ >= 0 || !created_ || instance() != this) return;
  kiln::Ref<DebugConsole> self(this);
  // Only main-thread messages become rows; a hook never runs again once removed.
  log_hook_ = kiln::Debug::AddLogHookWithStack(
      [self](kiln::LogType type, const std::string& message, const std::string& stack) {
        if (!kiln::MainThread::IsMainThread()) return;
        if (DebugConsole* dc = self.get(); dc && dc->console) dc->console->HandleLog(message, stack, type);
      });
}

void DebugConsole::OnDisable() {
  if (log_hook_ >= 0) kiln::Debug::RemoveLogHook(log_hook_);
  // Back to -1, so the next OnEnable can hook again and a repeated OnDisable does nothing.
  log_hook_ = -1;
}

void DebugConsole::OnDestroy() {
  OnDisable();
  // Only the owner clears the reference; a duplicate destroyed in Create must leave the standing
  // console in place.
  if (instance_.get() == this) instance_.reset();
}

void DebugConsole::Start() {
  if (instance() != this) return;
  // Capturing this is enough here, because the command list that holds the callbacks is a member
  // of the same object. Both commands work only on the open console.
  AddCommand("close", "Closes console", [this](const std::string& l) { Close(l); }, false);
  AddCommand("help", "List of all commands", [this](const std::string& l) { ListAllCommands(l); }, false);
  if (input_field) {
    kiln::Ref<DebugConsole> self(this);
    input_field->onEndEdit.AddListener([self](const std::string& line) {
      if (DebugConsole* dc = self.get()) dc->OnLine(line);
    });
  }
  // The parts are hidden one by one instead of through Close, which would write 0 to
  // KEY_SAVED_STATE and lose the value read below.
  input_timeout_ = 0;
  console_active_ = false;
  input_active_ = false;
  if (consoleContainer) consoleContainer->SetActive(false);
  if (console) console->gameObject()->SetActive(false);
  SetUnlockFieldVisible(false);
  SetMasked(true);
  // Show stores 1 and Close stores 0, so a console left open in the last run opens again.
  // ShowUnlockField then brings up the field as its command line.
  if (kiln::PlayerPrefs::GetInt(KEY_SAVED_STATE, 0) > 0) {
    Show();
    ShowUnlockField();
  }
}

void DebugConsole::Update() {
  if (console_active_) WriteGameInfo();
  TryShow();
  // The time runs only while the field waits on a locked console. Once the window opens,
  // console_active_ stops the countdown, so the console does not close by itself.
  if (input_active_ && !console_active_) {
    input_timeout_ -= kiln::Time::unscaledDeltaTime();
    if (input_timeout_ <= 0) Close();
  }
}

void DebugConsole::WriteGameInfo() {
  if (!txtGameInfo) return;
  kiln::Scene* scene = kiln::SceneManager::GetActiveScene();
  float dt = kiln::Time::unscaledDeltaTime();
  // Taken from this frame alone and cut to a whole number: 0.016 s gives 62. A zero delta gives 0
  // instead of a division by zero.
  int fps = dt > 0 ? static_cast<int>(1 / dt) : 0;
  std::string f = std::to_string(fps);
  // Pads to three characters, "62" to "62 ", to hold the width steady. The size check also keeps
  // the unsigned subtraction from wrapping on longer numbers.
  if (f.size() < 3) f.append(3 - f.size(), ' ');
  txtGameInfo->text = "Game ID: " + kiln::Application::identifier() + ", v: " + kiln::Application::version() +
                      "\nScene ID: " + (scene ? scene->name : "") + "\nCurrent time: " + NowText() + "   FPS: " + f;
}

// Clears the tap count, so the same taps cannot open the field again after it closes.
void DebugConsole::TryShow() {
  if (input_active_ || ActionButton::actions_couted() < CLICK_THRESHOLD) return;
  ActionButton::Reset();
  // Must come before input_active_ is set, since ShowUnlockField does nothing once that flag is
  // true.
  ShowUnlockField();
  input_timeout_ = INPUT_ACTIVATION_LIMIT;
  input_active_ = true;
}

void DebugConsole::ShowUnlockField() {
  if (!input_active_) SetUnlockFieldVisible(true);
}

// Does not ask for the password; OnLine checks it before calling, and Start calls this for a saved
// open state. The field stays visible and turns from masked to plain text.
void DebugConsole::Show() {
  if (console_active_) return;
  if (consoleContainer) consoleContainer->SetActive(true);
  console_active_ = true;
  if (console) console->gameObject()->SetActive(true);
  SetMasked(false);
  kiln::PlayerPrefs::SetInt(KEY_SAVED_STATE, 1);
}

// Serves the "close" command, the timeout and an unknown line on the locked console alike. The tap
// count restarts, so earlier taps don't count towards the next opening.
void DebugConsole::Close(const std::string&) {
  ActionButton::Reset();
  console_active_ = false;
  input_active_ = false;
  if (consoleContainer) consoleContainer->SetActive(false);
  if (console) console->gameObject()->SetActive(false);
  SetUnlockFieldVisible(false);
  SetMasked(true);
  kiln::PlayerPrefs::SetInt(KEY_SAVED_STATE, 0);
}

void DebugConsole::ListAllCommands(const std::string&) {
  std::string text = "List of all available commands:";
  // command_list also holds the commands allowed while locked, so this one list covers both kinds.
  // The map gives them in name order, such as 'close' before 'help'.
  for (const auto& [name, c] : command_list) text += "\n'" + name + "' - " + c.description;
  if (console && console->content_logs) console->content_logs->AddLog(text, 3, -1);
}

void DebugConsole::OnLine(const std::string& line) {
  if (input_field) input_field->SetTextWithoutNotify("");
  // "speed 2" gives "speed"; without a space, find returns npos and the whole line is the name. A
  // leading space gives an empty name, which the open console ignores.
  std::string name = line.substr(0, line.find(' '));
  if (console_active_) {
    if (name.empty()) return;
    // The password typed again on the open console is dropped: it must not reach any row,
    // copied text or saved file.
    if (ConsoleKey::Matches(line)) return;
    auto it = command_list.find(name);
    if (it == command_list.end()) {
      if (console && console->content_logs)
        console->content_logs->AddLog("Command '" + name + "' not found, use 'help' to get all commands", 3, -1);
      return;
    }
    // Works on a copy, because a command may call AddCommand for its own name and so replace the
    // stored callback while it is running.
    CommandCallback cb = it->second.commandCallback;
    if (cb) cb(line);
    return;
  }
  // While locked, the whole line is tried as the password before its first word is looked up as a
  // command.
  if (ConsoleKey::Matches(line)) {
    Show();
    return;
  }
  auto it = locked_command_list.find(name);
  if (it != locked_command_list.end()) {
    CommandCallback cb = it->second.commandCallback;
    if (cb) cb(line);
    return;
  }
  // Anything else typed while locked, an empty line included, hides the field, and the taps must
  // start over.
  Close();
}

void DebugConsole::UpdateLastAdInfo(const std::string& ad_network, const std::string& ad_type, bool reward_given) {
  std::string text = "Last completed ad info:\nAd network: " + ad_network + "\nAd type: " + ad_type +
                     "\nReward given: " + (reward_given ? "True" : "False") + "\n";
  if (console && console->content_ads) console->content_ads->UpdateLastAdInfo(text);
}

void DebugConsole::SetUnlockFieldVisible(bool visible) {
  if (input) input->SetActive(visible);
}

void DebugConsole::SetMasked(bool masked) {
  if (!input_field) return;
  input_field->contentType = masked ? kiln::InputField::ContentType::Password : kiln::InputField::ContentType::Standard;
  // Sets the same text again so that it is shown under the new content type, without raising a
  // value change.
  input_field->SetTextWithoutNotify(input_field->text());
}

// Builds the object tree first and adds the DebugConsole component near the end, when all the
// parts it points to exist.
DebugConsole* DebugConsole::CreateDefault(kiln::GameObject* canvas) {
  kiln::Transform* root_parent = canvas->transform();
  auto* root = Rect(root_parent, "DebugConsole", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The window: the game line, the menu toggle, the menu and the pages.
  auto* container = Rect(root, "ConsoleContainer", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  container->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.08f, 0.08f, 0.1f, 0.92f);
  auto* console_rt = Rect(container, "Console", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Console* console = console_rt->gameObject()->AddComponent<Console>();
  auto* menu = Rect(console_rt, "NavigationMenu", {0, 1}, {1, 1}, {0, -48}, {-60, 40});
  auto* grid = menu->gameObject()->AddComponent<kiln::GridLayoutGroup>();
  grid->spacing = {8, 8};
  console->navigation_menu = menu;
  console->navigation_menu_layout = grid;
  console->parent_canvas = root;
  auto* toggle = Rect(container, "MenuToggle", {1, 1}, {1, 1}, {-25, -48}, {40, 40});
  toggle->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.4f, 0.4f, 0.5f, 1);
  auto* toggle_button = toggle->gameObject()->AddComponent<kiln::Button>();
  Label(toggle, 10, kiln::Color::white())->text = "Menu";
  toggle_button->onClick.AddListener([console] { console->ShowHideButtons(); });
  auto* info = Rect(container, "GameInfo", {0, 0}, {1, 0}, {0, 20}, {-8, 40});
  kiln::Text* game_info = Label(info, 10, kiln::Color::white());

  // The unlock field and command line, on top of the window.
  auto* field_rt = Rect(root, "UnlockField", {0, 1}, {1, 1}, {0, -12}, {-60, 20});
  field_rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color::white();
  auto* field = field_rt->gameObject()->AddComponent<kiln::InputField>();
  field->textComponent = Label(field_rt, 12, kiln::Color(0.1f, 0.1f, 0.1f, 1));
  field->Awake();

  // A square of 40 set flush into the corner. Its ActionButton supplies the taps that TryShow
  // counts.
  auto* area = Rect(root, "TapArea", {1, 1}, {1, 1}, {-20, -20}, {40, 40});
  area->gameObject()->AddComponent<ActionButton>();

  // The component sits on the root, not in the container: Show and Close switch the container on
  // and off, and Update must go on running while it is hidden in order to notice taps.
  DebugConsole* dc = root->gameObject()->AddComponent<DebugConsole>();
  dc->console = console;
  dc->input = field_rt->gameObject();
  dc->input_field = field;
  dc->consoleContainer = container->gameObject();
  dc->txtGameInfo = game_info;
  dc->Create();
  return dc->instance() == dc ? dc : nullptr;
}

DebugConsole* DebugConsole::CreateOverlay() {
  // A repeated call returns the standing console and makes no second canvas.
  if (instance()) return instance();
  kiln::GameObject* go = kiln::GameObject::Create("TesterConsole");
  go->AddComponent<kiln::RectTransform>();
  go->AddComponent<kiln::Canvas>()->sortingOrder = 30000;
  kiln::World::DontDestroyOnLoad(go);
  return CreateDefault(go);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::DebugConsole)
