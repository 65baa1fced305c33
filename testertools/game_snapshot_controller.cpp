/*
 * Copies the game's data folder into a named folder under the snapshots folder, and copies it back
 * on a restore. Two location functions map paths between the two trees, and one exclusion test
 * picks the files that both a snapshot and a reset touch. A restore writes a marker, clears the
 * live state and copies the files back under a write hold, then initialises the store and drops
 * the marker. The service hook at the bottom runs at start and repeats a restore whose marker is
 * still there.
 */
#include "testertools/game_snapshot_controller.h"

#include <filesystem>
#include <stdexcept>

#include "core/saved_data.h"
#include "core/saved_data_write_hold.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/file_tree.h"
#include "engine/platform/files.h"

namespace Quorvik::SavedDataManager {
namespace fs = std::filesystem;

namespace {

std::string DataFolder() { return kiln::Application::persistentDataPath(); }

// "/saves/a" becomes "saves/a"; text that is empty or holds only separators gives an empty string.
std::string StripLeadingSeparators(std::string text) {
  size_t n = text.find_first_not_of('/');
  return n == std::string::npos ? std::string() : text.substr(n);
}

std::string FileName(const std::string& path) {
  // Trailing separators go first because filename() of "x/snap/" is empty; with them cut the
  // result is "snap". The size test keeps a lone "/" whole.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return fs::path(p).filename().string();
}

// Throws when the creation time cannot be read; both callers catch that and return an empty
// result.
GameSnapshot LocalRecord(const std::string& folder) {
  GameSnapshot s;
  s.storage_type = SnapshotStorageType::Local;
  if (!kiln::CreationTime(folder, s.creation_date)) throw std::runtime_error("Cannot read the date of '" + folder + "'");
  s.name = FileName(folder);
  s.path = folder;
  return s;
}

// The message is a reference, so in calls like ThrowIf(!Walk(..., error), error) it shows the text
// the first argument wrote, whatever order the arguments are evaluated in.
void ThrowIf(bool failed, const std::string& error) {
  if (failed) throw std::runtime_error(error);
}

}  // namespace

kiln::Color GameSnapshotController::Message::GetTextColor() const {
  switch (type) {
    case Type::Success: return {0, 1, 0, 1};
    case Type::Warning: return {1, 0.9215686f, 0.01568628f, 1};
    case Type::Error: return {1, 0, 0, 1};
    // Info, and a value outside the enum, shows as white.
    default: return {1, 1, 1, 1};
  }
}

std::string GameSnapshotController::snapshots_folder_path() {
  return kiln::JoinPath(DataFolder(), FOLDER_NAME_GAME_SNAPSHOTS);
}

void GameSnapshotController::Raise(const Message& message) {
  if (MessageEvent.HasHandlers()) MessageEvent.Raise(message);
}

void GameSnapshotController::RaiseNotAuthenticated() {
  if (NotAuthenticatedActionEvent.HasHandlers()) NotAuthenticatedActionEvent.Raise(not_authenticated_message);
}

// A type outside the enum matches neither branch and does nothing; Load and RemoveSnapshot behave
// the same way.
void GameSnapshotController::CreateSnapshot(const std::string& name, SnapshotStorageType type) {
  if (type == SnapshotStorageType::Online) {
    CreateSnapshotOnline(name);
  } else if (type == SnapshotStorageType::Local) {
    CreateSnapshotLocal(name);
  }
}

void GameSnapshotController::Load(const GameSnapshot& snapshot) {
  if (snapshot.storage_type == SnapshotStorageType::Online) {
    LoadOnline(snapshot);
  } else if (snapshot.storage_type == SnapshotStorageType::Local) {
    LoadLocal(snapshot);
  }
}

void GameSnapshotController::RemoveSnapshot(const GameSnapshot& snapshot) {
  if (snapshot.storage_type == SnapshotStorageType::Online) {
    RemoveSnapshotOnline(snapshot);
  } else if (snapshot.storage_type == SnapshotStorageType::Local) {
    RemoveSnapshotLocal(snapshot);
  }
}

SnapshotTask<std::vector<GameSnapshot>> GameSnapshotController::GetSnapshots(SnapshotStorageType type) {
  // The local list is built before this returns, so a callback given to Then runs at once; an
  // online list may complete later.
  if (type == SnapshotStorageType::Local) return SnapshotTask<std::vector<GameSnapshot>>::FromValue(GetLocalSnapshots());
  if (type == SnapshotStorageType::Online) return GetOnlineSnapshots();
  return SnapshotTask<std::vector<GameSnapshot>>::FromValue({});
}

// A case-sensitive substring test anywhere in the path: "/a/cache/b.bin" is excluded by "cache/".
// The bare folder path "/cache" holds no such text and passes, while "/game_snapshots" is excluded
// together with all below it.
bool GameSnapshotController::IsExcluded(const std::string& path_in_data_folder) {
  for (const auto& s : files_exclude_paths)
    if (path_in_data_folder.find(s) != std::string::npos) return true;
  return false;
}

// The listing is complete before it is returned, so callers may create or delete files while
// looping over it. Pre-order puts a folder ahead of its content, which the copying relies on.
std::vector<GameSnapshotController::Entry> GameSnapshotController::GetCachedFiles() {
  std::string data = DataFolder();
  std::vector<kiln::TreeEntry> all;
  std::string error;
  ThrowIf(!kiln::WalkPreOrder(data, all, error), error);
  std::vector<Entry> out;
  for (const auto& e : all) {
    if (e.link) continue;  // links are neither followed nor copied
    // The test runs on the part below the data folder, so the data folder's own path (which may
    // hold "kiln/" or "cache/") never excludes everything.
    std::string relative = "/" + StripLeadingSeparators(e.path.substr(data.size()));
    if (!IsExcluded(relative)) out.push_back({e.path, e.directory});
  }
  return out;
}

// With data folder "/d" and snapshot "s1", "/d/saves/a" maps to "/d/game_snapshots/s1/saves/a".
// The prefix is cut by length and not compared, so the path must lie in the data folder. The min
// keeps substr from throwing on a shorter path.
std::string GameSnapshotController::GetFileSnapshotLocation(const std::string& snapshot_name, const std::string& path) {
  std::string data = DataFolder();
  return kiln::JoinPath(kiln::JoinPath(snapshots_folder_path(), snapshot_name),
                        StripLeadingSeparators(path.substr(std::min(path.size(), data.size()))));
}

// The inverse mapping: "/d/game_snapshots/s1/saves/a" becomes "/d/saves/a". The path must lie in
// that snapshot's folder.
std::string GameSnapshotController::GetFileOriginalLocation(const std::string& snapshot_name, const std::string& path) {
  std::string folder = kiln::JoinPath(snapshots_folder_path(), snapshot_name);
  return kiln::JoinPath(DataFolder(), StripLeadingSeparators(path.substr(std::min(path.size(), folder.size()))));
}

void GameSnapshotController::CreateSnapshotLocal(const std::string& name) {
  // The name must be a single folder name, because the tree found under it is deleted below: an
  // empty name or ".." would point at the snapshots folder or its parent. A refused name is logged
  // and nothing is thrown.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    kiln::Debug::LogWarning("GameSnapshotController::CreateSnapshotLocal Empty game snapshot name provided");
    return;
  }
  SavedDataWriteHold hold;
  std::string folder = kiln::JoinPath(snapshots_folder_path(), name);
  std::string error;
  // An old snapshot of this name goes first, so files that have since left the game state do not
  // linger in the new copy. symlink_status does not follow links, so a dangling link is noticed
  // too.
  if (fs::exists(fs::symlink_status(folder))) ThrowIf(!kiln::RemoveTree(folder, error), error);
  ThrowIf(!kiln::EnsureDirectory(folder), "Cannot create '" + folder + "'");
  CreateLocalSnapshotFiles(name);
}

