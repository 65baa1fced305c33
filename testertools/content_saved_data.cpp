/*
 * Builds a page of snapshot rows and keeps it in step with the snapshot controller. SetUp
 * assembles the widgets while the page is switched off, hands them to ContentSavedData and gives
 * the page its former state back; enabling it connects the listeners and fetches the list. A fetch
 * ends in a callback that replaces the rows, gives each its own snapshot copy through Init and
 * sorts them. Row buttons call the controller, whose events come back as info text and, after a
 * delete, a new fetch. Callbacks hold a Ref and test it, because their page or row may be gone by
 * then.
 */
#include "testertools/content_saved_data.h"

#include <algorithm>
#include <ctime>
#include <locale>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"

namespace Quorvik {

using SavedDataManager::GameSnapshot;
using SavedDataManager::SnapshotStorageType;

// Rows.

SavedDataSnapshotEntry* SavedDataSnapshotEntry::Init(ContentSavedData* page, const GameSnapshot& s) {
  // The page, snapshot and popup are not in the row's Fields table, so they are set here for each
  // row. A null page leaves the popup empty, and OnClickDelete then does nothing.
  content.reset(page);
  snapshot = s;
  confirmation_popup.reset(page ? page->GetPopup() : nullptr);
  UpdateUI();
  kiln::Ref<SavedDataSnapshotEntry> self(this);
  if (load_button) {
    // Old listeners go first, so a second Init on the same row does not make one click load twice.
    load_button->onClick.RemoveAllListeners();
    load_button->onClick.AddListener([self] { if (self) self->OnClickLoad(); });
  }
  if (delete_button) {
    delete_button->onClick.RemoveAllListeners();
    delete_button->onClick.AddListener([self] { if (self) self->OnClickDelete(); });
  }
  return this;
}

std::string SavedDataSnapshotEntry::GetFormattedLabel(const GameSnapshot& s) {
  std::time_t t = std::chrono::system_clock::to_time_t(s.creation_date);
  std::tm local{};
  localtime_r(&t, &local);
  // The format gives 19 characters for a four-digit year, plus the terminator, so 32 leaves room.
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  std::string name = s.name;
  // Strips slashes and backslashes from both ends and keeps inner ones: in "/save1/" the first
  // other character is at 1 and the last at 5, so substr(1, 5) gives "save1". An empty name, or
  // one of slashes alone, gives npos and becomes the empty text.
  const size_t first = name.find_first_not_of("/\\");
  name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of("/\\") - first + 1);
  return std::string(date) + " " + name;
}

void SavedDataSnapshotEntry::UpdateUI() {
  if (!label) return;
  // Init sets the snapshot before it calls this, so the failure text shows on a row that Init has
  // not filled.
  label->text = snapshot ? GetFormattedLabel(*snapshot) : "Failed loading entry. Provided snapshot data is null.";
}

void SavedDataSnapshotEntry::OnClickLoad() {
  if (snapshot) SavedDataManager::GameSnapshotController::Load(*snapshot);
}

void SavedDataSnapshotEntry::OnClickDelete() {
  if (!snapshot || !confirmation_popup) return;
  // The answer may come after a list rebuild has destroyed this row, so the callback carries its
  // own copy. The row is not removed here; OnSnapshotDeleted rebuilds the list when the controller
  // reports the deletion.
  const GameSnapshot s = *snapshot;
  confirmation_popup->Present("Delete '" + s.name + "' snapshot?", "Cancel", "Delete", nullptr,
                              [s] { SavedDataManager::GameSnapshotController::RemoveSnapshot(s); });
}

// The page.

void ContentSavedData::Created() {
  // Start, OnEnable and SetUp each call this, and the first call does the work. The flag keeps the
  // listeners below from being added twice, so the widgets must be set before that first call.
  if (created_) return;
  created_ = true;
  entries.clear();
  // The options must stand in the order of SortByParameter and SortByOrder, because Sort casts the
  // dropdown's index straight to those enums.
  for (auto [dropdown, names] : {std::pair{sort_parameter_dropdown.get(), std::vector<std::string>{"Name", "Date"}},
                                 std::pair{sort_order_dropdown.get(), std::vector<std::string>{"ASC", "DSC"}}}) {
    if (!dropdown) continue;
    dropdown->ClearOptions();
    dropdown->AddOptions(names);
    // Index 1 picks "Date" and "DSC", so the page starts with the newest snapshot on top.
    dropdown->SetValueWithoutNotify(1);
  }
  if (storage_type == SnapshotStorageType::Online) {
    if (login_screen) login_screen->Show(std::nullopt);
    kiln::Ref<ContentSavedData> self(this);
    // This connection and the login one last until OnDestroy, unlike those of OnEnable, so they
    // also work while the page is disabled.
    failed_id_ = Controller::FailedCommunicatingWithServerEvent.Add([self] {
      if (self) self->SetInfoText("Failed communicating with server.", kiln::Color(1, 0, 0, 1));
    });
    if (login_screen) logged_in_id_ = login_screen->LoggedInEvent.AddListener([self] { if (self) self->CreateSnapshotEntries(); });
  }
}

