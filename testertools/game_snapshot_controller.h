#pragma once
// GameSnapshotController: named copies of the whole game state (everything the game and the
// kit keep in the data folder), kept as folders under <data folder>/game_snapshots/ or on the
// maker's snapshot service as zip archives. Static; everything runs on the main thread.
// Copies, resets and restores run under a SavedDataWriteHold, so no queued save of the old
// state lands on the new files.
#include <array>
#include <string>
#include <vector>

#include "testertools/game_snapshot.h"
#include "testertools/snapshot_responses.h"

namespace Quorvik::SavedDataManager {

class GameSnapshotController {
 public:
  struct Message {
    enum class Type : int { Info = 0, Success = 1, Warning = 2, Error = 3 };
    std::string text;
    Type type = Type::Info;
    kiln::Color GetTextColor() const;
  };

  static inline SnapshotEvent<> FailedCommunicatingWithServerEvent;
  static inline SnapshotEvent<const Message&> NotAuthenticatedActionEvent;
  static inline SnapshotEvent<const Message&> MessageEvent;
  static inline SnapshotEvent<const GameSnapshot&> OnSnapshotDeletedEvent;

  static constexpr const char* FOLDER_NAME_GAME_SNAPSHOTS = "game_snapshots";
  static inline const Message not_authenticated_message{"Not authenticated", Message::Type::Error};
  // An entry of the data folder takes part in snapshots and resets only when "/" + its path
  // relative to the data folder holds none of these.
  static inline const std::array<std::string, 10> files_exclude_paths{
      "game_snapshots", "app_config", "games_data.json", "cache/", "kiln/", "Kiln/", "analytics_service_config",
      "ad_network_cache/", "no_backup/", ".DS_Store"};
  static std::string snapshots_folder_path();

  // Online constants; the base address is a setting (SetServiceBaseUrl, the
  // SNAPSHOT_SERVICE_BASE_URL environment value, else the built-in one).
  static std::string SNAPSHOT_SERVICE_BASE_URL();
  static void SetServiceBaseUrl(const std::string& base_url);
  static std::string GET_SESSION_TOKEN_URL() { return SNAPSHOT_SERVICE_BASE_URL() + "/saved_data_manager/login"; }
  static std::string GET_SNAPSHOTS_URL() { return SNAPSHOT_SERVICE_BASE_URL() + "/saved_data_manager/get"; }
  static std::string CREATE_SNAPSHOT_URL() { return SNAPSHOT_SERVICE_BASE_URL() + "/saved_data_manager/upload"; }
  static std::string DELETE_SNAPSHOTS_URL() { return SNAPSHOT_SERVICE_BASE_URL() + "/saved_data_manager/delete"; }
  static constexpr const char* CONTENT_TYPE_ZIP = "application/zip";
  static constexpr const char* CONTENT_TYPE_JSON = "application/json";
  // Seconds allowed to connect to the service, and for a whole request.
  static constexpr double CONNECT_TIMEOUT_SECONDS = 15;
  static constexpr double REQUEST_TIMEOUT_SECONDS = 120;
  // The largest archive a download takes.
  static constexpr size_t MAX_DOWNLOAD_BYTES = size_t(256) << 20;

  // Dispatch by storage type.
  static void CreateSnapshot(const std::string& name, SnapshotStorageType type);
  static void Load(const GameSnapshot& snapshot);
  static void RemoveSnapshot(const GameSnapshot& snapshot);
  static SnapshotTask<std::vector<GameSnapshot>> GetSnapshots(SnapshotStorageType type);

  // Local side. Create, reset and restore let file errors out (std::exception).
  static void ResetSavedData();
  static void CreateSnapshotLocal(const std::string& name);
  static void LoadLocal(const GameSnapshot& snapshot);
  static void RemoveSnapshotLocal(const GameSnapshot& snapshot);
  static std::vector<GameSnapshot> GetLocalSnapshots();
  // A restore writes this file (in the snapshots folder, holding the snapshot's name) before it
  // resets the game state and removes it once the store is initialised again. A process killed
  // in between leaves it behind, and FinishInterruptedRestore, run at start before the store's
  // Init, does the restore again, so the next start sees the restored state whole. True when
  // it restored (the store is then initialised).
  static constexpr const char* RESTORE_MARKER_FILE = ".restoring";
  static bool FinishInterruptedRestore();
  static std::optional<GameSnapshot> GetLocalSnapshot(const std::string& name);

  // Online side.
  static std::string session_token() { return session_token_; }
  static bool HasSessionToken() { return !session_token_.empty(); }
  static SnapshotTask<std::optional<Data::LoginResponse>> Authenticate(const std::string& login_username,
                                                                      const std::string& login_password);
  static SnapshotTask<std::optional<Data::LoginResponse>> GetSessionToken(const std::string& login_username,
                                                                         const std::string& login_password);
  static SnapshotTask<std::vector<GameSnapshot>> GetOnlineSnapshots();
  static void CreateSnapshotOnline(const std::string& name);
  static void LoadOnline(const GameSnapshot& snapshot);
  static void RemoveSnapshotOnline(const GameSnapshot& snapshot);

  // Internal steps, open for tests.
  struct Entry {
    std::string path;
    bool directory = false;
  };
  static std::vector<Entry> GetCachedFiles();
  static bool IsExcluded(const std::string& path_in_data_folder);
  static void CreateLocalSnapshotFiles(const std::string& name);
  static void RemoveEmptyDirectories(const std::string& root);
  static void ClearCachedFiles();
  static std::vector<Entry> GetSnapshotFiles(const std::string& name);
  static std::string GetFileSnapshotLocation(const std::string& snapshot_name, const std::string& path);
  static std::string GetFileOriginalLocation(const std::string& snapshot_name, const std::string& path);
  // RFC 3986 percent-encoding of everything but the unreserved characters.
  static std::string UriEscape(const std::string& text);
  // True for the addresses online requests may use: https, or http to a loopback host.
  static bool IsAllowedServiceUrl(const std::string& url);
  // A snapshot name that may stand as a folder name and in a form header.
  static bool IsValidSnapshotName(const std::string& name);

  // Forget the session and every handler (tests that start a fresh process).
  static void ResetForTests();

 private:
  static void Raise(const Message& message);
  static void RaiseNotAuthenticated();
  static void ResetSavedDataUnheld();
  static inline std::string session_token_;
};

}  // namespace Quorvik::SavedDataManager
