// The snapshot service client against a loopback service: every operation, every scripted
// error, the address rule, and no token, password or URL query in any log line.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <thread>

#include "engine/platform/web_request.h"
#include "tests/testertools/snapshot_fixture.h"
#include "tests/testertools/snapshot_server.h"
#include "testertools/zip_utils.h"

namespace QuorvikTest {
namespace {
namespace fs = std::filesystem;
using Quorvik::SavedData;
using Quorvik::SavedDataManager::GameSnapshot;
using Quorvik::SavedDataManager::SnapshotStorageType;
using Reply = SnapshotServer::Reply;

// Joins the recorded controller events with a log capture and a loopback service. Both are
// members, so they exist before SetUp and outlive TearDown, which still reads the log.
class SnapshotClientTest : public SnapshotTest {
 protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    // Set after the base SetUp, because that one resets the controller.
    Controller::SetServiceBaseUrl(server.Url());
  }
  void TearDown() override {
    // Nothing secret in any line, whatever the test did.
    EXPECT_EQ(log.Count(SnapshotServer::TOKEN), 0);
    // The password is looked for both as typed and in its escaped form, since the login sends it
    // escaped.
    EXPECT_EQ(log.Count("p@ss"), 0);
    EXPECT_EQ(log.Count("p%40ss"), 0);
    // This parameter follows the token in the query, so finding it would mean that a query was
    // logged.
    EXPECT_EQ(log.Count("bundle_id="), 0);
    SnapshotTest::TearDown();
  }
  template <class F>
  bool PumpUntil(F done, double seconds = 15) {
    // Drives the HTTP layer from the test thread until the condition holds, and returns false at
    // the deadline so that a lost reply fails the test instead of hanging it. The condition is
    // checked before the deadline, so one that already holds returns true without a poll. The
    // steady clock keeps the limit independent of changes to the system time.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      kiln::Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Runs an operation to its last event: until no request is left in flight.
  void Settle() {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its own
    // checks.
    ASSERT_TRUE(PumpUntil([] { return kiln::Http::ActiveCount() == 0; }));
  }
  void Login() {
    auto task = Controller::Authenticate(SnapshotServer::USER, SnapshotServer::PASSWORD);
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    ASSERT_TRUE(Controller::HasSessionToken());
    // Drops the messages of the login, so a test compares only those of its own operation. The
    // login request itself stays in the server's record.
    messages.clear();
  }
  std::vector<GameSnapshot> List() {
    auto task = Controller::GetOnlineSnapshots();
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }
  std::string ArchiveOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string path = root + "/made.zip";
    // Without this, ZIP_CREATE would open the archive left by an earlier call and add to it.
    fs::remove(path);
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE, &code);
    // libzip does not copy these buffers and reads them only in zip_close, so the texts must stay
    // at the same address until then. A deque does not move its elements on push_back, while a
    // growing vector would.
    std::deque<std::string> keep;
    for (const auto& [name, text] : entries) {
      keep.push_back(text);
      zip_file_add(z, name.c_str(), zip_source_buffer(z, keep.back().data(), keep.back().size(), 0), 0);
    }
    // Closing is the step that writes the file, so it must come before the read.
    zip_close(z);
    return ReadText(path);
  }
  GameSnapshot Online(const std::string& name, const std::string& url) {
    return {SnapshotStorageType::Online, {}, name, url};
  }

  LogCapture log;
  SnapshotServer server;
};

TEST_F(SnapshotClientTest, EveryOperationAsksForALoginFirstAndSendsNothing) {
  StartStore("1");
  auto list = Controller::GetSnapshots(SnapshotStorageType::Online);
  // Without a token the list task is complete at once, with an empty result and no polling.
  EXPECT_TRUE(list.IsCompleted() && list.Result().empty());
  Controller::CreateSnapshot("x", SnapshotStorageType::Online);
  Controller::Load(Online("x", server.Url() + "/files/x"));
  Controller::RemoveSnapshot(Online("x", ""));
  Settle();
  // One notice for each of the four operations above, and nothing else.
  EXPECT_EQ(messages, std::vector<std::string>(4, "[auth] Not authenticated"));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SnapshotClientTest, LoginEscapesTheHeadersAndKeepsTheToken) {
  auto task = Controller::Authenticate(SnapshotServer::USER, SnapshotServer::PASSWORD);
  ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
  ASSERT_TRUE(task.Result());
  EXPECT_EQ(task.Result()->status, "success");
  EXPECT_EQ(Controller::session_token(), SnapshotServer::TOKEN);
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].username, SnapshotServer::USER);
  EXPECT_EQ(seen[0].password, SnapshotServer::PASSWORD);
  // Letters, digits and ~ - . _ stay as they are; the others become a percent sign and two
  // uppercase hex digits, such as "@" to %40 and "/" to %2F.
  EXPECT_EQ(Controller::UriEscape("p@ss word&/~-._Az9"), "p%40ss%20word%26%2F~-._Az9");

  // A failed login without SID empties the token: the next operation asks for a login again.
  auto wrong = Controller::Authenticate(SnapshotServer::USER, "wrong");
  ASSERT_TRUE(PumpUntil([&] { return wrong.IsCompleted(); }));
  EXPECT_EQ(wrong.Result()->status, "failed");
  EXPECT_FALSE(Controller::HasSessionToken());
  EXPECT_TRUE(List().empty());
  EXPECT_EQ(messages, std::vector<std::string>{"[auth] Not authenticated"});
}