void ContentSavedData::Start() { Created(); }

void ContentSavedData::OnEnable() {
  Created();
  kiln::Ref<ContentSavedData> self(this);
  if (sort_parameter_dropdown) param_id_ = sort_parameter_dropdown->onValueChanged.AddListener([self](int) { if (self) self->Sort(); });
  if (sort_order_dropdown) order_id_ = sort_order_dropdown->onValueChanged.AddListener([self](int) { if (self) self->Sort(); });
  if (create_snapshot_popup)
    confirmed_id_ = create_snapshot_popup->ConfirmedEvent.AddListener([self](const std::string& n) { if (self) self->OnSaveSnapshot(n); });
  message_id_ = Controller::MessageEvent.Add([self](const Controller::Message& m) { if (self) self->OnReceivedMessage(m); });
  deleted_id_ = Controller::OnSnapshotDeletedEvent.Add([self](const GameSnapshot& s) { if (self) self->OnSnapshotDeleted(s); });
  // An online page without a session token skips the fetch here; the LoggedInEvent listener makes
  // it after the login.
  if (storage_type == SnapshotStorageType::Local || Controller::HasSessionToken()) CreateSnapshotEntries();
}

void ContentSavedData::OnDisable() {
  DestroySnapshotEntries();
  if (sort_parameter_dropdown) sort_parameter_dropdown->onValueChanged.RemoveAllListeners();
  if (sort_order_dropdown) sort_order_dropdown->onValueChanged.RemoveAllListeners();
  // Removed by id because SetUp has its own listener on this event, the one that hides the dialog,
  // and that one must survive a disable.
  if (create_snapshot_popup && confirmed_id_ >= 0) create_snapshot_popup->ConfirmedEvent.RemoveListener(confirmed_id_);
  if (message_id_ >= 0) Controller::MessageEvent.Remove(message_id_);
  if (deleted_id_ >= 0) Controller::OnSnapshotDeletedEvent.Remove(deleted_id_);
  // -1 stands for "not connected", so a repeated OnDisable does not remove a listener by a stale
  // id.
  confirmed_id_ = message_id_ = deleted_id_ = param_id_ = order_id_ = -1;
}

void ContentSavedData::OnDestroy() {
  if (failed_id_ >= 0) Controller::FailedCommunicatingWithServerEvent.Remove(failed_id_);
  if (login_screen && logged_in_id_ >= 0) login_screen->LoggedInEvent.RemoveListener(logged_in_id_);
  failed_id_ = logged_in_id_ = -1;
}

namespace {
// The Ref is taken by value so that it lives in the coroutine's frame through the wait; a
// reference to the caller's temporary would dangle.
kiln::Routine AfterRealtime(float seconds, kiln::Ref<ContentSavedData> page) {
  co_await kiln::WaitForSecondsRealtime{seconds};
  if (page) page->CreateSnapshotEntries();
}
}  // namespace

void ContentSavedData::OnSaveSnapshot(const std::string& name) {
  ResetInfoText();
  // Trims white space at both ends: "  run 1 \n" keeps positions 2 to 6 and gives "run 1". A blank
  // name becomes the empty text and is still passed to CreateSnapshot.
  const size_t first = name.find_first_not_of(" \t\r\n\f\v");
  const std::string trimmed = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t\r\n\f\v") - first + 1);
  try {
    Controller::CreateSnapshot(trimmed, storage_type);
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("ContentSavedData.OnSaveSnapshot: ") + e.what());
    // After a failed create the rows stay as they are and no fetch follows.
    return;
  }
  if (storage_type == SnapshotStorageType::Online) kiln::Scheduler::Start(nullptr, AfterRealtime(1, kiln::Ref<ContentSavedData>(this)));
  else CreateSnapshotEntries();
}

