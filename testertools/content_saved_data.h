#pragma once
// ContentSavedData: the console's saved-data tab for one storage type (local folders or the
// snapshot service): the snapshots sorted by name or date, a row per snapshot with load and
// delete (delete asks first), the name dialog of a new snapshot, refresh and reset, and on the
// online page the login form. All work is the snapshot controller's.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "testertools/confirmation_dialog_popup.h"
#include "testertools/create_snapshot_popup.h"
#include "testertools/game_snapshot_controller.h"
#include "testertools/login_form.h"

namespace Quorvik {

class ContentSavedData;

class SavedDataSnapshotEntry : public kiln::MonoBehaviour {
  KILN_COMPONENT(SavedDataSnapshotEntry, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::Text> label;
  kiln::Ref<kiln::Button> load_button, delete_button;
  kiln::Ref<ContentSavedData> content;
  std::optional<SavedDataManager::GameSnapshot> snapshot;
  kiln::Ref<ConfirmationDialogPopup> confirmation_popup;

  SavedDataSnapshotEntry* Init(ContentSavedData* page, const SavedDataManager::GameSnapshot& s);
  void UpdateUI();
  static std::string GetFormattedLabel(const SavedDataManager::GameSnapshot& s);
  const std::optional<SavedDataManager::GameSnapshot>& GetSnapshot() const { return snapshot; }
  void OnClickLoad();
  void OnClickDelete();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("label", &T::label).add("load_button", &T::load_button).add("delete_button", &T::delete_button);
  }
};

class ContentSavedData : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentSavedData, kiln::MonoBehaviour)

 public:
  enum class SortByParameter { Name = 0, Date = 1 };
  enum class SortByOrder { ASC = 0, DSC = 1 };
  using Controller = SavedDataManager::GameSnapshotController;

  SavedDataManager::SnapshotStorageType storage_type = SavedDataManager::SnapshotStorageType::Local;
  kiln::Ref<kiln::GameObject> row_template;
  kiln::Ref<ConfirmationDialogPopup> popup;
  kiln::Ref<kiln::Text> info_text;
  kiln::Ref<kiln::GameObject> snapshots_group;
  kiln::Ref<CreateSnapshotPopup> create_snapshot_popup;
  kiln::Ref<kiln::Dropdown> sort_parameter_dropdown, sort_order_dropdown;
  kiln::Ref<kiln::Button> refresh_entries_button;
  kiln::Ref<LoginForm> login_screen;
  std::vector<kiln::Ref<SavedDataSnapshotEntry>> entries;

  void OnSaveSnapshot(const std::string& name);
  void CreateSnapshotEntries();
  void DestroySnapshotEntries();
  void Sort();
  void OnSortByChanged() { Sort(); }
  void OnResetClicked();
  void OnRefreshEntriesClicked();
  void SetInfoText(const std::string& text, kiln::Color color);
  void ResetInfoText();
  void OnSnapshotDeleted(const SavedDataManager::GameSnapshot& s);
  void OnReceivedMessage(const Controller::Message& message);
  ConfirmationDialogPopup* GetPopup() const { return popup.get(); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Sets a page up with the plain look for one storage type.
  static ContentSavedData* SetUp(kiln::GameObject* page, SavedDataManager::SnapshotStorageType type);

 private:
  void Created();
  bool created_ = false;
  int failed_id_ = -1, logged_in_id_ = -1;
  int param_id_ = -1, order_id_ = -1, confirmed_id_ = -1, message_id_ = -1, deleted_id_ = -1;
};

}  // namespace Quorvik