void GameSnapshotController::CreateLocalSnapshotFiles(const std::string& name) {
  for (const auto& e : GetCachedFiles()) {
    std::string to = GetFileSnapshotLocation(name, e.path);
    std::string error;
    if (e.directory) {
      ThrowIf(!kiln::EnsureDirectory(to), "Cannot create '" + to + "'");
    } else {
      ThrowIf(!kiln::CopyOneFile(e.path, to, true, error), error);
    }
  }
  // A folder whose content was excluded or made up of links was still created above and is now
  // empty, so it is dropped. Folders that were empty in the data folder are therefore not kept
  // either.
  RemoveEmptyDirectories(kiln::JoinPath(snapshots_folder_path(), name));
}

void GameSnapshotController::RemoveEmptyDirectories(const std::string& root) {
  std::vector<std::string> subfolders;
  std::string error;
  ThrowIf(!kiln::ListSubfolders(root, subfolders, error), error);
  for (const auto& sub : subfolders) {
    // Children go first, since removing them can empty the parent: with "a/b" and nothing in b, b
    // is deleted and then a. The root itself stays, so a snapshot of an empty state still exists
    // as a folder.
    RemoveEmptyDirectories(sub);
    if (kiln::IsFolderEmpty(sub)) {
      std::error_code ec;
      fs::remove(sub, ec);
      ThrowIf(bool(ec), "Cannot delete '" + sub + "': " + ec.message());
    }
  }
}

