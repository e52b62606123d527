/*
 * Does the disk steps for cloud documents with POSIX calls. A write goes to a temporary named
 * after the process, is synced and then renamed over the target; a later sweep recognises
 * leftovers by that same name pattern. The folder lock is an flock that lasts as long as its
 * descriptor stays open.
 */
#include "platform/cloud_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace platform::cloud_files {

namespace fs = std::filesystem;

namespace {

// Reads errno, so call it before close or unlink can overwrite the cause.
std::string sysError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// One write may take only part of the text: after 4096 of 10000 bytes, the next round continues at
// offset 4096.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Best effort: the new document is already in place, so a failure
// here is not reported.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeAtomically(const std::string& path, const std::string& text, std::string& error) {
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    // O_NONBLOCK keeps a FIFO of this name from blocking the open; the fstat below turns away
    // anything but a regular file.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = sysError("cannot create " + tmp);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = tmp + " is not a regular file";
        return false;
    }
    // The contents must reach the disk before the rename, or a power cut could leave the new name
    // on incomplete data.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = sysError("cannot write " + tmp);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = sysError("cannot write " + tmp);
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = sysError("cannot replace " + path);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    syncDirectory(fs::path(path).parent_path().string());
    return true;
}

std::string setAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".rejected-" + std::to_string(n);
        std::error_code ec;
        // A rename would replace an existing file, so taken numbers are skipped: with -1 and -2
        // present, the document becomes -3.
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        return ec ? "" : aside;
    }
    return "";
}

FolderLock::FolderLock(const std::string& dir, int timeoutMs) {
    std::string path = dir + "/.eggfarm-cloud.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) return;
    // Polled with a deadline: a process that keeps the lock must not stall us (or a quit) for ever.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The lock is tried before the deadline is checked, so even a timeout of 0 gets one attempt.
    // Errors other than a signal or a held lock end the wait at once.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        bool retry = errno == EINTR || errno == EWOULDBLOCK;
        if (retry && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

int removeStaleTemporaries(const std::string& path) {
    // Ours are path.tmp-PID; one process per data folder, so any other PID's is left by a kill.
    fs::path p(path);
    const std::string prefix = p.filename().string() + ".tmp-";
    const std::string mine = std::to_string(::getpid());
    int removed = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(p.parent_path(), ec)) {
        std::string name = e.path().filename().string();
        std::string pid = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : "";
        // Only an all-digit suffix counts as a PID: ".tmp-123" qualifies, ".tmp-12x" stays.
        bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || pid == mine) continue;
        if (fs::remove(e.path(), ec)) ++removed;
    }
    return removed;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace platform::cloud_files
