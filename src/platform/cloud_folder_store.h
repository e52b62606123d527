#pragma once
// The cloud document in a folder (which a player may point at a synced folder). Processes that
// share the folder take turns through a lock file beside the document.
#include "platform/cloud_store.h"

namespace platform {

class FolderStore : public CloudStore {
public:
    FolderStore(std::string dir, std::string documentName);
    std::string where() const override { return path_; }
    StoreStatus open() override;
    StoreRead read() override;
    StoreWrite replace(const std::string& text, const std::string& version) override;
    std::string setAside(const std::string& version) override;
    std::unique_ptr<Lock> lock(bool finalSave, StoreStatus& why) override;

private:
    std::string dir_, path_;
};

}  // namespace platform