void GameSnapshotController::ClearCachedFiles() {
  // The snapshots folder is on the exclusion list, so stored snapshots and the restore marker
  // survive this. Directories stay in place.
  for (const auto& e : GetCachedFiles()) {
    if (e.directory) continue;
    std::error_code ec;
    fs::remove(e.path, ec);
    ThrowIf(bool(ec), "Cannot delete '" + e.path + "': " + ec.message());
  }
}

// Takes no hold itself, so that a restore can keep one hold across both the reset and the copying
// that follows. Message handlers run while the caller's hold is active.
void GameSnapshotController::ResetSavedDataUnheld() {
  SavedData::Clear();
  ClearCachedFiles();
  Raise({"Saved data resetted", Message::Type::Success});
}

void GameSnapshotController::ResetSavedData() {
  SavedDataWriteHold hold;
  ResetSavedDataUnheld();
}

std::vector<GameSnapshotController::Entry> GameSnapshotController::GetSnapshotFiles(const std::string& name) {
  std::vector<kiln::TreeEntry> all;
  std::string error;
  ThrowIf(!kiln::WalkPreOrder(kiln::JoinPath(snapshots_folder_path(), name), all, error), error);
  std::vector<Entry> out;
  // The exclusion test is not repeated here, as it was applied when the snapshot was made; links
  // are left out.
  for (const auto& e : all)
    if (!e.link) out.push_back({e.path, e.directory});
  return out;
}

void GameSnapshotController::LoadLocal(const GameSnapshot& snapshot) {
  // Tested before the marker is written and anything is cleared, so a record whose folder has gone
  // leaves the game state untouched.
  if (!kiln::IsDirectory(snapshot.path)) {
    std::string text = "Failed loading '" + snapshot.name + "' snapshot. Path doesn't exist.";
    kiln::Debug::LogWarning(text);
    Raise({text, Message::Type::Warning});
    return;
  }
  std::string marker = kiln::JoinPath(snapshots_folder_path(), RESTORE_MARKER_FILE);
  ThrowIf(!kiln::WriteFileAtomic(marker, snapshot.name), "Cannot write '" + marker + "'");
  {
    SavedDataWriteHold hold;
    ResetSavedDataUnheld();
    // Files are looked up by name and not through snapshot.path, so the two must agree, as they do
    // in records made by LocalRecord.
    for (const auto& e : GetSnapshotFiles(snapshot.name)) {
      if (e.directory) continue;
      std::string to = GetFileOriginalLocation(snapshot.name, e.path);
      std::string error;
      ThrowIf(!kiln::EnsureDirectory(kiln::ParentPath(to)), "Cannot create the folder of '" + to + "'");
      ThrowIf(!kiln::CopyOneFile(e.path, to, true, error), error);
    }
  }  // the hold ends before Init, which saves the restored store
  SavedData::Init();
  std::error_code ec;
  fs::remove(marker, ec);
  Raise({"Loaded '" + snapshot.name + "'", Message::Type::Success});
}