TEST_F(SnapshotClientTest, LoginErrorsAreLoggedAndTheBodyIsStillRead) {
  // An error status counts as a failed communication, yet the status text in the body still
  // reaches the caller.
  server.Script("/saved_data_manager/login", {401, "application/json", "{\"status\":\"unauthenticated\"}"});
  auto task = Controller::Authenticate(SnapshotServer::USER, SnapshotServer::PASSWORD);
  ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
  ASSERT_TRUE(task.Result());
  EXPECT_EQ(task.Result()->status, "unauthenticated");
  EXPECT_EQ(failures, 1);
  EXPECT_GE(log.CountErrors(), 1);
  // A good HTTP status with a body that is not JSON gives an empty result.
  server.Script("/saved_data_manager/login", {200, "text/html", "<html>"});
  auto html = Controller::Authenticate(SnapshotServer::USER, SnapshotServer::PASSWORD);
  ASSERT_TRUE(PumpUntil([&] { return html.IsCompleted(); }));
  EXPECT_FALSE(html.Result());
}

// Walks one snapshot through its whole life. The upload goes through a temporary local snapshot,
// so the check covers both that the server got the archive and that nothing stays behind locally.
TEST_F(SnapshotClientTest, UploadListDownloadDeleteRoundTrip) {
  StartStore("5");
  Put("photos/p.png", "picture");
  Login();
  Controller::CreateSnapshot("my snap", SnapshotStorageType::Online);
  Settle();
  EXPECT_EQ(messages, (std::vector<std::string>{"Creating 'my snap' snapshot...",
                                                "Successfully uploaded game snapshot to server."}));
  ASSERT_EQ(deleted.size(), 1u);  // the temporary local snapshot, under its identifier
  EXPECT_EQ(deleted[0].size(), 36u);
  EXPECT_TRUE(Controller::GetLocalSnapshots().empty());
  EXPECT_FALSE(fs::exists(data + "/" + deleted[0]));
  auto seen = server.Requests();
  ASSERT_TRUE(seen.back().file);
  EXPECT_EQ(seen.back().file->name, "my snap");
  EXPECT_EQ(seen.back().file->filename, "my snap.zip");
  EXPECT_EQ(seen.back().file->content_type, "application/zip");
  // The token comes right after the question mark, without a parameter name, and the service
  // checks for exactly this form.
  EXPECT_EQ(seen.back().target, std::string("/saved_data_manager/upload?") + SnapshotServer::TOKEN +
                                    "&bundle_id=" + kiln::Application::identifier());

  auto list = List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "my snap");
  EXPECT_EQ(list[0].storage_type, SnapshotStorageType::Online);
  // The service reports 10:20:30+02:00, so the offset has to be subtracted to reach this time;
  // ignoring it would be two hours off.
  EXPECT_EQ(std::chrono::system_clock::to_time_t(list[0].creation_date), 1772612430);  // 08:20:30 UTC

  // The state is changed in three ways, a new value, a removed file and an added file, and the
  // load has to undo each of them: 9 goes back to 5, the picture returns and later.txt disappears.
  SavedData::SetString("coins", "9");
  fs::remove(data + "/photos/p.png");
  Put("later.txt", "later");
  messages.clear();
  Controller::Load(list[0]);
  Settle();
  EXPECT_EQ(messages, (std::vector<std::string>{"Loading 'my snap' snapshot...", "Saved data resetted",
                                                "Loaded 'my snap' snapshot"}));
  EXPECT_EQ(SavedData::GetString("coins"), "5");
  EXPECT_EQ(Get("photos/p.png"), "picture");
  EXPECT_FALSE(Has("later.txt"));
  EXPECT_TRUE(Files(data + "/cache").empty());  // the staging folder is gone

  messages.clear();
  Controller::RemoveSnapshot(list[0]);
  Settle();
  EXPECT_EQ(messages, std::vector<std::string>{"Removing my snap snapshot..."});
  // For an online snapshot the event carries its name, unlike the identifier reported for the
  // temporary one.
  EXPECT_EQ(deleted.back(), "my snap");
  EXPECT_NE(server.Requests().back().target.find("&file=my%20snap"), std::string::npos);
  EXPECT_EQ(server.ArchiveCount(), 0u);
}