void ContentSavedData::CreateSnapshotEntries() {
  auto task = Controller::GetSnapshots(storage_type);
  kiln::Ref<ContentSavedData> self(this);
  // The callback holds a copy of the task to read its result. When fetches overlap, each callback
  // clears the rows before it adds its own, so they do not pile up; the last to finish decides
  // what is shown.
  task.Then([self, task] {
    ContentSavedData* page = self.get();
    if (!page) return;
    std::vector<GameSnapshot> list;
    try {
      // Read before the old rows are destroyed: if it throws, the list on screen stays.
      list = task.Result();
    } catch (const std::exception& e) {
      kiln::Debug::LogError(std::string("ContentSavedData.CreateSnapshotEntries: ") + e.what());
      return;
    }
    page->DestroySnapshotEntries();
    kiln::GameObject* group = page->snapshots_group.get();
    kiln::GameObject* tmpl = page->row_template.get();
    if (!group || !tmpl) return;
    for (const GameSnapshot& s : list) {
      kiln::GameObject* row = kiln::Instantiate(tmpl, group->transform());
      // The template is kept inactive, so its copy has to be switched on.
      row->SetActive(true);
      if (auto* e = row->GetComponent<SavedDataSnapshotEntry>()) page->entries.emplace_back(e->Init(page, s));
    }
    page->Sort();
  });
}

void ContentSavedData::DestroySnapshotEntries() {
  entries.clear();
  if (kiln::GameObject* group = snapshots_group.get()) {
    // Walks a copy, since destroying a child at once changes the parent's child list. Whatever
    // lies under the group goes, tracked in entries or not, so nothing lasting may be placed
    // there.
    std::vector<kiln::Transform*> children = group->transform()->children();
    for (kiln::Transform* c : children) kiln::DestroyImmediate(c->gameObject());
  }
}

void ContentSavedData::Sort() {
  const auto param = sort_parameter_dropdown ? static_cast<SortByParameter>(sort_parameter_dropdown->value()) : SortByParameter::Date;
  const auto order = sort_order_dropdown ? static_cast<SortByOrder>(sort_order_dropdown->value()) : SortByOrder::DSC;
  // The comparison below dereferences both rows and their snapshots unchecked, so destroyed rows
  // and rows without a snapshot must go first.
  std::erase_if(entries, [](const kiln::Ref<SavedDataSnapshotEntry>& e) { return !e || !e->snapshot; });
  const std::collate<char>& collate = std::use_facet<std::collate<char>>(std::locale());
  std::sort(entries.begin(), entries.end(), [&](const auto& x, const auto& y) {
    const GameSnapshot& a = *x->snapshot;
    const GameSnapshot& b = *y->snapshot;
    if (param == SortByParameter::Name) {
      // Descending order swaps the operands instead of negating the result, so equal names compare
      // false both ways, as std::sort requires. For x "a" and y "b" with DSC, l is "b" and r is
      // "a"; the result is not below 0, so "a" does not go first.
      const std::string& l = order == SortByOrder::ASC ? a.name : b.name;
      const std::string& r = order == SortByOrder::ASC ? b.name : a.name;
      return collate.compare(l.data(), l.data() + l.size(), r.data(), r.data() + r.size()) < 0;
    }
    return order == SortByOrder::ASC ? a.creation_date < b.creation_date : b.creation_date < a.creation_date;
  });
  // Sorting the vector moves nothing on screen; the sibling index gives each row its place in the
  // layout group.
  for (size_t i = 0; i < entries.size(); ++i) entries[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

void ContentSavedData::OnResetClicked() {
  // Cleared before the call, so that a message the controller sends during the reset is not wiped.
  ResetInfoText();
  try {
    Controller::ResetSavedData();
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("ContentSavedData.OnResetClicked: ") + e.what());
  }
}

void ContentSavedData::OnRefreshEntriesClicked() {
  ResetInfoText();
  CreateSnapshotEntries();
}

void ContentSavedData::SetInfoText(const std::string& text, kiln::Color color) {
  if (!info_text) return;
  info_text->text = text;
  info_text->color = color;
}

void ContentSavedData::ResetInfoText() { SetInfoText("", kiln::Color::white()); }

void ContentSavedData::OnSnapshotDeleted(const GameSnapshot& s) {
  // The event is shared by the pages, so a deletion in the other storage arrives here too and must
  // not be reported or cause a fetch.
  if (s.storage_type != storage_type) return;
  SetInfoText("Deleted '" + s.name + "' snapshot", kiln::Color(0, 1, 0, 1));
  // Not OnRefreshEntriesClicked, which would clear the text just set.
  CreateSnapshotEntries();
}

void ContentSavedData::OnReceivedMessage(const Controller::Message& message) {
  SetInfoText(message.text, message.GetTextColor());
}

// The plain look.

namespace {

kiln::RectTransform* Place(kiln::Transform* parent, const char* name, kiln::Vector2 pos, kiln::Vector2 size) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  auto* rt = go->AddComponent<kiln::RectTransform>();
  rt->SetParent(parent, false);
  // Anchors and pivot sit at the top left, so y is negative downwards: {6, -32} is 6 in and 32
  // below the parent's top. In SetUp a button 100 wide at 6 ends at 106, and the next starts at
  // 112.
  rt->set_anchorMin({0, 1});
  rt->set_anchorMax({0, 1});
  rt->set_pivot({0, 1});
  rt->set_anchoredPosition(pos);
  rt->set_sizeDelta(size);
  return rt;
}

kiln::Text* Label(kiln::Transform* parent, const std::string& text) {
  kiln::GameObject* go = kiln::GameObject::Create("Text");
  auto* rt = go->AddComponent<kiln::RectTransform>();
  rt->SetParent(parent, false);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  // With the anchors on the parent's corners this is relative to its size: a button 60 wide gets a
  // text 54 wide.
  rt->set_sizeDelta({-6, 0});
  auto* t = go->AddComponent<kiln::Text>();
  t->fontSize = 10;
  t->color = kiln::Color::white();
  // The text lies over its button or field and must not catch the clicks meant for it.
  t->raycastTarget = false;
  t->alignment = kiln::TextAnchor::MiddleLeft;
  t->text = text;
  return t;
}

kiln::Button* PlainButton(kiln::Transform* parent, const char* name, const char* text, kiln::Vector2 pos, kiln::Vector2 size) {
  auto* rt = Place(parent, name, pos, size);
  rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.35f, 0.35f, 0.45f, 1);
  Label(rt, text)->alignment = kiln::TextAnchor::MiddleCenter;
  return rt->gameObject()->AddComponent<kiln::Button>();
}