bool GameSnapshotController::FinishInterruptedRestore() {
  std::string marker = kiln::JoinPath(snapshots_folder_path(), RESTORE_MARKER_FILE);
  std::string name;
  // No marker is the ordinary start.
  if (!kiln::ReadFile(marker, name, 4096)) return false;
  // The text read from disk becomes part of a path, so it must be a single folder name before it
  // is looked up.
  auto snapshot = name.empty() || name.find('/') != std::string::npos || name == "." || name == ".."
                      ? std::nullopt
                      : GetLocalSnapshot(name);
  if (!snapshot) {
    kiln::Debug::LogWarning("GameSnapshotController: a cut-short restore names no snapshot; the state stays");
    std::error_code ec;
    // Without this the same warning would come back on the next start.
    fs::remove(marker, ec);
    return false;
  }
  kiln::Debug::LogWarning("GameSnapshotController: finishing the restore of '" + name + "' that was cut short");
  // Writes the marker again with the same name, so a kill during this second attempt is picked up
  // as well. File errors leave as exceptions.
  LoadLocal(*snapshot);
  return true;
}

void GameSnapshotController::RemoveSnapshotLocal(const GameSnapshot& snapshot) {
  std::string error;
  if (!kiln::RemoveTree(snapshot.path, error)) {
    kiln::Debug::LogError("GameSnapshotController:RemoveSnapshot, Failed removing snapshot directory. Reason: " + error);
    Raise({"Failed removing snapshot directory. Check console for details.", Message::Type::Error});
    return;
  }
  // Reached only once the folder is gone, so handlers can refresh their list straight away.
  if (OnSnapshotDeletedEvent.HasHandlers()) OnSnapshotDeletedEvent.Raise(snapshot);
}

std::vector<GameSnapshot> GameSnapshotController::GetLocalSnapshots() {
  // One folder that cannot be read makes the whole list empty, not shorter.
  try {
    std::string folder = snapshots_folder_path();
    if (!kiln::IsDirectory(folder)) return {};
    std::vector<std::string> subfolders;
    std::string error;
    ThrowIf(!kiln::ListSubfolders(folder, subfolders, error), error);
    std::vector<GameSnapshot> out;
    for (const auto& sub : subfolders) out.push_back(LocalRecord(sub));
    return out;
  } catch (const std::exception&) {
    return {};
  }
}

std::optional<GameSnapshot> GameSnapshotController::GetLocalSnapshot(const std::string& name) {
  try {
    std::string path = kiln::JoinPath(snapshots_folder_path(), name);
    // The slash serves the directory test only and comes off again before the record is built.
    if (path.empty() || path.back() != '/') path += '/';
    if (!kiln::IsDirectory(path)) return std::nullopt;
    path.pop_back();
    return LocalRecord(path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void GameSnapshotController::ResetForTests() {
  session_token_.clear();
  // Clearing does not restart the id counters, so an id handed out earlier does not match a
  // handler added afterwards.
  FailedCommunicatingWithServerEvent.Clear();
  NotAuthenticatedActionEvent.Clear();
  MessageEvent.Clear();
  OnSnapshotDeletedEvent.Clear();
  SetServiceBaseUrl("");
}

}  // namespace Quorvik::SavedDataManager

#include "core/kit_service.h"

// Right after the store has started: a restore that a kill cut short is finished before any
// other service reads the store.
QUORVIK_KIT_SERVICE(GameSnapshotController,
                    {.name = "GameSnapshotController",
                     .order = 101,
                     .init = [] { Quorvik::SavedDataManager::GameSnapshotController::FinishInterruptedRestore(); },
                     .reset = [] { Quorvik::SavedDataManager::GameSnapshotController::ResetForTests(); }})
