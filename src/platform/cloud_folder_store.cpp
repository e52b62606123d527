/*
 * Keeps the cloud document as a single file in a folder, on top of the file helpers. A save takes
 * the lock, reads text and version, then hands that version back to replace or setAside, which do
 * nothing if the file has changed since.
 */
#include "platform/cloud_folder_store.h"

#include <filesystem>

#include "platform/cloud_document.h"
#include "platform/cloud_files.h"

namespace platform {

namespace fs = std::filesystem;
using cloud_files::ReadStatus;

namespace {

class FolderLockHeld : public CloudStore::Lock {
public:
    explicit FolderLockHeld(const std::string& dir) : lock_(dir) {}
    bool locked() const { return lock_.locked(); }
    // Lets a save pass skip its back-off between attempts and the read-back after a final write.
    bool exclusive() const override { return true; }

private:
    cloud_files::FolderLock lock_;
};

StoreStatus refused(const std::string& error) {
    return {CloudProblem::ServerRefused, error};
}

}  // namespace

FolderStore::FolderStore(std::string dir, std::string documentName)
    : dir_(std::move(dir)), path_(dir_ + "/" + documentName) {}

StoreStatus FolderStore::open() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (!ec && fs::is_directory(dir_, ec)) return {};
    return refused("cannot use the cloud folder " + dir_ + ": " +
                   (ec ? ec.message() : "not a folder"));
}

StoreRead FolderStore::read() {
    StoreRead r;
    auto file = cloud_files::readBounded(path_, cloud_limits::kMaxDocumentBytes);
    if (file.status == ReadStatus::Missing) return r;
    // An unreadable file still counts as found, so a save sets it aside instead of treating the
    // folder as empty.
    r.found = true;
    r.version = file.version;
    if (file.status == ReadStatus::Ok)
        r.text = std::move(file.text);
    else
        r.unreadable = file.error;
    return r;
}

StoreWrite FolderStore::replace(const std::string& text, const std::string& version) {
    StoreWrite w;
    // The comparison and the write are separate steps, so the caller must hold the lock across
    // both.
    if (cloud_files::versionOf(path_) != version) {
        w.conflict = true;
        return w;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::string error;
    if (!cloud_files::writeAtomically(path_, text, error))
        static_cast<StoreStatus&>(w) = refused(error);
    return w;
}

std::string FolderStore::setAside(const std::string& version) {
    if (cloud_files::versionOf(path_) != version) return "";
    return cloud_files::setAside(path_);
}

std::unique_ptr<CloudStore::Lock> FolderStore::lock(bool /*finalSave*/, StoreStatus& why) {
    std::error_code ec;
    // The lock file lives inside the folder, so the folder has to exist first.
    fs::create_directories(dir_, ec);
    auto held = std::make_unique<FolderLockHeld>(dir_);
    if (held->locked()) return held;
    why = {CloudProblem::Busy, "the cloud folder stays locked by another process"};
    return nullptr;
}

}  // namespace platform