// An HTTP error raises the failure count, while a bad status in a 200 reply only gives a message.
// The 401 does both, because its body is still read. A success without files, or with a status
// that is not known, stays silent.
TEST_F(SnapshotClientTest, ScriptedListReplies) {
  Login();
  struct Case {
    Reply reply;
    std::vector<std::string> messages;
    int failures;
  } cases[] = {
      {{200, "application/json", "{\"status\":\"failed\"}"}, {"Failed retrieving snapshots from server"}, 0},
      {{401, "application/json", "{\"status\":\"unauthenticated\"}"}, {"[auth] Not authenticated"}, 1},
      {{200, "application/json", "{\"status\":\"success\",\"files\":[]}"}, {}, 0},
      {{200, "application/json", "{\"status\":\"success\"}"}, {}, 0},
      {{200, "application/json", "{\"status\":\"later\"}"}, {}, 0},
      {{500, "text/plain", "down"}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body);
    messages.clear();
    failures = 0;
    server.Script("/saved_data_manager/get", c.reply);
    // The list is empty in all six cases, so only the messages and the failure count tell them
    // apart.
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(failures, c.failures);
  }
  // One unreadable date fails the whole list.
  server.Script("/saved_data_manager/get",
                {200, "application/json",
                 "{\"status\":\"success\",\"files\":[{\"name\":\"a\",\"creation_date\":\"2026-01-02 10:00\","
                 "\"url\":\"u\"},{\"name\":\"b\",\"creation_date\":\"soon\",\"url\":\"u\"}]}"});
  // List() is not used here because it reads the result, and this task ends with an error.
  auto task = Controller::GetOnlineSnapshots();
  ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
  EXPECT_TRUE(task.IsFaulted());
}

// With status 200, a refusal, a missing login and an empty body all end in the same message. The
// 500 counts as a failed communication although its body says success, so the message from the
// start of the upload remains the last one.
TEST_F(SnapshotClientTest, ScriptedUploadReplies) {
  StartStore("1");
  Login();
  struct Case {
    Reply reply;
    std::string last;
    int failures;
  } cases[] = {
      {{200, "application/json", "{\"status\":\"failed\"}"}, "Failed uploading to server", 0},
      {{200, "application/json", "{\"status\":\"unauthenticated\"}"}, "Failed uploading to server", 0},
      {{200, "text/plain", ""}, "Failed uploading to server", 0},
      {{500, "application/json", "{\"status\":\"success\"}"}, "Creating 'up' snapshot...", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body);
    messages.clear();
    failures = 0;
    server.Script("/saved_data_manager/upload", c.reply);
    Controller::CreateSnapshotOnline("up");
    Settle();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), c.last);
    EXPECT_EQ(failures, c.failures);
    EXPECT_TRUE(Controller::GetLocalSnapshots().empty());  // never a temporary left behind
  }
  // Only the 500 case writes this line; the three cases with status 200 do not.
  EXPECT_EQ(log.Count("Failed communicating with server, error: "), 1);
  // A name that would break the form header or the folder is refused before anything is sent.
  size_t before = server.Requests().size();
  // No Settle is needed: the refusal comes within the call itself. A quote or a line break would
  // end the header field early, and a slash or an empty name does not give a usable file name.
  for (const std::string bad : {"a\"b", "line\nbreak", "cr\r", "a/b", ""}) {
    messages.clear();
    Controller::CreateSnapshotOnline(bad);
    EXPECT_EQ(messages, std::vector<std::string>{"Failed creating snapshot. Check console for details."});
  }
  EXPECT_EQ(server.Requests().size(), before);
}

