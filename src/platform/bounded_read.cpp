/*
 * Reads files under a size cap, either into a string or as a read-only mapping. Both ways open
 * first and then check the open descriptor, so the checks apply to the very file that is read,
 * even if the path is replaced meanwhile. The mapping falls back on the plain read, which also
 * supplies the error text.
 */
#include "platform/bounded_read.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string tooLong(const std::string& path, size_t size, size_t maxBytes) {
    return path + " is " + std::to_string(size) + " bytes, more than the " +
           std::to_string(maxBytes) + " it may have";
}

// Joins device, inode, size and modification time, so a replacement with the same size and time
// still differs by its inode while both files exist.
std::string versionText(const struct stat& st) {
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

FileRead readBounded(const std::string& path, size_t maxBytes) {
    FileRead r;
    // Non-blocking: a FIFO or device at the path must not hold the thread inside open().
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        r.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        r.error = "cannot open " + path + ": " + std::strerror(errno);
        return r;
    }
    struct stat st {};
    bool known = ::fstat(fd, &st) == 0;
    if (known) r.version = versionText(st);
    if (!known || !S_ISREG(st.st_mode)) {
        r.error = path + " is not a regular file";
    } else if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        r.error = tooLong(path, static_cast<size_t>(st.st_size), maxBytes);
    } else {
        r.text.reserve(static_cast<size_t>(st.st_size));
        char buf[8192];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = "cannot read " + path + ": " + std::strerror(errno);
                break;
            }
            if (n == 0) {
                r.status = ReadStatus::Ok;
                break;
            }
            r.text.append(buf, static_cast<size_t>(n));
            // The size from fstat is just a starting point, so the cap is checked again after each
            // block; the text overshoots it by at most one 8192-byte buffer.
            if (r.text.size() > maxBytes) {  // grew while we read
                r.error = tooLong(path, r.text.size(), maxBytes);
                break;
            }
        }
    }
    ::close(fd);
    // A read that broke off leaves part of the file in text; callers must not see it.
    if (r.status != ReadStatus::Ok) r.text.clear();
    return r;
}

std::string versionOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    return versionText(st);
}

MappedFile::~MappedFile() {
    if (mapped_) ::munmap(mapped_, size_);
}

bool MappedFile::open(const std::string& path, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    // An empty file is left to readBounded, because mmap refuses a length of 0; it then opens
    // successfully with size 0.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<uintmax_t>(st.st_size) <= maxBytes) {
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) mapped_ = p, size_ = static_cast<size_t>(st.st_size);
    }
    // The mapping stays valid after its descriptor is closed.
    if (fd >= 0) ::close(fd);
    if (mapped_) return true;
    FileRead r = readBounded(path, maxBytes);  // says why, or reads where nothing maps
    read_ = std::move(r.text);
    error_ = std::move(r.error);
    return r.ok();
}

}  // namespace platform
