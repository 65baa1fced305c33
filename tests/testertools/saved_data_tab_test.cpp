// The saved-data tab through scripted touches and text: making a local snapshot through the
// name dialog, the rows' order and labels, load without a question, delete after one; names
// the dialog refuses; and the online page's login against the loopback snapshot server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "console_fixture.h"
#include "core/saved_data.h"
#include "core/saved_data_files.h"
#include "engine/platform/web_request.h"
#include "snapshot_server.h"
#include "tests/core/log_capture.h"
#include "testertools/content_saved_data.h"

namespace Quorvik::test {
namespace {

using SavedDataManager::GameSnapshot;
using SavedDataManager::GameSnapshotController;
using SavedDataManager::SnapshotStorageType;

// Opens the console on its saved-data tab, with a small progress file in the data folder to
// snapshot. The local and online pages are two objects of the same ContentSavedData type, so the
// helpers take the page to work on.
class SavedDataTabTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The controller's state outlives a single test, so it is reset here and again in TearDown.
    GameSnapshotController::ResetForTests();
    std::ofstream(root + "/data/progress.json") << "{\"coins\": 5}";
    dc = MakeConsole();
    Unlock(dc);
    dc->console->ShowCustomTab(dc->console->content_saved_data);
    PlayerLoop::Frames(1);
    local = dc->console->content_saved_data->transform()->Find("Local")->gameObject()->GetComponent<ContentSavedData>();
    online = dc->console->content_saved_data->transform()->Find("Online")->gameObject()->GetComponent<ContentSavedData>();
  }
  void TearDown() override {
    GameSnapshotController::ResetForTests();
    // A restore starts the store again; its writes end before the folder goes.
    SavedDataFiles::WaitForPendingSaves(5);
    SavedData::ResetForTests();
    // Waits a second time, so that a write still pending after the store's reset also ends before
    // the base class cleans up.
    SavedDataFiles::WaitForPendingSaves(5);
    ConsoleTest::TearDown();
  }
  void Type(kiln::InputField* field, const std::string& text) {
    // Dumping through JSON quotes and escapes the text, so a name such as a\b is written as "a\\b"
    // in the script and reaches the field unchanged.
    nlohmann::json t = text;
    // The tap gives the field focus before the text arrives at frame 3 and Return at frame 5; the
    // script plays 7 frames so that both are handled before the helper returns.
    Play("[" + Tap(Centre(field->gameObject()), 1) + R"(, {"frame": 3, "type": "text", "text": )" + t.dump() +
             R"(}, {"frame": 5, "type": "key", "key": "Return"}])",
         7);
  }
  kiln::GameObject* Child(ContentSavedData* page, const char* name) {
    return page->transform()->Find(name)->gameObject();
  }
  // Makes a local snapshot through the dialog.
  void MakeSnapshot(const std::string& name) {
    TapOn(Child(local, "CreateSnapshot"));
    CreateSnapshotPopup* dialog = local->create_snapshot_popup.get();
    // A failed ASSERT leaves just this helper, not the test that called it, so the test goes on
    // and its later checks may fail as well.
    ASSERT_TRUE(dialog->gameObject()->activeSelf());
    dialog->input_field->SetTextWithoutNotify("");
    Type(dialog->input_field.get(), name);
    TapOn(dialog->confirm_button->gameObject());
    PlayerLoop::Frames(2);
  }
  std::vector<std::string> Labels(ContentSavedData* page) {
    std::vector<std::string> out;
    // Rows are read in child order, which is the order the tests compare when they check sorting.
    for (kiln::Transform* row : page->snapshots_group->transform()->children())
      out.push_back(row->gameObject()->GetComponent<SavedDataSnapshotEntry>()->label->text);
    return out;
  }
  DebugConsole* dc = nullptr;
  ContentSavedData* local = nullptr;
  ContentSavedData* online = nullptr;
};

TEST_F(SavedDataTabTest, SnapshotsAreMadeListedNewestFirstLoadedAndDeletedAfterAQuestion) {
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->sort_parameter_dropdown->value(), 1);  // by date
  EXPECT_EQ(local->sort_order_dropdown->value(), 1);      // newest first
  // The spaces around the name are typed on purpose; the label and the folder name checked below
  // must both come without them.
  MakeSnapshot("  first  ");
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the folders' times differ
  MakeSnapshot("second");
  std::vector<std::string> labels = Labels(local);
  ASSERT_EQ(labels.size(), 2u);
  // A label is a 20-character date and time prefix followed by the name. A shape like "2024-01-31
  // 12:00:00 " fits: 19 characters and a space, with a dash at index 4 and a colon at index 13.
  // Changing the date format breaks these offsets.
  EXPECT_EQ(labels[0].substr(20), "second");
  EXPECT_EQ(labels[1].substr(20), "first");  // its surrounding spaces removed
  EXPECT_EQ(labels[0][4], '-');
  EXPECT_EQ(labels[0][13], ':');
  EXPECT_TRUE(std::filesystem::exists(root + "/data/game_snapshots/first/progress.json"));

  // By name, ascending.
  local->sort_parameter_dropdown->set_value(0);
  local->sort_order_dropdown->set_value(0);
  // No frame is played after the dropdowns change, so setting a value has to rebuild the rows at
  // once.
  EXPECT_EQ(Labels(local)[0].substr(20), "first");

  // Load restores at once, without a question.
  std::ofstream(root + "/data/progress.json") << "{\"coins\": 99}";
  // The first row is the snapshot "first" because the list is now sorted by name, ascending.
  kiln::GameObject* first_row = local->snapshots_group->transform()->children()[0]->gameObject();
  TapOn(first_row->transform()->Find("Load")->gameObject());
  std::ifstream in(root + "/data/progress.json");
  std::string restored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file was overwritten with 99 above, so finding 5 again proves that the tap on Load
  // restored it with no further step.
  EXPECT_EQ(restored, "{\"coins\": 5}");

  // Delete asks first.
  first_row = local->snapshots_group->transform()->children()[0]->gameObject();
  // The row is looked up again after the load instead of reusing the earlier pointer, which a
  // rebuilt list would leave dangling.
  TapOn(first_row->transform()->Find("Delete")->gameObject());
  ConfirmationDialogPopup* popup = local->GetPopup();
  EXPECT_EQ(popup->label, "Delete 'first' snapshot?");
  EXPECT_EQ(popup->cancel_label, "Cancel");
  EXPECT_EQ(popup->confirm_label, "Delete");
  // While the question is open the folder must still be there; deletion waits for Confirm.
  EXPECT_TRUE(std::filesystem::exists(root + "/data/game_snapshots/first"));
  popup->Confirm();
  PlayerLoop::Frames(1);
  EXPECT_FALSE(std::filesystem::exists(root + "/data/game_snapshots/first"));
  EXPECT_EQ(local->info_text->text, "Deleted 'first' snapshot");
  PlayerLoop::Frames(1);
  EXPECT_TRUE(std::filesystem::exists(root + "/data/game_snapshots/second"));
  EXPECT_EQ(Labels(local).size(), 1u);
}

