#pragma once
// Reading a file that comes from outside the game (settings, scenes, balance, art, an imported
// save, the cloud and device copies): only a regular file, never more than a cap, and without
// blocking, so that a FIFO, a device behind a symlink or a huge file is refused at once.
#include <cstddef>
#include <string>

namespace platform {

enum class ReadStatus { Ok, Missing, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string text;     // the whole file when Ok
    std::string error;    // why not otherwise, naming the path
    std::string version;  // of the file read: changes with every replacement
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads a whole file of at most maxBytes; anything else fails without being read.
FileRead readBounded(const std::string& path, size_t maxBytes);
// The version readBounded would give the file at path now; "" when there is none.
std::string versionOf(const std::string& path);

}  // namespace platform