// Whatever the service sends, a failed load must leave the value, the picture and the cache folder
// as they were. The archive type is matched as a whole, so even good bytes are refused when a
// charset is added. The entry that climbs out of the folder and the archive cut in half, which
// loses the directory at its end, both fail as archives, and the 404 is not loaded although its
// body is a good archive.
TEST_F(SnapshotClientTest, ScriptedDownloadsNeverDamageTheGameState) {
  StartStore("9");
  Put("photos/keep.png", "keep");
  Login();
  std::string good = ArchiveOf({{"saved_data.json", "{}"}});
  struct Case {
    Reply reply;
    std::string last;
    int failures;
  } cases[] = {
      {{200, "application/json", "{\"status\":\"unauthenticated\"}"}, "[auth] Not authenticated", 0},
      {{200, "application/json", "{\"status\":\"failed\"}"}, "Server failed to return a snapshot.", 0},
      {{200, "application/json", "{\"status\":\"success\"}"}, "Unhandled response from server.", 0},
      {{200, "application/json", "not json"}, "Unhandled response from server.", 0},
      {{200, "application/zip; charset=binary", good}, "Unknown content-type for received file.", 0},
      {{200, "application/zip", ""}, "Server returned an empty file", 0},
      {{200, "application/zip", ArchiveOf({{"saved_data.json", "{}"}, {"../../outside.txt", "x"}})},
       "Failed to load 's'", 0},
      {{200, "application/zip", good.substr(0, good.size() / 2)}, "Failed to load 's'", 0},
      {{404, "application/zip", good}, "Loading 's' snapshot...", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    messages.clear();
    failures = 0;
    server.Script("/files/s", c.reply);
    Controller::LoadOnline(Online("s", server.Url() + "/files/s"));
    Settle();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), c.last);
    // This message marks the point where the current state is wiped, so a bad download has to be
    // rejected before it.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Saved data resetted"), 0);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(SavedData::GetString("coins"), "9");
    EXPECT_EQ(Get("photos/keep.png"), "keep");
    EXPECT_FALSE(fs::exists(root + "/outside.txt"));
    EXPECT_TRUE(Files(data + "/cache").empty());
  }
}

// Here a missing login is reported even with status 200, whereas the upload turns the same reply
// into its general failure message. The 503 counts as a failure and its "success" body is not
// believed.
TEST_F(SnapshotClientTest, ScriptedDeleteReplies) {
  Login();
  struct Case {
    Reply reply;
    std::string last;
    int failures;
  } cases[] = {
      {{200, "application/json", "{\"status\":\"failed\"}"}, "Failed deleting snapshot", 0},
      {{200, "application/json", "{\"status\":\"unauthenticated\"}"}, "[auth] Not authenticated", 0},
      {{200, "application/json", "{}"}, "Unhandled response from server", 0},
      {{503, "application/json", "{\"status\":\"success\"}"}, "Removing x y snapshot...", 1},
  };
  for (const auto& c : cases) {
    messages.clear();
    failures = 0;
    server.Script("/saved_data_manager/delete", c.reply);
    Controller::RemoveSnapshotOnline(Online("x y", ""));
    Settle();
    EXPECT_EQ(messages.back(), c.last);
    EXPECT_EQ(failures, c.failures);
  }
  // The deleted event belongs to a confirmed deletion, and none of these replies confirms one.
  EXPECT_TRUE(deleted.empty());
}

// Online requests go to https, or http only on this machine; other addresses fail like a
// transport error and send nothing.
TEST_F(SnapshotClientTest, AddressesOutsideTheRuleAreRefused) {
  for (const char* url : {"https://snapshots.example", "http://127.0.0.1:9/x", "http://localhost/x", "http://[::1]:8/"})
    EXPECT_TRUE(Controller::IsAllowedServiceUrl(url)) << url;
  for (const char* url : {"http://example.com", "file:///etc/passwd", "/etc/passwd", "ftp://127.0.0.1/",
                          "http://127.0.0.1@example.com/", "http://127.0.0.1.example.com/"})
    EXPECT_FALSE(Controller::IsAllowedServiceUrl(url)) << url;
  Login();
  // The address inside a snapshot is checked too, not only the base address.
  Controller::LoadOnline(Online("s", "file://" + data + "/saved_data.json"));
  Settle();
  EXPECT_EQ(failures, 1);
  Controller::SetServiceBaseUrl("http://snapshots.example");
  auto task = Controller::Authenticate(SnapshotServer::USER, SnapshotServer::PASSWORD);
  // The refusal is complete without any polling, since no request is started.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.Result());
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(server.Requests().size(), 1u);  // only the first login
}

}  // namespace
}  // namespace QuorvikTest
