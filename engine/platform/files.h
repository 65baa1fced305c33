#pragma once
// Small file helpers used across the engine. Paths are plain strings; every helper reports
// failure by its return value and never throws.
#include <string>
#include <vector>

namespace kiln {

// Reads the whole file into `out` (bytes as they are). False if it cannot be opened or read,
// if it is no regular file (a folder, a FIFO, a device: opened without blocking and refused),
// or if it is larger than `maxBytes`.
bool ReadFile(const std::string& path, std::string& out, size_t maxBytes = size_t(1) << 30);

// True when the path names a regular file (after links).
bool IsRegularFile(const std::string& path);

// Writes `data` so that `path` holds either its old content or all of the new one, never a
// part: a temporary file beside it is written, flushed to disk, renamed over `path`, and the
// folder is flushed so the rename itself survives a power cut. Creates missing folders.
// Without `syncFolder` the caller flushes the folder (SyncFolder) after its other renames
// there, so that one flush covers them all.
bool WriteFileAtomic(const std::string& path, const std::string& data, bool syncFolder = true);

// Makes `to` one more name of the file `from` (a hard link), replacing an old `to` in one step
// (a link beside it renamed over it). The bytes are not copied, so there is nothing to flush
// but the folder (left to the caller). False, with `to` untouched, when `from` is missing or
// the file system takes no links.
bool LinkFileAtomic(const std::string& from, const std::string& to);

// Removes the temporary names that the writers above leave beside `path`
// ("<path>.tmp.<pid>.<n>", "<path>.link.<pid>.<n>") when their process died mid-write. Names
// of a process that still runs, this one included, are kept. Returns the file names removed.
std::vector<std::string> RemoveStaleScratchFiles(const std::string& path);

// Flushes a folder's entries (renames, new names) to disk.
void SyncFolder(const std::string& dir);

bool FileExists(const std::string& path);

// Creates the folder and its missing parents. True if it exists afterwards.
bool EnsureDirectory(const std::string& path);

// Joins two path parts with exactly one '/' between them. An empty part yields the other.
std::string JoinPath(const std::string& a, const std::string& b);

// The folder part of a path ("a/b/c.txt" -> "a/b"; "c.txt" -> "").
std::string ParentPath(const std::string& path);

}  // namespace kiln
