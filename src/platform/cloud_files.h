#pragma once
// File steps of the cloud folder: bounded reads, atomic replacement, a lock between processes
// that share the folder, and setting a refused document aside instead of destroying it.
#include <cstddef>
#include <string>

namespace platform::cloud_files {

enum class ReadStatus { Ok, Missing, Failed };
struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string text;
    std::string error;
    std::string version;  // of the file read: changes with every replacement
};
// Reads a whole file of at most maxBytes; a larger file fails without being read.
FileRead readBounded(const std::string& path, size_t maxBytes);
// The version readBounded would give the file at path now; "" when there is none.
std::string versionOf(const std::string& path);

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