TEST_F(SavedDataTabTest, TheNameDialogRefusesNamesThatCannotBeFolders) {
  TapOn(Child(local, "CreateSnapshot"));
  CreateSnapshotPopup* dialog = local->create_snapshot_popup.get();
  // Separators, quotes, the parent folder's name and a name of nothing but spaces. The last would
  // be empty once trimmed.
  for (const char* bad : {"a/b", "a\\b", "   ", "..", "say \"hi\""}) {
    dialog->input_field->SetTextWithoutNotify("");
    Type(dialog->input_field.get(), bad);
    EXPECT_FALSE(dialog->confirm_button->interactable) << bad;
  }
  dialog->input_field->SetTextWithoutNotify("");
  Type(dialog->input_field.get(), "fine name");
  // A good name after five bad ones enables the button again, so a refusal does not stick. A space
  // inside the name is allowed.
  EXPECT_TRUE(dialog->confirm_button->interactable);
  // The line break goes straight to the validator, without passing through the input field.
  EXPECT_FALSE(CreateSnapshotPopup::ValidateInput(std::string("a\nb")));
}

TEST_F(SavedDataTabTest, TheOnlinePageLogsInAndThenLists) {
  QuorvikTest::SnapshotServer server;
  // The address is set before the online page is opened, so its requests go to the loopback
  // server.
  GameSnapshotController::SetServiceBaseUrl(server.Url());
  // Capturing starts before a password is typed, so the last check of the test covers both login
  // attempts.
  QuorvikTest::LogCapture log;
  TapOn(dc->console->content_saved_data->transform()->Find("ShowOnline")->gameObject());
  ASSERT_TRUE(online->gameObject()->activeInHierarchy());
  LoginForm* form = online->login_screen.get();
  ASSERT_TRUE(form->gameObject()->activeSelf());
  EXPECT_TRUE(Labels(online).empty());
  EXPECT_EQ(form->password_input->contentType, kiln::InputField::ContentType::Password);

  // Plays frames with a 2 ms pause between them, giving the server real time to answer. It gives
  // up silently after 3000 rounds, at least 6 seconds, and leaves the failure to the check that
  // follows.
  auto pump_until = [&](auto done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      PlayerLoop::Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  TapOn(form->login_button->gameObject());
  // Empty fields are refused at once: the message is there after the tap, with no pumping for a
  // reply.
  EXPECT_EQ(form->info_message->text, "Username/password cannot be empty.");
  Type(form->username_input.get(), QuorvikTest::SnapshotServer::USER);
  Type(form->password_input.get(), "wrong");
  TapOn(form->login_button->gameObject());
  // This relies on the tap having already set "Authenticating..."; with the older message still
  // showing, the wait would end immediately.
  pump_until([&] { return form->info_message->text != "Authenticating..."; });
  EXPECT_EQ(form->info_message->text, "Authentication failed.");
  EXPECT_EQ(form->password_input->text(), "");

  // The archive is added after the failed attempt, so its row can come just from a listing made
  // after this point. The test lists it without loading it, so two bytes of content are enough.
  server.PutArchive("remote one", "PK");
  Type(form->username_input.get(), QuorvikTest::SnapshotServer::USER);
  Type(form->password_input.get(), QuorvikTest::SnapshotServer::PASSWORD);
  TapOn(form->login_button->gameObject());
  pump_until([&] { return form->info_message->text != "Authenticating..."; });
  EXPECT_EQ(form->info_message->text, "Authenticated successfully.");
  // The success message and the list are waited for separately, since the rows may arrive some
  // frames after the login is accepted.
  pump_until([&] { return !Labels(online).empty(); });
  ASSERT_EQ(Labels(online).size(), 1u);
  EXPECT_EQ(Labels(online)[0].substr(20), "remote one");
  pump_until([&] { return !form->gameObject()->activeSelf(); });
  EXPECT_FALSE(form->gameObject()->activeSelf());
  EXPECT_EQ(log.Count(QuorvikTest::SnapshotServer::PASSWORD), 0);
}

}  // namespace
}  // namespace Quorvik::test