kiln::InputField* Field(kiln::Transform* parent, const char* name, kiln::Vector2 pos) {
  auto* rt = Place(parent, name, pos, {160, 22});
  rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color::white();
  auto* f = rt->gameObject()->AddComponent<kiln::InputField>();
  kiln::Text* t = Label(rt, "");
  t->color = kiln::Color(0.1f, 0.1f, 0.1f, 1);
  f->textComponent = t;
  // Called by hand, and after textComponent is set, because SetUp builds its fields under a page
  // that is switched off.
  f->Awake();
  return f;
}

kiln::Dropdown* Choice(kiln::Transform* parent, const char* name, kiln::Vector2 pos) {
  auto* rt = Place(parent, name, pos, {70, 22});
  rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.3f, 0.3f, 0.35f, 1);
  auto* d = rt->gameObject()->AddComponent<kiln::Dropdown>();
  d->captionText = Label(rt, "");
  return d;
}

}  // namespace

ContentSavedData* ContentSavedData::SetUp(kiln::GameObject* page, SnapshotStorageType type) {
  const bool was_active = page->activeSelf();
  // Off during the build, so that the page is not enabled before its storage type and widgets are
  // set.
  page->SetActive(false);
  kiln::Transform* p = page->transform();
  kiln::Button* create = PlainButton(p, "CreateSnapshot", "Create snapshot", {6, -6}, {100, 22});
  kiln::Button* refresh = PlainButton(p, "Refresh", "Refresh", {112, -6}, {60, 22});
  kiln::Button* reset = PlainButton(p, "Reset", "Reset", {178, -6}, {60, 22});
  kiln::Dropdown* param = Choice(p, "SortBy", {244, -6});
  kiln::Dropdown* order = Choice(p, "SortOrder", {320, -6});
  auto* info_rt = Place(p, "Info", {6, -32}, {400, 18});
  kiln::Text* info = Label(info_rt, "");

  // The name dialog (shown by the create button, hidden by its own buttons).
  auto* dialog_rt = Place(p, "CreateSnapshotPopup", {6, -54}, {400, 30});
  dialog_rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.2f, 0.2f, 0.28f, 1);
  kiln::InputField* name = Field(dialog_rt, "Name", {4, -4});
  kiln::Button* confirm = PlainButton(dialog_rt, "Confirm", "Create", {170, -4}, {60, 22});
  kiln::Button* cancel = PlainButton(dialog_rt, "Cancel", "Cancel", {236, -4}, {60, 22});
  dialog_rt->gameObject()->SetActive(false);
  auto* dialog = dialog_rt->gameObject()->AddComponent<CreateSnapshotPopup>();
  dialog->cancel_button.reset(cancel);
  dialog->confirm_button.reset(confirm);
  dialog->input_field.reset(name);
  kiln::Ref<kiln::GameObject> dialog_object(dialog_rt->gameObject());
  create->onClick.AddListener([dialog_object] {
    if (dialog_object) dialog_object->SetActive(true);
  });
  // This just hides the dialog; the saving hangs on the listener that OnEnable adds to the same
  // event.
  dialog->ConfirmedEvent.AddListener([dialog_object](const std::string&) { if (dialog_object) dialog_object->SetActive(false); });
  dialog->CanceledEvent.AddListener([dialog_object] { if (dialog_object) dialog_object->SetActive(false); });

  // The rows and their template.
  auto* list_rt = Place(p, "Snapshots", {6, -90}, {420, 300});
  auto* layout = list_rt->gameObject()->AddComponent<kiln::VerticalLayoutGroup>();
  // Rows keep their own height of 24 instead of being stretched to fill the list.
  layout->childControlHeight = false;
  layout->childForceExpandHeight = false;
  // The template is a sibling of the list, not a child: DestroySnapshotEntries would destroy it
  // with the rows.
  auto* row_rt = Place(p, "SnapshotRow", {0, 0}, {420, 24});
  row_rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.15f, 0.15f, 0.2f, 1);
  auto* row_label_rt = Place(row_rt, "Label", {4, 0}, {280, 24});
  kiln::Text* row_label = Label(row_label_rt, "");
  kiln::Button* load = PlainButton(row_rt, "Load", "Load", {290, -2}, {60, 20});
  kiln::Button* del = PlainButton(row_rt, "Delete", "Delete", {356, -2}, {60, 20});
  row_rt->gameObject()->SetActive(false);
  auto* row = row_rt->gameObject()->AddComponent<SavedDataSnapshotEntry>();
  row->label.reset(row_label);
  row->load_button.reset(load);
  row->delete_button.reset(del);

  // The yes/no dialog hides its own object after an answer: it has one of its own.
  auto* popup_rt = Place(p, "ConfirmationDialog", {6, -54}, {400, 30});
  auto* popup = popup_rt->gameObject()->AddComponent<ConfirmationDialogPopup>();
  popup_rt->gameObject()->SetActive(false);

  auto* c = page->AddComponent<ContentSavedData>();
  c->storage_type = type;
  c->row_template.reset(row_rt->gameObject());
  c->popup.reset(popup);
  c->info_text.reset(info);
  c->snapshots_group.reset(list_rt->gameObject());
  c->create_snapshot_popup.reset(dialog);
  c->sort_parameter_dropdown.reset(param);
  c->sort_order_dropdown.reset(order);
  c->refresh_entries_button.reset(refresh);
  kiln::Ref<ContentSavedData> self(c);
  refresh->onClick.AddListener([self] { if (self) self->OnRefreshEntriesClicked(); });
  reset->onClick.AddListener([self] { if (self) self->OnResetClicked(); });

  // A local page leaves login_screen empty, which is why Created and OnDestroy test it.
  if (type == SnapshotStorageType::Online) {
    auto* form_rt = Place(p, "LoginForm", {6, -54}, {400, 80});
    form_rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.2f, 0.28f, 0.2f, 1);
    kiln::InputField* user = Field(form_rt, "Username", {4, -4});
    kiln::InputField* password = Field(form_rt, "Password", {4, -30});
    kiln::Button* login = PlainButton(form_rt, "Login", "Log in", {170, -30}, {60, 22});
    auto* message_rt = Place(form_rt, "Message", {4, -56}, {390, 20});
    kiln::Text* message = Label(message_rt, "");
    form_rt->gameObject()->SetActive(false);
    auto* form = form_rt->gameObject()->AddComponent<LoginForm>();
    form->username_input.reset(user);
    form->password_input.reset(password);
    form->login_button.reset(login);
    form->info_message.reset(message);
    form->Awake();
    c->login_screen.reset(form);
  }
  // Has to follow the assignments above: the one-time set-up fills the dropdowns and connects to
  // login_screen, and a widget set later would be missed.
  c->Created();
  page->SetActive(was_active);
  return c;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::SavedDataSnapshotEntry)
KILN_REGISTER(Quorvik::ContentSavedData)
