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

// A file read in place, checked as readBounded checks it. Mapped read-only where the system
// allows, so that only the pages in use count against the game's memory (a font is 750 KB, of
// which a game uses a fraction); read whole otherwise.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
    bool open(const std::string& path, size_t maxBytes);
    const char* data() const { return mapped_ ? static_cast<const char*>(mapped_) : read_.data(); }
    size_t size() const { return mapped_ ? size_ : read_.size(); }
    bool empty() const { return size() == 0; }
    const std::string& error() const { return error_; }

private:
    void* mapped_ = nullptr;
    size_t size_ = 0;
    std::string read_, error_;
};

}  // namespace platform
