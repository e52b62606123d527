#pragma once
// File steps of the cloud folder: bounded reads, atomic replacement, a lock between processes
// that share the folder, and setting a refused document aside instead of destroying it.
#include <string>

#include "platform/bounded_read.h"

namespace platform::cloud_files {

using platform::FileRead;
using platform::readBounded;
using platform::ReadStatus;
using platform::versionOf;

// Writes a temporary file beside path, flushes it to the disk and renames it over path, so a
// reader sees the old document or the new one, never a torn one.
bool writeAtomically(const std::string& path, const std::string& text, std::string& error);

// Renames a refused document to path.rejected-N (the first free N); returns the new name or "".
std::string setAside(const std::string& path);

// Removes the temporaries that writeAtomically(path, ...) of an earlier, killed process left
// beside path; returns how many.
int removeStaleTemporaries(const std::string& path);

// Holds an exclusive lock on a file in dir while it lives (read-merge-write of two processes).
// Gives up after timeoutMs; locked() then says so.
class FolderLock {
public:
    explicit FolderLock(const std::string& dir, int timeoutMs = 3000);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform::cloud_files
