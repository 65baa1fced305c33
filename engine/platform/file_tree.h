#pragma once
// Helpers over whole folders: a pre-order walk, copy, delete, a folder's creation time and a
// file's modification time. Links are never followed: a walk lists a link as an entry of its
// own and never enters it. Every helper reports failure by its return value and never throws.
#include <chrono>
#include <string>
#include <vector>

namespace kiln {

struct TreeEntry {
  std::string path;  // full path
  bool directory = false;
  bool link = false;
};

// Every entry below `root`, a folder before the entries inside it. False (with `error`) when
// the root or a folder inside it cannot be listed.
bool WalkPreOrder(const std::string& root, std::vector<TreeEntry>& out, std::string& error);
// The direct subfolders of `folder` in the order the file system lists them (links skipped).
bool ListSubfolders(const std::string& folder, std::vector<std::string>& out, std::string& error);

// Copies one regular file, replacing the destination when `replace` (else an existing
// destination is an error). The copy keeps the modification time.
bool CopyOneFile(const std::string& from, const std::string& to, bool replace, std::string& error);
// Deletes a file or a folder with all its content (links themselves, not their targets).
bool RemoveTree(const std::string& path, std::string& error);
bool IsDirectory(const std::string& path);  // after links
bool IsFolderEmpty(const std::string& path);

// When the folder was made (statx birth time; the status change time where the file system
// keeps no birth time).
bool CreationTime(const std::string& path, std::chrono::system_clock::time_point& out);
bool SetModifiedTime(const std::string& path, std::chrono::system_clock::time_point when);

}  // namespace kiln
